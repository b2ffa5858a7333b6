// Reads a sealed file back on the tests' side with the decrypting half of
// the cipher core: trailer, name, hint and the content under a phrase.
#pragma once

#include <optional>
#include <string>

#include "SealedFixture.h"
#include "cipher/Trailer.h"
#include "cipher/strong/StrongTrailer.h"

namespace zubtest {

// Either format: the strong one is told by its trailer.
struct SealedContents {
    bool valid = false;  // trailer magic and regions in order
    zub::Trailer trailer = {};
    std::optional<zub::StrongTrailer> strong;  // a strong file's trailer; `trailer` stays empty
    std::string name;                          // CP932, as stored
    std::optional<std::string> hint;           // CP932; none without a hint block
    Bytes stub;                                // everything before the payload
    std::optional<Bytes> content;              // none when the phrase or a piece fails
};

// phrase: CP932 bytes.
SealedContents ReadSealed(const Bytes& file, const std::string& phrase);

}  // namespace zubtest
