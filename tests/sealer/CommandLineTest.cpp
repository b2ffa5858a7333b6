// Splitting the command line: quoting, backslashes, Shift-JIS pairs and the
// token buffer's limit.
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
    {"Shift-JIS trail byte 0x5C is no backslash",
     "\x95\x5C\"a b\"",
     {"\x95\x5C"
      "a b"}},
    {"Shift-JIS pair before a space", "\x82\xA0 x", {"\x82\xA0", "x"}},
    {"lead byte E0-FF", "\xE0\x5C\\\"", {"\xE0\x5C\""}},
    {"half-width katakana is a single byte", "\xB1\\\"", {"\xB1\""}},
    {"lead byte at the very end", "ab\x95", {"ab\x95"}},
    {"lead byte at the end after a space", "ab \x95", {"ab", "\x95"}},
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

// The token buffer holds 1023 bytes and the NUL. A longer token keeps its
// place in the list, marked and empty, and is never handed on cut short.
TEST(SplitCommandLine, TokenBufferLimit) {
    struct LimitCase {
        const char* name;
        size_t phraseLength;
        bool accepted;
    } cases[] = {
        {"fits exactly", (size_t)kMaxTokenLength, true},
        {"one byte over", (size_t)kMaxTokenLength + 1, false},
        {"far over", 5000, false},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string phrase(c.phraseLength, 'p');
        MStringList list;
        ASSERT_EQ(3, SplitCommandLine(list, ("file.txt \"" + phrase + "\" EXEC=OFF").c_str()));
        EXPECT_EQ(c.accepted ? kTokenAccepted : kTokenTooLong, list.GetValueAt(1));
        EXPECT_EQ(c.accepted ? phrase : std::string(), std::string(list.GetAt(1).GetText()));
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
