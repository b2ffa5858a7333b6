// zubseal.exe given its file and phrase on the command line: it seals at
// once, writes next to the input and shows nothing when all goes well; a
// token it cannot place is refused by name and nothing is sealed. The exit
// status says whether a sealed file was written.
#include <sys/stat.h>

#include "SealerScenario.h"
#include "cipher/Trailer.h"

namespace zubtest {
namespace {

const long long kInputTime = 1588748889;  // 2020-05-06 07:08:09 UTC
const uint64_t kUnixEpochAsFileTime = 116444736000000000ull;

uint64_t FileTimeOf(long long unixSeconds) {
    return kUnixEpochAsFileTime + (uint64_t)unixSeconds * 10000000ull;
}

const std::string kHintPrefix = u8"パスワード文のヒント：\r\n";

const int kSealed = 0, kNotSealed = 1;

std::string NotRecognizedText(const std::string& token) {
    return u8"コマンドラインの引数 [" + token + u8"] は使えません。";
}

class CommandLineSealing : public SealerScenario {
protected:
    // The sealer's exit status once it has ended by itself.
    int ExitStatus() {
        ExpectSealerEnds();
        return sealer->WaitExit(std::chrono::milliseconds(0)).value_or(-1);
    }
};

// STRONG=OFF: the classic format, as zubseal.exe wrote it before the strong
// one became its default.
TEST_F(CommandLineSealing, SealsNextToTheInputWithoutAnyWindow) {
    Bytes content = PatternBytes(150000);  // three chunks, the last one short
    WriteInput("report.txt", content, kInputTime);
    StartSealer({"report.txt", "open sesame", "STRONG=OFF"});
    EXPECT_EQ(kSealed, ExitStatus());
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), WorkFiles());

    SealedContents sealed = Sealed("report.EXE", "open sesame");
    ASSERT_TRUE(sealed.valid);
    EXPECT_FALSE(sealed.strong.has_value());
    EXPECT_TRUE(sealed.stub == ReadFileBytes(ZUB_STUB_PATH))
        << "the file must begin with the stub image itself";
    EXPECT_EQ("report.txt", sealed.name);
    EXPECT_FALSE(sealed.hint.has_value());
    EXPECT_EQ(zub::kRunAfterDecrypt | zub::kAskBeforeRun, sealed.trailer.flags);
    EXPECT_EQ(zub::kFormatWord, sealed.trailer.formatWord);
    EXPECT_EQ(FileTimeOf(kInputTime), sealed.trailer.lastWriteTime);
    ASSERT_TRUE(sealed.content.has_value());
    EXPECT_TRUE(*sealed.content == content);
    EXPECT_TRUE(ReadWork("report.txt") == content) << "the input is only read";
}

TEST_F(CommandLineSealing, SealedFileOpensUnderWine) {
    const std::string phrase = u8"ひらけ、ごま 123";
    Bytes content = PatternBytes(70000, 7);
    WriteInput(u8"報告書.txt", content, kInputTime);
    // EXEC=OFF: after decryption the opener only reports the saved file.
    StartSealer({u8"報告書.txt", phrase, "EXEC=OFF"});
    ExpectSealerEnds();

    std::optional<Bytes> restored = OpenInStub(u8"報告書.EXE", phrase, u8"復元.txt");
    EXPECT_TRUE(restored && *restored == content);
    struct stat status;
    ASSERT_EQ(0, stat(WorkPath(u8"復元.txt").c_str(), &status));
    EXPECT_EQ(kInputTime, (long long)status.st_mtime);
}

struct OptionRow {
    std::vector<std::string> options;
    uint16_t flags;
    std::optional<std::string> hint;  // UTF-8
};

TEST_F(CommandLineSealing, OptionsSetFlagsAndHint) {
    const uint16_t kRun = zub::kRunAfterDecrypt, kAsk = zub::kAskBeforeRun;
    const OptionRow rows[] = {
        {{}, kRun | kAsk, std::nullopt},
        {{"EXEC=OFF"}, kAsk, std::nullopt},
        {{"-exec=off", "/EXECMSG=off"}, 0, std::nullopt},
        {{"EXECMSG=Off"}, kRun, std::nullopt},
        {{"/EXEC=OFF", "-exec=on"}, kRun | kAsk, std::nullopt},
        {{u8"HINT=机の引き出し"}, kRun | kAsk, kHintPrefix + u8"机の引き出し"},
        {{"HINT="}, kRun | kAsk, kHintPrefix},
        {{"HINT=EXEC=OFF a b"}, kRun | kAsk, kHintPrefix + "EXEC=OFF a b"},
        {{"HINT=one", "HINT=two", "STRONG=OFF"}, kRun | kAsk, kHintPrefix + "two"},
    };
    WriteInput("data.bin", PatternBytes(1000));
    for (const OptionRow& row : rows) {
        SCOPED_TRACE(row.options.empty() ? "(none)" : row.options[0]);
        std::vector<std::string> arguments = {"data.bin", "password"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        remove(WorkPath("data.EXE").c_str());
        StartSealer(arguments);
        EXPECT_EQ(kSealed, ExitStatus());
        SealedContents sealed = Sealed("data.EXE", "password");
        ASSERT_TRUE(sealed.valid);
        EXPECT_EQ(row.flags, sealed.strong ? sealed.strong->flags : sealed.trailer.flags);
        EXPECT_EQ(row.hint.has_value(), sealed.hint.has_value());
        if (row.hint && sealed.hint) {
            EXPECT_EQ(*row.hint, Utf8(*sealed.hint));
        }
    }
}

TEST_F(CommandLineSealing, OutputNames) {
    struct {
        const char* input;  // as typed; a pattern matches the first file
        const char* stored;
        const char* output;
    } rows[] = {
        {"setup.exe", "setup.exe", "setup(ZUB).EXE"},
        {"archive.tar.gz", "archive.tar.gz", "archive.tar.EXE"},
        {"README", "README", "README.EXE"},
        {"notes*.md", "notes-2020.md", "notes-2020.EXE"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        WriteInput(row.stored, PatternBytes(10));
        StartSealer({row.input, "password"});
        ExpectSealerEnds();
        SealedContents sealed = Sealed(row.output, "password");
        ASSERT_TRUE(sealed.valid);
        EXPECT_EQ(row.stored, sealed.name);
    }
}

TEST_F(CommandLineSealing, ShortPhraseLeadsToTheDialog) {
    WriteInput("report.txt", PatternBytes(10));
    StartSealer({"report.txt", "1234567"});
    ExpectBox(u8"パスワードが短すぎます。\n8文字(日本語4文字)以上入力してください。", BoxIcon::Exclamation);
    Answer(1);
    ExpectEncryptDialog();
    EXPECT_EQ(WinPath("report.txt"), driver->Text(1001));
    driver->Press(2);
    EXPECT_EQ(kNotSealed, ExitStatus()) << "a cancelled dialog sealed nothing";
    EXPECT_EQ((std::vector<std::string>{"report.txt"}), WorkFiles());
}

TEST_F(CommandLineSealing, MissingFileWithPhraseStopsAtTheFirstFileStep) {
    StartSealer({"missing.txt", "password"});
    ExpectBox(FileNotFoundText("missing.txt"), BoxIcon::Error);
    Answer(1);
    ExpectBox(CannotReadText(""), BoxIcon::Error);
    Answer(1);
    EXPECT_EQ(kNotSealed, ExitStatus());
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(CommandLineSealing, OptionAloneIsTakenForTheFile) {
    StartSealer({"/EXEC=ON"});
    ExpectBox(FileNotFoundText("/EXEC=ON"), BoxIcon::Error);
    Answer(1);
    ExpectEncryptDialog();
    EXPECT_EQ("", driver->Text(1001));
    driver->Press(2);
    ExpectSealerEnds();
    EXPECT_TRUE(WorkFiles().empty());
}

// The phrase is never cut to fit the token buffer: a longer one is refused
// and the dialog asks instead.
TEST_F(CommandLineSealing, OverlongPhraseIsRefused) {
    WriteInput("report.txt", PatternBytes(10));
    StartSealer({"report.txt", std::string(1100, 'p')});
    ExpectBox(u8"コマンドラインの2番目の引数が長すぎるため無視しました。\n1023文字(日本語511文字)までです。",
              BoxIcon::Exclamation);
    Answer(1);
    ExpectEncryptDialog();
    driver->Press(2);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"report.txt"}), WorkFiles());
}

// An option that does not fit is never dropped quietly: after saying so the
// sealer ends, without sealing a file that lacks it and without the dialog.
TEST_F(CommandLineSealing, OverlongOptionEndsWithoutSealing) {
    WriteInput("report.txt", PatternBytes(10));
    StartSealer({"report.txt", "password", "HINT=" + std::string(1100, 'h')});
    ExpectBox(u8"コマンドラインの3番目の引数が長すぎるため無視しました。\n1023文字(日本語511文字)までです。",
              BoxIcon::Exclamation);
    Answer(1);
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"report.txt"}), WorkFiles());
}

struct MistakeRow {
    std::vector<std::string> arguments;  // after the file
    std::string refused;
};

// What a user may type meaning something else, or something the sealer
// cannot place: each is refused by name, before anything is sealed and
// without the dialog. Values that are almost ON or OFF, a keyword without
// its "=", a phrase in two tokens, a second file; a keyword in the phrase's
// place is a keyword there as well.
TEST_F(CommandLineSealing, MistakesAreRefusedByName) {
    const MistakeRow rows[] = {
        {{"password", "STRONG=YES"}, "STRONG=YES"}, {{"password", "STRONG=1"}, "STRONG=1"},
        {{"password", "/STRONG"}, "/STRONG"},       {{"password", "STRONG:ON"}, "STRONG:ON"},
        {{"password", "EXEC=1"}, "EXEC=1"},         {{"password", "EXEC=YES"}, "EXEC=YES"},
        {{"password", "-exec=ONCE"}, "-exec=ONCE"}, {{"password", "EXEC=HINT=abc"}, "EXEC=HINT=abc"},
        {{"password", "EXECMSG="}, "EXECMSG="},     {{"himitsu-no", "kotoba"}, "kotoba"},
        {{"password", "other.txt"}, "other.txt"},   {{"STRONG=YES", "password"}, "STRONG=YES"},
    };
    WriteInput("report.txt", PatternBytes(10));
    WriteInput("other.txt", PatternBytes(10));
    for (const MistakeRow& row : rows) {
        SCOPED_TRACE(row.refused);
        std::vector<std::string> arguments = {"report.txt"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        StartSealer(arguments);
        ExpectBox(NotRecognizedText(row.refused), BoxIcon::Exclamation);
        Answer(1);
        EXPECT_EQ(kNotSealed, ExitStatus());
        EXPECT_EQ((std::vector<std::string>{"other.txt", "report.txt"}), WorkFiles());
    }
}

// The phrase is never taken from a keyword: the dialog asks for it, with
// what the keyword chose already set, and reports the sealed file.
TEST_F(CommandLineSealing, KeywordInThePhrasesPlaceLeavesThePhraseToTheDialog) {
    Bytes content = PatternBytes(3000);
    WriteInput("report2.txt", content);
    StartSealer({"report2.txt", "EXEC=OFF"});
    ExpectEncryptDialog();
    EXPECT_EQ(WinPath("report2.txt"), driver->Text(1001));
    EXPECT_EQ("", driver->Text(1000));
    EXPECT_EQ(u8"解読成功メッセージのみ", driver->Text(1008));
    driver->SetText(1000, "himitsu-no kotoba");
    driver->Press(1);
    ExpectBox(SealedText(WinPath("report2.EXE")), BoxIcon::Information);
    Answer(1);
    EXPECT_EQ(kSealed, ExitStatus());
    SealedContents sealed = Sealed("report2.EXE", "himitsu-no kotoba");
    ASSERT_TRUE(sealed.valid);
    ASSERT_TRUE(sealed.strong.has_value());
    EXPECT_EQ(0, sealed.strong->flags);
    EXPECT_TRUE(sealed.content && *sealed.content == content);
}

}  // namespace
}  // namespace zubtest
