// The options that follow the file and the phrase on the command line.
#pragma once

#include <stdint.h>

namespace zub {

enum OptionCheck {
    kOptionApplied,   // a known keyword with a value it takes
    kOptionUnknown,   // no known keyword
    kOptionBadValue,  // a keyword that takes ON or OFF with any other value
};

enum KeywordName { kKeywordExec, kKeywordExecMessage, kKeywordStrong, kKeywordHint };

// One keyword as read from its token.
struct Keyword {
    KeywordName name;
    bool on;            // EXEC=, EXECMSG=, STRONG=: the value
    const char* value;  // HINT=: the text after "=", inside the token
};

// Reads one option token by the rules below without applying it; keyword
// is filled only when kOptionApplied is returned. withStrong: "STRONG=" is
// known.
OptionCheck ReadKeyword(const char* token, bool withStrong, Keyword& keyword);

// flags with EXEC= (RunAfterDecrypt) or EXECMSG= (AskBeforeRun) applied;
// the other keywords leave them as they are.
uint16_t FlagsWithKeyword(uint16_t flags, const Keyword& keyword);

// Applies one option token. The keywords are "EXEC=" (RunAfterDecrypt in
// flags), "EXECMSG=" (AskBeforeRun), "STRONG=" (*strong) and "HINT=", with
// one optional leading "/" or "-", in any letter case. The first three take
// exactly ON or OFF, in any case: a value that is almost right (ONCE, YES,
// 1, HINT=abc) would seal a file that does something else than asked, so
// it is refused. When "HINT=" matched, *hint points at its value inside
// token, whatever it is. A front end that passes no strong (the native
// sealer, which has an option of its own) does not know "STRONG=". A token
// that is not applied changes nothing.
OptionCheck ApplyOption(const char* token, uint16_t& flags, const char** hint, bool* strong = nullptr);

}  // namespace zub
