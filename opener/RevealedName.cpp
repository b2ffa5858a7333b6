#include "RevealedName.h"

#include "PathParts.h"

namespace zub {

namespace {

// A CP932 pair: a lead byte and a byte that may follow one. Control
// characters and all of `< > " ? *` never may, so they are replaced even
// after a lead byte; '|' (0x7C) may, and is then part of a character.
bool StartsPair(const char* p) {
    unsigned char next = (unsigned char)p[1];
    return IsCp932LeadByte((unsigned char)*p) && next >= 0x40 && next != 0x7F && next <= 0xFC;
}
bool StartsPair(const wchar_t*) {
    return false;
}

template <typename Char>
bool IsReplaced(Char c, const char* alsoReplaced) {
    unsigned unit = (unsigned)c;
    if (unit < 0x20 || unit == 0x7F)
        return true;
    for (const char* r = alsoReplaced; *r; ++r) {
        if (c == (Char)*r)
            return true;
    }
    return false;
}

template <typename Char>
void Sanitize(Char* name, const char* alsoReplaced) {
    const Char* last = AfterLastSeparator(name, "\\/:");
    Char* to = name;
    while ((*to++ = *last++) != 0) {
    }
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
        name[0] = 0;
    for (Char* p = name; *p; ++p) {
        if (StartsPair(p))
            ++p;
        else if (IsReplaced(*p, alsoReplaced))
            *p = '_';
    }
}

}  // namespace

void SanitizeRevealedName(char* name, const char* alsoReplaced) {
    Sanitize(name, alsoReplaced);
}

void SanitizeRevealedName(wchar_t* name, const char* alsoReplaced) {
    Sanitize(name, alsoReplaced);
}

}  // namespace zub
