#include <gtest/gtest.h>

#include "opener/TrailerCheck.h"

namespace zub {
namespace {

Trailer Make(uint32_t payload, uint16_t name, uint16_t hint) {
    Trailer t = {};
    t.magic = kTrailerMagic;
    t.formatWord = kFormatWord;
    t.payloadLength = payload;
    t.nameLength = name;
    t.hintLength = hint;
    return t;
}

// Regions are counted back from the end: the name block ends 32 bytes before
// it, the hint block before the name. A region reaching exactly to the start
// of the file still fits; one byte further does not, with the start-up code
// its seek would fail with.
TEST(TrailerCheck, RegionsAgainstTheFileSize) {
    const struct {
        Trailer trailer;
        uint64_t size;
        TrailerVerdict expected;
    } cases[] = {
        {Make(16, 11, 0), 1000, kTrailerSound},
        {Make(16, 0, 0), 32, kTrailerSound},
        {Make(0, 11, 0), 43, kTrailerSound},
        {Make(0, 11, 0), 42, kNameOutsideFile},
        {Make(0, 0xFFFF, 0), 30720, kNameOutsideFile},
        {Make(0, 10, 20), 62, kTrailerSound},
        {Make(0, 10, 20), 61, kHintOutsideFile},
        {Make(0, 10, 0xFFFF), 30720, kHintOutsideFile},
        {Make(0, 0xFFFF, 0xFFFF), 30720, kNameOutsideFile},
        // The payload is not the start-up's business.
        {Make(0x80000000u, 10, 0), 100, kTrailerSound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckTrailer(c.trailer, c.size), c.expected)
            << c.trailer.nameLength << " " << c.trailer.hintLength << " " << c.size;
}

TEST(TrailerCheck, MagicComesFirst) {
    Trailer t = Make(0, 0xFFFF, 0);
    t.magic = 0x1A3F19F3;
    EXPECT_EQ(CheckTrailer(t, 100), kTrailerMissing);
    t.magic = 0;
    EXPECT_EQ(CheckTrailer(t, 100), kTrailerMissing);
}

// Chunks are 65544 bytes but the last, which is 16 to 65544 bytes and a
// multiple of 8; the run moves by signed 32-bit distances.
TEST(TrailerCheck, PayloadMustBeWhatAWriterMakes) {
    const uint64_t big = 1ull << 40;
    const struct {
        uint32_t payload;
        uint64_t size;
        bool expected;
    } cases[] = {
        {0, 100, true},
        {16, 48, true},
        {16, 47, false},
        {65544, big, true},
        {65536, big, true},
        {65544 + 16, big, true},
        {65544 + 8, big, false},
        {8, big, false},
        {20, big, false},
        {0x80000000u, big, false},
        {0xFFFFFFF0u, big, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PayloadReadable(Make(c.payload, 0, 0), c.size), c.expected) << c.payload << " " << c.size;

    // Whole chunks just under 2^31, and the same with blocks that push the
    // payload's start beyond a signed 32-bit distance from the end.
    const uint32_t nearLimit = 65544u * 32763u;
    EXPECT_TRUE(PayloadReadable(Make(nearLimit, 0, 0), big));
    EXPECT_FALSE(PayloadReadable(Make(nearLimit, 0xFFFF, 0xFFFF), big));
}

// A payload that starts before the file, or out of a signed seek's reach, is
// a failed read; a negative length or a last chunk no writer makes is damage.
TEST(TrailerCheck, PayloadOutsideTheFileIsAReadFailure) {
    const struct {
        Trailer trailer;
        uint64_t size;
        PayloadVerdict expected;
    } cases[] = {
        {Make(16, 10, 0), 58, kPayloadSound},
        {Make(16, 10, 0), 57, kPayloadOutsideFile},
        {Make(0x00100000u, 10, 0), 1000, kPayloadOutsideFile},
        {Make(0x7FFFFFF8u, 10, 0), 1ull << 40, kPayloadOutsideFile},
        {Make(0x80000000u, 10, 0), 1000, kPayloadMalformed},
        {Make(0xFFFFFFF0u, 10, 0), 1000, kPayloadMalformed},
        {Make(20, 10, 0), 1000, kPayloadMalformed},
        {Make(8, 10, 0), 1000, kPayloadMalformed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPayload(c.trailer, c.size), c.expected) << c.trailer.payloadLength << " " << c.size;
}

}  // namespace
}  // namespace zub
