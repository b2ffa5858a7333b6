// The programs keep every text in Windows code page 932 (CP932), as the
// Windows programs do, so phrases, names and hints stay byte-compatible.
// The Linux terminal speaks UTF-8: these convert at that boundary only, with
// the table the web page carries (web/src/cp932-table.js), so a text is
// stored alike whichever tool sealed it: Windows' own conversion without best
// fit (nothing is stored as a look-alike, the yen sign never as the
// backslash), and the forms Mac and Linux input methods type for a few
// characters (the wave dash U+301C, the minus sign U+2212...) take the bytes
// of the forms Windows types for them.
#pragma once

#include <string>

namespace zub {

// False when the text is not valid UTF-8 or holds a character CP932 cannot
// represent, as typed or, for a base character and the combining marks after
// it, composed (support/ComposedForms.h); `out` is then unspecified.
bool Utf8ToCp932(const std::string& utf8, std::string& out);

// Never fails: bytes that are not valid CP932 (a damaged or forged file)
// come out as U+FFFD.
std::string Cp932ToUtf8(const std::string& cp932);

}  // namespace zub
