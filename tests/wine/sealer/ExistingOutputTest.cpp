// An output that already exists: replaced only after Yes; No offers the
// Save As dialog, and cancelling it ends the program without a word.
#include "SealerScenario.h"

namespace zubtest {
namespace {

const char kSaveAsTitle[] = u8"名前を付けて保存";
const int kSaveAsFileName = 1148;  // the file name box of the Save As dialog

class ExistingOutput : public SealerScenario {
protected:
    void SetUp() override {
        SealerScenario::SetUp();
        WriteInput("report.txt", PatternBytes(5000));
        WriteFileBytes(WorkPath("report.EXE"), previous);
        StartSealer({"report.txt", "password"});
        ExpectBox(OverwriteText(WinPath("report.EXE")), BoxIcon::Exclamation, "6,7");
    }

    const Bytes previous = PatternBytes(100, 99);
};

TEST_F(ExistingOutput, YesReplacesIt) {
    Answer(6);
    ExpectSealerEnds();
    EXPECT_TRUE(Sealed("report.EXE", "password").valid);
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), WorkFiles());
}

TEST_F(ExistingOutput, NoThenCancelWritesNothingAndSaysNothing) {
    Answer(7);
    ASSERT_TRUE(driver->Find(kSaveAsTitle));
    Snap("save-as");
    EXPECT_EQ("report.EXE",
              driver->Text(kSaveAsFileName).substr(driver->Text(kSaveAsFileName).rfind('\\') + 1));
    driver->Press(2);
    ExpectSealerEnds();
    EXPECT_TRUE(ReadWork("report.EXE") == previous);
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), WorkFiles());
}

TEST_F(ExistingOutput, NoThenAnotherNameWritesThere) {
    Answer(7);
    ASSERT_TRUE(driver->Find(kSaveAsTitle));
    driver->SetText(kSaveAsFileName, WinPath("other.EXE"));
    driver->Press(1);
    ExpectSealerEnds();
    EXPECT_TRUE(ReadWork("report.EXE") == previous);
    SealedContents sealed = Sealed("other.EXE", "password");
    ASSERT_TRUE(sealed.valid);
    EXPECT_EQ("report.txt", sealed.name);
}

}  // namespace
}  // namespace zubtest
