// The keywords of the sealer's command line as the native sealer takes them:
// "EXEC=", "EXECMSG=" and "HINT=", in any letter case, with an optional
// leading "/" or "-", and only ON or OFF (in any case) as values, as the
// Windows program takes them.
#pragma once

namespace zub {

enum KeywordCheck {
    kNotAKeyword,      // no known keyword
    kKeywordValid,     // a keyword with a value it takes
    kKeywordBadValue,  // EXEC= or EXECMSG= with a value other than ON or OFF
};

KeywordCheck CheckKeywordToken(const char* token);

// "-WORD=..." with letters only before the "=": a keyword, known or not, and
// never an option.
bool LooksLikeDashedKeyword(const char* token);

}  // namespace zub
