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

uint16_t WithBit(uint16_t flags, uint16_t bit, bool on) {
    return on ? (uint16_t)(flags | bit) : (uint16_t)(flags & ~bit);
}

}  // namespace

OptionCheck ReadKeyword(const char* token, bool withStrong, Keyword& keyword) {
    const char* text = token;
    if (*text == '/' || *text == '-')
        ++text;
    if (TakeKeyword(text, "HINT=")) {
        keyword = {kKeywordHint, false, text};
        return kOptionApplied;
    }
    // "EXEC=" is no prefix of "EXECMSG=": the order does not matter.
    KeywordName name;
    if (TakeKeyword(text, "EXEC="))
        name = kKeywordExec;
    else if (TakeKeyword(text, "EXECMSG="))
        name = kKeywordExecMessage;
    else if (withStrong && TakeKeyword(text, "STRONG="))
        name = kKeywordStrong;
    else
        return kOptionUnknown;
    bool on = false;
    if (!ReadSwitch(text, on))
        return kOptionBadValue;
    keyword = {name, on, nullptr};
    return kOptionApplied;
}

uint16_t FlagsWithKeyword(uint16_t flags, const Keyword& keyword) {
    switch (keyword.name) {
        case kKeywordExec:
            return WithBit(flags, kRunAfterDecrypt, keyword.on);
        case kKeywordExecMessage:
            return WithBit(flags, kAskBeforeRun, keyword.on);
        default:
            return flags;
    }
}

OptionCheck ApplyOption(const char* token, uint16_t& flags, const char** hint, bool* strong) {
    Keyword keyword;
    OptionCheck check = ReadKeyword(token, strong != nullptr, keyword);
    if (check != kOptionApplied)
        return check;
    flags = FlagsWithKeyword(flags, keyword);
    if (keyword.name == kKeywordHint)
        *hint = keyword.value;
    else if (keyword.name == kKeywordStrong)
        *strong = keyword.on;
    return kOptionApplied;
}

}  // namespace zub
