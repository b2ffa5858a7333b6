// Where the regions of a sealed file lie, and whether a trailer describes a
// layout that fits the real file. The reader locates every region by counting
// back from the end, so a forged or damaged trailer must be checked against
// the file's size before any region is read.
//
//   stub image | payload (P) | hint block (H) | name block (N) | trailer (32)
#pragma once

#include <stdint.h>

#include "CipherConstants.h"
#include "Trailer.h"

namespace zub {

// The reader moves by signed 32-bit distances from the end of the file, so
// everything after the stub image must stay below 2^31 bytes.
const uint64_t kMaxSealedTail = 0x7FFFFFFFu;

// Distance from the end of the file to the start of each region.
inline uint64_t NameDistance(const Trailer& t) {
    return kTrailerSize + t.nameLength;
}
inline uint64_t HintDistance(const Trailer& t) {
    return NameDistance(t) + t.hintLength;
}
inline uint64_t PayloadDistance(const Trailer& t) {
    return HintDistance(t) + t.payloadLength;
}

inline bool NameRegionFits(const Trailer& t, uint64_t fileSize) {
    return NameDistance(t) <= fileSize;
}
inline bool HintRegionFits(const Trailer& t, uint64_t fileSize) {
    return HintDistance(t) <= fileSize;
}

// The payload must lie inside the file, stay within signed 32-bit distances
// and cut into 65544-byte chunks with a last chunk the writer can produce
// (16 to 65544 bytes, a multiple of 8).
inline bool PayloadRegionValid(const Trailer& t, uint64_t fileSize) {
    if ((int32_t)t.payloadLength < 0)
        return false;
    uint64_t distance = PayloadDistance(t);
    if (distance > fileSize || distance > kMaxSealedTail)
        return false;
    if (t.payloadLength == 0)
        return true;
    uint32_t last = t.payloadLength % kMaxChunk;
    if (last == 0)
        last = kMaxChunk;
    return last >= kMinChunk && last % 8 == 0;
}

// Bytes of payload a piece-by-piece writer produces for an input of size n,
// and whether a sealed file for it stays within the reader's reach.
inline uint64_t PayloadLengthFor(uint64_t n) {
    return (n / kMaxPiece) * kMaxChunk + (n % kMaxPiece ? FramedLength((uint32_t)(n % kMaxPiece)) : 0);
}
inline bool SealedTailFits(uint64_t inputSize, uint32_t nameLength, uint32_t hintLength) {
    return PayloadLengthFor(inputSize) + hintLength + nameLength + kTrailerSize <= kMaxSealedTail;
}

}  // namespace zub
