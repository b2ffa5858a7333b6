// The fast passes of the chunk transform against its steps in their plain
// form, one at a time: the same chunks, the same key table afterwards, for
// every kind of chunk length and over several chunks in a row (the key table
// and the permutation carry over from chunk to chunk).
#include <gtest/gtest.h>

#include <cstring>

#include "TestSupport.h"
#include "cipher/CipherEngine.h"

using namespace zub;
using namespace zubtest;

namespace {

// The checksum exactly as written down: r = rotate-left(r ^ w, 1).
uint32_t PlainChecksum(const uint8_t* words, int32_t count) {
    uint32_t r = 0;
    for (int32_t i = 0; i < count; ++i)
        r = RotateLeft(r ^ LoadLE32(words + 4 * i), 1);
    return r;
}

struct Engine : CipherEngine {
    explicit Engine(const char* phrase) {
        EXPECT_TRUE(Initialize());
        SetPassword(phrase);
        EXPECT_TRUE(PrepareKey());
    }

    // EncryptChunkWithPad, one step after another.
    uint32_t EncryptInSteps(uint32_t n) {
        uint32_t seed = keyTable.words[0];
        uint32_t L = FramedLength(n);
        StoreLE32(plainBuffer, n);
        StoreLE32(plainBuffer + 4, PlainChecksum(plainBuffer + kChunkHeader, (int32_t)((L - 5) / 4)));
        PermuteBytes(L);
        ChainWords(L, seed);
        ApplyKeyStream(L);
        return L;
    }

    // DecryptChunk, one step after another; the checksum it would test.
    bool DecryptInSteps(uint32_t L) {
        uint32_t seed = keyTable.words[0];
        RemoveKeyStream(L);
        UnchainWords(L, seed);
        UnpermuteBytes(L);
        return PlainChecksum(plainBuffer + kChunkHeader, (int32_t)((L - 5) / 4)) == LoadLE32(plainBuffer + 4);
    }
};

// Pieces whose chunks are as short as can be, end inside the first, second
// and last round of the key table (4096 words each) or exactly on a round's
// end, and fill the buffers.
const uint32_t kPieces[] = {1, 7, 8, 9, 100, 16376, 16377, 16384, 32760, 49144, 65528, 65529, 65536};

TEST(TransformSteps, EncryptingPassMatchesTheStepsChunkAfterChunk) {
    for (uint32_t n : kPieces) {
        Engine fast("steps and passes"), plain("steps and passes");
        // Three chunks: the first builds the permutation, the second reuses
        // it, the third (full) builds another unless n is a full piece.
        const uint32_t pieces[] = {n, n, kMaxPiece};
        for (int chunk = 0; chunk < 3; ++chunk) {
            uint32_t piece = pieces[chunk];
            Bytes content = LinearStream(FramedLength(piece) - kChunkHeader, 37 + chunk, n);
            std::copy(content.begin(), content.end(), fast.plainView + kChunkHeader);
            std::copy(content.begin(), content.end(), plain.plainView + kChunkHeader);
            uint32_t L = fast.EncryptChunkWithPad(piece);
            ASSERT_EQ(L, plain.EncryptInSteps(piece));
            ASSERT_EQ(Hex(plain.cipherView, L), Hex(fast.cipherView, L))
                << "piece " << n << ", chunk " << chunk;
            ASSERT_EQ(KeyTableBytes(plain), KeyTableBytes(fast)) << "piece " << n << ", chunk " << chunk;
            ASSERT_EQ(plain.keyTable.shuffleState, fast.keyTable.shuffleState);
        }
    }
}

TEST(TransformSteps, DecryptingPassesMatchTheStepsChunkAfterChunk) {
    for (uint32_t n : kPieces) {
        // Three chunks of n bytes each, sealed as the writer seals them.
        Engine writer("steps and passes");
        Bytes sealed;
        for (int chunk = 0; chunk < 3; ++chunk) {
            Bytes content = LinearStream(n, 11 + chunk, n);
            std::copy(content.begin(), content.end(), writer.plainView + kChunkHeader);
            uint32_t L = writer.EncryptChunk(n);
            sealed.insert(sealed.end(), writer.cipherView, writer.cipherView + L);
        }
        Engine fast("steps and passes"), plain("steps and passes");
        for (size_t at = 0; at < sealed.size();) {
            uint32_t L = FramedLength(n);
            memcpy(fast.cipherView, sealed.data() + at, L);
            memcpy(plain.cipherView, sealed.data() + at, L);
            EXPECT_EQ(n, fast.DecryptChunk(L)) << "piece " << n << " at " << at;
            EXPECT_TRUE(plain.DecryptInSteps(L)) << "piece " << n << " at " << at;
            ASSERT_EQ(Hex(plain.plainView, L), Hex(fast.plainView, L)) << "piece " << n << " at " << at;
            ASSERT_EQ(KeyTableBytes(plain), KeyTableBytes(fast)) << "piece " << n << " at " << at;
            at += L;
        }
    }
}

// A damaged chunk goes through the passes as through the steps: the same key
// table afterwards, and the check fails in both.
TEST(TransformSteps, DamagedChunkFailsAlikeAndMovesTheKeyTableAlike) {
    Engine writer("damage");
    Bytes sealed = EncryptPieces(writer, LinearStream(kMaxPiece, 3, 5));
    sealed[30000] ^= 0x40;
    Engine fast("damage"), plain("damage");
    memcpy(fast.cipherView, sealed.data(), kMaxChunk);
    memcpy(plain.cipherView, sealed.data(), kMaxChunk);
    EXPECT_EQ(0u, fast.DecryptChunk(kMaxChunk));
    EXPECT_FALSE(plain.DecryptInSteps(kMaxChunk));
    EXPECT_EQ(KeyTableBytes(plain), KeyTableBytes(fast));
}

// Every count modulo 32 (the checksum works in 32 lanes), from any alignment.
TEST(TransformSteps, ChecksumMatchesItsDefinition) {
    Bytes words = LinearStream(4 * 200 + 3, 97, 41);
    for (size_t offset = 0; offset < 4; ++offset)
        for (int32_t count = -1; count <= 200; ++count)
            ASSERT_EQ(PlainChecksum(words.data() + offset, count),
                      CipherEngine::ChunkChecksum(words.data() + offset, count))
                << "count " << count << ", offset " << offset;
}

}  // namespace
