// The strong trailer's bytes, the layout checks a reader makes before it
// reads or allocates anything, the piece arithmetic and the nonces.
#include <gtest/gtest.h>

#include "../TestSupport.h"
#include "cipher/SealedFormat.h"
#include "cipher/strong/StrongLayout.h"

using namespace zub;
using namespace zubtest;

namespace {

// A sound trailer for L plaintext bytes with N and H text bytes, and the size
// of the smallest file that holds it (no stub at all).
StrongTrailer Sound(uint64_t L, uint32_t N = 5, uint32_t H = 3) {
    // Value-initialising leaves both reserved fields and every unset byte zero, which the
    // reserved-byte test relies on.
    StrongTrailer t = {};
    memset(t.salt, 0x33, sizeof t.salt);
    t.plainLength = L;
    // Deriving P from L lets the trailer pass the P against L check; Sound(100) has one final
    // piece, so P = 100 + 16 = 116.
    t.payloadLength = StrongPayloadLength(L);
    t.iterations = kStrongDefaultIterations;
    t.nameLength = N;
    t.hintLength = H;
    t.flags = 3;
    t.formatWord = kStrongFormatWord;
    t.magic = kStrongMagic;
    t.creationTime = 1;
    t.lastWriteTime = 2;
    return t;
}
// The regions laid end to end with no stub: payload, name, hint, then the 96-byte fixed tail of a
// 16-byte check tag and the 80-byte trailer, so Sound(100) gives 116 + 5 + 3 + 96 = 220. The sum
// wraps when P is near 2^64, so those cases pass a size of their own.
uint64_t Fits(const StrongTrailer& t) {
    return t.payloadLength + t.nameLength + t.hintLength + kStrongFixedTail;
}

// Each field gets its own byte values, so a field at the wrong offset or in the wrong byte order
// shows in the hex; payloadLength is stored before plainLength, and the reserved fields sit at
// offsets 52 and 72.
TEST(StrongTrailer, FieldsAtTheirOffsetsLittleEndian) {
    StrongTrailer t = {};
    for (uint32_t i = 0; i < kStrongSaltSize; ++i)
        t.salt[i] = (uint8_t)(0xA0 + i);
    t.payloadLength = 0x1112131415161718ull;
    t.plainLength = 0x2122232425262728ull;
    t.iterations = 0x31323334;
    t.nameLength = 0x41424344;
    t.hintLength = 0x51525354;
    t.flags = 0x6162;
    t.formatWord = kStrongFormatWord;
    t.magic = kStrongMagic;
    t.reserved1 = 0x71727374;
    t.creationTime = 0x8182838485868788ull;
    t.lastWriteTime = 0x9192939495969798ull;
    t.reserved2 = 0xA1A2A3A4A5A6A7A8ull;
    uint8_t bytes[kStrongTrailerSize];
    StoreStrongTrailer(t, bytes);
    EXPECT_EQ(Hex(bytes, sizeof bytes),
              "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"
              "1817161514131211"
              "2827262524232221"
              "34333231"
              "44434241"
              "54535251"
              "6261"
              "0002"
              "5a554232"  // "ZUB2"
              "74737271"
              "8887868584838281"
              "9897969594939291"
              "a8a7a6a5a4a3a2a1");
    // Storing the loaded copy again and comparing bytes checks every field through the load
    // without touching struct padding, as back is left uninitialised.
    StrongTrailer back;
    LoadStrongTrailer(bytes, back);
    uint8_t again[kStrongTrailerSize];
    StoreStrongTrailer(back, again);
    EXPECT_EQ(Hex(again, sizeof again), Hex(bytes, sizeof bytes));
}

// Both magics sit 32 bytes before the end of the file.
TEST(SealedFormat, ToldApartByTheLastBytes) {
    uint8_t strong[kStrongTrailerSize];
    StoreStrongTrailer(Sound(0), strong);
    uint8_t classic[kStrongTrailerSize] = {};
    // Only the classic magic is set, at offset 48 of 80, where a 32-byte classic trailer ending
    // the file begins.
    StoreLE32(classic + kStrongTrailerSize - kTrailerSize, kTrailerMagic);
    uint8_t neither[kStrongTrailerSize] = {};
    const struct {
        const uint8_t* tail;
        uint32_t length;
        SealedFormat expected;
    } cases[] = {
        {strong, kStrongTrailerSize, kSealedFormatStrong},
        {classic, kStrongTrailerSize, kSealedFormatClassic},
        {classic + kStrongTrailerSize - kTrailerSize, kTrailerSize, kSealedFormatClassic},  // a 32-byte file
        {neither, kStrongTrailerSize, kSealedFormatUnknown},
        {strong + 1, kStrongTrailerSize - 1, kSealedFormatUnknown},  // strong magic, no room for its trailer
        {classic + 1, kTrailerSize - 1, kSealedFormatUnknown},
        {classic, 0, kSealedFormatUnknown},
    };
    // A tail one byte shorter than the trailer its magic belongs to, 79 or 31 bytes, comes back
    // unknown even with the magic in place.
    for (const auto& c : cases)
        EXPECT_EQ(IdentifySealedFormat(c.tail, c.length), c.expected) << c.length;
}

// Each bound at, below and above its limit, and the lengths that wrap a
// careless 64-bit check. The sums in the comments are the careless ones.
TEST(StrongLayout, ChecksAgainstTheFileSize) {
    // Given as the file size wherever a field itself must fail, so the regions are never the
    // reason.
    const uint64_t max = ~0ull;
    struct Case {
        const char* what;
        StrongTrailer t;
        uint64_t size;
        StrongLayoutVerdict expected;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, StrongTrailer t, uint64_t size, StrongLayoutVerdict expected) {
        cases.push_back({what, t, size, expected});
    };
    StrongTrailer t = Sound(100);
    add("sound, no stub", t, Fits(t), kStrongLayoutSound);
    // A stub changes nothing, since every region is counted back from the end of the file.
    add("sound, with a stub", t, Fits(t) + 12288, kStrongLayoutSound);
    add("one byte short", t, Fits(t) - 1, kStrongRegionsOutsideFile);
    add("not even a trailer", t, kStrongTrailerSize - 1, kStrongFileTooShort);
    t = Sound(0, 0, 0);
    // With L = 0 the payload is one empty final piece, just its 16-byte tag, so P = 16 and Fits is
    // 112; 96 bytes leave no room for that tag.
    add("empty file, no texts", t, Fits(t), kStrongLayoutSound);
    add("empty file, no room for its tag", t, kStrongFixedTail, kStrongRegionsOutsideFile);

    t = Sound(100), t.magic = kTrailerMagic;
    add("magic", t, Fits(t), kStrongMagicMissing);
    // The sound word stores as bytes 00 02; each value here differs from it in exactly one of the
    // two bytes.
    for (uint16_t word : {0x0100, 0x0201, 0x0000, 0x02FF}) {
        t = Sound(100), t.formatWord = word;
        add("format word", t, Fits(t), kStrongFormatWordWrong);
    }
    for (uint32_t iterations : {kStrongMinIterations, kStrongMaxIterations}) {
        t = Sound(100), t.iterations = iterations;
        add("iterations at a bound", t, Fits(t), kStrongLayoutSound);
    }
    for (uint32_t iterations : {0u, kStrongMinIterations - 1, kStrongMaxIterations + 1, 0xFFFFFFFFu}) {
        t = Sound(100), t.iterations = iterations;
        add("iterations out of bounds", t, Fits(t), kStrongIterationsOutOfRange);
    }
    t = Sound(100, kStrongMaxText, kStrongMaxText);
    add("texts at their limit", t, Fits(t), kStrongLayoutSound);
    add("texts at their limit, one byte short", t, Fits(t) - 1, kStrongRegionsOutsideFile);
    // 0x80000000 is negative as a signed 32-bit length and 0xFFFFFFFF overflows any 32-bit sum it
    // enters, so the length limit itself must catch them.
    for (uint32_t length : {kStrongMaxText + 1, 0x80000000u, 0xFFFFFFFFu}) {
        t = Sound(100, length, 3);
        add("name too long", t, max, kStrongTextTooLong);
        t = Sound(100, 5, length);
        add("hint too long", t, max, kStrongTextTooLong);
    }

    // P against L: exactly one tag per piece, an empty final piece included.
    t = Sound(100), t.payloadLength += 1;
    add("P one over", t, Fits(t), kStrongPayloadMismatch);
    t = Sound(100), t.payloadLength -= 1;
    // The size is the sound file's, so the regions fit and only the P against L check can refuse
    // it.
    add("P one under", t, Fits(t) + 1, kStrongPayloadMismatch);
    t = Sound(65536), t.payloadLength = 65536 + 16;
    // 65536 bytes make one full piece plus the empty final piece, P = 65536 + 2 * 16 = 65568; one
    // tag fewer is refused even with unlimited room.
    add("a whole piece without the empty final piece", t, max, kStrongPayloadMismatch);
    t = Sound(65536);
    add("a whole piece and the empty final piece", t, Fits(t), kStrongLayoutSound);
    // L = P leaves no room for any tag, and L > P would need a negative number of them.
    t = Sound(100), t.payloadLength = t.plainLength;
    add("L = P", t, max, kStrongPayloadMismatch);
    t = Sound(100), t.plainLength = t.payloadLength + 1;
    add("L > P", t, max, kStrongPayloadMismatch);

    // Lengths that wrap a careless check.
    t = Sound(0), t.plainLength = 0xFFF000FFF0010000ull, t.payloadLength = 32;
    // Here pieces = 0xFFF000FFF002, and L + 16 * pieces is exactly 2^64 + 32, which 64-bit
    // addition turns into 32.
    add("L + 16 * pieces wraps to P", t, 1000, kStrongPayloadMismatch);
    t = Sound(0, 5, 3), t.plainLength = 0, t.payloadLength = max - 50;
    // The careless sum is 2^64 - 51 + 5 + 3 + 96 = 2^64 + 53, which wraps to 53 and fits in 1000
    // bytes; the regions verdict comes ahead of the P against L mismatch this trailer also has.
    add("P + N + H + 96 wraps below E", t, 1000, kStrongRegionsOutsideFile);
    t = Sound(0, 0, 0), t.plainLength = max - 0x20000, t.payloadLength = max;
    // P + 96 wraps to 95, small enough to fit any file size.
    add("P = 2^64 - 1", t, max, kStrongRegionsOutsideFile);
    t = Sound(0, 60000, 60000);
    // P + N + H + 96 = 120112 is far past 1000, and subtracting the lengths from the end without a
    // check would wrap below zero.
    add("E - 96 - N - H would go below zero", t, 1000, kStrongRegionsOutsideFile);
    // The largest L whose file stays below 2^64 bytes: P - L is still exact.
    {
        const uint64_t room = max - kStrongFixedTail;
        // The final piece's 16-byte tag is set aside first, then as many full sealed pieces as fit
        // in what is left.
        const uint64_t wholePieces = (room - kStrongTagSize) / kStrongSealedPiece;
        const uint64_t rest =
            std::min<uint64_t>(kStrongPiece - 1, room - kStrongTagSize - wholePieces * kStrongSealedPiece);
        t = Sound(0, 0, 0), t.plainLength = wholePieces * kStrongPiece + rest;
        t.payloadLength = StrongPayloadLength(t.plainLength);
        add("largest L", t, Fits(t), kStrongLayoutSound);
        add("largest L, one byte short", t, Fits(t) - 1, kStrongRegionsOutsideFile);
    }

    for (const Case& c : cases)
        EXPECT_EQ(CheckStrongLayout(c.t, c.size), c.expected) << c.what;
}

// Every byte of both reserved fields must stay zero: a later version may
// give them a meaning this reader would ignore.
TEST(StrongLayout, EveryReservedByteMustBeZero) {
    StrongTrailer t = Sound(100);
    uint8_t bytes[kStrongTrailerSize];
    StoreStrongTrailer(t, bytes);
    // Offsets 52 to 55 are reserved1 and 72 to 79 are reserved2, as the byte layout above shows;
    // each byte is set alone and loaded back.
    for (uint32_t at : {52, 53, 54, 55, 72, 73, 74, 75, 76, 77, 78, 79}) {
        uint8_t changed[kStrongTrailerSize];
        memcpy(changed, bytes, sizeof bytes);
        changed[at] = 0x01;
        StrongTrailer back;
        LoadStrongTrailer(changed, back);
        EXPECT_EQ(CheckStrongLayout(back, Fits(t)), kStrongReservedNotZero) << "byte " << at;
    }
}

// Flag bits beyond the two in use are left to the check tag, as the classic
// format ignores them.
TEST(StrongLayout, UnknownFlagBitsPass) {
    StrongTrailer t = Sound(100);
    t.flags = 0xFFFF;
    EXPECT_EQ(CheckStrongLayout(t, Fits(t)), kStrongLayoutSound);
}

TEST(StrongLayout, RegionsCountBackFromTheEnd) {
    // 70000 bytes make a full piece and a final one of 4464 bytes, so the payload is 70000 + 2 *
    // 16 bytes and starts right after the stub.
    StrongTrailer t = Sound(70000, 7, 11);
    const uint64_t stub = 12288, size = stub + Fits(t);
    StrongRegions r;
    LocateStrongRegions(t, size, r);
    EXPECT_EQ(r.payload, stub);
    EXPECT_EQ(r.name, stub + 70000 + 2 * 16);
    EXPECT_EQ(r.hint, r.name + 7);
    EXPECT_EQ(r.check, r.hint + 11);
    EXPECT_EQ(r.trailer, size - 80);
    EXPECT_EQ(r.check + 16, r.trailer);
}

// Lengths around the piece size: the final piece holds 0 to 65535 bytes.
TEST(StrongPieces, CountAndLengths) {
    const struct {
        uint64_t L;
        uint64_t pieces;
        uint32_t finalPlain;
    } cases[] = {
        {0, 1, 0},
        {1, 1, 1},
        {65535, 1, 65535},
        {65536, 2, 0},
        {65537, 2, 1},
        {2 * 65536, 3, 0},
        {2 * 65536 + 500, 3, 500},
        {(1ull << 32) + 1, 65537, 1},  // past 4 GiB on a 32-bit host too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.L);
        EXPECT_EQ(StrongPieceCount(c.L), c.pieces);
        // For L = 65536 the final piece is piece 1, holding 0 bytes and only its 16-byte tag.
        const uint64_t last = c.pieces - 1;
        EXPECT_EQ(StrongPiecePlainLength(c.L, last), c.finalPlain);
        EXPECT_EQ(StrongPieceSealedLength(c.L, last), c.finalPlain + 16);
        EXPECT_TRUE(IsFinalStrongPiece(c.L, last));
        if (last > 0) {
            EXPECT_EQ(StrongPiecePlainLength(c.L, last - 1), kStrongPiece);
            EXPECT_FALSE(IsFinalStrongPiece(c.L, last - 1));
        }
        // The final piece ends exactly where the payload ends, so the earlier pieces leave no gap
        // before it.
        EXPECT_EQ(StrongPieceOffset(last) + StrongPieceSealedLength(c.L, last), StrongPayloadLength(c.L));
    }
}

TEST(StrongNonce, IndexBigEndianThenKind) {
    uint8_t nonce[kStrongNonceSize];
    // The index fills 8 big-endian bytes and the kind fills the last 4: 1 for a final piece, 2 for
    // the check.
    MakeStrongNonce(0x0102030405060708ull, kStrongNonceFinalPiece, nonce);
    EXPECT_EQ(Hex(nonce, sizeof nonce), "010203040506070800000001");
    MakeStrongNonce(0, kStrongNonceCheck, nonce);
    EXPECT_EQ(Hex(nonce, sizeof nonce), "000000000000000000000002");
    // For L = 65536 piece 0 is full and not final, so its kind is 0, while piece 1 is the empty
    // final piece and gets kind 1.
    MakeStrongPieceNonce(65536, 0, nonce);
    EXPECT_EQ(Hex(nonce, sizeof nonce), "000000000000000000000000");
    MakeStrongPieceNonce(65536, 1, nonce);
    EXPECT_EQ(Hex(nonce, sizeof nonce), "000000000000000100000001");
}

}  // namespace
