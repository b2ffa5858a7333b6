#include "sealer/terminal/KeywordToken.h"

#include <strings.h>

namespace zub {

namespace {

// The text after the keyword and its "=", or null when token is not it.
const char* ValueOf(const char* token, const char* keyword) {
    if (*token == '/' || *token == '-')
        ++token;
    size_t n = 0;
    while (keyword[n])
        ++n;
    if (strncasecmp(token, keyword, n) != 0)
        return nullptr;
    return token + n;
}

bool IsOnOrOff(const char* value) {
    return strcasecmp(value, "ON") == 0 || strcasecmp(value, "OFF") == 0;
}

}  // namespace

KeywordCheck CheckKeywordToken(const char* token) {
    // "EXECMSG=" first: "EXEC=" is no prefix of it, but the order keeps the
    // longer keyword from ever being read as the shorter one.
    if (const char* value = ValueOf(token, "EXECMSG="))
        return IsOnOrOff(value) ? kKeywordValid : kKeywordBadValue;
    if (const char* value = ValueOf(token, "EXEC="))
        return IsOnOrOff(value) ? kKeywordValid : kKeywordBadValue;
    if (ValueOf(token, "HINT="))
        return kKeywordValid;
    return kNotAKeyword;
}

bool LooksLikeDashedKeyword(const char* token) {
    if (token[0] != '-' || !((token[1] >= 'A' && token[1] <= 'Z') || (token[1] >= 'a' && token[1] <= 'z')))
        return false;
    const char* p = token + 1;
    while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))
        ++p;
    return *p == '=';
}

}  // namespace zub
