// Runs that cannot succeed: they say why, naming the file concerned, and
// leave behind neither a partial sealed file nor a temporary one, nor harm
// to a file that was to be replaced. The input is only ever read.
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "SealerScenario.h"

namespace zubtest {
namespace {

std::string OpenErrorText(const std::string& path) {
    return "open Error : " + path;
}
std::string WriteErrorText(const std::string& path) {
    return "write Error : " + path;
}

class SealingFault : public SealerScenario {
protected:
    // The existing report.EXE the user agrees to replace.
    void ExpectReplaceRefused(const std::string& message) {
        StartSealer({"report.txt", "password"});
        ExpectBox(OverwriteText(WinPath("report.EXE")), BoxIcon::Exclamation, "6,7");
        Answer(6);
        ExpectBox(message, BoxIcon::Error);
        Answer(1);
        ExpectSealerEnds();
        EXPECT_TRUE(ReadWork("report.txt") == input);
    }

    const Bytes input = PatternBytes(80000);
    const Bytes previous = PatternBytes(100, 99);
};

// Root writes through the read-only mode bits, and Wine with it; there the
// file is made immutable as well, which nobody may write or replace.
TEST_F(SealingFault, ReadOnlyOutputStaysAsItWas) {
    WriteInput("report.txt", input);
    WriteFileBytes(WorkPath("report.EXE"), previous);
    chmod(WorkPath("report.EXE").c_str(), 0444);
    if (geteuid() == 0 && system(("chattr +i '" + WorkPath("report.EXE") + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "running as root, and the file system cannot make a file immutable";
    ExpectReplaceRefused(OpenErrorText(WinPath("report.EXE")));
    EXPECT_EQ(0, system(("chattr -i '" + WorkPath("report.EXE") + "' 2>/dev/null; true").c_str()));
    EXPECT_TRUE(ReadWork("report.EXE") == previous);
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), WorkFiles());
}

TEST_F(SealingFault, OutputInUseStaysAsItWas) {
    WriteInput("report.txt", input);
    WriteFileBytes(WorkPath("report.EXE"), previous);
    LaunchOptions options;
    options.pipes = true;
    options.log = WorkPath("locker.log");
    options.arguments = {WinPath("report.EXE")};
    WineProcess locker(ZUB_LOCKER_PATH, options);
    ASSERT_EQ(std::optional<std::string>("locked"), locker.ReadLine(std::chrono::seconds(60)));
    ExpectReplaceRefused(OpenErrorText(WinPath("report.EXE")));
    locker.WriteLine("done");
    locker.WaitExit(std::chrono::seconds(10));
    EXPECT_TRUE(ReadWork("report.EXE") == previous);
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), WorkFiles());
}

// A virus scanner or indexer holds a file it examines without letting it be
// replaced, for a moment after every change. The final move waits for it,
// about a second, rather than fail the run; one that holds on longer fails it
// as before, with the file to be replaced unharmed and nothing left behind.
class ScannerOnTheOutput : public SealingFault {
protected:
    void SetUp() override {
        SealingFault::SetUp();
        WriteInput("report.txt", input);
        WriteFileBytes(WorkPath("report.EXE"), previous);
        LaunchOptions options;
        options.pipes = true;
        options.log = WorkPath("locker.log");
        options.arguments = {"--scanner", WinPath("report.EXE")};
        scanner = std::make_unique<WineProcess>(ZUB_LOCKER_PATH, options);
        ASSERT_EQ(std::optional<std::string>("locked"), scanner->ReadLine(std::chrono::seconds(60)));
        StartSealer({"report.txt", "password"});
        ExpectBox(OverwriteText(WinPath("report.EXE")), BoxIcon::Exclamation, "6,7");
        Answer(6);
    }
    void ReleaseScanner() {
        scanner->WriteLine("done");
        scanner->WaitExit(std::chrono::seconds(10));
    }
    // The sealed file's temporary file beside its target, once it is there.
    bool TemporaryFileAppears() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string& name : WorkFiles()) {
                if (name.rfind("zub", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp")
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::unique_ptr<WineProcess> scanner;
};

TEST_F(ScannerOnTheOutput, MoveWaitsForAScannerThatLetsGo) {
    ASSERT_TRUE(TemporaryFileAppears());
    ReleaseScanner();
    ExpectSealerEnds();
    ExpectNoBox(500);
    EXPECT_TRUE(Sealed("report.EXE", "password").content == input);
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), WorkFiles());
}

TEST_F(ScannerOnTheOutput, ScannerThatHoldsOnFailsTheRun) {
    ExpectBox(WriteErrorText(WinPath("report.EXE")), BoxIcon::Error);
    Answer(1);
    ExpectSealerEnds();
    ReleaseScanner();
    EXPECT_TRUE(ReadWork("report.EXE") == previous);
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), WorkFiles());
}

TEST_F(SealingFault, FolderInTheOutputsPlace) {
    WriteInput("report.txt", input);
    ASSERT_EQ(0, system(("mkdir '" + WorkPath("report.EXE") + "'").c_str()));
    ExpectReplaceRefused(OpenErrorText(WinPath("report.EXE")));
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), WorkFiles());
}

// A classic sealed file whose regions lie more than 2^31 - 1 bytes from its
// end could be written but never opened: refused before anything is written.
TEST_F(SealingFault, InputTooLargeForTheFormat) {
    ASSERT_EQ(0, system(("truncate -s 2G '" + WorkPath("huge.bin") + "'").c_str()));  // sparse
    StartSealer({"huge.bin", "password", "STRONG=OFF"});
    ExpectBox(u8"ファイル\n" + WinPath("huge.bin") +
                  u8"\nは大きすぎるため暗号化できません。\n2GB未満のファイルを指定してください。",
              BoxIcon::Error);
    Answer(1);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"huge.bin"}), WorkFiles());
}

// The output name must fit its 260-byte buffer: a 255-byte name ending in
// ".exe" would need 260 bytes without the NUL. A pattern names the file, as
// its full path is longer than the system's path functions take.
TEST_F(SealingFault, OutputNameTooLong) {
    std::string name = std::string(251, 'a') + ".exe";
    WriteInput(name, input);
    StartSealer({"a*.exe", "password"});
    ExpectWideBox(u8"ファイル名\n" + name + u8"\nが長すぎるため、暗号ファイルの名前を作れません。");
    Answer(1);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{name}), WorkFiles());
}

// A small file system of its own makes writes fail. Mounting needs the
// privilege to do so; without it the test is skipped.
class FullDisk : public SealingFault {
protected:
    void SetUp() override {
        SealingFault::SetUp();
        disk = WorkPath("disk");
        ASSERT_EQ(0, system(("mkdir -p '" + disk + "'").c_str()));
        if (mount("zubtest", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here";
        mounted = true;
    }
    void TearDown() override {
        if (mounted)
            umount2(disk.c_str(), MNT_DETACH);
        SealingFault::TearDown();
    }
    // Leaves this many bytes of the file system free.
    void FillUpTo(size_t freeBytes) {
        std::string command = "dd if=/dev/zero of='" + disk +
                              "/filler' bs=4096 count=" + std::to_string((65536 - freeBytes) / 4096) +
                              " 2>/dev/null";
        ASSERT_EQ(0, system(command.c_str()));
    }
    std::vector<std::string> DiskFiles() const {
        std::vector<std::string> names;
        std::string command = "ls -A '" + disk + "'";
        FILE* list = popen(command.c_str(), "r");
        char line[512];
        while (list && fgets(line, sizeof line, list)) {
            std::string name = line;
            name.pop_back();
            names.push_back(name);
        }
        if (list)
            pclose(list);
        return names;
    }

    std::string disk;
    bool mounted = false;
};

TEST_F(FullDisk, FailedWriteLeavesNothing) {
    WriteFileBytes(disk + "/report.txt", PatternBytes(20000));
    FillUpTo(32768);  // the stub fits, the content does not
    StartSealer({"disk\\report.txt", "password"});
    ExpectBox(WriteErrorText(WinPath("disk/report.EXE")), BoxIcon::Error);
    Answer(1);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"filler", "report.txt"}), DiskFiles());
}

// With an empty input every write but the last buffered bytes goes out at
// once; the close that writes those bytes fails.
TEST_F(FullDisk, FailedCloseLeavesNothing) {
    WriteFileBytes(disk + "/report.txt", Bytes());
    FillUpTo(12288);
    StartSealer({"disk\\report.txt", "password"});
    ExpectBox(WriteErrorText(WinPath("disk/report.EXE")), BoxIcon::Error);
    Answer(1);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"filler", "report.txt"}), DiskFiles());
}

TEST_F(FullDisk, FailedWriteKeepsTheFileToBeReplaced) {
    WriteFileBytes(disk + "/report.txt", PatternBytes(20000));
    WriteFileBytes(disk + "/report.EXE", previous);
    FillUpTo(32768);
    StartSealer({"disk\\report.txt", "password"});
    ExpectBox(OverwriteText(WinPath("disk/report.EXE")), BoxIcon::Exclamation, "6,7");
    Answer(6);
    ExpectBox(WriteErrorText(WinPath("disk/report.EXE")), BoxIcon::Error);
    Answer(1);
    ExpectSealerEnds();
    EXPECT_TRUE(ReadFileBytes(disk + "/report.EXE") == previous);
    EXPECT_EQ((std::vector<std::string>{"filler", "report.EXE", "report.txt"}), DiskFiles());
}

}  // namespace
}  // namespace zubtest
