// Replacing an existing file: the restored file is written beside the target
// and moved over it only after the last chunk passed its check, so a wrong
// phrase or a target that cannot be replaced leaves the target as it was.
// Every message names the target, never the temporary file.
#include <sys/stat.h>

#include <thread>

#include "StubScenario.h"
#include "driver/LineEscape.h"

namespace zubtest {
namespace {

const char kPhrase[] = "correct horse";
const Bytes kPrecious = {'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'};

class ReplaceTarget : public StubScenario {
protected:
    // Confirms the overwrite question for `target` and expects `message`,
    // then the dialog again.
    void ConfirmAndExpect(const std::string& phrase, const std::string& target, const std::string& message) {
        std::string winTarget = WindowsPath(target);
        Submit(phrase, &winTarget);
        EXPECT_EQ(ExpectBox("overwrite").text,
                  u8"保存ファイルはすでに存在します。\n上書きしてよろしいですか?");
        Answer(1);
        ExpectRunFailure(message);
        driver->Press(2);
        ExpectStubEnds();
    }
};

TEST_F(ReplaceTarget, WrongPhraseLeavesTheExistingFileUntouched) {
    WriteFileBytes(WorkPath("a.txt"), kPrecious);
    Launch(WriteSealed(PatternBytes(200000), Recipe(kPhrase, "a.txt")));
    ExpectDialog();
    ConfirmAndExpect("wrong horse", WorkPath("a.txt"), u8"パスワード文が違います。");
    EXPECT_TRUE(ReadFileBytes(WorkPath("a.txt")) == kPrecious);
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"a.txt", "sealed.exe"}));
}

TEST_F(ReplaceTarget, ReadOnlyFileCannotBeOpened) {
    WriteFileBytes(WorkPath("a.txt"), kPrecious);
    chmod(WorkPath("a.txt").c_str(), 0444);
    Launch(WriteSealed(PatternBytes(100), Recipe(kPhrase, "a.txt")));
    ExpectDialog();
    ConfirmAndExpect(kPhrase, WorkPath("a.txt"), u8"ファイルが開けません。\n" + WinPath("a.txt"));
    EXPECT_TRUE(ReadFileBytes(WorkPath("a.txt")) == kPrecious);
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"a.txt", "sealed.exe"}));
}

TEST_F(ReplaceTarget, DirectoryCannotBeOpened) {
    mkdir(WorkPath("folder").c_str(), 0755);
    WriteFileBytes(WorkPath("folder/inside.txt"), kPrecious);
    Launch(WriteSealed(PatternBytes(100), Recipe(kPhrase, "a.txt")));
    ExpectDialog();
    ConfirmAndExpect(kPhrase, WorkPath("folder"), u8"ファイルが開けません。\n" + WinPath("folder"));
    EXPECT_TRUE(ReadFileBytes(WorkPath("folder/inside.txt")) == kPrecious);
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"folder", "sealed.exe"}));
}

// The stub holds its own file open for reading only; it cannot write itself.
TEST_F(ReplaceTarget, RunningFileCannotBeOpened) {
    std::string sealed = WriteSealed(PatternBytes(100), Recipe(kPhrase, "a.txt"));
    Bytes before = ReadFileBytes(sealed);
    Launch(sealed);
    ExpectDialog();
    ConfirmAndExpect(kPhrase, sealed, u8"ファイルが開けません。\n" + WindowsPath(sealed));
    EXPECT_TRUE(ReadFileBytes(sealed) == before);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});
}

// A scanner or indexer opens the target, sharing reading and writing but
// not deleting, just as the run puts the restored file in its place.
class HeldTarget : public ReplaceTarget {
protected:
    const Bytes content = PatternBytes(300000);

    // Starts a run over a.txt while the driver holds it, and waits until
    // the temporary file is complete: the stub is then at its final move.
    void RunWhileHeld() {
        WriteFileBytes(WorkPath("a.txt"), kPrecious);
        Launch(WriteSealed(content, Recipe(kPhrase, "a.txt")));
        ExpectDialog();
        ASSERT_EQ(driver->Ask("hold " + zubline::Escape(WinPath("a.txt"))), "ok");
        Submit(kPhrase);
        EXPECT_EQ(ExpectBox("overwrite").text,
                  u8"保存ファイルはすでに存在します。\n上書きしてよろしいですか?");
        Answer(1);
        ASSERT_TRUE(TemporaryComplete()) << "no complete temporary file appeared";
    }

    bool TemporaryComplete() {
        Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline) {
            for (const std::string& name : WorkFiles()) {
                struct stat st;
                if (name.rfind("zub", 0) == 0 && stat(WorkPath(name).c_str(), &st) == 0 &&
                    st.st_size == (off_t)content.size())
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

// Held for 300 ms more: the run waits for it and succeeds.
TEST_F(HeldTarget, ForAMomentTheRunWaits) {
    ASSERT_NO_FATAL_FAILURE(RunWhileHeld());
    EXPECT_EQ(driver->Ask("release 300"), "ok");
    EXPECT_EQ(ExpectBox("saved").text, Saved("a.txt"));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath("a.txt")) == content);
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"a.txt", "sealed.exe"}));
}

// Held for good (released only once the run has given up): the failure is
// told, the old target stays, and nothing of the restored file is left.
TEST_F(HeldTarget, ForLongerTheRunFailsAndLeavesNothing) {
    ASSERT_NO_FATAL_FAILURE(RunWhileHeld());
    ExpectRunFailure(u8"ファイルが開けません。\n" + WinPath("a.txt"));
    EXPECT_EQ(driver->Ask("release 0"), "ok");
    EXPECT_TRUE(ReadFileBytes(WorkPath("a.txt")) == kPrecious);
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"a.txt", "sealed.exe"}));
    driver->Press(2);
    ExpectStubEnds();
}

}  // namespace
}  // namespace zubtest
