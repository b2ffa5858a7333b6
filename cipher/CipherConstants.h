// Constants of the chunk transform and the key schedule. Changing any of them
// changes every sealed file, so they live here and nowhere else.
#pragma once

#include <stdint.h>

namespace zub {

const uint32_t kLcgMultiplier = 0x6C078965u;  // shuffle generator and schedule seed
const uint32_t kScheduleAdd = 0xA4D68FA8u;    // key schedule chained pass
const uint32_t kChainAdd = 0x7B8E78C9u;       // ChainWords
// UnchainWords must subtract exactly what ChainWords added; adding the
// two's-complement negation does that modulo 2^32.
const uint32_t kUnchainAdd = 0x84718737u;
const uint32_t kStreamAdd = 0x41CA007Au;    // key stream table update
const uint32_t kPadSeedOffset = 0x90734Eu;  // added to time() when seeding pad bytes

static_assert(kChainAdd + kUnchainAdd == 0, "unchain must undo chain");

const uint32_t kKeyWords = 4096;  // 16384-byte key table
const uint32_t kKeyBytes = kKeyWords * 4;
const uint32_t kMaxPiece = 65536;                     // plaintext bytes per chunk
const uint32_t kChunkHeader = 8;                      // u32 length + u32 checksum
const uint32_t kMaxChunk = kMaxPiece + kChunkHeader;  // 65544: buffers and permutation
const uint32_t kMinChunk = 16;
const uint32_t kPasswordRecord = 4100;  // phrase of at most 4096 bytes + terminator room
const uint32_t kMaxPhrase = 4096;

// Framed length of a piece of n plaintext bytes: header + body rounded up to 8.
inline uint32_t FramedLength(uint32_t n) {
    return 8u * ((n + 15u) / 8u);
}

inline uint32_t RotateLeft(uint32_t v, unsigned s) {
    return (v << s) | (v >> (32u - s));
}
inline uint32_t RotateRight(uint32_t v, unsigned s) {
    return (v >> s) | (v << (32u - s));
}

}  // namespace zub
