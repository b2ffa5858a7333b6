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

// Splits text (UTF-8) into tokens and appends them to list; returns the
// list's count. Tokens end at spaces outside double quotes; a double quote
// toggles quoting and is dropped; a backslash before a double quote or a
// backslash makes that character ordinary; inside quotes a space before a
// double quote or a backslash does the same. Every other character is
// copied: in UTF-8 no byte of a character beyond ASCII is a space, a quote or
// a backslash.
//
// A token's length counts the bytes it takes in CP932, as every limit of the
// sealer does: one for ASCII and half-width katakana, two for any other
// character (also for one CP932 lacks, which only a path may hold).
int SplitCommandLine(MStringList& list, const char* text);

// The bytes of the UTF-8 character starting at text (1 to 4), and through
// width the bytes it takes in CP932 as SplitCommandLine counts them.
int Utf8CharLength(const char* text, int* width);

}  // namespace zub
