// What running Wine as root hides, observed as an unprivileged user in a
// session and prefix of its own: root reads every file and writes through
// read-only ones, this user cannot, and the sealer says so and writes
// nothing.
#include <sys/stat.h>
#include <unistd.h>

#include "SealerScenario.h"

namespace zubtest {
namespace {

class Permissions : public SealerScenario {
protected:
    void SetUp() override {
        UseSession(ZUB_WINE_USER_SESSION_DIR);
        SealerScenario::SetUp();
        if (std::optional<SessionUser> user = SessionRunsAs()) {
            std::string owner = std::to_string(user->uid) + ":" + std::to_string(user->gid);
            ASSERT_EQ(0, system(("chown -R " + owner + " '" + WorkPath(".") + "'").c_str()));
        }
    }
    void TearDown() override {
        SealerScenario::TearDown();
        UseSession("");
    }
    // Written as the test, then handed to the session's user.
    void WriteOwnedInput(const std::string& name, const Bytes& content) {
        WriteInput(name, content);
        if (std::optional<SessionUser> user = SessionRunsAs()) {
            ASSERT_EQ(0, chown(WorkPath(name).c_str(), user->uid, user->gid));
        }
    }
};

// The input's times cannot be taken from a file the user may not read.
TEST_F(Permissions, UnreadableInputFromTheCommandLine) {
    WriteOwnedInput("report.txt", PatternBytes(10));
    ASSERT_EQ(0, chmod(WorkPath("report.txt").c_str(), 0));
    StartSealer({"report.txt", "password"});
    ExpectBox(CannotReadText(WinPath("report.txt")), BoxIcon::Error);
    Answer(1);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"report.txt"}), WorkFiles());
}

// The dialog's own check looks only at the file's attributes: a file the
// user may see but not read passes it, and the run stops at its first file
// step.
TEST_F(Permissions, UnreadableInputFromTheDialog) {
    WriteOwnedInput("report.txt", PatternBytes(10));
    ASSERT_EQ(0, chmod(WorkPath("report.txt").c_str(), 0));
    StartSealer({});
    ExpectEncryptDialog();
    FillDialog("password", WinPath("report.txt"));
    driver->Press(1);
    ExpectBox(CannotReadText(WinPath("report.txt")), BoxIcon::Error);
    Answer(1);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"report.txt"}), WorkFiles());
}

// In a folder the user may not search, not even the attributes can be read:
// the dialog says so with its exclamation and stays open.
TEST_F(Permissions, DialogRefusesAFileInAFolderItMayNotSearch) {
    ASSERT_EQ(0, mkdir(WorkPath("locked").c_str(), 0700));
    WriteOwnedInput("locked/report.txt", PatternBytes(10));
    if (std::optional<SessionUser> user = SessionRunsAs()) {
        ASSERT_EQ(0, chown(WorkPath("locked").c_str(), user->uid, user->gid));
    }
    ASSERT_EQ(0, chmod(WorkPath("locked").c_str(), 0600));
    StartSealer({});
    ExpectEncryptDialog();
    FillDialog("password", WinPath("locked\\report.txt"));
    driver->Press(1);
    ExpectBox(CannotReadText(WinPath("locked\\report.txt")), BoxIcon::Exclamation);
    Answer(1);
    ExpectEncryptDialog();
    driver->Press(2);
    ExpectSealerEnds();
    chmod(WorkPath("locked").c_str(), 0700);
    EXPECT_EQ((std::vector<std::string>{"locked"}), WorkFiles());
}

// Agreeing to replace a read-only file does not replace it.
TEST_F(Permissions, ReadOnlyOutputStaysAsItWas) {
    const Bytes previous = PatternBytes(100, 99);
    WriteOwnedInput("report.txt", PatternBytes(80000));
    WriteOwnedInput("report.EXE", previous);
    ASSERT_EQ(0, chmod(WorkPath("report.EXE").c_str(), 0444));
    StartSealer({"report.txt", "password"});
    ExpectBox(OverwriteText(WinPath("report.EXE")), BoxIcon::Exclamation, "6,7");
    Answer(6);
    ExpectBox("open Error : " + WinPath("report.EXE"), BoxIcon::Error);
    Answer(1);
    ExpectSealerEnds();
    EXPECT_TRUE(ReadWork("report.EXE") == previous);
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), WorkFiles());
}

}  // namespace
}  // namespace zubtest
