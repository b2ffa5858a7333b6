#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "cipher/CipherEngine.h"

using namespace zub;
using namespace zubtest;

namespace {

struct Engine : CipherEngine {
    Engine() { EXPECT_TRUE(Initialize()); }
};

TEST(ChunkChecksum, WorkedExampleAndEmpty) {
    const uint8_t body[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    EXPECT_EQ(0x4143454Fu, CipherEngine::ChunkChecksum(body, 2));
    EXPECT_EQ(0u, CipherEngine::ChunkChecksum(body, 0));
    EXPECT_EQ(0u, CipherEngine::ChunkChecksum(body, -3));
}

TEST(FramedLength, TableOfPieceSizes) {
    struct {
        uint32_t n, L;
    } rows[] = {{1, 16},    {7, 16},        {8, 16},        {9, 24},
                {100, 112}, {65528, 65536}, {65529, 65544}, {65536, 65544}};
    for (auto& r : rows)
        EXPECT_EQ(r.L, FramedLength(r.n)) << "n=" << r.n;
}

TEST(Initialize, SetsTrailerDefaultsAndResetsOnSecondCall) {
    Engine e;
    EXPECT_EQ(kTrailerMagic, e.trailer.magic);
    EXPECT_EQ(kFormatWord, e.trailer.formatWord);
    EXPECT_EQ(3, e.trailer.flags);
    EXPECT_EQ(e.plainBuffer, e.plainView);
    EXPECT_EQ(e.cipherBuffer, e.cipherView);
    EXPECT_STREQ("", e.password);

    e.trailer.flags = 0;
    e.trailer.payloadLength = 99;
    e.SetNameBlock("x");
    ASSERT_TRUE(e.Initialize());
    EXPECT_EQ(3, e.trailer.flags);
    EXPECT_EQ(0u, e.trailer.payloadLength);
    EXPECT_EQ(0, e.trailer.nameLength);
    EXPECT_EQ(nullptr, e.nameBlock);
}

TEST(SetPassword, TrimsOnlyTrailingLineBreaks) {
    struct {
        const char* typed;
        const char* stored;
        bool result;
    } rows[] = {
        {"abc", "abc", true},           {"abc\r\n\r\n", "abc", true},
        {"a\r\nb \r", "a\r\nb ", true},  // inner breaks and trailing blanks stay
        {"\r\n\r\n", "", false},        {"", "", false},
    };
    for (auto& r : rows) {
        Engine e;
        EXPECT_EQ(r.result, e.SetPassword(r.typed)) << r.typed;
        EXPECT_STREQ(r.stored, e.password);
    }
}

TEST(SetPassword, NullKeepsWhatTheCallerWroteIntoTheRecord) {
    Engine e;
    strcpy(e.password, "typed in place\r\n");
    EXPECT_TRUE(e.SetPassword(nullptr));
    EXPECT_STREQ("typed in place", e.password);
}

TEST(PrepareKey, FailsForAnEmptyPhraseAndLeavesTheTableAlone) {
    Engine e;
    e.SetPassword("\n\n\n\n");
    memset(e.keyTable.words, 0x5A, kKeyBytes);
    EXPECT_FALSE(e.PrepareKey());
    EXPECT_EQ(0x5A5A5A5Au, e.keyTable.words[100]);
}

TEST(PrepareKey, TrailingBreaksDoNotChangeTheKey) {
    Engine a, b;
    a.SetPassword("phrase of mine");
    b.SetPassword("phrase of mine\r\n\r\n");
    ASSERT_TRUE(a.PrepareKey());
    ASSERT_TRUE(b.PrepareKey());
    EXPECT_EQ(KeyTableBytes(a), KeyTableBytes(b));
}

TEST(PrepareKey, RepeatedAfterUseGivesTheFirstKeyAgain) {
    Engine e;
    e.SetPassword("correct horse");
    ASSERT_TRUE(e.PrepareKey());
    Bytes first = KeyTableBytes(e);
    uint32_t shuffle = e.keyTable.shuffleState;

    memset(e.plainView + 8, 7, 1000);
    e.EncryptChunk(1000);
    ASSERT_NE(first, KeyTableBytes(e));

    ASSERT_TRUE(e.PrepareKey());
    EXPECT_EQ(first, KeyTableBytes(e));
    EXPECT_EQ(shuffle, e.keyTable.shuffleState);
    EXPECT_EQ(0u, e.permutationLength);
}

// The table is filled with the phrase reversed and repeated before the XOR
// pass; undoing the chained pass from its known start recovers that fill.
TEST(KeyTable, FillIsTheReversedPhraseCutAtTheEnd) {
    std::string longest(4096, 'q');  // fills exactly four reversed copies
    longest[0] = 'Z';
    std::string phrases[] = {"a", "abc", longest, "0123456789"};
    for (auto& phrase : phrases) {
        KeyTable t;
        ASSERT_TRUE(t.Schedule(phrase.c_str()));
        size_t n = phrase.size();
        Bytes fill(kKeyBytes);
        for (size_t k = 0; k < kKeyBytes; ++k)
            fill[k] = (uint8_t)phrase[n - 1 - k % n];
        uint32_t state = LoadLE32(&fill[kKeyBytes - 4]) * kLcgMultiplier + 1;
        for (uint32_t i = 0; i < kKeyWords; ++i) {
            ASSERT_EQ(LoadLE32(&fill[4 * i]), t.words[i] ^ state) << phrase.size() << " word " << i;
            state = RotateLeft(t.words[i], 1) + kScheduleAdd;
        }
        EXPECT_EQ(state, t.scheduleState);
        EXPECT_EQ(state, t.shuffleState);
    }
}

TEST(KeyTable, EmptyPhraseIsRefused) {
    KeyTable t;
    EXPECT_FALSE(t.Schedule(""));
    EXPECT_FALSE(t.Schedule(nullptr));
}

}  // namespace
