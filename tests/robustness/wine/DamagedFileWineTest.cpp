// A sample of the corruption sweep and of the injected faults, run against
// the Windows stub under Wine: each damaged file or fault ends in the stub's
// message, and neither a restored file nor a temporary one is left behind;
// an existing target stays as it was. (Start-up failures of damaged
// trailers have their own tests in tests/wine.)
#include <sys/mount.h>
#include <unistd.h>

#include "SealedLayoutProbe.h"
#include "StubScenario.h"

namespace zubtest {
namespace {

const char kPhrase[] = "correct horse";
const Bytes kPrevious = {'k', 'e', 'e', 'p', ' ', 'm', 'e'};

SealedSample Sample() {
    SealRecipe recipe;
    recipe.phrase = kPhrase;
    recipe.name = "report.doc";
    recipe.hint = Cp932(u8"パスワード文のヒント：\r\nいつもの山");
    return SealedSample(Seal(StubImage(), PatternBytes(3 * 65536 + 500, 4), recipe));
}

const SealedSample::Region& RegionNamed(const SealedSample& s, const std::string& name) {
    for (const SealedSample::Region& r : s.regions)
        if (r.name == name)
            return r;
    throw std::runtime_error("no region " + name);
}

struct RunDamage {
    const char* label;
    Bytes (*damage)(const SealedSample&);
    const char* message;
};

const RunDamage kRunDamage[] = {
    {"FirstChunkFlipped",
     [](const SealedSample& s) { return s.Flipped(RegionNamed(s, "chunk 0").start + 100, 0x01); },
     u8"パスワード文が違います。"},
    // Two chunks are written before the third fails: they must go as well.
    {"LaterChunkFlipped",
     [](const SealedSample& s) { return s.Flipped(RegionNamed(s, "chunk 2").start + 65000, 0x80); },
     u8"パスワード文が違います。"},
    {"HintTakenOut",
     [](const SealedSample& s) {
         const SealedSample::Region& hint = RegionNamed(s, "hint");
         Bytes f = s.file;
         f.erase(f.begin() + hint.start, f.begin() + hint.end);
         return f;
     },
     u8"パスワード文が違います。"},
    {"BytesInsertedAfterThePayload",
     [](const SealedSample& s) {
         Bytes f = s.file;
         size_t at = RegionNamed(s, "hint").start;
         f.insert(f.begin() + at, 8, 0);
         return f;
     },
     u8"パスワード文が違います。"},
    {"PayloadLengthOneWordLonger",
     [](const SealedSample& s) { return s.WithField(8, 4, s.trailer.payloadLength + 8); },
     u8"パスワード文が違います。"},
};

class DamagedFile : public StubScenario, public ::testing::WithParamInterface<RunDamage> {
protected:
    // The dialog, the phrase, the failure, the dialog again, Cancel.
    void ExpectRunFails(const std::string& target, const std::string& message,
                        bool overwriteQuestion = false) {
        ExpectDialog();
        std::string winTarget = WindowsPath(target);
        Submit(kPhrase, &winTarget);
        if (overwriteQuestion) {
            EXPECT_EQ(ExpectBox("overwrite").text,
                      u8"保存ファイルはすでに存在します。\n上書きしてよろしいですか?");
            Answer(1);
        }
        ExpectRunFailure(message);
        driver->Press(2);
        ExpectStubEnds();
    }
};

TEST_P(DamagedFile, FailsTheRunAndLeavesNothing) {
    WriteFileBytes(WorkPath("sealed.exe"), GetParam().damage(Sample()));
    WriteFileBytes(WorkPath("report.doc"), kPrevious);
    Launch(WorkPath("sealed.exe"));
    ExpectRunFails(WorkPath("report.doc"), GetParam().message, true);
    EXPECT_TRUE(ReadFileBytes(WorkPath("report.doc")) == kPrevious);
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"report.doc", "sealed.exe"}));
}

INSTANTIATE_TEST_SUITE_P(Sweep, DamagedFile, ::testing::ValuesIn(kRunDamage),
                         [](const ::testing::TestParamInfo<RunDamage>& info) { return info.param.label; });

// The file is cut inside its last chunk after the stub has read its trailer
// and shows its dialog: the run measures its file again before it writes,
// and finds the payload starting before the file does, which no read reaches.
TEST_F(DamagedFile, SealedFileCutWhileTheDialogIsOpen) {
    SealedSample sample = Sample();
    WriteFileBytes(WorkPath("sealed.exe"), sample.file);
    Launch(WorkPath("sealed.exe"));
    ExpectDialog("before");
    ASSERT_EQ(0, truncate(WorkPath("sealed.exe").c_str(), (off_t)RegionNamed(sample, "chunk 2").start + 100));
    ExpectRunFails(WorkPath("report.doc"), u8"ファイルの読みこみに失敗しました。");
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"sealed.exe"}));
}

// Another program uses the target and shares it with nobody.
TEST_F(DamagedFile, TargetLockedByAnotherProgramStaysAsItWas) {
    WriteFileBytes(WorkPath("sealed.exe"), Sample().file);
    WriteFileBytes(WorkPath("report.doc"), kPrevious);
    LaunchOptions options;
    options.pipes = true;
    options.log = WorkPath("locker.log");
    options.arguments = {WinPath("report.doc")};
    WineProcess locker(ZUB_LOCKER_PATH, options);
    ASSERT_EQ(std::optional<std::string>("locked"), locker.ReadLine(std::chrono::seconds(60)));
    Launch(WorkPath("sealed.exe"));
    ExpectRunFails(WorkPath("report.doc"), u8"ファイルが開けません。\n" + WinPath("report.doc"), true);
    locker.WriteLine("done");
    locker.WaitExit(std::chrono::seconds(10));
    EXPECT_TRUE(ReadFileBytes(WorkPath("report.doc")) == kPrevious);
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"report.doc", "sealed.exe"}));
}

// A full disk: a small tmpfs of the test's own (the file-size limit has its
// test in tests/wine). Mounting needs the privilege to do it.
TEST_F(DamagedFile, FullDiskLeavesNothingAndKeepsTheTarget) {
    std::string disk = WorkPath("disk");
    ASSERT_EQ(0, system(("mkdir -p '" + disk + "'").c_str()));
    if (mount("zubtest", disk.c_str(), "tmpfs", 0, "size=128k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    WriteFileBytes(WorkPath("sealed.exe"), Sample().file);
    WriteFileBytes(disk + "/report.doc", kPrevious);
    Launch(WorkPath("sealed.exe"));
    ExpectRunFails(disk + "/report.doc",
                   u8"ファイルの書きこみに失敗しました。\n" + WinPath("disk/report.doc"), true);
    EXPECT_TRUE(ReadFileBytes(disk + "/report.doc") == kPrevious);
    std::vector<std::string> left;
    FILE* list = popen(("ls -A '" + disk + "'").c_str(), "r");
    char line[512];
    while (list && fgets(line, sizeof line, list))
        left.push_back(std::string(line, strcspn(line, "\n")));
    if (list)
        pclose(list);
    umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(left, std::vector<std::string>{"report.doc"});
}

}  // namespace
}  // namespace zubtest
