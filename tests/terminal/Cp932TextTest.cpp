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

// Linux input methods type the wave dash U+301C where Windows types U+FF5E;
// CP932 has one code for both, which is what a Windows user types too.
TEST(Cp932Text, WaveDashTakesTheCp932Code) {
    std::string cp932;
    ASSERT_TRUE(
        Utf8ToCp932("1\xE3\x80\x9C"
                    "3",
                    cp932));
    EXPECT_EQ(
        "1\x81\x60"
        "3",
        cp932);
}

TEST(Cp932Text, RefusesWhatHasNoCp932Form) {
    const char* rows[] = {"\xE2\x82\xAC" /* euro sign */,
                          "\xF0\x9F\x98\x80" /* emoji */,
                          "\xFF\xFE" /* not UTF-8 */,
                          "abc\xE3\x81" /* cut sequence */,
                          "\xC2\xA5" /* yen sign: would be stored as a backslash */,
                          "\xE2\x80\xBE" /* overline */};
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
