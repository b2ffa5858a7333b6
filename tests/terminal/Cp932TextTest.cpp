#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/ComposedForms.h"
#include "terminal/Cp932Text.h"

using namespace zub;

namespace {

std::string HexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Hex escapes keep these byte-exact whatever the compiler's execution charset.
TEST(Cp932Text, ConvertsBothWays) {
    struct {
        const char* utf8;
        const char* cp932;
    } rows[] = {
        {"report.doc", "report.doc"}, {"\xE8\xA1\xA8", "\x95\x5C"},  // 表: trail byte 0x5C
        {"\xE3\x82\xBD", "\x83\x5C"},                                // ソ
        {"\xEF\xBD\x9E", "\x81\x60"},  // ～ (CP932, not JIS X 0208's wave dash)
        {"\xE2\x91\xA0", "\x87\x40"},  // ① exists only in CP932
        {"\xEF\xBD\xB1", "\xB1"},      // half-width katakana ｱ
        {"a\r\nb", "a\r\nb"},         {"", ""},
    };
    for (auto& r : rows) {
        std::string cp932;
        ASSERT_TRUE(Utf8ToCp932(r.utf8, cp932)) << r.utf8;
        EXPECT_EQ(r.cp932, cp932);
        EXPECT_EQ(r.utf8, Cp932ToUtf8(r.cp932));
    }
}

// Mac and Linux input methods type these where Windows types another form
// of the same character; CP932 has one code for both, which is what a
// Windows user types too. The bytes are those of Windows' forms, as Windows
// converts them (the Wine dump of tests/win32/cp932).
TEST(Cp932Text, InputMethodFormsTakeTheWindowsBytes) {
    struct {
        const char* typed;
        const char* cp932;
    } rows[] = {
        {"1\xE3\x80\x9C"
         "3",
         "1\x81\x60"
         "3"},                         // U+301C wave dash as U+FF5E fullwidth tilde
        {"\xE2\x80\x96", "\x81\x61"},  // U+2016 double vertical line as U+2225 parallel to
        {"\xE2\x88\x92", "\x81\x7C"},  // U+2212 minus sign as U+FF0D fullwidth hyphen-minus
        {"\xC2\xA2", "\x81\x91"},      // U+00A2 cent sign as U+FFE0
        {"\xC2\xA3", "\x81\x92"},      // U+00A3 pound sign as U+FFE1
        {"\xC2\xAC", "\x81\xCA"},      // U+00AC not sign as U+FFE2
        {"\xE2\x80\x94", "\x81\x5C"},  // U+2014 em dash as U+2015 horizontal bar
    };
    for (auto& r : rows) {
        std::string cp932;
        ASSERT_TRUE(Utf8ToCp932(r.typed, cp932)) << r.typed;
        EXPECT_EQ(r.cp932, cp932) << r.typed;
    }
}

TEST(Cp932Text, RefusesWhatHasNoCp932Form) {
    const char* rows[] = {"\xE2\x82\xAC" /* euro sign */,
                          "\xF0\x9F\x98\x80" /* emoji */,
                          "\xFF\xFE" /* not UTF-8 */,
                          "abc\xE3\x81" /* cut sequence */,
                          "\xC2\xA5" /* yen sign: would be stored as a backslash */,
                          "\xE2\x80\xBE" /* overline */,
                          "\xC2\x80" /* a C1 control Windows keeps as the byte 0x80 */,
                          "\xEF\xA3\xB0" /* U+F8F0, private use Windows keeps as the byte 0xA0 */,
                          "\xEF\xA3\xB3" /* U+F8F3, as 0xFF */,
                          "\xED\xA0\x80" /* a surrogate: not UTF-8 */,
                          "\xC0\xAF" /* '/' in an overlong form: not UTF-8 */};
    for (const char* r : rows) {
        std::string out;
        EXPECT_FALSE(Utf8ToCp932(r, out)) << r;
    }
}

TEST(Cp932Text, DamagedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(
        "a\xEF\xBF\xBD"
        "b",
        Cp932ToUtf8("a\xA0"
                    "b"));
    EXPECT_EQ("x\xEF\xBF\xBD", Cp932ToUtf8("x\x95"));  // lead byte at the very end
    // An unassigned pair stays one character: its trail byte, here '/', never
    // comes out on its own, as the opener's name check took it for part of
    // the pair.
    EXPECT_EQ(
        "\xEF\xBF\xBD"
        "evil.txt",
        Cp932ToUtf8("\x85/evil.txt"));
}

}  // namespace

// The cases every converter to CP932 is held to (web/test/composed-forms.json,
// which the page's tests read too): what has a form as typed keeps it, a
// base and its marks are composed only where they have none.
TEST(Cp932Text, ComposesABaseAndItsMarksOnlyWhereTheyHaveNoForm) {
    std::ifstream file(ZUB_COMPOSED_FORMS);
    ASSERT_TRUE(file) << ZUB_COMPOSED_FORMS;
    nlohmann::json cases = nlohmann::json::parse(file)["cases"];
    ASSERT_FALSE(cases.empty());
    for (const auto& row : cases) {
        std::string why = row["why"], typed = row["typed"], cp932;
        bool converted = Utf8ToCp932(typed, cp932);
        if (row.contains("cp932")) {
            ASSERT_TRUE(converted) << why;
            EXPECT_EQ(row["cp932"].get<std::string>(), HexOf(cp932)) << why;
        } else {
            EXPECT_FALSE(converted) << why;
        }
    }
}

// The rule alone, with characters of the test's own: which character a
// refusal names, and that a system that cannot compose leaves the sequence as
// typed and refuses it.
struct FewCharacters {
    bool canCompose;
    bool HasForm(char32_t c) const { return c < 0x80 || c == U'\u30C6' || c == U'\u30C7'; }
    bool IsMark(char32_t c) const { return c == U'\u3099' || c == U'\u0301'; }
    size_t Compose(const char32_t* in, size_t count, char32_t* out) const {
        if (!canCompose)
            return 0;
        if (count == 2 && in[0] == U'\u30C6' && in[1] == U'\u3099') {
            out[0] = U'\u30C7';
            return 1;
        }
        std::copy(in, in + count, out);
        return count;
    }
};

TEST(ComposedForms, RefusalNamesTheFirstCharacterWithoutAFormAsTyped) {
    struct {
        const char* why;
        std::u32string typed;
        bool canCompose;
        std::u32string stored;  // empty when refused
        size_t missing;
    } rows[] = {
        {"as typed", U"a\u30C7b", true, U"a\u30C7b", kAllHaveForms},
        {"composed", U"\u30C6\u3099.txt", true, U"\u30C7.txt", kAllHaveForms},
        {"no composition on the system", U"x\u30C6\u3099", false, U"", 2},
        {"a mark left over", U"\u30C6\u3099\u0301", true, U"", 1},
        {"a mark at the start", U"\u3099a", true, U"", 0},
        {"a base without a form", U"a\u00E9\u0301", true, U"", 1},
        {"the first sequence that cannot be stored", U"\u30C6\u3099e\u0301", true, U"", 3},
    };
    for (const auto& row : rows) {
        std::u32string out(row.typed.size(), U'\0');
        size_t stored = 0;
        size_t missing = ComposeWhereNeeded(row.typed.data(), row.typed.size(), FewCharacters{row.canCompose},
                                            &out[0], stored);
        EXPECT_EQ(row.missing, missing) << row.why;
        if (missing == kAllHaveForms) {
            EXPECT_EQ(row.stored, out.substr(0, stored)) << row.why;
        }
    }
}
