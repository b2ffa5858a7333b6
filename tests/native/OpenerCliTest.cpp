// The native zubopen as a script uses it: exit statuses, messages, and that a
// failed run leaves no output and an existing target untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ProgramRun.h"
#include "SealedFixture.h"

using namespace zubtest;

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;
const Bytes kStub(64, 0x4D);  // the opener never looks at the stub image

struct Opener : ::testing::Test {
    ScratchDir dir;

    std::string Sealed(const Bytes& content, SealSpec recipe, const std::string& file = "sealed.exe") {
        WriteFileBytes(dir / file, Seal(kStub, content, recipe));
        return dir / file;
    }
    // Each call writes a file of its own: a table of cases builds them all first.
    std::string PasswordFile(const std::string& phrase) {
        std::string path = dir / ("pw" + std::to_string(passwordFiles++));
        WriteFileBytes(path, Bytes(phrase.begin(), phrase.end()));
        return path;
    }
    int passwordFiles = 0;
    ProgramResult Open(std::vector<std::string> args) {
        args.insert(args.begin(), kOpener);
        return RunProgram(args);
    }
};

SealSpec Spec(const std::string& name = "report.doc") {
    SealSpec recipe;
    recipe.phrase = "correct horse";
    recipe.name = name;
    return recipe;
}

int64_t MtimeAsFileTime(const std::string& path) {
    struct stat st;
    EXPECT_EQ(0, stat(path.c_str(), &st));
    return ((int64_t)st.st_mtim.tv_sec + 11644473600LL) * 10000000 + st.st_mtim.tv_nsec / 100;
}

TEST_F(Opener, RestoresContentAndLastWriteTimeAcrossChunkSizes) {
    for (size_t size : {0, 1, 65536, 65537, 3 * 65536 + 5}) {
        Bytes content = PatternBytes(size, (uint32_t)size);
        std::string sealed = Sealed(content, Spec());
        ProgramResult r = Open({"--password-file", PasswordFile("correct horse"), "--yes", sealed});
        ASSERT_EQ(0, r.status) << size << r.err;
        EXPECT_EQ(content, ReadFileBytes(dir / "report.doc")) << size;
        EXPECT_EQ((int64_t)kSampleLastWriteTime, MtimeAsFileTime(dir / "report.doc"));
        EXPECT_NE(std::string::npos, r.err.find(u8"ファイル [report.doc] を保存しました。")) << r.err;
    }
}

TEST_F(Opener, OpensTheReferenceVectors) {
    struct {
        const char* file;
        const char* phraseUtf8;
        const char* restored;
    } rows[] = {{"sealed-hint.bin", "correct horse", "report.doc"},
                {"sealed-empty.bin", "abcdefgh", "empty.txt"},
                {"sealed-ja.bin", u8"合言葉は山と川", u8"報告書.txt"}};
    for (auto& row : rows) {
        WriteFileBytes(dir / row.file, ReadFileBytes(std::string(ZUB_VECTOR_DIR) + "/" + row.file));
        ProgramResult r = Open({"--password-file", PasswordFile(row.phraseUtf8), dir / row.file});
        EXPECT_EQ(0, r.status) << row.file << r.err;
        EXPECT_TRUE(FileExists(dir / row.restored)) << row.file;
    }
}

TEST_F(Opener, StoredNameIsOnlyEverAFileNameInTheSealedFilesFolder) {
    struct {
        const char* storedUtf8;
        const char* restoredUtf8;
    } rows[] = {{"..\\..\\evil.txt", "evil.txt"},
                {"/etc/passwd", "passwd"},
                {"C:evil.txt", "evil.txt"},
                {u8"予定表.doc", u8"予定表.doc"},  // 表 ends in byte 0x5C: not a separator
                {u8"ソフト\\ソ.txt", u8"ソ.txt"}};
    for (auto& row : rows) {
        ScratchDir here;
        WriteFileBytes(here / "s.exe", Seal(kStub, PatternBytes(10), Spec(Cp932(row.storedUtf8))));
        WriteFileBytes(here / "pw", Bytes{'c', 'o', 'r', 'r', 'e', 'c', 't', ' ', 'h', 'o', 'r', 's', 'e'});
        ProgramResult r = RunProgram({kOpener, "--password-file", here / "pw", here / "s.exe"});
        EXPECT_EQ(0, r.status) << row.storedUtf8 << r.err;
        EXPECT_TRUE(FileExists(here / row.restoredUtf8)) << row.storedUtf8;
        EXPECT_EQ(3u, ListDir(here.Path()).size()) << row.storedUtf8;
    }
}

// Every failure: its status and message, and nothing left behind.
TEST_F(Opener, FailuresLeaveNoOutput) {
    Bytes content = PatternBytes(1000);
    SealSpec forgedName = Spec(), forgedHint = Spec(), negative = Spec(), oddTail = Spec();
    forgedName.nameLength = 60000;
    forgedHint.hint = Cp932("hint");
    forgedHint.hintLength = 60000;
    negative.payloadLength = 0x80000000u;
    oddTail.payloadLength = 65544 + 20;
    struct {
        const char* what;
        SealSpec recipe;
        std::string phrase;
        int status;
        const char* message;
    } rows[] = {
        {"wrong phrase", Spec(), "not the phrase", 2, u8"パスワード文が違います。"},
        {"phrase too short", Spec(), "short", 1, u8"パスワード文が短すぎます。"},
        {"name before the start", forgedName, "correct horse", 3, u8"初期化に失敗しました : 51"},
        {"hint before the start", forgedHint, "correct horse", 3, u8"初期化に失敗しました : 61"},
        {"negative payload", negative, "correct horse", 3, u8"ファイルが壊れています。"},
        {"impossible last chunk", oddTail, "correct horse", 3, u8"ファイルが壊れています。"},
    };
    for (auto& row : rows) {
        ScratchDir here;
        WriteFileBytes(here / "s.exe", Seal(kStub, content, row.recipe));
        WriteFileBytes(here / "pw", Bytes(row.phrase.begin(), row.phrase.end()));
        ProgramResult r = RunProgram({kOpener, "--password-file", here / "pw", here / "s.exe"});
        EXPECT_EQ(row.status, r.status) << row.what << ": " << r.err;
        EXPECT_NE(std::string::npos, r.err.find(row.message)) << row.what << ": " << r.err;
        EXPECT_EQ((std::vector<std::string>{"pw", "s.exe"}), ListDir(here.Path())) << row.what;
    }
}

TEST_F(Opener, DamageAtTheEndOrInALaterChunk) {
    Bytes sealed = Seal(kStub, PatternBytes(3 * 65536), Spec());
    Bytes truncated(sealed.begin(), sealed.end() - 1), extended = sealed, laterChunk = sealed;
    extended.push_back(0);
    laterChunk[kStub.size() + 65544 + 100] ^= 0x01;
    struct {
        const char* what;
        Bytes file;
        const char* message;
    } rows[] = {{"truncated", truncated, u8"ファイルが壊れています。"},
                {"extended", extended, u8"ファイルが壊れています。"},
                {"later chunk changed", laterChunk, u8"ファイルが壊れています。"},
                {"only a stub", kStub, u8"ファイルが壊れています。"},
                {"shorter than a trailer", Bytes(5, 1), u8"ファイルが壊れています。"}};
    for (auto& row : rows) {
        ScratchDir here;
        WriteFileBytes(here / "s.exe", row.file);
        WriteFileBytes(here / "pw", Bytes{'c', 'o', 'r', 'r', 'e', 'c', 't', ' ', 'h', 'o', 'r', 's', 'e'});
        ProgramResult r = RunProgram({kOpener, "--password-file", here / "pw", here / "s.exe"});
        EXPECT_EQ(3, r.status) << row.what << ": " << r.err;
        EXPECT_NE(std::string::npos, r.err.find(row.message)) << row.what << ": " << r.err;
        EXPECT_EQ((std::vector<std::string>{"pw", "s.exe"}), ListDir(here.Path())) << row.what;
    }
}

TEST_F(Opener, ExistingTargetIsReplacedOnlyWhenAllowedAndComplete) {
    std::string sealed = Sealed(PatternBytes(70000), Spec());
    Bytes mine = {'m', 'i', 'n', 'e'};
    WriteFileBytes(dir / "report.doc", mine);

    // No terminal to ask on and no --yes: left alone.
    ProgramResult r = Open({"--password-file", PasswordFile("correct horse"), sealed});
    EXPECT_EQ(1, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("--yes"));
    EXPECT_EQ(mine, ReadFileBytes(dir / "report.doc"));

    // A wrong phrase with --yes: still untouched.
    r = Open({"--password-file", PasswordFile("wrong phrase!"), "--yes", sealed});
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(mine, ReadFileBytes(dir / "report.doc"));

    r = Open({"--password-file", PasswordFile("correct horse"), "--yes", sealed});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(PatternBytes(70000), ReadFileBytes(dir / "report.doc"));
    EXPECT_EQ((std::vector<std::string>{"pw0", "pw1", "pw2", "report.doc", "sealed.exe"}),
              ListDir(dir.Path()));
}

TEST_F(Opener, TargetsThatCannotBeReplaced) {
    std::string sealed = Sealed(PatternBytes(100), Spec());
    mkdir((dir / "folder").c_str(), 0755);
    for (const std::string& target : {dir / "folder", sealed, dir / "missing/x.doc"}) {
        ProgramResult r =
            Open({"--password-file", PasswordFile("correct horse"), "--yes", "--out", target, sealed});
        EXPECT_EQ(4, r.status) << target << r.err;
        EXPECT_NE(std::string::npos, r.err.find(u8"ファイルが開けません。")) << r.err;
    }
    EXPECT_EQ(Seal(kStub, PatternBytes(100), Spec()).size(), ReadFileBytes(sealed).size());
    EXPECT_EQ((std::vector<std::string>{"folder", "pw0", "pw1", "pw2", "sealed.exe"}), ListDir(dir.Path()));
}

TEST_F(Opener, InfoShowsTheStoredFieldsWithoutAPhrase) {
    SealSpec recipe = Spec(Cp932(u8"表.doc"));
    recipe.hint = Cp932(u8"いつもの\r\n二行目");
    recipe.flags = 3;
    ProgramResult r = Open({"--info", Sealed(PatternBytes(20), recipe)});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find(u8"name: 表.doc\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(u8"hint: いつもの\n二行目\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("flags: 3\n"));
    EXPECT_NE(std::string::npos, r.out.find("payload: 32 bytes\n"));
}

TEST_F(Opener, AfterDecryptionNeverStartsAProgram) {
    struct {
        uint16_t flags;
        const char* name;
        const char* line;
    } rows[] = {{0, "tool.exe", nullptr},
                {1, "tool.exe", "Not started"},
                {3, "tool.EXE", "Not started"},
                {3, "notes.txt", "--open"},
                {2, "tool.exe", nullptr}};
    for (auto& row : rows) {
        ScratchDir here;
        SealSpec recipe = Spec(row.name);
        recipe.flags = row.flags;
        WriteFileBytes(here / "s.exe", Seal(kStub, PatternBytes(10), recipe));
        WriteFileBytes(here / "pw", Bytes{'c', 'o', 'r', 'r', 'e', 'c', 't', ' ', 'h', 'o', 'r', 's', 'e'});
        ProgramResult r = RunProgram({kOpener, "--password-file", here / "pw", here / "s.exe"});
        EXPECT_EQ(0, r.status) << r.err;
        if (row.line)
            EXPECT_NE(std::string::npos, r.err.find(row.line)) << row.flags << row.name << r.err;
        else
            EXPECT_EQ(std::string::npos, r.err.find("Not ")) << row.flags << row.name << r.err;
    }
}

TEST_F(Opener, BadArgumentsAndPhrases) {
    std::string sealed = Sealed(PatternBytes(10), Spec());
    struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } rows[] = {
        {{}, 1, "no sealed file"},
        {{"--frobnicate", sealed}, 1, "unknown option"},
        {{sealed, "second"}, 1, "unexpected argument"},
        {{"--out"}, 1, "--out needs a value"},
        {{sealed}, 1, "--password-file"},  // no terminal to ask on
        {{"--password-file", dir / "absent", sealed}, 4, "absent"},
        {{"--password-file", PasswordFile(u8"emoji 😀 phrase"), sealed}, 1, "Shift-JIS"},
        {{"--password-file", PasswordFile(std::string(4096, 'x')), sealed}, 1, "4095"},
        {{"--password-file", PasswordFile("correct horse"), dir / "nothing.exe"}, 4, "nothing.exe"},
    };
    for (auto& row : rows) {
        ProgramResult r = Open(row.args);
        EXPECT_EQ(row.status, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(row.message)) << r.err;
    }
    EXPECT_FALSE(FileExists(dir / "report.doc"));
    EXPECT_EQ(0, Open({"--help"}).status);
    EXPECT_NE(std::string::npos, Open({"--version"}).out.find("zubopen"));
}

}  // namespace
