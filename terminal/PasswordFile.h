// Reading a password phrase from a file (or standard input), so that it
// never has to appear on a command line.
#pragma once

#include <string>

namespace zub {

// Reads the phrase from `path` ("-" for standard input). Trailing line
// breaks are dropped; a break inside the phrase becomes CR LF, as a
// multi-line phrase is typed into the Windows dialogs. False with `error`
// set when the file cannot be read or is unreasonably large.
bool ReadPasswordFile(const std::string& path, std::string& phrase, std::string& error);

}  // namespace zub
