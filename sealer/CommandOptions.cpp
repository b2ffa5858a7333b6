#include "sealer/CommandOptions.h"

#include <string.h>

#include "cipher/Trailer.h"

namespace zub {

namespace {

char ToUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

// Whether text begins with keyword (upper case), regardless of case.
bool StartsWith(const char* text, const char* keyword) {
    for (; *keyword; ++text, ++keyword) {
        if (ToUpperAscii(*text) != *keyword)
            return false;
    }
    return true;
}

// Only the first two bytes count, so "ONCE" is on as well.
bool IsOn(const char* value) {
    return StartsWith(value, "ON");
}

void SetBit(uint16_t& flags, uint16_t bit, bool on) {
    flags = on ? (uint16_t)(flags | bit) : (uint16_t)(flags & ~bit);
}

// Moves text past keyword when it starts with it.
bool TakeKeyword(const char*& text, const char* keyword) {
    if (!StartsWith(text, keyword))
        return false;
    text += strlen(keyword);
    return true;
}

}  // namespace

void ApplyOption(const char* token, uint16_t& flags, const char** hint, bool* strong) {
    const char* text = token;
    if (*text == '/' || *text == '-')
        ++text;
    if (TakeKeyword(text, "EXEC="))
        SetBit(flags, kRunAfterDecrypt, IsOn(text));
    if (TakeKeyword(text, "EXECMSG="))
        SetBit(flags, kAskBeforeRun, IsOn(text));
    if (TakeKeyword(text, "HINT="))
        *hint = text;
    if (strong && TakeKeyword(text, "STRONG="))
        *strong = IsOn(text);
}

}  // namespace zub
