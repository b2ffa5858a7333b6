// The decrypting half of the chunk transform: each step undoes its twin in
// reverse order, then the checksum tells a wrong phrase or damage.
//
// DecryptChunk runs RemoveKeyStream and UnchainWords as one pass and then
// gathers the bytes back (see UnstreamWords and GatherWords);
// RemoveKeyStream, UnchainWords and UnpermuteBytes below are the same steps
// one at a time, in their plain form, which the tests hold the fast passes to.
#include "CipherEngine.h"

namespace zub {

namespace {

// RemoveKeyStream and then UnchainWords over the `words` words of a chunk.
// Unlike the encrypting chain, nothing here waits for the word before: the
// chain's previous value is the previous streamed word. So both loops work on
// many words at once; the streamed words go to `scratch` (the plaintext
// buffer, which the gather fills afterwards) so that the unchaining can read
// each of them after it has written the one before.
void UnstreamWords(uint8_t* __restrict chunk, uint8_t* __restrict scratch, uint32_t* __restrict K,
                   uint32_t words, uint32_t seed) {
    // RemoveKeyStream: y = word ^ K[k], then K[k] += y + kStreamAdd; one
    // round of the key table at a time, K[k] serving word start + k.
    for (uint32_t start = 0; start < words; start += kKeyWords) {
        uint32_t round = words - start < kKeyWords ? words - start : kKeyWords;
        const uint8_t* c = chunk + 4 * start;
        uint8_t* y = scratch + 4 * start;
        for (uint32_t k = 0; k < round; ++k) {
            uint32_t x = LoadLE32(c + 4 * k) ^ K[k];
            StoreLE32(y + 4 * k, x);
            K[k] += x + kStreamAdd;
        }
    }
    // UnchainWords: rotate-left(y + kUnchainAdd, 1) ^ prev, prev being the
    // streamed word before (the seed for the first).
    StoreLE32(chunk, RotateLeft(LoadLE32(scratch) + kUnchainAdd, 1) ^ seed);
    for (uint32_t i = 1; i < words; ++i)
        StoreLE32(chunk + 4 * i,
                  RotateLeft(LoadLE32(scratch + 4 * i) + kUnchainAdd, 1) ^ LoadLE32(scratch + 4 * (i - 1)));
}

// UnpermuteBytes' copy: out[i] = in[permutation[i]], a word at a time.
void GatherWords(const uint8_t* __restrict in, const uint32_t* __restrict p, uint8_t* __restrict out,
                 uint32_t L) {
    for (uint32_t i = 0; i < L; i += 4, p += 4)
        StoreLE32(out + i, in[p[0]] | (in[p[1]] << 8) | (in[p[2]] << 16) | ((uint32_t)in[p[3]] << 24));
}

}  // namespace

uint32_t CipherEngine::DecryptChunk(uint32_t L) {
    // Only lengths the writer can produce are taken, so nothing is ever read
    // or written beyond the work buffers.
    if (L < kMinChunk || L > kMaxChunk || L % 8 != 0)
        return 0;
    uint32_t seed = keyTable.words[0];
    UnstreamWords(cipherBuffer, plainBuffer, keyTable.words, L / 4, seed);
    BuildPermutation(L);
    GatherWords(cipherBuffer, permutation, plainBuffer, L);
    uint32_t sum = ChunkChecksum(plainBuffer + kChunkHeader, (int32_t)((L - 5) / 4));
    if (sum != LoadLE32(plainBuffer + 4))
        return 0;
    uint32_t n = LoadLE32(plainBuffer);
    // A forged header that passes its checksum may still claim more bytes
    // than the chunk holds.
    if (n == 0 || n > L - kChunkHeader)
        return 0;
    return n;
}

void CipherEngine::RemoveKeyStream(uint32_t L) {
    uint32_t* K = keyTable.words;
    for (uint32_t i = 0, k = 0; i < L; i += 4) {
        uint32_t x = LoadLE32(cipherBuffer + i) ^ K[k];
        StoreLE32(cipherBuffer + i, x);
        K[k] += x + kStreamAdd;
        k = (k + 1) & (kKeyWords - 1);
    }
}

void CipherEngine::UnchainWords(uint32_t L, uint32_t seed) {
    uint32_t prev = seed;
    for (uint32_t i = 0; i < L; i += 4) {
        uint32_t y = LoadLE32(cipherBuffer + i);
        StoreLE32(cipherBuffer + i, RotateLeft(y + kUnchainAdd, 1) ^ prev);
        prev = y;
    }
}

void CipherEngine::UnpermuteBytes(uint32_t L) {
    BuildPermutation(L);
    for (uint32_t i = 0; i < L; ++i)
        plainBuffer[i] = cipherBuffer[permutation[i]];
}

}  // namespace zub
