// The conversions every text of the Windows sealer goes through at the
// system: UTF-16 that UTF-8 cannot carry (an unpaired surrogate, which a file
// name on Windows may hold) is refused, never turned into U+FFFD, which
// would name another file.
#include <gtest/gtest.h>

#include "platform/win32/Utf16Text.h"

namespace zub::platform {
namespace {

struct ConversionCase {
    const char* name;
    std::wstring wide;
    bool carried;
    std::string utf8;
};

TEST(Utf16Text, Utf8RefusesUnpairedSurrogates) {
    const ConversionCase cases[] = {
        {"empty", L"", true, ""},
        {"ASCII", L"report.txt", true, "report.txt"},
        {"Japanese", L"\u5831\u544A\u66F8", true, "\xE5\xA0\xB1\xE5\x91\x8A\xE6\x9B\xB8"},
        {"outside CP932", L"Zo\u00EB", true, "Zo\xC3\xAB"},
        {"surrogate pair", L"\xD83D\xDD11", true, "\xF0\x9F\x94\x91"},
        {"lone high surrogate at the end", L"a\xD800", false, ""},
        {"lone high surrogate before a letter",
         L"\xD800"
         L"b",
         false, ""},
        {"lone low surrogate",
         L"\xDC00"
         L"b",
         false, ""},
        {"pair in the wrong order", L"\xDC00\xD800", false, ""},
        {"two high surrogates, one paired", L"\xD800\xD800\xDC00", false, ""},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string utf8 = "left over";
        EXPECT_EQ(c.carried, Utf8(c.wide, utf8));
        EXPECT_EQ(c.utf8, utf8);
        if (c.carried) {
            EXPECT_EQ(c.wide, Utf16(utf8.c_str())) << "and back";
        }
    }
}

}  // namespace
}  // namespace zub::platform
