// A sealed file past 4 GiB: the stub finds its trailer, name, hint and
// payload by 64-bit positions. The program part is the stub followed by a
// hole (a sparse file: nothing is read from it, nothing is stored), so the
// file takes no more disk than a small one. A 32-bit seek reports the
// position 2^32 - 1 as its failure value, and Windows fails any seek past
// 2^32 that has no high part, where Wine answers with the low bits: the
// cases put a region at 2^32 - 1, where Wine fails the old seeks too.
#include <fcntl.h>
#include <unistd.h>

#include "StubScenario.h"

namespace zubtest {
namespace {

const char kPhrase[] = u8"大きな馬 battery";
const uint64_t k4GiB = 1ull << 32;

// Sizes of a sealed file without its hole.
struct Parts {
    uint64_t stub, total, payload;
};

struct LargeCase {
    const char* label;
    bool strong;
    size_t hintCharacters;  // of a double-byte character each
    uint64_t (*hole)(const Parts& parts);
};

const LargeCase kCases[] = {
    {"StrongBehind4GiB", true, 3, [](const Parts&) { return k4GiB; }},
    {"ClassicBehind4GiB", false, 3, [](const Parts&) { return k4GiB; }},
    {"ClassicPayloadAtTheLast32BitPosition", false, 3, [](const Parts& p) { return k4GiB - 1 - p.stub; }},
    // A long hint keeps the file's size past 2^32 large enough for Wine's
    // loader (below).
    {"ClassicHintAtTheLast32BitPosition", false, 15000,
     [](const Parts& p) { return k4GiB - 1 - p.stub - p.payload; }},
    // 2^32 + 79 bytes: the strong trailer starts at 2^32 - 1.
    {"StrongTrailerAtTheLast32BitPosition", true, 3, [](const Parts& p) { return k4GiB + 79 - p.total; }},
};

uint64_t PayloadLength(const Bytes& sealed, bool strong) {
    if (strong)
        return 0;  // not needed: no case places a strong payload
    const uint8_t* trailer = &sealed[sealed.size() - 32];
    return trailer[8] | trailer[9] << 8 | trailer[10] << 16 | (uint64_t)trailer[11] << 24;
}

class LargeFile : public StubScenario, public ::testing::WithParamInterface<LargeCase> {};

TEST_P(LargeFile, OpensAndRestoresByteForByte) {
    const LargeCase& c = GetParam();
    Bytes content = PatternBytes(3 * 65536 + 5, 4);
    SealRecipe recipe = Recipe(kPhrase, u8"大きい.bin");
    recipe.strong = c.strong;
    std::string hint;
    for (size_t i = 0; i < c.hintCharacters; ++i)
        hint += u8"あ";
    recipe.hint = Cp932(hint);
    Bytes sealed = Seal(StubImage(), content, recipe);
    Parts parts = {StubImage().size(), sealed.size(), PayloadLength(sealed, c.strong)};
    uint64_t hole = c.hole(parts);
    std::string path = WorkPath("sealed.exe");
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, sealed.data(), parts.stub, 0), (ssize_t)parts.stub);
    size_t tail = sealed.size() - parts.stub;
    ASSERT_EQ(pwrite(fd, sealed.data() + parts.stub, tail, (off_t)(parts.stub + hole)), (ssize_t)tail);
    close(fd);
    ASSERT_GT(parts.total + hole, k4GiB);

    Launch(path);
    bool shown = false;
    for (Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
         !shown && stub->Running() && Clock::now() < deadline;)
        shown = driver->Find(kDialogTitle, 500);
    if (!shown) {
        // Wine's loader takes the file's size modulo 2^32 and refuses an
        // image that seems to end before its sections do; Windows does not.
        Bytes log = ReadFileBytes(WorkPath("stub.log"));
        remove(path.c_str());
        if (std::string(log.begin(), log.end()).find("failed to start") != std::string::npos)
            GTEST_SKIP() << "this Wine cannot load a program from a file of " << parts.total + hole
                         << " bytes";
        FAIL() << "no decryption dialog";
    }
    Snap("dialog");
    EXPECT_EQ(driver->Text(1003), hint);
    Submit(kPhrase);
    EXPECT_EQ(ExpectBox("saved").text, Saved(u8"大きい.bin"));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath(u8"大きい.bin")) == content);
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"sealed.exe", u8"大きい.bin"}));
    remove(path.c_str());  // no 4 GiB file for a copy of the build folder to fill a disk with
}

INSTANTIATE_TEST_SUITE_P(Holes, LargeFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LargeCase>& info) { return info.param.label; });

}  // namespace
}  // namespace zubtest
