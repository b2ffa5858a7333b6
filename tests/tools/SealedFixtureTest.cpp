// The fixtures the opener's tests rely on must be sealed files the reading
// side accepts: read back here the way the stub reads its own file.
// Plain literals are CP932 (the build's execution character set), u8
// literals UTF-8.
#include <gtest/gtest.h>
#include <string.h>

#include "SealedFixture.h"
#include "cipher/CipherEngine.h"
#include "cipher/SealedLayout.h"
#include "opener/TrailerCheck.h"

namespace zubtest {
namespace {

const Bytes kStub(1000, 0x4D);

struct Opened {
    zub::Trailer trailer;
    zub::TrailerVerdict verdict;
    std::string name;
    std::string hint;
    Bytes content;
    bool decrypted = false;
};

// Trailer from the end, blocks counted back from it, payload chunk by chunk.
Opened Open(const Bytes& file, const std::string& phrase) {
    Opened result;
    zub::CipherEngine engine;
    EXPECT_TRUE(engine.Initialize());
    zub::LoadTrailer(file.data() + file.size() - zub::kTrailerSize, engine.trailer);
    result.trailer = engine.trailer;
    result.verdict = zub::CheckTrailer(engine.trailer, file.size());
    if (result.verdict != zub::kTrailerSound)
        return result;
    const zub::Trailer& t = engine.trailer;
    engine.nameBlock = (uint8_t*)malloc(t.nameLength + 1u);
    memcpy(engine.nameBlock, file.data() + file.size() - zub::NameDistance(t), t.nameLength);
    engine.RevealNameBlock();
    result.name = (const char*)engine.nameBlock;
    if (t.hintLength) {
        engine.hintBlock = (uint8_t*)malloc(t.hintLength);
        memcpy(engine.hintBlock, file.data() + file.size() - zub::HintDistance(t), t.hintLength);
        engine.RevealHintBlock();
        result.hint = (const char*)engine.hintBlock;
    }
    if (!zub::PayloadReadable(t, file.size()) || !engine.SetPassword(phrase.c_str()) || !engine.PrepareKey())
        return result;
    size_t at = file.size() - zub::PayloadDistance(t);
    for (uint32_t remaining = t.payloadLength; remaining > 0;) {
        uint32_t L = std::min(remaining, zub::kMaxChunk);
        memcpy(engine.cipherView, file.data() + at, L);
        uint32_t n = engine.DecryptChunk(L);
        if (n == 0)
            return result;
        result.content.insert(result.content.end(), engine.plainView + 8, engine.plainView + 8 + n);
        at += L;
        remaining -= L;
    }
    result.decrypted = true;
    return result;
}

// Sizes around the 64 KiB piece, where the chunking changes.
class FixtureRoundTrip : public ::testing::TestWithParam<size_t> {};

TEST_P(FixtureRoundTrip, ReadsBackLikeTheStub) {
    Bytes content = PatternBytes(GetParam());
    SealRecipe recipe;
    recipe.phrase = "correct horse";
    recipe.name = "予定表.doc";
    recipe.flags = 3;
    Bytes sealed = Seal(kStub, content, recipe);

    Opened opened = Open(sealed, recipe.phrase);
    ASSERT_EQ(opened.verdict, zub::kTrailerSound);
    EXPECT_TRUE(opened.decrypted);
    EXPECT_EQ(opened.content, content);
    EXPECT_EQ(opened.name, recipe.name);
    EXPECT_EQ(opened.trailer.flags, 3);
    EXPECT_EQ(opened.trailer.payloadLength, zub::PayloadLengthFor(content.size()));
    EXPECT_EQ(opened.trailer.lastWriteTime, kSampleLastWriteTime);
    EXPECT_EQ(opened.trailer.creationTime, kSampleCreationTime);
    EXPECT_EQ(sealed.size(), kStub.size() + zub::PayloadDistance(opened.trailer));
    EXPECT_TRUE(std::equal(kStub.begin(), kStub.end(), sealed.begin()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FixtureRoundTrip,
                         ::testing::Values(0, 1, 8, 9, 65536, 65537, 2 * 65536 + 500));

TEST(Fixture, WrongPhraseFailsTheFirstChunk) {
    SealRecipe recipe;
    recipe.phrase = "correct horse";
    recipe.name = "a.txt";
    Opened opened = Open(Seal(kStub, PatternBytes(100), recipe), "wrong horse!");
    EXPECT_EQ(opened.verdict, zub::kTrailerSound);
    EXPECT_FALSE(opened.decrypted);
}

TEST(Fixture, HintBlockOnlyWhenAsked) {
    SealRecipe recipe;
    recipe.phrase = "correct horse";
    recipe.name = "a.txt";
    EXPECT_EQ(Open(Seal(kStub, {}, recipe), recipe.phrase).trailer.hintLength, 0);
    recipe.hint = "パスワード文のヒント：\r\n表計算";
    Opened opened = Open(Seal(kStub, {}, recipe), recipe.phrase);
    EXPECT_EQ(opened.hint, *recipe.hint);
    EXPECT_EQ(opened.trailer.hintLength, recipe.hint->size() + 1);
}

// Forged fields reach the trailer as given, and the opener's checks see them.
TEST(Fixture, ForgedFieldsReachTheTrailer) {
    SealRecipe recipe;
    recipe.phrase = "correct horse";
    recipe.name = "a.txt";
    recipe.hint = "h";
    SealRecipe forged = recipe;
    forged.nameLength = 0xFFFF;
    EXPECT_EQ(Open(Seal(kStub, {}, forged), recipe.phrase).verdict, zub::kNameOutsideFile);
    forged = recipe;
    forged.hintLength = 0xFFFF;
    EXPECT_EQ(Open(Seal(kStub, {}, forged), recipe.phrase).verdict, zub::kHintOutsideFile);
    forged = recipe;
    forged.magic = 0x1A3F19F3;
    EXPECT_EQ(Open(Seal(kStub, {}, forged), recipe.phrase).verdict, zub::kTrailerMissing);
    forged = recipe;
    forged.payloadLength = 0x80000000u;
    Opened opened = Open(Seal(kStub, PatternBytes(100), forged), recipe.phrase);
    EXPECT_EQ(opened.verdict, zub::kTrailerSound);
    EXPECT_FALSE(opened.decrypted);
}

TEST(Fixture, Cp932ConversionKeepsTrailByte5C) {
    EXPECT_EQ(Cp932(u8"表"), "\x95\x5C");
    EXPECT_EQ(Cp932(u8"ソ"), "\x83\x5C");
    EXPECT_EQ(Cp932(u8"予定表.doc"), "予定表.doc");
    EXPECT_EQ(Utf8("予定表.doc"), u8"予定表.doc");
}

}  // namespace
}  // namespace zubtest
