// The Windows sealer's texts in code page 932, the form sealed files keep
// them in, converted by the system as on a Japanese Windows but without best
// fit: a character CP932 lacks is neither stored as another one (best fit
// would make "é" an "e") nor as the default character. A base character and
// the combining marks after it are composed where the text has no form as
// typed (support/ComposedForms.h), by the system's NormalizeString; where the
// system has none (Windows XP without normaliz.dll), such a sequence stays as
// typed and is refused.
#pragma once

#include <string>

namespace zub {

// False when a character has no form; `cp932` is then empty. The text may
// be the phrase: whatever held parts of it here is overwritten.
bool ConvertToCp932(const std::wstring& wide, std::string& cp932);

// Whether the system composes (the program found NormalizeString).
bool SystemComposes();

}  // namespace zub
