// The native programs move chunks in batches of eight, decrypting or
// encrypting one batch on a second thread while the next is read and the last
// written. What they write and how they fail must be what one chunk after
// another gives: checked at the batch boundaries and against the core used
// one chunk at a time.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "SealedFixture.h"
#ifdef ZUB_NATIVE_SEALER
#include "SealedReader.h"
#include "cipher/SealedLayout.h"
#endif

using namespace zubtest;

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;
const Bytes kStub(64, 0x4D);  // the opener never looks at the stub image
const char kPhrase[] = "correct horse";
const size_t kPiece = 65536, kChunk = 65544, kBatch = 8;

SealRecipe Recipe() {
    SealRecipe recipe;
    recipe.phrase = kPhrase;
    recipe.name = "data.bin";
    return recipe;
}

void WritePhrase(const std::string& path) {
    WriteFileBytes(path, Bytes(kPhrase, kPhrase + sizeof kPhrase - 1));
}

// Sizes that end just before, on and just after the end of a batch, and
// inside a later one. Multiples of 8, so no chunk carries random pad bytes
// and the sealed bytes can be compared.
const size_t kSizes[] = {kBatch * kPiece - 8, kBatch* kPiece, kBatch* kPiece + 8, 2 * kBatch* kPiece,
                         2 * kBatch* kPiece + 3 * kPiece + 800};

TEST(ChunkBatches, OpenerRestoresFilesEndingAroundABatch) {
    for (size_t size : kSizes) {
        ScratchDir here;
        Bytes content = PatternBytes(size, (uint32_t)size);
        WriteFileBytes(here / "s.exe", Seal(kStub, content, Recipe()));
        WritePhrase(here / "pw");
        ProgramResult r =
            RunProgram({kOpener, "--password-file", here / "pw", "--out", here / "back", here / "s.exe"});
        ASSERT_EQ(0, r.status) << size << ": " << r.err;
        EXPECT_TRUE(ReadFileBytes(here / "back") == content) << size;
    }
}

// A chunk that fails its check ends the run with the message one chunk at a
// time gives, wherever it lies in its batch, and leaves nothing behind.
TEST(ChunkBatches, OpenerStopsAtTheFirstBadChunkInAnyBatch) {
    Bytes sealed = Seal(kStub, PatternBytes(2 * kBatch * kPiece + 1000), Recipe());
    struct {
        size_t chunk;
        int status;
        const char* message;
    } rows[] = {{0, 2, "wrong password phrase, or the file was changed"},
                {1, 3, "is damaged: piece 2 of its content fails its check"},
                {kBatch - 1, 3, "is damaged: piece 8 of its content fails its check"},
                {kBatch, 3, "is damaged: piece 9 of its content fails its check"},
                {2 * kBatch, 3, "is damaged: piece 17 of its content fails its check"}};
    for (auto& row : rows) {
        ScratchDir here;
        Bytes damaged = sealed;
        damaged[kStub.size() + row.chunk * kChunk + 20] ^= 0x10;
        WriteFileBytes(here / "s.exe", damaged);
        WritePhrase(here / "pw");
        ProgramResult r =
            RunProgram({kOpener, "--password-file", here / "pw", "--out", here / "back", here / "s.exe"});
        EXPECT_EQ(row.status, r.status) << "chunk " << row.chunk << ": " << r.err;
        EXPECT_NE(std::string::npos, r.err.find(row.message)) << "chunk " << row.chunk << ": " << r.err;
        EXPECT_EQ((std::vector<std::string>{"pw", "s.exe"}), ListDir(here.Path())) << "chunk " << row.chunk;
    }
}

#ifdef ZUB_NATIVE_SEALER
const std::string kSealer = ZUB_NATIVE_SEALER;

// The payload the sealer writes is the one the core writes one chunk at a
// time (the fixture), and the opener gives the content back.
TEST(ChunkBatches, SealerWritesWhatOneChunkAtATimeWrites) {
    for (size_t size : kSizes) {
        ScratchDir here;
        Bytes content = PatternBytes(size, (uint32_t)size + 1);
        WriteFileBytes(here / "data.bin", content);
        WritePhrase(here / "pw");
        ProgramResult r =
            RunProgram({kSealer, "--classic", "--password-file", here / "pw", here / "data.bin"});
        ASSERT_EQ(0, r.status) << size << ": " << r.err;

        Bytes written = ReadFileBytes(here / "data.EXE");
        SealedContents contents = ReadSealed(written, kPhrase);
        ASSERT_TRUE(contents.valid) << size;
        ASSERT_TRUE(contents.content && *contents.content == content) << size;
        Bytes expected = Seal(kStub, content, Recipe());
        uint32_t payload = contents.trailer.payloadLength;
        ASSERT_EQ(zub::PayloadLengthFor(size), payload) << size;
        EXPECT_TRUE(std::equal(written.begin() + contents.stub.size(),
                               written.begin() + contents.stub.size() + payload,
                               expected.begin() + kStub.size()))
            << size;

        r = RunProgram({kOpener, "--password-file", here / "pw", "--out", here / "back", here / "data.EXE"});
        ASSERT_EQ(0, r.status) << size << ": " << r.err;
        EXPECT_TRUE(ReadFileBytes(here / "back") == content) << size;
    }
}
#endif

}  // namespace
