// The options after the file and the phrase: which are taken, what they set,
// and which are refused.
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
    OptionCheck check;
    uint16_t before;
    uint16_t after;
    bool strongBefore;
    bool strongAfter;
    const char* hint;  // null: no hint
};

const OptionCase kOptionCases[] = {
    // Keywords and values regardless of case, one leading "/" or "-" skipped.
    {"-exec=on", kOptionApplied, 0, kRun, false, false, nullptr},
    {"/EXEC=OFF", kOptionApplied, kBoth, kAsk, false, false, nullptr},
    {"Exec=On", kOptionApplied, 0, kRun, false, false, nullptr},
    {"execmsg=on", kOptionApplied, 0, kAsk, false, false, nullptr},
    {"-EXECMSG=Off", kOptionApplied, kBoth, kRun, false, false, nullptr},
    {"STRONG=ON", kOptionApplied, kBoth, kBoth, false, true, nullptr},
    {"-strong=off", kOptionApplied, kBoth, kBoth, true, false, nullptr},
    {"/Strong=On", kOptionApplied, kBoth, kBoth, false, true, nullptr},
    // Values other than exactly ON or OFF: refused, nothing changes. Near
    // misses a user types, and the chains the keywords once allowed.
    {"EXEC=", kOptionBadValue, kBoth, kBoth, true, true, nullptr},
    {"EXEC=ONCE", kOptionBadValue, 0, 0, true, true, nullptr},
    {"EXEC=O", kOptionBadValue, kBoth, kBoth, true, true, nullptr},
    {"EXEC=YES", kOptionBadValue, kBoth, kBoth, true, true, nullptr},
    {"EXEC=1", kOptionBadValue, kBoth, kBoth, true, true, nullptr},
    {"EXEC=OFF ", kOptionBadValue, kBoth, kBoth, true, true, nullptr},
    {"EXECMSG=", kOptionBadValue, kBoth, kBoth, true, true, nullptr},
    {"EXECMSG=NO", kOptionBadValue, kBoth, kBoth, true, true, nullptr},
    {"STRONG=YES", kOptionBadValue, kBoth, kBoth, false, false, nullptr},
    {"STRONG=1", kOptionBadValue, kBoth, kBoth, false, false, nullptr},
    {"STRONG=", kOptionBadValue, kBoth, kBoth, true, true, nullptr},
    {"EXEC=HINT=abc", kOptionBadValue, kBoth, kBoth, true, true, nullptr},
    {"EXEC=EXECMSG=OFF", kOptionBadValue, kBoth, kBoth, true, true, nullptr},
    {"EXEC=STRONG=ON", kOptionBadValue, kBoth, kBoth, false, false, nullptr},
    {"STRONG=ONEXEC=OFF", kOptionBadValue, kBoth, kBoth, false, false, nullptr},
    // No known keyword: unknown, nothing changes.
    {"/STRONG", kOptionUnknown, kBoth, kBoth, false, false, nullptr},
    {"STRONG:ON", kOptionUnknown, kBoth, kBoth, false, false, nullptr},
    {"STRONGER=ON", kOptionUnknown, kBoth, kBoth, false, false, nullptr},
    {"VERBOSE", kOptionUnknown, kBoth, kBoth, false, false, nullptr},
    {"EXEC", kOptionUnknown, kBoth, kBoth, false, false, nullptr},
    {"EXECUTE=ON", kOptionUnknown, 0, 0, false, false, nullptr},
    {" EXEC=ON", kOptionUnknown, 0, 0, false, false, nullptr},
    {"//EXEC=ON", kOptionUnknown, 0, 0, false, false, nullptr},
    {"-/EXEC=ON", kOptionUnknown, 0, 0, false, false, nullptr},
    {"", kOptionUnknown, kBoth, kBoth, false, false, nullptr},
    // HINT= takes the rest of the token, whatever it is.
    {"HINT=abc", kOptionApplied, kBoth, kBoth, false, false, "abc"},
    {"hint=", kOptionApplied, kBoth, kBoth, false, false, ""},
    {"/HINT=EXEC=ON", kOptionApplied, 0, 0, false, false, "EXEC=ON"},
    {"-Hint=x y", kOptionApplied, kBoth, kBoth, false, false, "x y"},
};

TEST(ApplyOption, KeywordsValuesAndRefusals) {
    for (const OptionCase& c : kOptionCases) {
        SCOPED_TRACE(c.token);
        uint16_t flags = c.before;
        const char* hint = nullptr;
        bool strong = c.strongBefore;
        EXPECT_EQ(c.check, ApplyOption(c.token, flags, &hint, &strong));
        EXPECT_EQ(c.after, flags);
        EXPECT_EQ(c.strongAfter, strong);
        if (c.hint) {
            ASSERT_NE(nullptr, hint);
            EXPECT_STREQ(c.hint, hint);
        } else {
            EXPECT_EQ(nullptr, hint);
        }
    }
}

// A front end without the keyword (the native sealer, whose format has
// options of its own) does not know it; the others stay as they are.
TEST(ApplyOption, WithoutStrongTheKeywordIsUnknown) {
    const struct {
        const char* token;
        OptionCheck check;
    } cases[] = {
        {"STRONG=ON", kOptionUnknown},       {"-strong=off", kOptionUnknown},
        {"EXEC=STRONG=ON", kOptionBadValue}, {"EXEC=OFF", kOptionApplied},
        {"HINT=STRONG=ON", kOptionApplied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        uint16_t flags = kBoth;
        const char* hint = nullptr;
        EXPECT_EQ(c.check, ApplyOption(c.token, flags, &hint));
    }
}

TEST(ApplyOption, RepeatedOptionsLastOneWins) {
    uint16_t flags = kBoth;
    const char* hint = nullptr;
    bool strong = true;
    for (const char* token : {"EXEC=OFF", "HINT=first", "STRONG=OFF", "EXEC=ON", "HINT=second", "STRONG=ON"})
        EXPECT_EQ(kOptionApplied, ApplyOption(token, flags, &hint, &strong));
    EXPECT_EQ(kBoth, flags);
    EXPECT_STREQ("second", hint);
    EXPECT_TRUE(strong);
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
