#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "cipher/CipherEngine.h"

using namespace zub;
using namespace zubtest;

namespace {

struct Engine : CipherEngine {
    explicit Engine(const char* phrase) {
        EXPECT_TRUE(Initialize());
        SetPassword(phrase);
        EXPECT_TRUE(PrepareKey());
    }
    using CipherEngine::ApplyKeyStream;
    using CipherEngine::ChainWords;
    using CipherEngine::PermuteBytes;
};

// Lengths around every boundary of the framing and of the 64 KiB pieces.
TEST(ChunkTransform, RoundTripsAcrossChunkBoundaries) {
    const size_t sizes[] = {0, 1, 7, 8, 9, 100, 65528, 65529, 65536, 65537, 2 * 65536, 3 * 65536 + 100};
    for (size_t size : sizes) {
        Bytes plain = LinearStream(size, 31, 7);
        Engine writer("round trip phrase");
        Bytes sealed = EncryptPieces(writer, plain);
        EXPECT_EQ(sealed.size(), writer.trailer.payloadLength) << size;

        Engine reader("round trip phrase");
        Bytes opened;
        ASSERT_TRUE(DecryptPayload(reader, sealed.data(), sealed.size(), opened)) << size;
        EXPECT_EQ(plain, opened) << size;
    }
}

TEST(ChunkTransform, WrongPhraseFailsAtTheFirstChunk) {
    Bytes plain = LinearStream(3 * 65536, 5, 1);
    Engine writer("the right phrase");
    Bytes sealed = EncryptPieces(writer, plain);

    Engine reader("the wrong phrase");
    memcpy(reader.cipherView, sealed.data(), kMaxChunk);
    EXPECT_EQ(0u, reader.DecryptChunk(kMaxChunk));
}

TEST(ChunkTransform, ChunksOnlyOpenInFileOrder) {
    Bytes plain = LinearStream(2 * 65536, 3, 9);
    Engine writer("order matters");
    Bytes sealed = EncryptPieces(writer, plain);

    Engine reader("order matters");
    memcpy(reader.cipherView, sealed.data() + kMaxChunk, kMaxChunk);
    EXPECT_EQ(0u, reader.DecryptChunk(kMaxChunk));
}

TEST(ChunkTransform, PermutationIsReusedForEqualLengthsAndRebuiltForAShorterLast) {
    Engine e("permutations");
    memset(e.plainView + 8, 1, kMaxPiece);
    e.EncryptChunk(kMaxPiece);
    EXPECT_EQ(kMaxChunk, e.permutationLength);
    uint32_t shuffle = e.keyTable.shuffleState;

    e.EncryptChunk(65529);  // same framed length: table and shuffle state kept
    EXPECT_EQ(shuffle, e.keyTable.shuffleState);

    e.EncryptChunk(100);
    EXPECT_EQ(112u, e.permutationLength);
    EXPECT_NE(shuffle, e.keyTable.shuffleState);
    EXPECT_EQ(2 * kMaxChunk + 112, e.trailer.payloadLength);
}

TEST(ChunkTransform, SameContentTwiceGivesTheSameChunksWithoutPad) {
    Bytes plain = LinearStream(65536 + 64, 11, 2);
    Engine a("stable"), b("stable");
    EXPECT_EQ(EncryptPieces(a, plain), EncryptPieces(b, plain));
}

TEST(DecryptChunk, RefusesLengthsTheWriterCannotProduce) {
    const uint32_t lengths[] = {0, 8, 12, 17, 65540, 65552, 0xFFFFFFF8u};
    for (uint32_t L : lengths) {
        Engine e("lengths");
        uint32_t k0 = e.keyTable.words[0];
        EXPECT_EQ(0u, e.DecryptChunk(L)) << L;
        EXPECT_EQ(k0, e.keyTable.words[0]) << "state untouched for " << L;
    }
}

// A forged chunk whose header passes its checksum but claims more bytes than
// the chunk holds must not make the reader copy past the chunk.
TEST(DecryptChunk, RefusesAHeaderLengthBeyondTheChunk) {
    const uint32_t claimed[] = {0, 9, 17, 65536, 0x7FFFFFFF};
    for (uint32_t n : claimed) {
        Engine writer("forger");
        uint32_t seed = writer.keyTable.words[0];
        memset(writer.plainBuffer + 8, 0xAB, 8);
        StoreLE32(writer.plainBuffer, n);
        StoreLE32(writer.plainBuffer + 4, CipherEngine::ChunkChecksum(writer.plainBuffer + 8, 2));
        writer.PermuteBytes(16);
        writer.ChainWords(16, seed);
        writer.ApplyKeyStream(16);

        Engine reader("forger");
        memcpy(reader.cipherView, writer.cipherView, 16);
        EXPECT_EQ(0u, reader.DecryptChunk(16)) << n;
    }
}

// Our own golden chunks (phrase + plaintext + pad bytes -> ciphertext), so any
// later change to the transform shows. They agree with the reference vectors.
TEST(ChunkTransform, GoldenFixtures) {
    std::ifstream in(ZUB_FIXTURE_DIR "/golden-chunks.txt");
    ASSERT_TRUE(in) << "missing fixture";
    std::string line;
    int checked = 0;
    std::unique_ptr<Engine> e;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string a, b, c;
        fields >> a;
        if (a == "phrase") {
            fields >> a;
            Bytes phrase = FromHex(a);
            e.reset(new Engine(std::string(phrase.begin(), phrase.end()).c_str()));
            continue;
        }
        fields >> b >> c;  // plain hex, then pad hex ("-" for none), cipher hex
        Bytes plain = FromHex(a), pad = b == "-" ? Bytes() : FromHex(b), cipher = FromHex(c);
        ASSERT_TRUE(e);
        std::copy(plain.begin(), plain.end(), e->plainView + 8);
        std::copy(pad.begin(), pad.end(), e->plainView + 8 + plain.size());
        uint32_t L = e->EncryptChunkWithPad((uint32_t)plain.size());
        EXPECT_EQ(Hex(cipher), Hex(e->cipherView, L)) << line;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
