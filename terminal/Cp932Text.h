// The programs keep every text in Windows code page 932 (CP932), as the
// Windows programs do, so phrases, names and hints stay byte-compatible.
// The Linux terminal speaks UTF-8: these convert at that boundary only.
#pragma once

#include <string>

namespace zub {

// False when the text is not valid UTF-8 or holds a character CP932 cannot
// represent; `out` is then unspecified.
bool Utf8ToCp932(const std::string& utf8, std::string& out);

// Never fails: bytes that are not valid CP932 (a damaged or forged file)
// come out as U+FFFD.
std::string Cp932ToUtf8(const std::string& cp932);

}  // namespace zub
