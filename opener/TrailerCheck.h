// Whether the trailer read from the end of the stub's own file describes
// regions that lie inside that file. Checked against the real file size
// before any region is read, so a forged length can never make the stub read
// from before the start of its file or trust a payload that is not there.
#pragma once

#include <stdint.h>

#include "cipher/Trailer.h"

namespace zub {

enum TrailerVerdict {
    kTrailerSound = 0,
    kTrailerMissing = 1,    // no magic: not a sealed file, or damaged at its end
    kNameOutsideFile = 51,  // the start-up code of a failed seek to the name block
    kHintOutsideFile = 61,  // the same for the hint block
};

// The name and hint regions; the payload is checked when a run starts.
TrailerVerdict CheckTrailer(const Trailer& trailer, uint64_t fileSize);

enum PayloadVerdict {
    kPayloadSound,
    // Starts before the file does, or further from its end than a signed
    // 32-bit seek reaches: the seek to it fails, a read failure.
    kPayloadOutsideFile,
    // A negative length, or a last chunk no writer makes: a damaged file.
    kPayloadMalformed,
};

PayloadVerdict CheckPayload(const Trailer& trailer, uint64_t fileSize);

// The payload lies inside the file and cuts into chunks the writer can make.
bool PayloadReadable(const Trailer& trailer, uint64_t fileSize);

}  // namespace zub
