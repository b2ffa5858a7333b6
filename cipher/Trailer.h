// The 32-byte record at the very end of every sealed file. It is the only
// thing the reader finds at a fixed place; every other region is located by
// counting back from it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "support/Bytes.h"

namespace zub {

const uint32_t kTrailerMagic = 0x1A3F19F2u;
const uint16_t kFormatWord = 0x0100u;
const uint16_t kRunAfterDecrypt = 0x0001u;
const uint16_t kAskBeforeRun = 0x0002u;
const uint32_t kTrailerSize = 32;

struct Trailer {
    uint32_t magic;
    uint16_t formatWord;
    uint16_t flags;
    uint32_t payloadLength;
    uint16_t nameLength;
    uint16_t hintLength;
    uint64_t creationTime;   // FILETIME: 100 ns units since 1601-01-01 UTC
    uint64_t lastWriteTime;  // FILETIME
};

// The field offsets are the file format; the struct mirrors them so that a
// little-endian host could copy it whole, but Store/Load never rely on that.
static_assert(sizeof(Trailer) == kTrailerSize, "trailer is 32 bytes");
static_assert(offsetof(Trailer, formatWord) == 4, "formatWord at 4");
static_assert(offsetof(Trailer, flags) == 6, "flags at 6");
static_assert(offsetof(Trailer, payloadLength) == 8, "payloadLength at 8");
static_assert(offsetof(Trailer, nameLength) == 12, "nameLength at 12");
static_assert(offsetof(Trailer, hintLength) == 14, "hintLength at 14");
static_assert(offsetof(Trailer, creationTime) == 16, "creationTime at 16");
static_assert(offsetof(Trailer, lastWriteTime) == 24, "lastWriteTime at 24");

inline void StoreTrailer(const Trailer& t, uint8_t out[kTrailerSize]) {
    StoreLE32(out + 0, t.magic);
    StoreLE16(out + 4, t.formatWord);
    StoreLE16(out + 6, t.flags);
    StoreLE32(out + 8, t.payloadLength);
    StoreLE16(out + 12, t.nameLength);
    StoreLE16(out + 14, t.hintLength);
    StoreLE64(out + 16, t.creationTime);
    StoreLE64(out + 24, t.lastWriteTime);
}

inline void LoadTrailer(const uint8_t in[kTrailerSize], Trailer& t) {
    t.magic = LoadLE32(in + 0);
    t.formatWord = LoadLE16(in + 4);
    t.flags = LoadLE16(in + 6);
    t.payloadLength = LoadLE32(in + 8);
    t.nameLength = LoadLE16(in + 12);
    t.hintLength = LoadLE16(in + 14);
    t.creationTime = LoadLE64(in + 16);
    t.lastWriteTime = LoadLE64(in + 24);
}

}  // namespace zub
