// Splitting the command line: quoting, backslashes, characters beyond ASCII
// and the token buffer's limit, counted in the bytes of CP932.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sealer/CommandLine.h"
#include "sealer/SealerLimits.h"

namespace zub {
namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> tokens;
};

std::vector<std::string> Split(const std::string& text) {
    MStringList list;
    int count = SplitCommandLine(list, text.c_str());
    std::vector<std::string> tokens;
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_EQ(kTokenAccepted, list.GetValueAt(i));
        tokens.emplace_back(list.GetAt(i).GetText(), (size_t)list.GetAt(i).GetLength());
    }
    EXPECT_EQ(count, (int)tokens.size());
    return tokens;
}

// Expected tokens follow the splitting rules byte by byte.
const SplitCase kSplitCases[] = {
    {"empty text", "", {}},
    {"spaces only", "   ", {}},
    {"runs of spaces", "  a   b  ", {"a", "b"}},
    {"tab is ordinary", "a\tb c", {"a\tb", "c"}},
    {"file and phrase", "report.txt password", {"report.txt", "password"}},
    {"quoted path and phrase with spaces",
     "\"C:\\My Files\\a b.txt\" \"open sesame\"",
     {"C:\\My Files\\a b.txt", "open sesame"}},
    {"quotes inside a token", "ab\"c d\"ef", {"abc def"}},
    {"empty quotes make no token", "a \"\" b", {"a", "b"}},
    {"escaped quote", "a\\\"b", {"a\"b"}},
    {"escaped quote keeps quoting state", "\"a\\\" b\"", {"a\" b"}},
    {"two backslashes give one", "a\\\\b", {"a\\b"}},
    {"backslash before other byte stays", "C:\\dir\\file", {"C:\\dir\\file"}},
    {"trailing backslash stays", "dir\\", {"dir\\"}},
    {"space before quote inside quotes", "\"ab \"cd", {"ab\"cd"}},
    {"space before backslash inside quotes", "\"a \\b\"", {"a\\b"}},
    {"the quote after the copied one closes", "\"ab \"cd\" e", {"ab\"cd", "e"}},
    {"unclosed quote runs to the end", "\"a b", {"a b"}},
    // 表 and ソ, whose CP932 forms end in 0x5C, are plain characters in
    // UTF-8: the quote after them still toggles quoting.
    {"character with a 0x5C trail byte in CP932", u8"表\"a b\"", {u8"表a b"}},
    {"Japanese before a space", u8"あ x", {u8"あ", "x"}},
    {"escaped quote after Japanese", u8"ソ\\\"", {u8"ソ\""}},
    {"outside CP932", u8"\"C:\\Users\\Zoë\\café.txt\" 🔑", {u8"C:\\Users\\Zoë\\café.txt", u8"🔑"}},
    {"half-width katakana", u8"ｱｲ\\\"", {u8"ｱｲ\""}},
    {"cut-short character at the very end", "ab\xE3\x81", {"ab\xE3\x81"}},
};

TEST(SplitCommandLine, TokensByRule) {
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.tokens, Split(c.text));
    }
}

TEST(SplitCommandLine, AppendsToWhatTheListHolds) {
    MStringList list;
    list.AddCopy("first", 0);
    EXPECT_EQ(3, SplitCommandLine(list, "a b"));
    EXPECT_STREQ("first", list.GetAt(0).GetText());
    EXPECT_STREQ("b", list.GetAt(2).GetText());
}

// The token buffer holds 1023 bytes of CP932 and the NUL. A longer token
// keeps its place in the list, marked and empty, and is never handed on cut
// short. Japanese counts two bytes, as in CP932, not three as in UTF-8;
// half-width katakana one.
TEST(SplitCommandLine, TokenBufferLimit) {
    const std::string kana = u8"あ", halfWidth = u8"ｱ", outside = u8"é";
    auto repeat = [](const std::string& text, size_t count) {
        std::string result;
        for (size_t i = 0; i < count; ++i)
            result += text;
        return result;
    };
    struct LimitCase {
        const char* name;
        std::string phrase;
        bool accepted;
    } cases[] = {
        {"fits exactly", std::string((size_t)kMaxTokenLength, 'p'), true},
        {"one byte over", std::string((size_t)kMaxTokenLength + 1, 'p'), false},
        {"far over", std::string(5000, 'p'), false},
        {"Japanese fits exactly", "p" + repeat(kana, (size_t)kMaxTokenLength / 2), true},
        {"Japanese one byte over", "pp" + repeat(kana, (size_t)kMaxTokenLength / 2), false},
        {"half-width katakana fits exactly", repeat(halfWidth, (size_t)kMaxTokenLength), true},
        {"half-width katakana one over", repeat(halfWidth, (size_t)kMaxTokenLength + 1), false},
        {"outside CP932 counts two", "p" + repeat(outside, (size_t)kMaxTokenLength / 2 + 1), false},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        MStringList list;
        ASSERT_EQ(3, SplitCommandLine(list, ("file.txt \"" + c.phrase + "\" EXEC=OFF").c_str()));
        EXPECT_EQ(c.accepted ? kTokenAccepted : kTokenTooLong, list.GetValueAt(1));
        EXPECT_EQ(c.accepted ? c.phrase : std::string(), std::string(list.GetAt(1).GetText()));
        EXPECT_STREQ("EXEC=OFF", list.GetAt(2).GetText());
        EXPECT_EQ(kTokenAccepted, list.GetValueAt(2));
    }
}

TEST(SplitCommandLine, OverlongQuotedTokenEndsAtItsClosingQuote) {
    std::string longToken = "\"" + std::string(2000, 'x') + " y\" next";
    MStringList list;
    ASSERT_EQ(2, SplitCommandLine(list, longToken.c_str()));
    EXPECT_EQ(kTokenTooLong, list.GetValueAt(0));
    EXPECT_STREQ("next", list.GetAt(1).GetText());
}

}  // namespace
}  // namespace zub
