#include "SealedFormat.h"

#include "StrongTrailer.h"

namespace zub {

SealedFormat IdentifySealedFormat(const uint8_t* tail, uint32_t tailLength) {
    if (tailLength < kTrailerSize)
        return kSealedFormatUnknown;
    const uint32_t magic = LoadLE32(tail + tailLength - kTrailerSize);
    if (magic == kTrailerMagic)
        return kSealedFormatClassic;
    // A strong magic in a file too short for the strong trailer is damage.
    if (magic == kStrongMagic && tailLength >= kStrongTrailerSize)
        return kSealedFormatStrong;
    return kSealedFormatUnknown;
}

}  // namespace zub
