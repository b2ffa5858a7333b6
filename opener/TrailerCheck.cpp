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

PayloadVerdict CheckPayload(const Trailer& trailer, uint64_t fileSize) {
    if (PayloadRegionValid(trailer, fileSize))
        return kPayloadSound;
    uint64_t distance = PayloadDistance(trailer);
    if ((int32_t)trailer.payloadLength >= 0 && (distance > fileSize || distance > kMaxSealedTail))
        return kPayloadOutsideFile;
    return kPayloadMalformed;
}

bool PayloadReadable(const Trailer& trailer, uint64_t fileSize) {
    return CheckPayload(trailer, fileSize) == kPayloadSound;
}

}  // namespace zub
