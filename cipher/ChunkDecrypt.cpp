// The decrypting half of the chunk transform: each step undoes its twin in
// reverse order, then the checksum tells a wrong phrase or damage.
#include "CipherEngine.h"

namespace zub {

uint32_t CipherEngine::DecryptChunk(uint32_t L) {
    // Only lengths the writer can produce are taken, so nothing is ever read
    // or written beyond the work buffers.
    if (L < kMinChunk || L > kMaxChunk || L % 8 != 0)
        return 0;
    uint32_t seed = keyTable.words[0];
    RemoveKeyStream(L);
    UnchainWords(L, seed);
    UnpermuteBytes(L);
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
    const uint32_t* p = permutation;
    const uint8_t* in = cipherBuffer;
    for (uint32_t i = 0; i < L; i += 4, p += 4) {  // plainBuffer[i] = cipherBuffer[permutation[i]]
        uint32_t w = in[p[0]] | (in[p[1]] << 8) | (in[p[2]] << 16) | ((uint32_t)in[p[3]] << 24);
        StoreLE32(plainBuffer + i, w);
    }
}

}  // namespace zub
