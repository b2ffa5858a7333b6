#include <gtest/gtest.h>

#include "terminal/Cp932Text.h"

using namespace zub;

namespace {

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
