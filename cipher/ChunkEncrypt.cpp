// The encrypting half of the chunk transform: frame, permute, chain, stream.
#include <stdlib.h>
#include <time.h>

#include "CipherEngine.h"

namespace zub {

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
    PermuteBytes(L);
    ChainWords(L, seed);
    ApplyKeyStream(L);
    trailer.payloadLength += L;
    return L;
}

// cipherBuffer[permutation[i]] = plainBuffer[i], done as a gather through the
// inverse so that the output is written in order, a word at a time.
void CipherEngine::PermuteBytes(uint32_t L) {
    BuildPermutation(L);
    const uint32_t* q = inversePermutation;
    const uint8_t* in = plainBuffer;
    for (uint32_t i = 0; i < L; i += 4, q += 4) {
        uint32_t w = in[q[0]] | (in[q[1]] << 8) | (in[q[2]] << 16) | ((uint32_t)in[q[3]] << 24);
        StoreLE32(cipherBuffer + i, w);
    }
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
