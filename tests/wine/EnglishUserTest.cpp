// A sealed file opened on a Windows that is not Japanese: an English locale,
// whose ANSI code page is 1252 and whose interface language is English. The
// dialog and every message are in English, and the Japanese a sealed file
// holds, its name, its hint and its phrase, comes out as it went in: read
// back as UTF-16 from the controls, and as the name of the restored file.
#include <sstream>

#include "StubScenario.h"
#include "driver/LineEscape.h"

namespace zubtest {
namespace {

const char kPhrase[] = u8"山と川の合言葉";
const char kName[] = u8"予定表.doc";

std::string SavedText(const std::string& name) {
    return "The file [" + name + "] has been saved.";
}

class EnglishUser : public StubScenario {
protected:
    void SetUp() override {
        StubScenario::SetUp();
        language = {"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8"};
        dialogTitle = "Decrypt";
        errorCaption = "Error";
    }

    // The texts of the current window's controls that have any, in order.
    std::vector<std::string> ControlTexts() {
        std::string answer = driver->Ask("children");
        std::vector<std::string> texts;
        std::istringstream list(answer.size() > 3 ? zubline::Unescape(answer.substr(3)) : "");
        std::string child;
        while (std::getline(list, child, '|')) {
            std::string text = child.substr(child.find(':', child.find(':') + 1) + 1);
            if (!text.empty())
                texts.push_back(text);
        }
        return texts;
    }

    // A message box owned by the dialog, with OK only; the dialog stays.
    void ExpectRefusal(const std::string& message) {
        MessageBoxSeen box = ExpectBox("refused");
        EXPECT_EQ(box.text, message);
        EXPECT_EQ(box.caption, errorCaption);
        EXPECT_EQ(box.owner, dialogTitle);
        Answer(1);
        ExpectDialog("still-open");
    }
};

// The hint's Japanese heading line, which the sealers store at its head,
// is shown as "Hint:" to an English reader; the rest of the hint, Japanese
// or not, as it was stored. A line that only looks like the heading stays.
TEST_F(EnglishUser, DialogHasEnglishLabelsAndShowsTheHintUnderAnEnglishHeading) {
    struct {
        bool strong;
        std::string stored, shown;
    } rows[] = {
        {false, u8"パスワード文のヒント：\r\n表計算ソフトの名前\r\n（半角英字）",
         u8"Hint:\r\n表計算ソフトの名前\r\n（半角英字）"},
        {true, u8"パスワード文のヒント：\r\nいつもの馬", u8"Hint:\r\nいつもの馬"},
        {false, u8"パスワード文のヒント：いつもの馬", u8"パスワード文のヒント：いつもの馬"},
        {false, u8"いつもの\r\nパスワード文のヒント：\r\n馬", u8"いつもの\r\nパスワード文のヒント：\r\n馬"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        SealRecipe recipe = Recipe(kPhrase, kName);
        recipe.hint = Cp932(row.stored);
        recipe.strong = row.strong;
        Launch(WriteSealed({}, recipe));
        ExpectDialog();
        EXPECT_TRUE(driver->CentredOnScreen());
        EXPECT_EQ(ControlTexts(), (std::vector<std::string>{"OK", "Cancel", WinPath(kName), "Browse...",
                                                            "Password phrase", "Save as", row.shown}));
        EXPECT_EQ(driver->Text(1003), row.shown);
        driver->Press(2);
        ExpectStubEnds();
    }
}

// The phrase typed in UTF-16 is the CP932 phrase the file was sealed with,
// although the system's code page has no Japanese; the restored file has
// the Japanese name the sealed file carries.
TEST_F(EnglishUser, JapanesePhraseRestoresTheFileUnderItsJapaneseName) {
    Bytes content = PatternBytes(70000);
    Launch(WriteSealed(content, Recipe(kPhrase, kName)));
    ExpectDialog();
    EXPECT_EQ(driver->Text(1001), WinPath(kName));
    Submit(kPhrase);
    MessageBoxSeen box = ExpectBox("saved");
    EXPECT_EQ(box.text, SavedText(kName));
    EXPECT_EQ(box.caption, "Decrypted");
    Answer(1);
    ExpectStubEnds();
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"sealed.exe", kName}));
    EXPECT_TRUE(ReadFileBytes(WorkPath(kName)) == content);
}

// What the dialog refuses, and the overwrite question, in one session.
TEST_F(EnglishUser, DialogMessagesAreEnglish) {
    WriteFileBytes(WorkPath(kName), Bytes{'o', 'l', 'd'});
    Launch(WriteSealed(PatternBytes(10), Recipe(kPhrase, kName)));
    ExpectDialog();
    Submit(u8"短い");
    ExpectRefusal("The password phrase is too short.");
    Submit(u8"café crème brûlée");
    ExpectRefusal(
        "The password phrase contains a character that has no Shift-JIS form; no sealed file can use such a "
        "phrase.");
    std::string empty;
    Submit(kPhrase, &empty);
    ExpectRefusal("Please enter the name of the file to save.");
    std::string target = WinPath(kName);
    Submit(kPhrase, &target);
    MessageBoxSeen box = ExpectBox("overwrite");
    EXPECT_EQ(box.text, "The file to save already exists.\nDo you want to replace it?");
    EXPECT_EQ(box.buttons, "1,2");
    Answer(2);
    ExpectDialog("still-open");
    driver->Press(2);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath(kName)) == (Bytes{'o', 'l', 'd'}));
}

TEST_F(EnglishUser, FailedRunsSayWhyInEnglish) {
    Launch(WriteSealed(PatternBytes(10), Recipe(kPhrase, kName)));
    ExpectDialog();
    std::string target = WinPath(kName);
    Submit(u8"違う山と川の合言葉", &target);
    ExpectRunFailure("The password phrase is wrong.");
    Submit("\r\n\r\n\r\n\r\n", &target);
    ExpectRunFailure("Initialization failed (code 101).");
    ASSERT_EQ(0, system(("mkdir '" + WorkPath("folder") + "'").c_str()));
    std::string folder = WinPath("folder");
    Submit(kPhrase, &folder);
    EXPECT_EQ(ExpectBox("overwrite").text, "The file to save already exists.\nDo you want to replace it?");
    Answer(1);
    ExpectRunFailure("The file cannot be opened.\n" + folder);
    driver->Press(2);
    ExpectStubEnds();
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"folder", "sealed.exe"}));
}

TEST_F(EnglishUser, DamagedFilesSayWhyInEnglish) {
    WriteFileBytes(WorkPath("alone.exe"), StubImage());
    Launch(WorkPath("alone.exe"));
    EXPECT_EQ(ExpectBox("not-sealed").text, "The file is damaged.");
    Answer(1);
    ExpectStubEnds();

    SealRecipe name = Recipe(kPhrase, kName);
    name.nameLength = 0xFFFF;
    Launch(WriteSealed({}, name, "name.exe"));
    EXPECT_EQ(ExpectBox("name-outside").text, "Initialization failed (code 51).");
    Answer(1);
    ExpectStubEnds();

    SealRecipe payload = Recipe(kPhrase, kName);
    payload.payloadLength = 0x00100000;
    Launch(WriteSealed(PatternBytes(100), payload, "payload.exe"));
    ExpectDialog();
    Submit(kPhrase);
    ExpectRunFailure("The file could not be read.");
    driver->Press(2);
    ExpectStubEnds();

    LaunchOptions limit;
    limit.fileSizeLimit = 100000;
    Launch(WriteSealed(PatternBytes(120000), Recipe(kPhrase, "big.bin"), "big.exe"), limit);
    ExpectDialog();
    Submit(kPhrase);
    ExpectRunFailure("The file could not be written.\n" + WinPath("big.bin"));
    driver->Press(2);
    ExpectStubEnds();
}

// The two questions after decryption: answered No, nothing is started.
TEST_F(EnglishUser, QuestionsAfterDecryptionAreEnglish) {
    const struct {
        const char* name;
        std::string question;
    } rows[] = {
        {u8"表示.exe", SavedText(u8"表示.exe") + "\nDo you want to run it?"},
        {u8"予定表.zubdoc", SavedText(u8"予定表.zubdoc") +
                                "\nDo you want to open it with the associated application\n[" +
                                std::string(u8"ズブ表示マーカー") + "]?"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Launch(WriteSealed(PatternBytes(100), Recipe(kPhrase, row.name, 3)));
        ExpectDialog();
        Submit(kPhrase);
        MessageBoxSeen box = ExpectBox("question");
        EXPECT_EQ(box.text, row.question);
        EXPECT_EQ(box.caption, "Decrypted");
        EXPECT_EQ(box.buttons, "6,7");
        Answer(7);
        ExpectStubEnds();
    }
}

}  // namespace
}  // namespace zubtest
