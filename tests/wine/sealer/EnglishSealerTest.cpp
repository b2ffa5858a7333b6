// zubseal.exe for a user whose interface language is not Japanese: its
// dialogs, about box and messages in English, read back from the windows.
// Labels and buttons use the shell's dialog font; the fields that show what
// a sealed file keeps use a Japanese font, as Japanese is typed there. The
// hint's first line stays Japanese in the sealed file. Each format's line
// under the check box says what it protects, in either language.
#include <algorithm>

#include "SealerScenario.h"

namespace zubtest {
namespace {

const std::vector<std::string> kEnglish = {"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8"};
const char kEnglishTitle[] = "Encrypt - zub";
const std::string kFormatNoteEnglish =
    "On: the content stays secret and any change is detected (Windows 7 or later). Off: the old format for "
    "XP/Vista, which only keeps it from being read at a glance.";
const int kAboutCommand = 16;
const int kFormatNote = 1011;

class EnglishSealer : public SealerScenario {
protected:
    void SetUp() override {
        SealerScenario::SetUp();
        language = kEnglish;
    }
    void ExpectEnglishDialog() { ASSERT_TRUE(driver->Find(kEnglishTitle)) << "no English encryption dialog"; }
    // The texts of the current window's controls, as the driver lists them
    // (id:class:text, with its escapes).
    std::vector<std::string> ChildTexts() {
        std::string list = driver->Ask("children");
        EXPECT_EQ(0u, list.rfind("ok ", 0)) << list;
        std::vector<std::string> texts;
        size_t start = 3;
        while (start <= list.size()) {
            size_t end = list.find('|', start);
            std::string child =
                list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            size_t colon = child.find(':', child.find(':') + 1);
            texts.push_back(colon == std::string::npos ? child : child.substr(colon + 1));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return texts;
    }
    void ExpectChild(const std::vector<std::string>& texts, const std::string& text) {
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), text)) << text;
    }
    // "face\tcharset" of the font a control of the window draws with, as the
    // sealer itself sees it (WM_GETFONT and GetObject in its process).
    std::string Font(const std::string& title, int id) {
        LaunchOptions options;
        options.pipes = true;
        options.log = WorkPath("fontprobe.log");
        options.arguments = {WindowsPath(ZUB_FONT_HOOK_PATH), title, std::to_string(id)};
        WineProcess probe(ZUB_FONT_PROBE_PATH, options);
        std::optional<std::string> answer = probe.ReadLine(std::chrono::seconds(30));
        probe.WaitExit(std::chrono::seconds(10));
        return answer.value_or("no answer");
    }
};

// Every caption, label and button of the dialog, by the texts its controls
// hold (the combo box holds its selected item).
TEST_F(EnglishSealer, DialogSpeaksEnglish) {
    StartSealer({});
    ExpectEnglishDialog();
    std::vector<std::string> texts = ChildTexts();
    for (const char* text :
         {"Password phrase", "Strong encryption (AES-256)", "OK", "Cancel", "&Browse...", "File to encrypt",
          "Password hint", "After decryption", "After decryption, ask whether to run the file",
          "Begin with a heading line (in Japanese)", "&Help",
          "Enter a hint only when it is needed.\\nWithout one, the decrypting program shows no hint box at "
          "all."})
        ExpectChild(texts, text);
    EXPECT_EQ(kFormatNoteEnglish, driver->Text(kFormatNote));

    // The shell's font for what the dialog says, a Japanese one where the
    // user types what the sealed file keeps.
    for (int label : {1, 2, 1002, 1010, 57670, kFormatNote})
        EXPECT_EQ(0u, Font(kEnglishTitle, label).rfind("MS Shell Dlg\t", 0)) << label;
    for (int field : {1000, 1001, 1004})
        EXPECT_EQ(u8"ＭＳ Ｐゴシック\t128", Font(kEnglishTitle, field)) << field << ": SHIFTJIS_CHARSET";

    ASSERT_EQ("ok", driver->Ask("syscommand " + std::to_string(kAboutCommand)));
    ASSERT_TRUE(driver->Find("About zub"));
    Snap("about");
    ExpectChild(ChildTexts(), "Makes self-decrypting files locked by a phrase.");
    driver->Press(1);
    EXPECT_TRUE(driver->Gone());
    ExpectEnglishDialog();
    driver->Press(2);
    ExpectSealerEnds();
}

// The messages of the command line, the dialog's checks and the run.
TEST_F(EnglishSealer, MessagesSpeakEnglish) {
    WriteInput("report.txt", PatternBytes(10));
    StartSealer({"missing.txt", "short"});
    ExpectBox("The file\n" + std::string("missing.txt") + "\nwas not found.", BoxIcon::Error);
    Answer(1);
    ExpectBox("The password phrase is too short.\nEnter at least 8 characters (4 Japanese characters).",
              BoxIcon::Exclamation);
    Answer(1);
    ExpectEnglishDialog();
    FillDialog("password", "");
    driver->Press(1);
    ExpectBox("Choose the file to encrypt.", BoxIcon::Exclamation);
    Answer(1);
    ExpectEnglishDialog();
    FillDialog("password", WinPath("report.txt"), u8"机の引き出し");
    driver->Press(1);
    ExpectBox("The encrypted file\n" + WinPath("report.EXE") + "\nhas been created.", BoxIcon::Information);
    Answer(1);
    ExpectSealerEnds();
    // Labels and buttons use the shell's dialog font; the fields that show what
    // a sealed file keeps use a Japanese font, as Japanese is typed there. The
    // hint's first line is the sealed file's, not the user's language.
    SealedContents sealed = Sealed("report.EXE", "password");
    ASSERT_TRUE(sealed.hint.has_value());
    EXPECT_EQ(Cp932(u8"パスワード文のヒント：\r\n机の引き出し"), *sealed.hint);
}

// The Japanese dialog keeps its texts and gains the line on the formats.
TEST_F(EnglishSealer, JapaneseDialogNamesWhatEachFormatProtects) {
    language.clear();
    StartSealer({});
    ExpectEncryptDialog();
    EXPECT_EQ(
        u8"オン: 中身を秘密にし、改変を検出します (Windows 7 以降)。オフ: XP/Vista "
        u8"向けの旧形式で、一見して読めなくするだけです。",
        driver->Text(kFormatNote));
    // The line is no stop of the Tab key: the phrase's check box still leads
    // to OK.
    EXPECT_EQ("ok 1", driver->Ask("tabnext 1010"));
    // Every control keeps the template's font.
    for (int control : {1000, 1001, 1010, kFormatNote})
        EXPECT_EQ(0u, Font(kEncryptDialogTitle, control).rfind(u8"ＭＳ Ｐゴシック\t", 0)) << control;
    driver->Press(2);
    ExpectSealerEnds();
}

}  // namespace
}  // namespace zubtest
