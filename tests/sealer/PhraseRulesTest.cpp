// The phrase rules every front end and both formats share: how a phrase is
// counted against its limits, and the buffer that keeps the keyed bytes.
#include <gtest/gtest.h>

#include <string>

#include "sealer/PassPhrase.h"
#include "support/PhraseRules.h"

namespace zub {
namespace {

struct CheckCase {
    std::string phrase;
    PhraseCounting counting;
    uint32_t maxBytes;
    PhraseCheck expected;
};

// The limits count bytes; line breaks at the end count only as typed.
const CheckCase kCheckCases[] = {
    {"", kCountTyped, kPhraseMaxBytes, kPhraseShort},
    {"1234567", kCountTyped, kPhraseMaxBytes, kPhraseShort},
    {"12345678", kCountTyped, kPhraseMaxBytes, kPhraseFits},
    {std::string(4096, 'p'), kCountTyped, kPhraseMaxBytes, kPhraseFits},
    {std::string(4097, 'p'), kCountTyped, kPhraseMaxBytes, kPhraseLong},
    // The command line's limit: what the decrypting program can read.
    {std::string(4095, 'p'), kCountTyped, kPhraseOpenableBytes, kPhraseFits},
    {std::string(4096, 'p'), kCountTyped, kPhraseOpenableBytes, kPhraseLong},
    {"\r\n\r\n\r\n\r\n", kCountTyped, kPhraseMaxBytes, kPhraseFits},
    {"\r\n\r\n\r\n\r\n", kCountKeyed, kPhraseMaxBytes, kPhraseShort},
    {"1234567\r\n", kCountTyped, kPhraseMaxBytes, kPhraseFits},
    {"1234567\r\n", kCountKeyed, kPhraseMaxBytes, kPhraseShort},
    {"\r\n1234567", kCountKeyed, kPhraseMaxBytes, kPhraseFits},  // only the end is trimmed
    {std::string(4095, 'p') + "\n", kCountKeyed, kPhraseOpenableBytes, kPhraseFits},
    {std::string(4095, 'p') + "\n", kCountTyped, kPhraseOpenableBytes, kPhraseLong},
};

TEST(CheckPhrase, CountsAsAskedAgainstTheLimits) {
    for (const CheckCase& c : kCheckCases) {
        SCOPED_TRACE(testing::PrintToString(c.phrase.substr(0, 12)) + " of " +
                     std::to_string(c.phrase.size()) + (c.counting == kCountKeyed ? " keyed" : " typed") +
                     " max " + std::to_string(c.maxBytes));
        EXPECT_EQ(c.expected,
                  CheckPhrase(c.phrase.data(), (uint32_t)c.phrase.size(), c.counting, c.maxBytes));
    }
}

TEST(PassPhrase, KeepsTheKeyedBytesAlone) {
    const struct {
        std::string given;
        std::string kept;
    } cases[] = {
        {"password", "password"},
        {"password\r\n", "password"},
        {"pass\r\nword\n\n\r", "pass\r\nword"},
        {"\r\n\r\n", ""},
        {std::string(4096, 'p') + "\r\n", std::string(4096, 'p')},
    };
    PassPhrase phrase;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.given.substr(0, 16)));
        ASSERT_TRUE(phrase.Assign(c.given.data(), (uint32_t)c.given.size()));
        EXPECT_EQ(c.kept, std::string(phrase.Text()));
        EXPECT_EQ(c.kept.size(), phrase.Length());
        EXPECT_EQ(c.kept.empty(), phrase.IsEmpty());
    }
}

// A phrase longer than any rule lets through is never kept cut short, and
// whatever was kept before is gone.
TEST(PassPhrase, RefusesMoreThanTheLongestPhraseAndWipesOnClear) {
    PassPhrase phrase;
    ASSERT_TRUE(phrase.Assign("password", 8));
    std::string tooLong(4097, 'p');
    EXPECT_FALSE(phrase.Assign(tooLong.data(), (uint32_t)tooLong.size()));
    EXPECT_TRUE(phrase.IsEmpty());
    ASSERT_TRUE(phrase.Assign("password", 8));
    phrase.Clear();
    const char* bytes = (const char*)phrase.Storage();
    EXPECT_EQ(std::string(PassPhrase::StorageSize(), '\0'), std::string(bytes, PassPhrase::StorageSize()));
}

}  // namespace
}  // namespace zub
