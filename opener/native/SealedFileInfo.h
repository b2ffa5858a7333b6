// What a sealed file tells about itself without the phrase, as one record
// that every format fills: --info shows it in words, --info --json as one
// object whose keys stay (later formats and fields add keys, never rename
// them).
#pragma once

#include <stdint.h>

#include <optional>
#include <string>

#include "ProgramPart.h"

namespace zub {

struct SealedFileInfo {
    std::string format;                     // "classic" or "strong"
    std::string name;                       // CP932, as restored (the last path component)
    std::optional<std::string> hint;        // CP932; none when the file has no hint
    uint16_t flags = 0;                     // the trailer's after-decryption bits
    std::optional<uint64_t> contentLength;  // where the format stores it
    uint64_t payloadLength = 0;
    // Every byte before the payload: the decrypting program, which zubopen
    // checks against the stubs it knows. Every reader sets it; none only
    // when the payload does not lie inside the file.
    std::optional<uint64_t> programLength;
    uint64_t creationTime = 0;  // FILETIME
    uint64_t lastWriteTime = 0;
    std::optional<uint32_t> kdfIterations;  // a format with a key derivation
};

// --info: one field a line, in the user's language, safe for a terminal;
// `program` is what the file's program part was found to be (when it has
// one).
std::string DescribeInfo(const SealedFileInfo& info, const ProgramPart& program);

// --info --json: one object, UTF-8, times in ISO 8601 UTC beside their raw
// FILETIME numbers.
std::string InfoAsJson(const SealedFileInfo& info, const ProgramPart& program);

// The one-line warning for a sealed file whose program part is unknown.
std::string UnknownProgramWarning(const std::string& shownName);

}  // namespace zub
