// Replacing an existing file: the restored file is written beside the target
// and moved over it only after the last chunk passed its check, so a wrong
// phrase or a target that cannot be replaced leaves the target as it was.
// Every message names the target, never the temporary file.
#include <sys/stat.h>

#include "StubScenario.h"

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

}  // namespace
}  // namespace zubtest
