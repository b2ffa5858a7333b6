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

bool EqualsIgnoringCase(const char* text, const char* word) {
    return StartsWith(text, word) && text[strlen(word)] == 0;
}

// Moves text past keyword when it starts with it.
bool TakeKeyword(const char*& text, const char* keyword) {
    if (!StartsWith(text, keyword))
        return false;
    text += strlen(keyword);
    return true;
}

// False for anything but ON or OFF.
bool ReadSwitch(const char* value, bool& on) {
    on = EqualsIgnoringCase(value, "ON");
    return on || EqualsIgnoringCase(value, "OFF");
}

void SetBit(uint16_t& flags, uint16_t bit, bool on) {
    flags = on ? (uint16_t)(flags | bit) : (uint16_t)(flags & ~bit);
}

}  // namespace

OptionCheck ApplyOption(const char* token, uint16_t& flags, const char** hint, bool* strong) {
    const char* text = token;
    if (*text == '/' || *text == '-')
        ++text;
    if (TakeKeyword(text, "HINT=")) {
        *hint = text;
        return kOptionApplied;
    }
    // "EXEC=" is no prefix of "EXECMSG=": the order does not matter.
    uint16_t bit = 0;
    if (TakeKeyword(text, "EXEC="))
        bit = kRunAfterDecrypt;
    else if (TakeKeyword(text, "EXECMSG="))
        bit = kAskBeforeRun;
    else if (!strong || !TakeKeyword(text, "STRONG="))
        return kOptionUnknown;
    bool on = false;
    if (!ReadSwitch(text, on))
        return kOptionBadValue;
    if (bit)
        SetBit(flags, bit, on);
    else
        *strong = on;
    return kOptionApplied;
}

}  // namespace zub
