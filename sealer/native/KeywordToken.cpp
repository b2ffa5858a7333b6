#include "sealer/native/KeywordToken.h"

#include "sealer/CommandOptions.h"

namespace zub {

// The shared rule of both sealers, without "STRONG=": here the format has
// options of its own.
KeywordCheck CheckKeywordToken(const char* token) {
    Keyword keyword;
    switch (ReadKeyword(token, false, keyword)) {
        case kOptionApplied:
            return kKeywordValid;
        case kOptionBadValue:
            return kKeywordBadValue;
        case kOptionUnknown:
            break;
    }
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
