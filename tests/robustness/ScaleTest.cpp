// Files of every size: memory that does not grow with the file, the 2 GiB
// limit of the classic format refused before anything is written, offsets
// beyond 4 GiB, and a strong file of more than 4 GiB. Sparse files make the
// large cases cheap. Speed and the 1 GiB figures belong to
// scripts/scale-bench.sh, not here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ChildProcess.h"
#include "SealedFixture.h"
#include "cipher/SealedLayout.h"
#include "native/ProgramRun.h"

using namespace zubtest;

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;
const std::string kSealer = ZUB_NATIVE_SEALER;
const char kPhrase[] = "correct horse";

class Scale : public ::testing::Test {
protected:
    void SetUp() override { WriteFileBytes(dir / "pw", Bytes(kPhrase, kPhrase + strlen(kPhrase))); }
    void Sparse(const std::string& name, uint64_t size) {
        int fd = open((dir / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(0, ftruncate(fd, (off_t)size));
        close(fd);
    }
    ChildOutcome SealClassic(const std::string& input) {
        return RunChild({kSealer, "--classic", "--password-file", dir / "pw", "--yes", dir / input});
    }
    ChildOutcome Open(const std::string& sealed, const std::string& out) {
        return RunChild({kOpener, "--password-file", dir / "pw", "--yes", "--out", dir / out, dir / sealed});
    }
    ScratchDir dir;
};

// The peak resident memory of one run in KiB, as /usr/bin/time measures it:
// a program started from this test's own process would count the test's
// memory too, as its copy before the exec.
long PeakKiB(std::vector<std::string> argv, const std::string& report, ChildOutcome& outcome) {
    argv.insert(argv.begin(), {"/usr/bin/time", "-f", "%M", "-o", report});
    outcome = RunChild(argv);
    Bytes text = ReadFileBytes(report);
    return atol(std::string(text.begin(), text.end()).c_str());
}

// A 16 times larger file may not take more than a few pages more, in
// either format: the work buffers are fixed and nothing is held per chunk.
TEST_F(Scale, MemoryStaysFlatWithTheFileSize) {
    if (access("/usr/bin/time", X_OK) != 0)
        GTEST_SKIP() << "no /usr/bin/time to measure with";
    for (const char* format : {"--classic", "--kdf-iterations=100000"}) {
        long peak[2][2];  // [small, large][seal, open]
        const size_t sizes[2] = {1 << 20, 16 << 20};
        for (int i = 0; i < 2; ++i) {
            WriteFileBytes(dir / "data.bin", PatternBytes(sizes[i], (uint32_t)i));
            ChildOutcome r;
            peak[i][0] = PeakKiB({kSealer, format, "--password-file", dir / "pw", "--yes", dir / "data.bin"},
                                 dir / "rss", r);
            ASSERT_EQ(0, r.status) << r.err;
            peak[i][1] = PeakKiB({kOpener, "--password-file", dir / "pw", "--yes", "--out", dir / "back.bin",
                                  dir / "data.EXE"},
                                 dir / "rss", r);
            ASSERT_EQ(0, r.status) << r.err;
            ASSERT_TRUE(PatternBytes(sizes[i], (uint32_t)i) == ReadFileBytes(dir / "back.bin"));
        }
        std::cout << format << ": peak RSS in KiB, 1 MiB / 16 MiB: seal " << peak[0][0] << " / " << peak[1][0]
                  << ", open " << peak[0][1] << " / " << peak[1][1] << "\n";
        EXPECT_LT(peak[1][0] - peak[0][0], 4096) << format;
        EXPECT_LT(peak[1][1] - peak[0][1], 4096) << format;
    }
}

// The largest input whose sealed file the reader can still reach, for the
// name "huge.bin" and no hint.
uint64_t LargestSealable() {
    const uint32_t nameLength = 9;
    uint64_t low = 0, high = 1ull << 32;
    while (low + 1 < high) {
        uint64_t middle = (low + high) / 2;
        (zub::SealedTailFits(middle, nameLength, 0) ? low : high) = middle;
    }
    return low;
}

TEST_F(Scale, InputTooLargeForTheFormatIsRefusedBeforeAnythingIsWritten) {
    const uint64_t largest = LargestSealable();
    for (uint64_t size : {largest + 1, (uint64_t)1 << 31, (uint64_t)5 << 30}) {
        Sparse("huge.bin", size);
        ChildOutcome r = SealClassic("huge.bin");
        EXPECT_EQ(4, r.status) << size;
        EXPECT_EQ(
            "zubseal: " + dir / "huge.bin" +
                " is too large for the classic format: it must be smaller than 2 GB (the strong format has "
                "no such limit)\n",
            r.err)
            << size;
        EXPECT_EQ((std::vector<std::string>{"huge.bin", "pw"}), ListDir(dir.Path())) << size;
    }
}

// One byte less is taken: the run starts writing. It is ended by SIGTERM as
// soon as its temporary file appears, and nothing of it stays.
TEST_F(Scale, LargestInputIsTakenAndAnInterruptLeavesNothing) {
    if (geteuid() != 0)
        GTEST_SKIP()
            << "needs root: the run is watched through /proc/PID/fd of a process that keeps others out";
    Sparse("huge.bin", LargestSealable());
    Child sealer({kSealer, "--classic", "--password-file", dir / "pw", dir / "huge.bin"}, ChildOptions());
    bool writing = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!writing && std::chrono::steady_clock::now() < deadline) {
        std::string written;
        bool named;
        writing = FindOutputUnderWay(sealer.Pid(), dir.Path(), written, named);
        if (!writing)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(writing) << "the sealer never started writing";
    kill(sealer.Pid(), SIGTERM);
    ChildOutcome r = sealer.Finish();
    EXPECT_EQ(128 + SIGTERM, r.status) << r.err;
    EXPECT_EQ((std::vector<std::string>{"huge.bin", "pw"}), ListDir(dir.Path()));
}

// The reader locates everything from the end of the file, with 64-bit
// offsets: 4 GiB of anything before the payload change nothing, while a
// payload reaching more than 2^31 - 1 bytes back is refused as the Windows
// stub must refuse it.
TEST_F(Scale, OffsetsBeyondFourGiB) {
    SealRecipe recipe;
    recipe.phrase = kPhrase;
    recipe.name = "report.doc";
    Bytes content = PatternBytes(70000, 9);
    Bytes tail = zubtest::Seal(Bytes(), content, recipe);
    int fd = open((dir / "far.exe").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ((ssize_t)tail.size(), pwrite(fd, tail.data(), tail.size(), (off_t)((4ull << 30) + 5)));
    close(fd);
    ChildOutcome r = Open("far.exe", "near.doc");
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(content == ReadFileBytes(dir / "near.doc"));

    recipe.payloadLength = 0x7FFFFFF0u;  // cuts into whole chunks and a last one of 16 bytes
    tail = zubtest::Seal(Bytes(), Bytes(100, 'x'), recipe);
    fd = open((dir / "reach.exe").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ((ssize_t)tail.size(), pwrite(fd, tail.data(), tail.size(), (off_t)(3ull << 30)));
    close(fd);
    r = Open("reach.exe", "never.doc");
    EXPECT_EQ(3, r.status) << r.err;
    EXPECT_EQ("zubopen: " + dir / "reach.exe" + " is damaged: its content does not lie inside the file\n",
              r.err);
    EXPECT_FALSE(FileExists(dir / "never.doc"));
}

// The strong format has no 2 GiB limit: an input just past 4 GiB (sparse,
// so it takes no space, but the sealed file takes all of it) is sealed, and
// every piece opens under the phrase. Once, in the ordinary build: under
// the sanitizers it would take minutes.
TEST_F(Scale, StrongFilePastFourGiB) {
#ifndef ZUB_LARGE_FILE_TEST
    GTEST_SKIP() << "only in the ordinary build";
#else
    const uint64_t size = (4ull << 30) + 70000;  // past 2^32, the last piece short
    Sparse("huge.bin", size);
    ChildOutcome r = RunChild({kSealer, "--password-file", dir / "pw", dir / "huge.bin"});
    ASSERT_EQ(0, r.status) << r.err;
    unlink((dir / "huge.bin").c_str());
    ChildOutcome info = RunChild({kOpener, "--info", "--json", dir / "huge.EXE"});
    EXPECT_NE(std::string::npos, info.out.find("\"content_length\": " + std::to_string(size) + ","))
        << info.out;
    ChildOutcome test = RunChild({kOpener, "--password-file", dir / "pw", "--test", dir / "huge.EXE"});
    EXPECT_EQ(0, test.status) << test.err;
#endif
}

}  // namespace
