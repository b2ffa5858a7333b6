// Reads a sealed file back on the tests' side with the decrypting half of
// the cipher core: trailer, name, hint and the content under a phrase.
#pragma once

#include <optional>
#include <string>

#include "SealedFixture.h"
#include "cipher/Trailer.h"

namespace zubtest {

struct SealedContents {
    bool valid = false;  // trailer magic and regions in order
    zub::Trailer trailer = {};
    std::string name;                 // CP932, as stored
    std::optional<std::string> hint;  // CP932; none without a hint block
    Bytes stub;                       // everything before the payload
    std::optional<Bytes> content;     // none when the phrase fails a chunk
};

// phrase: CP932 bytes.
SealedContents ReadSealed(const Bytes& file, const std::string& phrase);

}  // namespace zubtest
