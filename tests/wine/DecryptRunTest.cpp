// The decryption run: the file comes back byte for byte with its last-write
// time (Wine passes only that one to Linux); a failed run leaves nothing
// behind and brings the dialog back as it was.
#include <sys/stat.h>

#include <thread>

#include "StubScenario.h"

namespace zubtest {
namespace {

const char kPhrase[] = u8"正しい馬 battery";  // double-byte characters count 2 each

// FILETIME (100 ns since 1601) to Unix nanoseconds.
int64_t UnixNanoseconds(uint64_t filetime) {
    return ((int64_t)filetime - 116444736000000000ll) * 100;
}

int64_t LastWriteNanoseconds(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return -1;
    return (int64_t)st.st_mtim.tv_sec * 1000000000ll + st.st_mtim.tv_nsec;
}

class DecryptRun : public StubScenario {
protected:
    // Enters a phrase, expects the message box of a failed run, answers it
    // and expects the dialog back holding what was entered (the phrase
    // without its trailing line breaks).
    void ExpectFailedRun(const std::string& phrase, const std::string& message, const std::string& savePath,
                         const std::string& phraseShown) {
        Submit(phrase, &savePath);
        EXPECT_EQ(ExpectRunFailure(message).owner, "-");
        EXPECT_EQ(driver->Text(1000), phraseShown);
        EXPECT_EQ(driver->Text(1001), savePath);
    }

    void Cancel() {
        driver->Press(2);
        ExpectStubEnds();
    }
};

// Around the 64 KiB piece, and a file of several chunks.
class RestoredSizes : public DecryptRun, public ::testing::WithParamInterface<size_t> {};

TEST_P(RestoredSizes, ByteForByteWithItsLastWriteTime) {
    Bytes content = PatternBytes(GetParam(), (uint32_t)GetParam());
    SealRecipe recipe = Recipe(kPhrase, u8"予定表.doc");
    Launch(WriteSealed(content, recipe));
    ExpectDialog();
    EXPECT_EQ(driver->Text(1001), WinPath(u8"予定表.doc"));
    Submit(kPhrase);
    MessageBoxSeen box = ExpectBox("saved");
    EXPECT_EQ(box.text, Saved(u8"予定表.doc"));
    Answer(1);
    ExpectStubEnds();

    std::string restored = WorkPath(u8"予定表.doc");
    EXPECT_TRUE(ReadFileBytes(restored) == content);
    EXPECT_EQ(LastWriteNanoseconds(restored), UnixNanoseconds(recipe.lastWriteTime));
    // Nothing else is left behind, no temporary file either.
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"sealed.exe", u8"予定表.doc"}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RestoredSizes, ::testing::Values(0, 1, 65536, 65537, 3 * 1024 * 1024 + 123));

TEST_F(DecryptRun, WrongPhraseLeavesNothingAndTheDialogComesBack) {
    Launch(WriteSealed(PatternBytes(70000), Recipe(kPhrase, "report.doc")));
    ExpectDialog();
    std::string savePath = WinPath("elsewhere.bin");
    ExpectFailedRun(u8"違う馬 battery\r\n", u8"パスワード文が違います。", savePath, u8"違う馬 battery");
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});
    // The phrase can be corrected in the same dialog.
    Submit(kPhrase, &savePath);
    EXPECT_EQ(ExpectBox("saved").text, Saved("elsewhere.bin"));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath("elsewhere.bin")) == PatternBytes(70000));
}

// The length rule counts the bytes as typed; line breaks at the end are
// then dropped from the phrase.
TEST_F(DecryptRun, TrailingLineBreakCountsButIsNotPartOfThePhrase) {
    Launch(WriteSealed(PatternBytes(10), Recipe("abcdef", "a.bin")));
    ExpectDialog();
    Submit("abcdef\r\n");
    EXPECT_EQ(ExpectBox("saved").text, Saved("a.bin"));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath("a.bin")) == PatternBytes(10));
}

TEST_F(DecryptRun, PhraseOfLineBreaksOnlyCannotKeyTheEngine) {
    Launch(WriteSealed(PatternBytes(10), Recipe(kPhrase, "a.bin")));
    ExpectDialog();
    ExpectFailedRun("\r\n\r\n\r\n\r\n", u8"初期化に失敗しました : 101", WinPath("a.bin"), "");
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});
    Cancel();
}

// A payload the trailer places before the start of the file cannot be
// sought to: a failed read. One at a negative distance or in pieces no writer
// makes is a damaged file. Either way the run refuses it before touching
// anything, and the dialog stays.
struct PayloadCase {
    uint32_t length;
    const char* message;
};

class DamagedPayload : public DecryptRun, public ::testing::WithParamInterface<PayloadCase> {};

TEST_P(DamagedPayload, IsRefusedWhenTheRunStarts) {
    SealRecipe recipe = Recipe(kPhrase, "a.bin");
    recipe.payloadLength = GetParam().length;
    Launch(WriteSealed(PatternBytes(100), recipe));
    ExpectDialog();
    ExpectFailedRun(kPhrase, GetParam().message, WinPath("a.bin"), kPhrase);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});
    Cancel();
}

const char kReadFailed[] = u8"ファイルの読みこみに失敗しました。";
const char kDamaged[] = u8"ファイルが壊れています。";

const PayloadCase kPayloads[] = {
    {0x00100000u, kReadFailed},  // more than the file holds
    {0x80000000u, kDamaged},     // negative as the reader counts
    {0xFFFFFFF0u, kDamaged},     // -16
    {20, kDamaged},              // last chunk not a multiple of 8
    {8, kDamaged},               // last chunk below 16 bytes
};

INSTANTIATE_TEST_SUITE_P(Lengths, DamagedPayload, ::testing::ValuesIn(kPayloads));

// A write that stores fewer bytes than asked is a failure, even for the last
// chunk. The file size limit makes the second and last write come back short.
TEST_F(DecryptRun, ShortWriteIsAFailure) {
    Bytes content = PatternBytes(120000);
    LaunchOptions limit;
    limit.fileSizeLimit = 100000;
    Launch(WriteSealed(content, Recipe(kPhrase, "big.bin")), limit);
    ExpectDialog();
    ExpectFailedRun(kPhrase, u8"ファイルの書きこみに失敗しました。\n" + WinPath("big.bin"),
                    WinPath("big.bin"), kPhrase);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});
    Cancel();
}

// Whether the file of this name at this path is the run's temporary file
// and holds some plaintext already.
bool PartlyWritten(const std::string& name, const std::string& path) {
    struct stat st;
    return name.rfind("zub", 0) == 0 && stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// Killed while it writes, the stub leaves neither its temporary file, which
// holds plaintext, nor a target: the system removes a file marked for
// deletion when its last handle goes, whoever closes it.
TEST_F(DecryptRun, KilledMidwayLeavesNothing) {
    Launch(WriteSealed(PatternBytes(64 << 20), Recipe(kPhrase, "big.bin")));
    ExpectDialog();
    Submit(kPhrase);
    bool writing = false;
    for (Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
         !writing && Clock::now() < deadline; std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
        for (const std::string& name : WorkFiles())
            writing = writing || PartlyWritten(name, WorkPath(name));
    }
    stub->Kill();
    ASSERT_TRUE(writing) << "the run was not caught writing";
    // The session's server closes a killed program's handles on its own time.
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    while (WorkFiles().size() > 1 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});
}

// Where the volume keeps no named streams, "NAME:Zone.Identifier" is a plain
// file name: Wine takes it as one. A file of that name beside the sealed
// file is then no mark of the web, and none is written beside the restored
// file.
TEST_F(DecryptRun, NoZoneStreamWhereTheVolumeHasNone) {
    const std::string mark = "[ZoneTransfer]\r\nZoneId=3\r\n";
    WriteFileBytes(WorkPath("report.EXE:Zone.Identifier"), Bytes(mark.begin(), mark.end()));
    Launch(WriteSealed(PatternBytes(70000), Recipe(kPhrase, u8"予定表.doc"), "report.EXE"));
    ExpectDialog();
    Submit(kPhrase);
    EXPECT_EQ(ExpectBox("saved").text, Saved(u8"予定表.doc"));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath(u8"予定表.doc")) == PatternBytes(70000));
    EXPECT_EQ(WorkFiles(),
              (std::vector<std::string>{"report.EXE", "report.EXE:Zone.Identifier", u8"予定表.doc"}));
}

}  // namespace
}  // namespace zubtest
