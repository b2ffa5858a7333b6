// Byte helpers that both engines and the terminal library share: numbers in
// the files are little-endian whatever the host, and every copy of a phrase
// or key is wiped when it is given up. They live here, below both engines,
// so that the strong engine needs nothing of the classic one. Header only
// but for SecureZero, which takes no exceptions and no run-time: the stub
// carries it.
#pragma once

#include <stdint.h>
#include <string.h>

namespace zub {

// Independent of the host's byte order and of the pointer's alignment. On a
// little-endian host a word is a plain load or store, which the compiler can
// also spread over vector registers.
inline uint32_t LoadLE32(const uint8_t* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
#else
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
#endif
}
inline void StoreLE32(uint8_t* p, uint32_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    memcpy(p, &v, 4);
#else
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
#endif
}

inline void StoreLE16(uint8_t* p, uint16_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
inline uint16_t LoadLE16(const uint8_t* p) {
    return (uint16_t)(p[0] | (p[1] << 8));
}
inline void StoreLE64(uint8_t* p, uint64_t v) {
    StoreLE32(p, (uint32_t)v);
    StoreLE32(p + 4, (uint32_t)(v >> 32));
}
inline uint64_t LoadLE64(const uint8_t* p) {
    return LoadLE32(p) | ((uint64_t)LoadLE32(p + 4) << 32);
}

// Overwrites a buffer in a way the optimiser may not drop: used for every
// copy of a password phrase or key that is given up.
void SecureZero(void* p, uint32_t n);

}  // namespace zub
