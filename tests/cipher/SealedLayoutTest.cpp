#include <gtest/gtest.h>

#include "cipher/SealedLayout.h"

using namespace zub;

namespace {

Trailer Make(uint32_t P, uint16_t N, uint16_t H) {
    Trailer t = {};
    t.magic = kTrailerMagic;
    t.payloadLength = P;
    t.nameLength = N;
    t.hintLength = H;
    return t;
}

TEST(Trailer, StoreAndLoadAreLittleEndianAndInverse) {
    Trailer t = Make(0x01020304, 0x0506, 0x0708);
    t.formatWord = kFormatWord;
    t.flags = 3;
    t.creationTime = 0x1112131415161718ull;
    t.lastWriteTime = 0x2122232425262728ull;
    uint8_t b[kTrailerSize];
    StoreTrailer(t, b);
    const uint8_t expected[kTrailerSize] = {0xF2, 0x19, 0x3F, 0x1A, 0x00, 0x01, 0x03, 0x00, 0x04, 0x03, 0x02,
                                            0x01, 0x06, 0x05, 0x08, 0x07, 0x18, 0x17, 0x16, 0x15, 0x14, 0x13,
                                            0x12, 0x11, 0x28, 0x27, 0x26, 0x25, 0x24, 0x23, 0x22, 0x21};
    EXPECT_EQ(0, memcmp(expected, b, kTrailerSize));
    Trailer back;
    LoadTrailer(b, back);
    EXPECT_EQ(0, memcmp(&t, &back, sizeof t));
}

// Regions counted back from the end must lie inside the real file.
TEST(SealedLayout, RegionChecksAgainstTheFileSize) {
    struct {
        uint32_t P;
        uint16_t N, H;
        uint64_t fileSize;
        bool name, hint, payload;
    } rows[] = {
        {0, 1, 0, 33, true, true, true},                         // empty content, empty name
        {16, 5, 3, 100, true, true, true},                       // everything fits
        {16, 5, 3, 32 + 5 + 3 + 15, true, true, false},          // payload one byte past the start
        {0, 200, 0, 100, false, false, false},                   // name reaches before the start
        {0, 10, 200, 100, true, false, false},                   // hint reaches before the start
        {65544, 5, 0, 65544 + 37, true, true, true},             // one full chunk
        {65544 + 16, 5, 0, 70000, true, true, true},             // full chunk + smallest last
        {65544 + 8, 5, 0, 70000, true, true, false},             // last chunk under 16
        {20, 5, 0, 70000, true, true, false},                    // last chunk not a multiple of 8
        {0x80000000u, 5, 0, 0x100000000ull, true, true, false},  // negative as signed
        {0x7FFFFFF0u, 5, 0, 0x100000000ull, true, true, false},  // beyond 32-bit distances
    };
    for (auto& r : rows) {
        Trailer t = Make(r.P, r.N, r.H);
        EXPECT_EQ(r.name, NameRegionFits(t, r.fileSize)) << r.P << "/" << r.N << "/" << r.H;
        EXPECT_EQ(r.hint, HintRegionFits(t, r.fileSize)) << r.P << "/" << r.N << "/" << r.H;
        EXPECT_EQ(r.payload, PayloadRegionValid(t, r.fileSize)) << r.P << "/" << r.N << "/" << r.H;
    }
}

TEST(SealedLayout, PayloadLengthForInputSizes) {
    struct {
        uint64_t n, P;
    } rows[] = {{0, 0}, {1, 16}, {65536, 65544}, {65537, 65560}, {3 * 65536 + 100, 3 * 65544 + 112}};
    for (auto& r : rows)
        EXPECT_EQ(r.P, PayloadLengthFor(r.n)) << r.n;
}

TEST(SealedLayout, TwoGibibyteLimit) {
    // The largest input whose sealed tail still fits, and the next piece size up.
    const uint64_t pieces = 0x7FFFFFFFull / kMaxChunk;  // full chunks that fit
    EXPECT_TRUE(SealedTailFits(pieces * kMaxPiece - 65536, 10, 0));
    EXPECT_FALSE(SealedTailFits(pieces * kMaxPiece + 65536, 10, 0));
    EXPECT_FALSE(SealedTailFits(3ull << 30, 10, 0));
}

}  // namespace
