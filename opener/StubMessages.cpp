#include "StubMessages.h"

namespace zub {

// Each language's texts one after the other, each with its terminator: no
// table of pointers to carry in every sealed file.
#define ZUB_JAPANESE_ENTRY(name, pair) ZUB_JA(pair) "\0"
#define ZUB_ENGLISH_ENTRY(name, pair) ZUB_EN(pair) "\0"
static const char kJapaneseTexts[] = ZUB_STUB_TEXTS(ZUB_JAPANESE_ENTRY);
static const char kEnglishTexts[] = ZUB_STUB_TEXTS(ZUB_ENGLISH_ENTRY);
#undef ZUB_JAPANESE_ENTRY
#undef ZUB_ENGLISH_ENTRY

const char* StubTextIn(StubText text, StubLanguage language) {
    if (text >= kNoText)
        return 0;
    const char* p = language == kEnglish ? kEnglishTexts : kJapaneseTexts;
    for (int i = 0; i < text; ++i) {
        while (*p)
            ++p;
        ++p;
    }
    return p;
}

}  // namespace zub
