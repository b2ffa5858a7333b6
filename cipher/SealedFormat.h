// Which format a sealed file is in, told from its last bytes alone: both
// trailers keep their magic 32 bytes before the end of the file.
#pragma once

#include <stdint.h>

namespace zub {

enum SealedFormat {
    kSealedFormatUnknown = 0,  // neither magic: not a sealed file, or a damaged one
    kSealedFormatClassic,
    kSealedFormatStrong,
};

// `tail` holds the last `tailLength` bytes of the file: 80 bytes, or the
// whole file when it is shorter.
SealedFormat IdentifySealedFormat(const uint8_t* tail, uint32_t tailLength);

}  // namespace zub
