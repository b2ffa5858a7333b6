// zubseal.exe writing the strong format, its default: STRONG=OFF on its
// command line or the check box of its dialog choose the classic one; the
// phrase held to the format's own rule, the window alive while the key is
// derived, and files that the independent reader of the format opens.
#include <fstream>
#include <thread>

#include "ProgramRun.h"
#include "SealerScenario.h"
#include "cipher/Trailer.h"

namespace zubtest {
namespace {

const int kStrongBox = 1010;
const long long kInputTime = 1588748889;  // 2020-05-06 07:08:09 UTC
const uint64_t kUnixEpochAsFileTime = 116444736000000000ull;
const std::string kHintPrefix = u8"パスワード文のヒント：\r\n";
const std::string kShortPhraseText = u8"パスワードが短すぎます。\n8文字(日本語4文字)以上入力してください。";

class StrongSealing : public SealerScenario {
protected:
    void Click(int id) { ASSERT_EQ("ok", driver->Ask("click " + std::to_string(id))); }
    std::string Checked(int id) { return driver->Ask("checked " + std::to_string(id)); }
    // A click is posted to the box: its state is read once the box has
    // handled it, or after a deadline.
    std::string CheckedOnceSettled(int id, const std::string& expected) {
        Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        std::string state = Checked(id);
        while (state != expected && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            state = Checked(id);
        }
        return state;
    }

    std::string TabNext(int id) { return driver->Ask("tabnext " + std::to_string(id)); }

    // The independent reader of the format (Python, written from the format's
    // description) opens the file; its content, or nothing when it refuses.
    std::optional<Bytes> ReadIndependently(const std::string& sealed, const std::string& phraseUtf8) {
        const std::string phraseFile = WorkPath("phrase.bin"), out = WorkPath("reader.out");
        std::ofstream(phraseFile, std::ios::binary) << Cp932(phraseUtf8);
        ProgramResult run = RunProgram({ZUB_PYTHON, ZUB_STRONG_READER, WorkPath(sealed), phraseFile, out});
        remove(phraseFile.c_str());
        if (run.status != 0) {
            ADD_FAILURE() << "the reader refused " << sealed << " (" << run.status << "): " << run.err;
            return std::nullopt;
        }
        Bytes content = ReadWork("reader.out");
        remove(out.c_str());
        return content;
    }
};

// A full piece and the empty final piece after it: the empty message goes
// through Wine's CNG as well.
TEST_F(StrongSealing, CommandLineSealsTheStrongFormat) {
    const std::string phrase = u8"ひらけ、ごま 強く";
    Bytes content = PatternBytes(2 * 65536, 5);
    WriteInput(u8"報告書.txt", content, kInputTime);
    StartSealer({u8"報告書.txt", phrase, "EXEC=OFF", u8"HINT=いつもの合言葉", "STRONG=ON"});
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{u8"報告書.EXE", u8"報告書.txt"}), WorkFiles());

    SealedContents sealed = Sealed(u8"報告書.EXE", phrase);
    ASSERT_TRUE(sealed.valid);
    ASSERT_TRUE(sealed.strong.has_value()) << "sealed in the classic format";
    EXPECT_TRUE(sealed.stub == ReadFileBytes(ZUB_STUB_PATH));
    EXPECT_EQ(600000u, sealed.strong->iterations);
    EXPECT_EQ(zub::kAskBeforeRun, sealed.strong->flags);
    EXPECT_EQ(kUnixEpochAsFileTime + (uint64_t)kInputTime * 10000000ull, sealed.strong->lastWriteTime);
    EXPECT_EQ(u8"報告書.txt", Utf8(sealed.name));
    ASSERT_TRUE(sealed.hint.has_value());
    EXPECT_EQ(kHintPrefix + u8"いつもの合言葉", Utf8(*sealed.hint));
    ASSERT_TRUE(sealed.content.has_value());
    EXPECT_TRUE(*sealed.content == content);
    EXPECT_FALSE(Sealed(u8"報告書.EXE", u8"ひらけ、ごま 弱く").content.has_value());

    std::optional<Bytes> independent = ReadIndependently(u8"報告書.EXE", phrase);
    EXPECT_TRUE(independent && *independent == content);
    std::optional<Bytes> restored = OpenInStub(u8"報告書.EXE", phrase, u8"復元.txt");
    EXPECT_TRUE(restored && *restored == content);
}

struct KeywordRow {
    std::vector<std::string> options;
    bool strong;
    uint16_t flags;
};

// By the rules of the other keywords; the last one given wins.
TEST_F(StrongSealing, KeywordChoosesTheFormat) {
    const uint16_t kBoth = zub::kRunAfterDecrypt | zub::kAskBeforeRun;
    const KeywordRow rows[] = {
        {{}, true, kBoth},
        {{"STRONG=OFF"}, false, kBoth},
        {{"/strong=on"}, true, kBoth},
        {{"EXEC=OFF", "-Strong=Off"}, false, zub::kAskBeforeRun},
        {{"STRONG=ON", "-STRONG=OFF"}, false, kBoth},
    };
    Bytes content = PatternBytes(1000);
    WriteInput("report.txt", content);
    for (const KeywordRow& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.options));
        remove(WorkPath("report.EXE").c_str());
        std::vector<std::string> arguments = {"report.txt", "password"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        StartSealer(arguments);
        ExpectSealerEnds();
        SealedContents sealed = Sealed("report.EXE", "password");
        ASSERT_TRUE(sealed.valid);
        EXPECT_EQ(row.strong, sealed.strong.has_value());
        EXPECT_EQ(row.flags, sealed.strong ? sealed.strong->flags : sealed.trailer.flags);
        EXPECT_TRUE(sealed.content && *sealed.content == content);
    }
}

// Seven bytes and a line break pass the classic rule but not the strong
// one, the default: message 107, then the dialog with the choice already
// made.
TEST_F(StrongSealing, CommandLinePhraseShortWithoutItsLineBreak) {
    WriteInput("report.txt", PatternBytes(10));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"report.txt", "abcdefg\n", "STRONG=ON"},
          std::vector<std::string>{"report.txt", "abcdefg\n"}}) {
        SCOPED_TRACE(arguments.size());
        StartSealer(arguments);
        ExpectBox(kShortPhraseText, BoxIcon::Exclamation);
        Answer(1);
        ExpectEncryptDialog();
        EXPECT_EQ("ok 1", Checked(kStrongBox));
        EXPECT_EQ(WinPath("report.txt"), driver->Text(1001));
        driver->Press(2);
        ExpectSealerEnds();
        EXPECT_EQ((std::vector<std::string>{"report.txt"}), WorkFiles());
    }

    StartSealer({"report.txt", "abcdefg\n", "STRONG=OFF"});
    ExpectSealerEnds();
    SealedContents sealed = Sealed("report.EXE", "abcdefg");
    EXPECT_TRUE(sealed.valid && !sealed.strong && sealed.content) << "the classic rule stays";
}

// Below the phrase, on by default, next after it in the tab order; with it
// on the phrase must keep 8 bytes without its line breaks.
TEST_F(StrongSealing, DialogCheckBox) {
    const std::string phrase = u8"合言葉は山と川";
    Bytes content = PatternBytes(70000, 3);
    WriteInput(u8"資料.bin", content);
    StartSealer({});
    ExpectEncryptDialog();
    EXPECT_EQ(u8"ok 強力な暗号化 (AES-256)", driver->Ask("text " + std::to_string(kStrongBox)));
    EXPECT_EQ("ok 1", Checked(kStrongBox));
    EXPECT_EQ("ok " + std::to_string(kStrongBox), TabNext(1000));
    EXPECT_EQ("ok 1", TabNext(kStrongBox));
    Rect box = driver->ControlRect(kStrongBox), password = driver->ControlRect(1000),
         file = driver->ControlRect(1001);
    EXPECT_TRUE(box.visible);
    EXPECT_EQ(password.left, box.left);
    EXPECT_LT(password.bottom, box.top);
    EXPECT_LT(box.bottom, file.top);

    ASSERT_EQ("ok", driver->Ask("select 1008 0"));  // only report the restored file
    FillDialog("abcdefg\r\n", WinPath(u8"資料.bin"), u8"山と川");
    driver->Press(1);
    ExpectBox(kShortPhraseText, BoxIcon::Exclamation);
    Answer(1);
    ExpectEncryptDialog();
    EXPECT_EQ("ok 1", Checked(kStrongBox));
    FillDialog(phrase, WinPath(u8"資料.bin"), u8"山と川");
    Snap("strong-checked");
    driver->Press(1);
    ExpectBox(SealedText(WinPath(u8"資料.EXE")), BoxIcon::Information);
    Answer(1);
    ExpectSealerEnds();

    SealedContents sealed = Sealed(u8"資料.EXE", phrase);
    ASSERT_TRUE(sealed.valid);
    ASSERT_TRUE(sealed.strong.has_value());
    EXPECT_EQ(0, sealed.strong->flags);
    EXPECT_EQ(u8"資料.bin", Utf8(sealed.name));
    EXPECT_EQ(kHintPrefix + u8"山と川", Utf8(sealed.hint.value_or("")));
    EXPECT_TRUE(sealed.content && *sealed.content == content);
    std::optional<Bytes> independent = ReadIndependently(u8"資料.EXE", phrase);
    EXPECT_TRUE(independent && *independent == content);
    std::optional<Bytes> restored = OpenInStub(u8"資料.EXE", phrase, u8"復元.bin");
    EXPECT_TRUE(restored && *restored == content);
}

// Unticked, the box gives the classic format, and the classic rule for the
// phrase.
TEST_F(StrongSealing, DialogCheckBoxUntickedSealsTheClassicFormat) {
    Bytes content = PatternBytes(3000, 4);
    WriteInput("report.txt", content);
    StartSealer({});
    ExpectEncryptDialog();
    Click(kStrongBox);
    EXPECT_EQ("ok 0", CheckedOnceSettled(kStrongBox, "ok 0"));
    FillDialog("abcdefg\r\n", WinPath("report.txt"));
    driver->Press(1);
    ExpectBox(SealedText(WinPath("report.EXE")), BoxIcon::Information);
    Answer(1);
    ExpectSealerEnds();
    SealedContents sealed = Sealed("report.EXE", "abcdefg");
    ASSERT_TRUE(sealed.valid);
    EXPECT_FALSE(sealed.strong.has_value());
    EXPECT_EQ(zub::kRunAfterDecrypt | zub::kAskBeforeRun, sealed.trailer.flags);
    EXPECT_TRUE(sealed.content && *sealed.content == content);
}

// The key derivation takes a second or two under Wine, nearly all the
// window's life with a small input: it is drawn and answers all along.
TEST_F(StrongSealing, ProgressWindowAnswersWhileTheKeyIsDerived) {
    WriteInput("report.txt", PatternBytes(100));
    StartSealer({"report.txt", "password", "STRONG=ON"});
    ASSERT_TRUE(driver->Find("zub"));
    EXPECT_EQ("ok", driver->Ask("answers 300"));
    EXPECT_TRUE(ClientShowsText(*driver, *sealer));
    for (int i = 0; i < 10; ++i) {
        std::string answer = driver->Ask("answers 300");
        if (answer != "ok") {
            EXPECT_EQ("error no window", answer);
            break;
        }
    }
    Snap("deriving");
    ExpectSealerEnds();
    EXPECT_TRUE(Sealed("report.EXE", "password").strong.has_value());
}

// A system without CNG's functions (bcrypt.dll switched off): strong
// sealing says what it needs and writes nothing; classic sealing goes on.
TEST_F(StrongSealing, WithoutCngOnlyTheStrongFormatIsRefused) {
    LaunchOptions withoutCng;
    withoutCng.environment = {"WINEDLLOVERRIDES=mscoree,mshtml=;bcrypt=d"};
    WriteInput("report.txt", PatternBytes(100));
    StartSealer({"report.txt", "password", "STRONG=ON"}, withoutCng);
    ExpectBox(u8"強力な暗号化 (AES-256) には Windows 7 以降が必要です。", BoxIcon::Error);
    Answer(1);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"report.txt"}), WorkFiles());

    StartSealer({"report.txt", "password", "STRONG=OFF"}, withoutCng);
    ExpectSealerEnds();
    SealedContents sealed = Sealed("report.EXE", "password");
    EXPECT_TRUE(sealed.valid && !sealed.strong && sealed.content);
}

}  // namespace
}  // namespace zubtest
