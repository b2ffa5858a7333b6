// The options after the file and the phrase: flags and the hint value.
#include <gtest/gtest.h>

#include <string>

#include "cipher/Trailer.h"
#include "sealer/CommandOptions.h"

namespace zub {
namespace {

const uint16_t kRun = kRunAfterDecrypt;
const uint16_t kAsk = kAskBeforeRun;
const uint16_t kBoth = kRunAfterDecrypt | kAskBeforeRun;

struct OptionCase {
    const char* token;
    uint16_t before;
    uint16_t after;
    const char* hint;  // null: no hint
};

const OptionCase kOptionCases[] = {
    // Keywords and "ON" regardless of case, one leading "/" or "-" skipped.
    {"-exec=on", 0, kRun, nullptr},
    {"/EXEC=OFF", kBoth, kAsk, nullptr},
    {"Exec=On", 0, kRun, nullptr},
    {"EXEC=", kBoth, kAsk, nullptr},
    {"EXEC=ONCE", 0, kRun, nullptr},  // only the first two bytes count
    {"EXEC=O", kBoth, kAsk, nullptr},
    {"EXEC=NO", kBoth, kAsk, nullptr},
    {"EXECMSG=", kBoth, kRun, nullptr},
    {"execmsg=on", 0, kAsk, nullptr},
    {"-EXECMSG=OFF", kBoth, kRun, nullptr},
    // Only one leading "/" or "-".
    {"//EXEC=ON", 0, 0, nullptr},
    {"-/EXEC=ON", 0, 0, nullptr},
    // Unknown text changes nothing.
    {"VERBOSE", kBoth, kBoth, nullptr},
    {"EXEC", kBoth, kBoth, nullptr},
    {"EXECUTE=ON", 0, 0, nullptr},
    {" EXEC=ON", 0, 0, nullptr},
    // HINT= takes the rest of the token.
    {"HINT=abc", kBoth, kBoth, "abc"},
    {"hint=", kBoth, kBoth, ""},
    {"/HINT=EXEC=ON", 0, 0, "EXEC=ON"},
    // Each test runs on what the keyword before it left.
    {"EXEC=HINT=abc", kBoth, kAsk, "abc"},
    {"EXEC=EXECMSG=ON", kBoth, kBoth & ~kRun, nullptr},
    {"EXEC=EXECMSG=OFF", kBoth, 0, nullptr},
    {"EXEC=ONEXECMSG=ON", 0, kRun, nullptr},
    {"EXECMSG=HINT=x y", kBoth, kRun, "x y"},
    {"EXEC=EXECMSG=HINT=ON", kBoth, 0, "ON"},
    // The keywords must follow in their order.
    {"HINT=EXEC=ON", 0, 0, "EXEC=ON"},
    {"EXECMSG=EXEC=ON", kBoth, kRun, nullptr},
};

TEST(ApplyOption, FlagsAndHint) {
    for (const OptionCase& c : kOptionCases) {
        SCOPED_TRACE(c.token);
        uint16_t flags = c.before;
        const char* hint = nullptr;
        ApplyOption(c.token, flags, &hint);
        EXPECT_EQ(c.after, flags);
        if (c.hint) {
            ASSERT_NE(nullptr, hint);
            EXPECT_STREQ(c.hint, hint);
        } else {
            EXPECT_EQ(nullptr, hint);
        }
    }
}

struct StrongCase {
    const char* token;
    bool before;
    bool after;
    uint16_t flagsAfter;  // from kBoth
    const char* hint;     // null: no hint
};

// "STRONG=" by the rules of the other keywords, tested after all three on
// what they left of the token.
const StrongCase kStrongCases[] = {
    {"STRONG=ON", false, true, kBoth, nullptr},
    {"-strong=on", false, true, kBoth, nullptr},
    {"/Strong=Once", false, true, kBoth, nullptr},
    {"STRONG=OFF", true, false, kBoth, nullptr},
    {"STRONG=", true, false, kBoth, nullptr},
    {"STRONG=O", true, false, kBoth, nullptr},
    {"STRONG", true, true, kBoth, nullptr},
    {"STRONGER=ON", false, false, kBoth, nullptr},
    {"EXEC=STRONG=ON", false, true, kAsk, nullptr},
    {"EXEC=ONSTRONG=ON", false, false, kBoth, nullptr},
    {"HINT=STRONG=ON", false, true, kBoth, "STRONG=ON"},
    {"EXEC=OFFSTRONG=ON", false, false, kAsk, nullptr},
    {"STRONG=ONEXEC=OFF", false, true, kBoth, nullptr},
};

TEST(ApplyOption, StrongKeyword) {
    for (const StrongCase& c : kStrongCases) {
        SCOPED_TRACE(c.token);
        uint16_t flags = kBoth;
        const char* hint = nullptr;
        bool strong = c.before;
        ApplyOption(c.token, flags, &hint, &strong);
        EXPECT_EQ(c.after, strong);
        EXPECT_EQ(c.flagsAfter, flags);
        if (c.hint) {
            ASSERT_NE(nullptr, hint);
            EXPECT_STREQ(c.hint, hint);
        } else {
            EXPECT_EQ(nullptr, hint);
        }
    }
}

// A front end without the keyword (the native sealer) ignores it as any
// unknown text.
TEST(ApplyOption, StrongKeywordUnknownWithoutItsTarget) {
    uint16_t flags = kBoth;
    const char* hint = nullptr;
    ApplyOption("STRONG=ON", flags, &hint);
    ApplyOption("EXEC=STRONG=ON", flags, &hint, nullptr);
    EXPECT_EQ(kAsk, flags);
    EXPECT_EQ(nullptr, hint);
}

TEST(ApplyOption, RepeatedOptionsLastOneWins) {
    uint16_t flags = kBoth;
    const char* hint = nullptr;
    for (const char* token : {"EXEC=OFF", "HINT=first", "EXEC=ON", "HINT=second"})
        ApplyOption(token, flags, &hint);
    EXPECT_EQ(kBoth, flags);
    EXPECT_STREQ("second", hint);
}

TEST(ApplyOption, HintPointsIntoTheToken) {
    std::string token = "-HINT=\x83\x71\x83\x93\x83\x67";  // a Shift-JIS hint
    uint16_t flags = kBoth;
    const char* hint = nullptr;
    ApplyOption(token.c_str(), flags, &hint);
    EXPECT_EQ(token.c_str() + 6, hint);
}

}  // namespace
}  // namespace zub
