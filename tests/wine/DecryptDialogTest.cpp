// The decryption dialog: the hint area, the checks on its two fields, the
// overwrite question, and the save path it proposes from the sealed name.
#include <algorithm>

#include "StubScenario.h"
#include "driver/LineEscape.h"

namespace zubtest {
namespace {

const char kPhrase[] = "correct horse";

class DecryptDialog : public StubScenario {
protected:
    void Cancel() {
        driver->Press(2);
        ExpectStubEnds();
    }
    // A message box owned by the dialog, with OK only; the dialog stays.
    void ExpectRefusal(const std::string& message) {
        MessageBoxSeen box = ExpectBox("refused");
        EXPECT_EQ(box.text, message);
        EXPECT_EQ(box.caption, kErrorCaption);
        EXPECT_EQ(box.owner, kDialogTitle);
        EXPECT_EQ(box.buttons, "1");
        Answer(1);
        ExpectDialog("still-open");
    }
};

// Without a hint the dialog keeps its template size and the hint control
// lies below its bottom edge, empty. With one, the dialog grows by the
// control's height and 10 pixels, and the control shows the hint. Either
// way it opens centred.
TEST_F(DecryptDialog, HintEnlargesTheDialog) {
    Launch(WriteSealed({}, Recipe(kPhrase, "a.txt")));
    ExpectDialog("no-hint");
    EXPECT_TRUE(driver->CentredOnScreen());
    Rect plain = driver->ControlRect(0);
    EXPECT_GE(driver->ControlRect(1003).top, driver->Client().bottom);
    EXPECT_EQ(driver->Text(1003), "");
    Cancel();

    SealRecipe recipe = Recipe(kPhrase, "a.txt");
    const std::string hint = u8"パスワード文のヒント：\r\n表計算ソフトの名前\r\n（半角英字）";
    recipe.hint = Cp932(hint);
    Launch(WriteSealed({}, recipe, "hinted.exe"));
    ExpectDialog("hint");
    EXPECT_TRUE(driver->CentredOnScreen());
    Rect grown = driver->ControlRect(0);
    Rect shown = driver->ControlRect(1003);
    EXPECT_EQ(grown.Width(), plain.Width() + 1);
    EXPECT_EQ(grown.Height(), plain.Height() + shown.Height() + 10);
    EXPECT_LE(shown.bottom, driver->Client().bottom);
    EXPECT_EQ(driver->Text(1003), hint);
    Cancel();
}

TEST_F(DecryptDialog, PhraseShorterThanEightBytesIsRefused) {
    Launch(WriteSealed({}, Recipe(kPhrase, "a.txt")));
    ExpectDialog();
    Submit("1234567");
    ExpectRefusal(u8"パスワード文が短すぎます。");
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});
    Cancel();
}

// A character without a CP932 form is in no sealed file's phrase. It is
// refused, never replaced by a look-alike that might open a file sealed
// with another phrase.
TEST_F(DecryptDialog, PhraseWithoutShiftJisFormIsRefused) {
    Launch(WriteSealed(PatternBytes(10), Recipe("cafe creme", "a.txt")));
    ExpectDialog();
    Submit(u8"café crème");
    ExpectRefusal(u8"パスワード文にシフトJISで表せない文字が含まれています。");
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});
    Cancel();
}

TEST_F(DecryptDialog, EmptySavePathIsRefused) {
    Launch(WriteSealed({}, Recipe(kPhrase, "a.txt")));
    ExpectDialog();
    std::string empty;
    Submit(kPhrase, &empty);
    ExpectRefusal(u8"保存ファイル名を指定してください。");
    Cancel();
}

// The Save As browser starts from the stored save path, not from text typed
// into the field since, and puts the chosen path into the field.
TEST_F(DecryptDialog, BrowseStartsFromTheStoredPath) {
    const int kFileNameField = 1148;  // the Save As dialog's file name
    Launch(WriteSealed(PatternBytes(10), Recipe(kPhrase, "a.txt")));
    ExpectDialog();
    driver->SetText(1001, WinPath("typed.txt"));
    driver->Press(1002);
    ASSERT_TRUE(driver->Find(u8"名前を付けて保存"));
    Snap("browse");
    EXPECT_EQ(driver->Text(kFileNameField), "a.txt");
    driver->SetText(kFileNameField, WinPath("chosen.bin"));
    driver->Press(1);
    EXPECT_TRUE(driver->Gone());
    ExpectDialog("browsed");
    EXPECT_EQ(driver->Text(1001), WinPath("chosen.bin"));
    Submit(kPhrase);
    EXPECT_EQ(ExpectBox("saved").text, Saved("chosen.bin"));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath("chosen.bin")) == PatternBytes(10));
}

class OverwriteQuestion : public DecryptDialog {
protected:
    void Ask() {
        WriteFileBytes(WorkPath("a.txt"), Bytes{'o', 'l', 'd'});
        Launch(WriteSealed(PatternBytes(5000), Recipe(kPhrase, "a.txt")));
        ExpectDialog();
        Submit(kPhrase);
        MessageBoxSeen box = ExpectBox("overwrite");
        EXPECT_EQ(box.text, u8"保存ファイルはすでに存在します。\n上書きしてよろしいですか?");
        EXPECT_EQ(box.caption, kErrorCaption);
        EXPECT_EQ(box.owner, kDialogTitle);
        EXPECT_EQ(box.buttons, "1,2");
    }
};

TEST_F(OverwriteQuestion, CancelKeepsTheFileAndTheDialog) {
    Ask();
    Answer(2);
    ExpectDialog("still-open");
    EXPECT_TRUE(ReadFileBytes(WorkPath("a.txt")) == (Bytes{'o', 'l', 'd'}));
    Cancel();
    EXPECT_TRUE(ReadFileBytes(WorkPath("a.txt")) == (Bytes{'o', 'l', 'd'}));
}

TEST_F(OverwriteQuestion, OkReplacesTheFile) {
    Ask();
    Answer(1);
    EXPECT_EQ(ExpectBox("saved").text, Saved("a.txt"));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath("a.txt")) == PatternBytes(5000));
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"a.txt", "sealed.exe"}));
}

// Whatever name the sealed file carries, the stub proposes a file in its own
// directory: CP932 names keep their 0x5C trail bytes, paths lose their
// directories, "." and ".." and an empty name leave the directory alone.
struct NameCase {
    const char* label;
    const char* sealedName;  // UTF-8
    std::optional<uint16_t> forgedLength;
    const char* proposed;  // after the stub's directory
};

const NameCase kNames[] = {
    {"TrailByte5C", u8"ソース表.txt", std::nullopt, u8"ソース表.txt"},
    {"ParentDirectories", u8"..\\..\\evil.txt", std::nullopt, u8"evil.txt"},
    {"AbsolutePath", u8"C:\\Windows\\win.ini", std::nullopt, u8"win.ini"},
    {"DirectoryEndingInTrailByte", u8"表\\ソ.txt", std::nullopt, u8"ソ.txt"},
    {"DotDot", u8"..", std::nullopt, u8""},
    {"ZeroNameLength", u8"a.txt", 0, u8""},
};

class ProposedPath : public StubScenario, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ProposedPath, StaysInTheStubsDirectory) {
    SealRecipe recipe = Recipe(kPhrase, GetParam().sealedName);
    recipe.nameLength = GetParam().forgedLength;
    Launch(WriteSealed({}, recipe));
    ExpectDialog();
    EXPECT_EQ(driver->Text(1001), WinPath(GetParam().proposed));
    driver->Press(2);
    ExpectStubEnds();
}

INSTANTIATE_TEST_SUITE_P(Names, ProposedPath, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.label; });

// A forged name with control characters (here a terminal's colour sequence
// and a bell) and characters no Windows file name may hold is proposed with
// '_' in their place, and the file is saved under that name. ポ is 83 7C:
// the '|' that ends it is part of the character, the one after it is not.
// Both formats, as each reads its name in its own way.
struct ForgedName {
    const char* label;
    bool strong;
    const char* sealedName;  // UTF-8
    const char* proposed;
};

const ForgedName kForgedNames[] = {
    {"Classic", false, u8"\x1B[31mポ|\x07.txt", u8"_[31mポ__.txt"},
    {"Strong", true, u8"報告\x1B書\x07\"<>?*.txt", u8"報告_書______.txt"},
};

class ForgedNameSaved : public StubScenario, public ::testing::WithParamInterface<ForgedName> {};

TEST_P(ForgedNameSaved, WithUnderscoresInPlaceOfWhatNoFileNameHolds) {
    const ForgedName& row = GetParam();
    SealRecipe recipe = Recipe(kPhrase, row.sealedName);
    recipe.strong = row.strong;
    Bytes content = PatternBytes(1000);
    Launch(WriteSealed(content, recipe));
    ExpectDialog();
    EXPECT_EQ(driver->Text(1001), WinPath(row.proposed));
    Submit(kPhrase);
    EXPECT_EQ(ExpectBox("saved").text, Saved(row.proposed));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath(row.proposed)) == content);
    std::vector<std::string> expected = {row.proposed, "sealed.exe"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(WorkFiles(), expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, ForgedNameSaved, ::testing::ValuesIn(kForgedNames),
                         [](const ::testing::TestParamInfo<ForgedName>& info) { return info.param.label; });

// The Linux path of a path on the session's drive C: or Z:.
std::string UnixPathOf(const std::string& windowsPath) {
    std::string path = windowsPath.substr(2);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (windowsPath.rfind("Z:", 0) == 0)
        return path;
    for (const std::string& entry : SessionEnvironment()) {
        if (entry.rfind("WINEPREFIX=", 0) == 0)
            return entry.substr(11) + "/drive_c" + path;
    }
    return "";
}

// A sealed file opened from a mail program or an archive lies in the
// temporary folder (an archive's in a folder of its own there), which is
// cleaned away later with whatever was saved in it: the dialog proposes
// Documents instead. A folder beside it whose name only begins like it is
// an ordinary folder.
TEST_F(DecryptDialog, SealedFileInTheTemporaryFolderProposesDocuments) {
    std::string temp = driver->Ask("folder temp");
    std::string documents = driver->Ask("folder documents");
    ASSERT_EQ(temp.rfind("ok ", 0), 0u) << temp;
    ASSERT_EQ(documents.rfind("ok ", 0), 0u) << documents;
    std::string tempFolder = zubline::Unescape(temp.substr(3));
    const struct {
        std::string folder;  // Windows path
        std::string proposed;
    } rows[] = {
        {tempFolder + "\\Temp1_report.zip", zubline::Unescape(documents.substr(3))},
        {tempFolder + "Other", tempFolder + "Other"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        std::string folder = UnixPathOf(row.folder);
        ASSERT_EQ(system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
        WriteFileBytes(folder + "/report.EXE", Seal(StubImage(), {}, Recipe(kPhrase, u8"予定表.doc")));
        Launch(folder + "/report.EXE");
        ExpectDialog();
        EXPECT_EQ(driver->Text(1001), row.proposed + u8"\\予定表.doc");
        Cancel();
        EXPECT_EQ(system(("rm -rf '" + folder + "'").c_str()), 0);
    }
}

}  // namespace
}  // namespace zubtest
