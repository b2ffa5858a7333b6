// The line the sealers usually begin a hint with: パスワード文のヒント： and
// CR LF, in Shift-JIS. It is part of the stored hint, so the bytes never
// change; a reader that speaks another language than Japanese shows its own
// heading in the line's place.
#pragma once

#include <stddef.h>

namespace zub {

const char kJapaneseHintHeading[] =
    "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68\x95\xB6\x82\xCC\x83\x71\x83\x93\x83\x67\x81\x46\r\n";

// The length of that line, CR LF included, when the `length` bytes of
// `hint` begin with exactly it; 0 otherwise. A plain loop: the decrypting
// program imports no comparison function for it.
inline size_t HintHeadingLength(const char* hint, size_t length) {
    const size_t heading = sizeof kJapaneseHintHeading - 1;
    if (length < heading)
        return 0;
    for (size_t i = 0; i < heading; ++i)
        if (hint[i] != kJapaneseHintHeading[i])
            return 0;
    return heading;
}

}  // namespace zub
