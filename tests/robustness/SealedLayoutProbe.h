// A sealed file taken apart into its regions, to damage it region by region:
// the stub image, each payload chunk, the hint block, the name block and the
// trailer, with their places in the file.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "SealedFixture.h"
#include "cipher/Trailer.h"

namespace zubtest {

class SealedSample {
public:
    struct Region {
        std::string name;  // "stub", "chunk 0", ..., "hint", "name", "trailer"
        size_t start, end;
    };

    explicit SealedSample(Bytes sealed);

    // Where each region starts, and the end of the file.
    std::vector<size_t> Boundaries() const;
    // The file with one trailer field (at its offset, 2, 4 or 8 bytes wide)
    // set to value.
    Bytes WithField(size_t offset, int width, uint64_t value) const;
    Bytes Flipped(size_t at, uint8_t mask) const;

    // Offsets of the bytes in the last chunk whose top bit, flipped alone,
    // still decrypts with the phrase: every chunk passes its checksum, yet
    // the content differs. Found by decrypting each candidate.
    std::vector<size_t> ChecksumBlindFlips(const std::string& phrase) const;

    Bytes file;
    zub::Trailer trailer;
    std::vector<Region> regions;
};

}  // namespace zubtest
