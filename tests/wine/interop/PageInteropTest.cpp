// The web page against the Windows programs: what the page seals opens with
// the stub in the Wine session, and what zubseal.exe seals there opens in the
// page (headless Chromium, through tests/web/page/page_tool.py), with a
// Japanese phrase, file name and hint.
#include <unistd.h>

#include "ProgramRun.h"
#include "SealerScenario.h"

namespace zubtest {
namespace {

const long long kInputTime = 1588748889;  // 2020-05-06 07:08:09 UTC
// ～ and ① are where CP932 differs from plain Shift_JIS.
const std::string kPhrase = u8"ひらけ、ごま ～123";
const std::string kHint = u8"机の引き出し①";

class PageInterop : public SealerScenario {
protected:
    ProgramResult RunPage(const std::vector<std::string>& args) {
        WriteFileBytes(WorkPath("pw"), Bytes(kPhrase.begin(), kPhrase.end()));
        std::vector<std::string> argv = {ZUB_PYTHON, ZUB_PAGE_TOOL, ZUB_WEB_PAGE};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.begin() + 5, WorkPath("pw"));
        return RunProgram(argv);
    }
};

TEST_F(PageInterop, SealedInThePageOpensUnderWine) {
    Bytes content = PatternBytes(150000, 13);
    WriteInput(u8"報告書①.txt", content, kInputTime);
    ProgramResult sealed = RunPage({"seal", WorkPath(u8"報告書①.txt"), WorkPath(u8"報告書①.EXE"), kHint});
    ASSERT_EQ(0, sealed.status) << sealed.err;

    LaunchOptions options;
    options.log = WorkPath("stub.log");
    WineProcess stub(WorkPath(u8"報告書①.EXE"), options);
    ASSERT_TRUE(driver->Find(u8"暗号解除"));
    EXPECT_EQ(u8"パスワード文のヒント：\r\n" + kHint, driver->Text(1003));
    EXPECT_EQ(WinPath(u8"報告書①.txt"), driver->Text(1001)) << "the stored name, beside the sealed file";
    driver->SetText(1000, kPhrase);
    driver->SetText(1001, WinPath(u8"復元①.txt"));
    driver->Press(1);
    MessageBoxSeen saved = driver->MessageBox();
    ASSERT_TRUE(saved.found);
    EXPECT_NE(std::string::npos, saved.text.find(u8"復元①.txt")) << saved.text;
    // The page's default, as the sealer's: report the file and ask whether to open it.
    EXPECT_EQ("6,7", saved.buttons) << saved.text;
    driver->Press(7);  // No
    ASSERT_TRUE(stub.WaitExit(std::chrono::seconds(30)).has_value());
    EXPECT_TRUE(ReadWork(u8"復元①.txt") == content);
    ASSERT_EQ(0, unlink(WorkPath(u8"復元①.txt").c_str()));
    ASSERT_EQ(0, unlink(WorkPath(u8"報告書①.EXE").c_str()));
}

TEST_F(PageInterop, SealedUnderWineOpensInThePage) {
    for (const char* format : {"STRONG=OFF", "STRONG=ON"}) {
        Bytes content = PatternBytes(70000, 5);
        WriteInput(u8"予定表～.doc", content, kInputTime);
        StartSealer({u8"予定表～.doc", kPhrase, "HINT=" + kHint, format});
        ExpectSealerEnds();
        ProgramResult opened = RunPage({"open", WorkPath(u8"予定表～.EXE"), WorkPath("opened")});
        ASSERT_EQ(0, opened.status) << format << ": " << opened.err;
        EXPECT_TRUE(ReadWork("opened") == content) << format;
        ASSERT_EQ(0, unlink(WorkPath("opened").c_str()));
        ASSERT_EQ(0, unlink(WorkPath(u8"予定表～.EXE").c_str()));
    }
}

}  // namespace
}  // namespace zubtest
