// The dialog's Help button opens the read-me that the Windows zip puts beside
// zubseal.exe, in the user interface's language, with the viewer the system
// associates with .txt files: the session registers zubmarker.exe for them,
// which writes "<document>.opened" holding the command line it got. Without
// the read-me, a message says where the read-mes are.
#include <sys/stat.h>

#include <thread>

#include "SealerScenario.h"

namespace zubtest {
namespace {

const int kHelpButton = 57670;
const std::vector<std::string> kEnglish = {"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8"};
// The zip's folder, under a Japanese name: the path in the message is the
// program's own, whatever characters it holds.
const std::string kFolder = u8"zub配布";

class ReadMeHelp : public SealerScenario {
protected:
    // zubseal.exe as the zip lays it out, in a folder of its own, with the
    // read-mes named here beside it.
    void Unpack(const std::vector<std::string>& readMes) {
        ASSERT_EQ(0, system(("mkdir -p '" + WorkPath(kFolder) + "'").c_str()));
        WriteFileBytes(WorkPath(kFolder + "/zubseal.exe"), ReadFileBytes(ZUB_SEALER_PATH));
        for (const std::string& name : readMes)
            WriteFileBytes(WorkPath(kFolder + "/" + name),
                           ReadFileBytes(std::string(ZUB_READ_ME_DIR) + "/" + name));
    }

    // Starts the unpacked sealer without arguments and presses Help in its
    // dialog, found by its file field whatever language its texts are in.
    void PressHelp() {
        LaunchOptions options;
        options.log = WorkPath("sealer.log");
        options.directory = WorkPath(kFolder);
        options.environment = language;
        sealer = std::make_unique<WineProcess>(WorkPath(kFolder + "/zubseal.exe"), options);
        ExpectEncryptDialogInAnyLanguage();
        driver->Press(kHelpButton);
    }

    // The dialog stays for the user to go on; cancelling it seals nothing.
    void CancelDialog() {
        ExpectEncryptDialogInAnyLanguage();
        driver->Press(2);
        ExpectSealerEnds();
        EXPECT_EQ(std::optional<int>(1), sealer->WaitExit(std::chrono::milliseconds(0)));
    }
};

TEST_F(ReadMeHelp, OpensTheReadMeInTheUsersLanguage) {
    const struct {
        const char* label;
        std::vector<std::string> language;  // empty: the session's Japanese
        const char* opened;
    } rows[] = {
        {"Japanese", {}, "README-ja.txt"},
        {"English", kEnglish, "README-en.txt"},
    };
    Unpack({"README-ja.txt", "README-en.txt"});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        language = row.language;
        PressHelp();
        std::string marker = WorkPath(kFolder + "/" + row.opened + ".opened");
        ASSERT_TRUE(WaitForFile(marker, std::chrono::seconds(30))) << "no read-me was opened";
        Snap("opened");
        Bytes line = ReadFileBytes(marker);
        std::string commandLine(line.begin(), line.end());
        EXPECT_NE(std::string::npos, commandLine.find(WinPath(kFolder + "/" + row.opened)))
            << "opened by its full path: " << commandLine;
        CancelDialog();
        remove(marker.c_str());
    }
}

TEST_F(ReadMeHelp, MissingReadMeSaysWhereTheReadMesAre) {
    Unpack({"README-en.txt"});
    PressHelp();
    ExpectBox(u8"説明書\n" + WinPath(kFolder + "/README-ja.txt") +
                  u8"\nが見つかりません。\n説明書の README-ja.txt と README-en.txt は zubseal.exe と同じ zip "
                  u8"ファイルに入っています。zubseal.exe と同じフォルダーに置いてください。",
              BoxIcon::Exclamation);
    Answer(1);
    CancelDialog();
    EXPECT_EQ((std::vector<std::string>{"README-en.txt", "zubseal.exe"}), WorkFolderFiles(WorkPath(kFolder)));
}

}  // namespace
}  // namespace zubtest
