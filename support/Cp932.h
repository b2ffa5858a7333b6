// The system's ANSI code page is CP932 (Shift-JIS). A lead byte takes the
// next byte with it, and that trail byte may be 0x5C, the backslash (as in
// 表 or ソ); so a search for path separators must walk characters, not bytes.
#pragma once

namespace zub {

inline bool IsCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The character after the one at p: two bytes for a lead byte, unless the
// string ends right after it.
inline const char* NextCp932Char(const char* p) {
    if (IsCp932LeadByte((unsigned char)*p) && p[1] != 0)
        return p + 2;
    return p + 1;
}

}  // namespace zub
