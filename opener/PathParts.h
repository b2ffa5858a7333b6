// Pieces of a path, found character by character: in the ANSI code page
// (CP932) a double-byte character ending in 0x5C is never taken for a
// separator; in UTF-16 every unit stands for itself. Templates serve both
// the native opener's byte strings and the Windows stub's wide strings.
#pragma once

#include <stdint.h>

#include "support/Cp932.h"

namespace zub {

inline const char* NextPathChar(const char* p) {
    return NextCp932Char(p);
}
inline const wchar_t* NextPathChar(const wchar_t* p) {
    return p + 1;
}

// The part after the last character of `separators` (ASCII bytes) in path;
// the whole path when there is none.
template <typename Char>
const Char* AfterLastSeparator(const Char* path, const char* separators) {
    const Char* after = path;
    for (const Char* p = path; *p; p = NextPathChar(p)) {
        for (const char* s = separators; *s; ++s) {
            if (*p == (Char)*s)
                after = p + 1;
        }
    }
    return after;
}

// The name shown in the messages after decryption: after the last '\'; when
// there is none, after the last '/'; when there is neither, the whole path.
template <typename Char>
const Char* DisplayNameOf(const Char* path) {
    const Char* name = AfterLastSeparator(path, "\\");
    if (name == path)
        name = AfterLastSeparator(path, "/");
    return name;
}

// Characters of the directory part, up to and including its last '\', '/'
// or ':'; 0 when the path is a bare name.
template <typename Char>
uint32_t DirectoryLength(const Char* path) {
    return (uint32_t)(AfterLastSeparator(path, "\\/:") - path);
}

}  // namespace zub
