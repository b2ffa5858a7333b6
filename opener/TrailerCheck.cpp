#include "TrailerCheck.h"

#include "cipher/SealedLayout.h"

namespace zub {

TrailerVerdict CheckTrailer(const Trailer& trailer, uint64_t fileSize) {
    if (trailer.magic != kTrailerMagic)
        return kTrailerMissing;
    if (!NameRegionFits(trailer, fileSize))
        return kNameOutsideFile;
    if (trailer.hintLength != 0 && !HintRegionFits(trailer, fileSize))
        return kHintOutsideFile;
    return kTrailerSound;
}

bool PayloadReadable(const Trailer& trailer, uint64_t fileSize) {
    return PayloadRegionValid(trailer, fileSize);
}

}  // namespace zub
