// Pieces of a path in the ANSI code page, found character by character so
// that a double-byte character ending in 0x5C is never taken for a separator.
#pragma once

#include <stdint.h>

namespace zub {

// The part after the last byte of `separators` that stands as a character of
// its own; the whole path when there is none.
const char* AfterLastSeparator(const char* path, const char* separators);

// The name shown in the messages after decryption: after the last '\'; when
// there is none, after the last '/'; when there is neither, the whole path.
const char* DisplayNameOf(const char* path);

// Bytes of the directory part, up to and including its last '\', '/' or ':';
// 0 when the path is a bare name.
uint32_t DirectoryLength(const char* path);

}  // namespace zub
