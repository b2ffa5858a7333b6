// The options that follow the file and the phrase on the command line.
#pragma once

#include <stdint.h>

namespace zub {

// Applies one option token to the trailer's flags: "EXEC=" sets or clears
// RunAfterDecrypt, "EXECMSG=" AskBeforeRun, each set by a value beginning
// with "ON". One leading "/" or "-" is skipped; keywords and "ON" compare
// without regard to case. The keyword tests run one after the other, each on
// the text left after the keyword matched before it. When "HINT=" matched,
// *hint points at its value inside token (otherwise it is left alone).
// "STRONG=" comes last, by the same rules, and sets or clears *strong; a
// front end that passes no strong (the native sealer, which has an option
// of its own) does not know the keyword. Text matching no keyword changes
// nothing.
void ApplyOption(const char* token, uint16_t& flags, const char** hint, bool* strong = nullptr);

}  // namespace zub
