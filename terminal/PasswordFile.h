// Reading a password phrase from a file (or standard input), so that it
// never has to appear on a command line.
#pragma once

#include <string>

namespace zub {

enum PasswordFileResult {
    kPasswordRead,
    kPasswordUnreadable,  // the file cannot be opened or read, or is far too large
    kPasswordInvalid,     // it holds a NUL byte, which no typed phrase has
};

// Reads the phrase from `path` ("-" for standard input). Trailing line
// breaks are dropped; a break inside the phrase becomes CR LF, as a
// multi-line phrase is typed into the Windows dialogs. Anything but
// kPasswordRead sets `error` (one line, naming the file, unless no file of
// that name exists: then the name may be a phrase and is left out).
PasswordFileResult ReadPasswordFile(const std::string& path, std::string& phrase, std::string& error);

// Drops the CR and LF bytes at the end, which the programs never key with.
void DropTrailingLineBreaks(std::string& phrase);

}  // namespace zub
