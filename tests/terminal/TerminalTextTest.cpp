#include <gtest/gtest.h>

#include "terminal/TerminalText.h"

namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(TerminalText, ControlsAndBrokenBytesBecomeReplacements) {
    struct {
        const char* what;
        std::string in, out;
    } rows[] = {
        {"plain text and Japanese", u8"report 報告書.txt", u8"report 報告書.txt"},
        {"line breaks and tabs stay", "a\nb\tc", "a\nb\tc"},
        {"a Windows line break becomes the terminal's", "a\r\nb", "a\nb"},
        {"an escape sequence", "\x1b[2J", R + "[2J"},
        {"a bell and a NUL-free C0 run", "\x07\x01\x1f", R + R + R},
        {"DEL", "a\x7f", "a" + R},
        {"C1 control (CSI) encoded as UTF-8",
         "\xC2\x9B"
         "31m",
         R + "31m"},
        {"a raw C1 byte, not UTF-8",
         "\x9B"
         "31m",
         R + "31m"},
        {"an overlong slash", "\xC0\xAF", R + R},
        {"a surrogate", "\xED\xA0\x80", R + R + R},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"cut short at the end", "a\xE3\x81", "a" + R + R},
        {"four bytes, valid", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (auto& row : rows)
        EXPECT_EQ(row.out, zub::ForTerminal(row.in)) << row.what;
}

TEST(TerminalText, Cp932TextIsConvertedFirst) {
    EXPECT_EQ(u8"報告" + R + "[0m\n", zub::Cp932ForTerminal("\x95\xf1\x8d\x90\x1b[0m\r\n"));
    EXPECT_EQ("", zub::Cp932ForTerminal(nullptr));
}

}  // namespace
