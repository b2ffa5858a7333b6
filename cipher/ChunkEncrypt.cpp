// The encrypting half of the chunk transform: frame, permute, chain, stream.
//
// EncryptChunk runs the three steps as one pass over the chunk's words (see
// EncryptWords); PermuteBytes, ChainWords and ApplyKeyStream below are the
// same steps one at a time, in their plain form, which the tests hold the
// fast pass to.
#include <stdlib.h>
#include <time.h>

#include "CipherEngine.h"

namespace zub {

namespace {

// PermuteBytes, ChainWords and ApplyKeyStream over the `words` words of a
// framed chunk, in one pass: each output word is gathered from the plaintext,
// chained and streamed while it sits in a register, so the chunk is read once
// and written once. The chain carries a value from word to word; the other
// work of the loop overlaps with it.
void EncryptWords(const uint8_t* __restrict plain, const uint32_t* __restrict source, uint8_t* __restrict out,
                  uint32_t* __restrict K, uint32_t words, uint32_t seed) {
    uint32_t prev = seed;
    for (uint32_t start = 0; start < words; start += kKeyWords) {
        // One round of the key table: K[k] serves word start + k.
        uint32_t round = words - start < kKeyWords ? words - start : kKeyWords;
        const uint32_t* q = source + 4 * start;
        uint8_t* o = out + 4 * start;
#pragma GCC unroll 4
        for (uint32_t k = 0; k < round; ++k, q += 4, o += 4) {
            // PermuteBytes: cipherBuffer[permutation[i]] = plainBuffer[i],
            // gathered through the inverse so the word comes out whole.
            uint32_t w =
                plain[q[0]] | (plain[q[1]] << 8) | (plain[q[2]] << 16) | ((uint32_t)plain[q[3]] << 24);
            // ChainWords: y = rotate-right(w ^ prev, 1) + kChainAdd.
            prev = RotateRight(w ^ prev, 1) + kChainAdd;
            // ApplyKeyStream: store y ^ K[k], then K[k] += y + kStreamAdd.
            StoreLE32(o, prev ^ K[k]);
            K[k] += prev + kStreamAdd;
        }
    }
}

}  // namespace

uint32_t CipherEngine::EncryptChunk(uint32_t n) {
    uint32_t L = FramedLength(n);
    // Pad bytes only hide the body's length within its last word; they need
    // no strength, and the reader never checks them.
    srand((unsigned)(time(NULL) + kPadSeedOffset));
    for (uint32_t i = kChunkHeader + n; i < L; ++i)
        plainBuffer[i] = (uint8_t)rand();
    return EncryptChunkWithPad(n);
}

uint32_t CipherEngine::EncryptChunkWithPad(uint32_t n) {
    uint32_t seed = keyTable.words[0];  // before the stream pass changes K
    uint32_t L = FramedLength(n);
    StoreLE32(plainBuffer, n);
    StoreLE32(plainBuffer + 4, ChunkChecksum(plainBuffer + kChunkHeader, (int32_t)((L - 5) / 4)));
    BuildPermutation(L);
    EncryptWords(plainBuffer, inversePermutation, cipherBuffer, keyTable.words, L / 4, seed);
    trailer.payloadLength += L;
    return L;
}

void CipherEngine::PermuteBytes(uint32_t L) {
    BuildPermutation(L);
    for (uint32_t i = 0; i < L; ++i)
        cipherBuffer[permutation[i]] = plainBuffer[i];
}

void CipherEngine::ChainWords(uint32_t L, uint32_t seed) {
    uint32_t prev = seed;
    for (uint32_t i = 0; i < L; i += 4) {
        uint32_t y = RotateRight(LoadLE32(cipherBuffer + i) ^ prev, 1) + kChainAdd;
        StoreLE32(cipherBuffer + i, y);
        prev = y;
    }
}

void CipherEngine::ApplyKeyStream(uint32_t L) {
    uint32_t* K = keyTable.words;
    for (uint32_t i = 0, k = 0; i < L; i += 4) {
        uint32_t x = LoadLE32(cipherBuffer + i);
        StoreLE32(cipherBuffer + i, x ^ K[k]);
        K[k] += x + kStreamAdd;
        k = (k + 1) & (kKeyWords - 1);
    }
}

}  // namespace zub
