// The name revealed from a sealed file comes from whoever wrote that file. It
// is only ever used as the name of a file in the stub's own directory.
#pragma once

namespace zub {

// What no Windows file name may hold besides separators and control
// characters: a name with one of these cannot be created there.
constexpr char kCharactersWindowsRefuses[] = "<>\"|?*";

// In place: drops everything up to the last '\', '/' or ':', turns "." and
// ".." into the empty name, and replaces with '_' every control character
// (0x01-0x1F, 0x7F) and every character of `alsoReplaced` (ASCII). A forged
// name then neither fails to be created nor puts control sequences on the
// screen that shows it. A byte string is walked as CP932, where the second
// byte of a pair is never a character of its own; in UTF-16 every unit is.
void SanitizeRevealedName(char* name, const char* alsoReplaced = "");
void SanitizeRevealedName(wchar_t* name, const char* alsoReplaced = "");

}  // namespace zub
