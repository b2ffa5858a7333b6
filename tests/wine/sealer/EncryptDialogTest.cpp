// zubseal.exe without a phrase: the encryption dialog, its checks, its
// choices as they end up in the sealed file, its about box (its help has a
// test of its own).
#include "SealerScenario.h"
#include "cipher/Trailer.h"

namespace zubtest {
namespace {

const std::string kHintPrefix = u8"パスワード文のヒント：\r\n";
const char kAboutTitle[] = u8"zubのﾊﾞｰｼﾞｮﾝ情報";
const int kAboutCommand = 16;

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

class EncryptDialog : public SealerScenario {
protected:
    void Select(int id, int index) {
        ASSERT_EQ("ok", driver->Ask("select " + std::to_string(id) + " " + std::to_string(index)));
    }
    void Click(int id) { ASSERT_EQ("ok", driver->Ask("click " + std::to_string(id))); }
    void SystemCommand(int command) { ASSERT_EQ("ok", driver->Ask("syscommand " + std::to_string(command))); }
};

struct CheckRow {
    const char* name;
    std::string phrase;
    std::string file;  // relative to the work folder; empty: left empty
    std::string hint;
    std::string message;
    BoxIcon icon;
};

// Each failing check shows its message and keeps the dialog open with the
// fields as typed. The too-long phrase message (4096 bytes) cannot appear:
// the password box's own limit of 1024 bytes refuses such a phrase first.
TEST_F(EncryptDialog, ChecksShowTheirMessageAndKeepTheDialog) {
    WriteInput("report.txt", PatternBytes(10));
    const CheckRow rows[] = {
        {"7-byte phrase", "1234567", "report.txt", "",
         u8"パスワードが短すぎます。\n8文字(日本語4文字)以上入力してください。", BoxIcon::Exclamation},
        {"phrase over the box limit", std::string(1025, 'p'), "report.txt", "",
         u8"1024 文字以内で入力してください。", BoxIcon::Exclamation},
        // 513 Japanese characters are 1026 bytes: the limit counts bytes.
        {"Japanese phrase over the box limit", Repeat(u8"あ", 513), "report.txt", "",
         u8"1024 文字以内で入力してください。", BoxIcon::Exclamation},
        {"hint over 4096 bytes", "password", "report.txt", std::string(4097, 'h'),
         u8"ヒントが長すぎます。\n4096文字(日本語2048文字)までです。", BoxIcon::Exclamation},
        {"no file", "password", "", "", u8"暗号化するファイルを指定してください。", BoxIcon::Exclamation},
        {"missing file", "password", "missing.txt", "", FileNotFoundText(WinPath("missing.txt")),
         BoxIcon::Error},
    };
    StartSealer({});
    ExpectEncryptDialog();
    for (const CheckRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string file = row.file.empty() ? "" : WinPath(row.file);
        FillDialog(row.phrase, file, row.hint);
        driver->Press(1);
        ExpectBox(row.message, row.icon);
        Answer(1);
        ExpectEncryptDialog();
        EXPECT_EQ(file, driver->Text(1001));
    }
    driver->Press(2);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"report.txt"}), WorkFiles());
}

struct ChoiceRow {
    int action;
    std::string hint;
    bool prefix;
    uint16_t flags;
    std::optional<std::string> storedHint;
};

// The after-decryption choice gives the flags 0, 3 and 1; the hint is stored
// with or without its prefix line, and an empty hint box stores no hint.
TEST_F(EncryptDialog, ChoicesEndUpInTheSealedFile) {
    const ChoiceRow rows[] = {
        {0, "", true, 0, std::nullopt},
        {1, u8"机の引き出し", true, zub::kRunAfterDecrypt | zub::kAskBeforeRun,
         kHintPrefix + u8"机の引き出し"},
        {2, "first line\r\nsecond line", false, zub::kRunAfterDecrypt,
         std::string("first line\r\nsecond line")},
    };
    Bytes content = PatternBytes(66000);
    WriteInput("report.txt", content);
    for (const ChoiceRow& row : rows) {
        SCOPED_TRACE(row.action);
        remove(WorkPath("report.EXE").c_str());
        StartSealer({});
        ExpectEncryptDialog();
        FillDialog(u8"合言葉は山と川", WinPath("report.txt"), row.hint);
        Select(1008, row.action);
        if (!row.prefix)
            Click(1009);
        driver->Press(1);
        ExpectBox(SealedText(WinPath("report.EXE")), BoxIcon::Information);
        Answer(1);
        ExpectSealerEnds();
        SealedContents sealed = Sealed("report.EXE", u8"合言葉は山と川");
        ASSERT_TRUE(sealed.valid);
        EXPECT_EQ(row.flags, sealed.strong ? sealed.strong->flags : sealed.trailer.flags);
        EXPECT_EQ(row.storedHint.has_value(), sealed.hint.has_value());
        if (row.storedHint && sealed.hint) {
            EXPECT_EQ(*row.storedHint, Utf8(*sealed.hint));
        }
        ASSERT_TRUE(sealed.content.has_value());
        EXPECT_TRUE(*sealed.content == content);
    }
}

TEST_F(EncryptDialog, StartsWithTheFileFromTheCommandLine) {
    WriteInput("Report.TXT", PatternBytes(10));
    StartSealer({"report.txt"});
    ExpectEncryptDialog();
    EXPECT_EQ(WinPath("Report.TXT"), driver->Text(1001));  // the name as stored
    EXPECT_EQ("", driver->Text(1000));
    driver->Press(2);
    ExpectSealerEnds();
}

// Both open centred on the screen, the about box on the dialog that is.
TEST_F(EncryptDialog, AboutBoxFromTheSystemMenu) {
    WriteInput("report.txt", PatternBytes(10));
    StartSealer({});
    ExpectEncryptDialog();
    EXPECT_TRUE(driver->CentredOnScreen());
    FillDialog("password", WinPath("report.txt"), "hint");
    SystemCommand(kAboutCommand);
    ASSERT_TRUE(driver->Find(kAboutTitle));
    Snap("about");
    EXPECT_TRUE(driver->CentredOnScreen());
    driver->Press(1);
    EXPECT_TRUE(driver->Gone());
    ExpectEncryptDialog();
    EXPECT_EQ("password", driver->Text(1000));
    EXPECT_EQ(WinPath("report.txt"), driver->Text(1001));
    EXPECT_EQ("hint", driver->Text(1004));
    driver->Press(2);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"report.txt"}), WorkFiles());
}

TEST_F(EncryptDialog, CancelWritesNothing) {
    WriteInput("report.txt", PatternBytes(10));
    StartSealer({});
    ExpectEncryptDialog();
    FillDialog("password", WinPath("report.txt"));
    driver->Press(2);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"report.txt"}), WorkFiles());
}

// A folder path passes the dialog's check but cannot be resolved to a file.
TEST_F(EncryptDialog, FolderPathEndsAfterOk) {
    ASSERT_EQ(0, system(("mkdir -p '" + WorkPath("folder") + "'").c_str()));
    StartSealer({});
    ExpectEncryptDialog();
    FillDialog("password", WinPath("folder") + "\\");
    driver->Press(1);
    ExpectBox(FileNotFoundText(WinPath("folder") + "\\"), BoxIcon::Error);
    Answer(1);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"folder"}), WorkFiles());
}

}  // namespace
}  // namespace zubtest
