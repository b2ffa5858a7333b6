// The one place that knows both formats' trailers: it sits above both
// engines, so that neither needs the other's constants.
#include "SealedFormat.h"

#include <stddef.h>

#include "Trailer.h"
#include "strong/StrongTrailer.h"

namespace zub {

// One look at the same place tells the formats apart only while both keep
// their magic there.
static_assert(kStrongTrailerSize - offsetof(StrongTrailer, magic) == kTrailerSize,
              "strong magic 32 bytes before the end, where the classic magic is");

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
