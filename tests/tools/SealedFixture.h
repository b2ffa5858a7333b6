// Builds sealed files for tests on top of the cipher core: a stub image, the
// encrypted chunks, the hint and name blocks and the trailer, with any
// trailer field forged on request.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

namespace zubtest {

using Bytes = std::vector<uint8_t>;

// 2021-03-03 10:06:07.1234567 UTC and 2020-01-02 03:04:05.0000001 UTC as
// FILETIME: sub-second parts show whether times survive exactly.
const uint64_t kSampleLastWriteTime = 132592395671234567ull;
const uint64_t kSampleCreationTime = 132224078450000001ull;

struct SealRecipe {
    std::string phrase;               // CP932 bytes, as the opener reads them from its dialog
    std::string name;                 // CP932
    std::optional<std::string> hint;  // CP932; none: no hint block at all
    uint16_t flags = 0;
    uint64_t creationTime = kSampleCreationTime;
    uint64_t lastWriteTime = kSampleLastWriteTime;
    // The strong format instead of the classic one, its key derived with this
    // many iterations (the least a reader takes, for speed); a fresh salt.
    // The forged fields below are the classic trailer's.
    bool strong = false;
    uint32_t iterations = 100000;
    // Forged trailer fields, written in place of the true values.
    std::optional<uint32_t> magic;
    std::optional<uint32_t> payloadLength;
    std::optional<uint16_t> nameLength;
    std::optional<uint16_t> hintLength;
};

// The whole sealed file: stub, payload, hint block, name block, trailer; in
// the strong format stub, payload, name, hint, check, trailer.
Bytes Seal(const Bytes& stub, const Bytes& content, const SealRecipe& recipe);

// UTF-8 to CP932 and back (the tests' texts are written in UTF-8), as the
// native tools convert; Cp932 aborts the test program on a text CP932
// cannot hold.
std::string Cp932(const std::string& utf8);
std::string Utf8(const std::string& cp932);

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);

// Content that differs at every position within a chunk and between chunks.
Bytes PatternBytes(size_t size, uint32_t seed = 1);

// The stub this build's zubseal writes (the Windows build's zubopen.exe).
// The native opener warns about a sealed file that begins with anything
// else, so tests of its quiet success seal behind this one. Ends the test
// program when the Windows programs have not been built.
const Bytes& BuildStub();

// SHA-256 of `bytes`, in lower-case hex.
std::string Sha256Hex(const Bytes& bytes);

// The release that lists this build's stub in packaging/released-stubs.txt
// (the newest, when several do); empty when none does.
std::string BuildStubRelease();

}  // namespace zubtest
