// The 80-byte record at the end of a file in the strong format, and the
// constants it carries. Its magic sits 32 bytes before the end of the file,
// where the classic reader looks for its own: a classic reader calls a strong
// file damaged instead of misreading it.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "support/Bytes.h"

namespace zub {

const uint32_t kStrongMagic = 0x3242555Au;  // the bytes "ZUB2"
const uint16_t kStrongFormatWord = 0x0200u;
const uint32_t kStrongTrailerSize = 80;
const uint32_t kStrongSaltSize = 16;
const uint32_t kStrongKeySize = 32;
const uint32_t kStrongTagSize = 16;
const uint32_t kStrongNonceSize = 12;
const uint32_t kStrongCheckSize = kStrongTagSize;

const uint32_t kStrongMinIterations = 100000;
const uint32_t kStrongMaxIterations = 10000000;
const uint32_t kStrongDefaultIterations = 600000;

// The name and hint lengths are 32-bit fields, but readers hold each text in
// memory: the classic format's 16-bit ceiling stays.
const uint32_t kStrongMaxText = 65534;

struct StrongTrailer {
    uint8_t salt[kStrongSaltSize];
    uint64_t payloadLength;  // P: every piece with its tag
    uint64_t plainLength;    // L
    uint32_t iterations;
    uint32_t nameLength;  // N
    uint32_t hintLength;  // H
    uint16_t flags;       // the classic trailer's bits
    uint16_t formatWord;
    uint32_t magic;
    uint32_t reserved1;      // must be zero
    uint64_t creationTime;   // FILETIME
    uint64_t lastWriteTime;  // FILETIME
    uint64_t reserved2;      // must be zero
};

// The offsets are the file format. Store/Load go field by field; the struct
// only mirrors them.
static_assert(sizeof(StrongTrailer) == kStrongTrailerSize, "strong trailer is 80 bytes");
static_assert(offsetof(StrongTrailer, payloadLength) == 16, "payloadLength at 16");
static_assert(offsetof(StrongTrailer, plainLength) == 24, "plainLength at 24");
static_assert(offsetof(StrongTrailer, iterations) == 32, "iterations at 32");
static_assert(offsetof(StrongTrailer, nameLength) == 36, "nameLength at 36");
static_assert(offsetof(StrongTrailer, hintLength) == 40, "hintLength at 40");
static_assert(offsetof(StrongTrailer, flags) == 44, "flags at 44");
static_assert(offsetof(StrongTrailer, formatWord) == 46, "formatWord at 46");
static_assert(offsetof(StrongTrailer, magic) == 48, "magic at 48");
static_assert(offsetof(StrongTrailer, reserved1) == 52, "reserved at 52");
static_assert(offsetof(StrongTrailer, creationTime) == 56, "creationTime at 56");
static_assert(offsetof(StrongTrailer, lastWriteTime) == 64, "lastWriteTime at 64");
static_assert(offsetof(StrongTrailer, reserved2) == 72, "reserved at 72");

inline void StoreStrongTrailer(const StrongTrailer& t, uint8_t out[kStrongTrailerSize]) {
    memcpy(out, t.salt, kStrongSaltSize);
    StoreLE64(out + 16, t.payloadLength);
    StoreLE64(out + 24, t.plainLength);
    StoreLE32(out + 32, t.iterations);
    StoreLE32(out + 36, t.nameLength);
    StoreLE32(out + 40, t.hintLength);
    StoreLE16(out + 44, t.flags);
    StoreLE16(out + 46, t.formatWord);
    StoreLE32(out + 48, t.magic);
    StoreLE32(out + 52, t.reserved1);
    StoreLE64(out + 56, t.creationTime);
    StoreLE64(out + 64, t.lastWriteTime);
    StoreLE64(out + 72, t.reserved2);
}

inline void LoadStrongTrailer(const uint8_t in[kStrongTrailerSize], StrongTrailer& t) {
    memcpy(t.salt, in, kStrongSaltSize);
    t.payloadLength = LoadLE64(in + 16);
    t.plainLength = LoadLE64(in + 24);
    t.iterations = LoadLE32(in + 32);
    t.nameLength = LoadLE32(in + 36);
    t.hintLength = LoadLE32(in + 40);
    t.flags = LoadLE16(in + 44);
    t.formatWord = LoadLE16(in + 46);
    t.magic = LoadLE32(in + 48);
    t.reserved1 = LoadLE32(in + 52);
    t.creationTime = LoadLE64(in + 56);
    t.lastWriteTime = LoadLE64(in + 64);
    t.reserved2 = LoadLE64(in + 72);
}

}  // namespace zub
