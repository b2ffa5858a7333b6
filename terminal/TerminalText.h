// Text from outside (file names from the disk or a wildcard, stored names and
// hints of sealed files, arguments) on its way to the terminal. A control
// character in it could move the cursor, rewrite the screen or the window
// title, or feign a message of ours: every text the native programs print
// goes through here.
#pragma once

#include <string>

namespace zub {

// The text with line breaks and tabs kept, carriage returns dropped (a
// Windows line break becomes the terminal's), and every other control
// character (C0, DEL and C1, which some terminals obey as escapes) and every
// byte that is not valid UTF-8 shown as U+FFFD.
std::string ForTerminal(const std::string& utf8);

// The same for CP932 text, as the sealed files and the Windows programs keep it.
std::string Cp932ForTerminal(const char* cp932);

}  // namespace zub
