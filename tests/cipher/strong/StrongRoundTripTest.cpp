// Sealing and opening through the writer and reader: lengths around the
// piece size, pieces in any order, the writer's refusals and calls made out
// of order.
#include <gtest/gtest.h>

#include <algorithm>

#include "../TestSupport.h"
#include "StrongTestKit.h"

using namespace zub;
using namespace zubtest;

namespace {

// Bytes placed in front of every sealed file, so each offset below must account for them.
const Bytes kStub = ToBytes("MZ stand-in stub");

TEST(StrongRoundTrip, LengthsAroundThePieceSize) {
    StrongRecipe recipe;
    recipe.hint = ToBytes("the usual one");
    // The lengths cover an empty file, final pieces of 1 and 65535 bytes, and whole pieces that
    // leave an empty final piece.
    for (size_t length : {0, 1, 65535, 65536, 65537, 2 * 65536, 2 * 65536 + 500}) {
        SCOPED_TRACE(length);
        Bytes content = LinearStream(length, 7, 3);
        Bytes file = SealStrong(kStub, content, recipe);
        // The file is the stub, the payload, the name and hint texts and the 96-byte fixed tail,
        // with nothing between them.
        ASSERT_EQ(file.size(), kStub.size() + StrongPayloadLength(length) + recipe.name.size() +
                                   recipe.hint.size() + kStrongFixedTail);
        OpenedStrong opened = OpenStrong(file, recipe.phrase);
        ASSERT_EQ(opened.status, kStrongOk);
        EXPECT_TRUE(opened.content == content);
        EXPECT_EQ(opened.name, recipe.name);
        EXPECT_EQ(opened.hint, recipe.hint);
        EXPECT_EQ(opened.trailer.flags, recipe.flags);
        EXPECT_EQ(opened.trailer.creationTime, recipe.creationTime);
        EXPECT_EQ(opened.trailer.lastWriteTime, recipe.lastWriteTime);
        // A phrase differing only in its last byte is reported as a wrong phrase at every length,
        // the empty file included.
        EXPECT_EQ(OpenStrong(file, "correct horse batterz").status, kStrongWrongPhrase);
    }
}

// A phrase is taken without its trailing line breaks, on both sides.
TEST(StrongRoundTrip, TrailingLineBreaksDoNotCount) {
    StrongRecipe recipe;
    recipe.phrase = "abcdefgh\r\n\n";
    Bytes file = SealStrong(kStub, ToBytes("x"), recipe);
    EXPECT_EQ(OpenStrong(file, "abcdefgh").status, kStrongOk);
    EXPECT_EQ(OpenStrong(file, "abcdefgh\r\n").status, kStrongOk);
    // A line break followed by more text is part of the phrase, and so are leading breaks; only
    // the trailing run is stripped.
    EXPECT_EQ(OpenStrong(file, "abcdefgh\r\nx").status, kStrongWrongPhrase);
    EXPECT_EQ(OpenStrong(file, "\r\nabcdefgh").status, kStrongWrongPhrase);
    // Shorter than any phrase the writer takes: no derivation, just wrong.
    EXPECT_EQ(OpenStrong(file, "abcdefg\r\n").status, kStrongWrongPhrase);
    EXPECT_EQ(OpenStrong(file, "").status, kStrongWrongPhrase);
}

// A worker may open the pieces of a batch in any order, in place.
TEST(StrongRoundTrip, PiecesOpenInAnyOrderInPlace) {
    StrongRecipe recipe;
    // 3 * 65536 + 17 bytes make three full pieces and a final one of 17 bytes, hence four pieces.
    Bytes content = LinearStream(3 * 65536 + 17, 13, 5);
    Bytes file = SealStrong(kStub, content, recipe);
    StrongReader reader;
    OpenedStrong loaded;
    ASSERT_EQ(LoadStrong(file, reader, loaded), kStrongOk);
    // Unlock takes the phrase as raw bytes and a length, and only after LoadStrong has handed the
    // reader a file.
    ASSERT_EQ(reader.Unlock((const uint8_t*)recipe.phrase.data(), (uint32_t)recipe.phrase.size()), kStrongOk);
    ASSERT_EQ(reader.PieceCount(), 4u);
    Bytes work = file;
    for (uint64_t i : {3, 1, 0, 2}) {
        // The reader's offsets count from the start of the file, stub included, unlike
        // StrongPieceOffset in the next test, where the stub size is added by hand.
        uint8_t* piece = work.data() + reader.PieceOffset(i);
        // Input and output are the same pointer into work, a copy, so file itself stays sealed;
        // the plain bytes land at the start of the piece's slot.
        ASSERT_EQ(reader.OpenPiece(i, piece, piece), kStrongOk) << i;
        EXPECT_TRUE(
            std::equal(piece, piece + reader.PiecePlainLength(i), content.begin() + i * kStrongPiece));
    }
}

// And a writer may seal them in any order: the file is the same.
TEST(StrongRoundTrip, PiecesSealInAnyOrder) {
    StrongRecipe recipe;
    Bytes content = LinearStream(2 * 65536 + 9, 3, 1);
    Bytes expected = SealStrong(kStub, content, recipe);
    StrongWriter writer;
    // Value-initialised, so the hint pointer and length stay zero, as does every field not set
    // here.
    StrongSealRequest request = {};
    request.plainLength = content.size();
    request.iterations = recipe.iterations;
    request.name = recipe.name.data();
    request.nameLength = (uint32_t)recipe.name.size();
    request.flags = recipe.flags;
    request.creationTime = recipe.creationTime;
    request.lastWriteTime = recipe.lastWriteTime;
    uint8_t salt[kStrongSaltSize];
    // A fixed salt from the recipe's byte; PrepareWithSalt skips the fresh draw Prepare makes, so
    // the output can equal SealStrong's byte for byte.
    memset(salt, recipe.saltByte, sizeof salt);
    ASSERT_EQ(writer.PrepareWithSalt(request, salt), kStrongOk);
    ASSERT_EQ(writer.DeriveKey((const uint8_t*)recipe.phrase.data(), (uint32_t)recipe.phrase.size()),
              kStrongOk);
    // SealedLength covers everything after the stub, so the buffer is the whole file before any
    // piece is sealed.
    Bytes file(kStub.size() + writer.SealedLength());
    std::copy(kStub.begin(), kStub.end(), file.begin());
    for (uint64_t i : {2, 0, 1}) {
        uint8_t* at = file.data() + kStub.size() + StrongPieceOffset(i);
        // Each piece's plaintext goes into its own sealed slot, 16 bytes longer, and is sealed
        // there in place; 2 * 65536 + 9 bytes give pieces 0 and 1 and a 9-byte final piece 2.
        std::copy_n(content.begin() + i * kStrongPiece, writer.PiecePlainLength(i), at);
        ASSERT_EQ(writer.SealPiece(i, at, at), kStrongOk) << i;  // in place
    }
    // Finish comes only after every piece is sealed; the tail it returns fills the last TailLength
    // bytes of the file.
    const uint8_t* tail = writer.Finish();
    std::copy(tail, tail + writer.TailLength(), file.end() - writer.TailLength());
    EXPECT_TRUE(file == expected);
}

// A fresh salt for every file: the same phrase and content seal differently.
TEST(StrongRoundTrip, PrepareDrawsAFreshSalt) {
    StrongSealRequest request = {};
    request.iterations = kStrongMinIterations;
    StrongWriter first, second;
    ASSERT_EQ(first.Prepare(request), kStrongOk);
    ASSERT_EQ(second.Prepare(request), kStrongOk);
    EXPECT_NE(Hex(first.Trailer().salt, kStrongSaltSize), Hex(second.Trailer().salt, kStrongSaltSize));
}

TEST(StrongWriter, RefusesWhatNoReaderTakes) {
    // Both texts point into this buffer, so every length tried, up to one past the limit, is
    // backed by real bytes.
    const Bytes longText(kStrongMaxText + 1, 'x');
    struct Case {
        const char* what;
        uint64_t plainLength;
        uint32_t iterations;
        uint32_t nameLength, hintLength;
        StrongStatus expected;
    };
    const Case cases[] = {
        {"sound", 10, kStrongDefaultIterations, 3, 0, kStrongOk},
        {"iterations at the floor", 10, kStrongMinIterations, 3, 0, kStrongOk},
        {"iterations at the ceiling", 10, kStrongMaxIterations, 3, 0, kStrongOk},
        {"iterations below", 10, kStrongMinIterations - 1, 3, 0, kStrongBadRequest},
        {"iterations above", 10, kStrongMaxIterations + 1, 3, 0, kStrongBadRequest},
        {"name at its limit", 10, kStrongDefaultIterations, kStrongMaxText, 0, kStrongOk},
        {"name too long", 10, kStrongDefaultIterations, kStrongMaxText + 1, 0, kStrongBadRequest},
        {"hint at its limit", 10, kStrongDefaultIterations, 3, kStrongMaxText, kStrongOk},
        {"hint too long", 10, kStrongDefaultIterations, 3, kStrongMaxText + 1, kStrongBadRequest},
        {"largest content", kStrongMaxPlain, kStrongDefaultIterations, 3, 0, kStrongOk},
        {"content too long", kStrongMaxPlain + 1, kStrongDefaultIterations, 3, 0, kStrongBadRequest},
    };
    for (const Case& c : cases) {
        StrongSealRequest request = {};
        request.plainLength = c.plainLength;
        request.iterations = c.iterations;
        request.name = longText.data();
        request.nameLength = c.nameLength;
        request.hint = longText.data();
        request.hintLength = c.hintLength;
        StrongWriter writer;
        // A zero salt is enough, since only the request's bounds are judged here.
        uint8_t salt[kStrongSaltSize] = {};
        EXPECT_EQ(writer.PrepareWithSalt(request, salt), c.expected) << c.what;
    }
}

TEST(StrongWriter, PhraseOfEightBytesAfterTrailingLineBreaks) {
    const struct {
        std::string phrase;
        StrongStatus expected;
    } cases[] = {
        {"abcdefgh", kStrongOk},
        {"abcdefg", kStrongPhraseTooShort},
        {"abcdefg\r\n", kStrongPhraseTooShort},
        {"\r\n\r\n\r\n\r\n", kStrongPhraseTooShort},
        {"\x88\xa2\x8c\xbe\x97\x74\x82\xcd", kStrongOk},  // four double-byte characters in CP932
        {"abc\r\ndefg", kStrongOk},                       // a line break inside counts
    };
    StrongSealRequest request = {};
    request.iterations = kStrongMinIterations;
    // Each case gets a fresh writer prepared with a zero salt, so any refusal comes from DeriveKey
    // alone.
    for (const auto& c : cases) {
        StrongWriter writer;
        uint8_t salt[kStrongSaltSize] = {};
        ASSERT_EQ(writer.PrepareWithSalt(request, salt), kStrongOk);
        // The minimum is counted in bytes after trailing CR and LF are stripped, not in
        // characters, so eight bytes of double-byte text pass.
        EXPECT_EQ(writer.DeriveKey((const uint8_t*)c.phrase.data(), (uint32_t)c.phrase.size()), c.expected)
            << c.phrase;
    }
}

TEST(StrongWriterAndReader, CallsOutOfOrderAreRefused) {
    // A zeroed buffer big enough for one full sealed piece, used as both input and output in every
    // call below.
    uint8_t piece[kStrongSealedPiece] = {};
    StrongWriter writer;
    // Before Prepare, key derivation and sealing are refused and Finish returns null instead of a
    // tail.
    EXPECT_EQ(writer.DeriveKey((const uint8_t*)"abcdefgh", 8), kStrongBadRequest);
    EXPECT_EQ(writer.SealPiece(0, piece, piece), kStrongBadRequest);
    EXPECT_EQ(writer.Finish(), nullptr);
    StrongSealRequest request = {};
    request.iterations = kStrongMinIterations;
    // plainLength stays 0, so the file has a single empty piece, index 0.
    ASSERT_EQ(writer.Prepare(request), kStrongOk);
    EXPECT_EQ(writer.SealPiece(0, piece, piece), kStrongBadRequest);  // no key yet
    ASSERT_EQ(writer.DeriveKey((const uint8_t*)"abcdefgh", 8), kStrongOk);
    EXPECT_EQ(writer.SealPiece(1, piece, piece), kStrongBadRequest);  // an empty file has one piece
    EXPECT_EQ(writer.SealPiece(0, piece, piece), kStrongOk);
    ASSERT_NE(writer.Finish(), nullptr);
    // Once Finish has produced the tail, no piece may be sealed again.
    EXPECT_EQ(writer.SealPiece(0, piece, piece), kStrongBadRequest);  // after the tail

    StrongReader reader;
    // A reader with no file loaded refuses both unlocking and opening.
    EXPECT_EQ(reader.Unlock((const uint8_t*)"abcdefgh", 8), kStrongBadRequest);
    EXPECT_EQ(reader.OpenPiece(0, piece, piece), kStrongBadRequest);
    Bytes file = SealStrong(kStub, Bytes(), StrongRecipe());
    OpenedStrong loaded;
    ASSERT_EQ(LoadStrong(file, reader, loaded), kStrongOk);
    EXPECT_EQ(reader.OpenPiece(0, piece, piece), kStrongBadRequest);  // not unlocked
    // The phrase given is not this file's, so Unlock reports a wrong phrase and the reader stays
    // locked.
    ASSERT_EQ(reader.Unlock((const uint8_t*)"abcdefgh", 8), kStrongWrongPhrase);
    EXPECT_EQ(reader.OpenPiece(0, piece, piece), kStrongBadRequest);  // a wrong phrase unlocks nothing
}

// An empty file has no content to try the phrase on: its check and its
// empty final piece must still refuse a wrong phrase and a changed tag.
TEST(StrongRoundTrip, EmptyFileRefusesAWrongPhrase) {
    StrongRecipe recipe;
    Bytes file = SealStrong(kStub, Bytes(), recipe);
    EXPECT_EQ(OpenStrong(file, recipe.phrase).status, kStrongOk);
    EXPECT_EQ(OpenStrong(file, "correct horse batter").status, kStrongWrongPhrase);
    EXPECT_EQ(OpenStrong(file, "Correct horse battery").status, kStrongWrongPhrase);
    Bytes changed = file;
    // For an empty file the payload is just the 16-byte tag of its empty final piece, so this is
    // the first byte after the stub.
    changed[kStub.size()] ^= 1;  // the empty final piece's tag
    // The phrase is right, so the failing piece is reported as damage rather than as a wrong
    // phrase.
    EXPECT_EQ(OpenStrong(changed, recipe.phrase).status, kStrongDamaged);
}

}  // namespace
