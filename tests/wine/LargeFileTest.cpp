// A sealed file past 4 GiB: the stub finds its trailer, name, hint and
// payload by 64-bit positions. The program part is the stub followed by a
// hole (a sparse file: nothing is read from it, nothing is stored), so the
// file takes no more disk than a small one.
#include <fcntl.h>
#include <unistd.h>

#include "StubScenario.h"

namespace zubtest {
namespace {

const char kPhrase[] = u8"大きな馬 battery";
const uint64_t k4GiB = 1ull << 32;

struct LargeCase {
    const char* label;
    // The hole's size, from the size of the sealed file without it.
    uint64_t (*hole)(uint64_t sealedSize);
};

const LargeCase kCases[] = {
    {"HoleOf4GiB", [](uint64_t) { return k4GiB; }},
    // 2^32 + 79 bytes: the trailer starts at 2^32 - 1, the one position a
    // 32-bit seek reports as its failure value.
    {"TrailerAtTheLast32BitPosition", [](uint64_t sealed) { return k4GiB + 79 - sealed; }},
};

class LargeFile : public StubScenario, public ::testing::WithParamInterface<LargeCase> {};

TEST_P(LargeFile, OpensAndRestoresByteForByte) {
    Bytes content = PatternBytes(3 * 65536 + 5, 4);
    SealRecipe recipe = Recipe(kPhrase, u8"大きい.bin");
    recipe.strong = true;
    recipe.hint = Cp932(u8"ヒント");
    Bytes sealed = Seal(StubImage(), content, recipe);
    size_t stub = StubImage().size();
    uint64_t hole = GetParam().hole(sealed.size());
    std::string path = WorkPath("sealed.exe");
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, sealed.data(), stub, 0), (ssize_t)stub);
    size_t tail = sealed.size() - stub;
    ASSERT_EQ(pwrite(fd, sealed.data() + stub, tail, (off_t)(stub + hole)), (ssize_t)tail);
    close(fd);
    ASSERT_GT(stub + hole + tail, k4GiB);

    Launch(path);
    ExpectDialog();
    EXPECT_EQ(driver->Text(1003), u8"ヒント");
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
