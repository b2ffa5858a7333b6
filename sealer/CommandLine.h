// Splitting the sealer's command line into tokens.
#pragma once

#include "support/MStringList.h"

namespace zub {

// The integer kept beside a token in the list.
enum TokenMark {
    kTokenAccepted = 0,
    // The token did not fit the token buffer. It is kept in its place, with an
    // empty text, so the tokens after it keep their positions; it must be
    // refused, never used cut short.
    kTokenTooLong = 1,
};

// Splits text into tokens and appends them to list; returns the list's count.
// Tokens end at spaces outside double quotes; a double quote toggles quoting
// and is dropped; a backslash before a double quote or a backslash makes that
// byte ordinary; inside quotes a space before a double quote or a backslash
// does the same; Shift-JIS lead bytes take their trail byte along unseen.
int SplitCommandLine(MStringList& list, const char* text);

}  // namespace zub
