// zubseal.exe given its file and phrase on the command line: it seals at
// once, writes next to the input and shows nothing when all goes well.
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

class CommandLineSealing : public SealerScenario {};

TEST_F(CommandLineSealing, SealsNextToTheInputWithoutAnyWindow) {
    Bytes content = PatternBytes(150000);  // three chunks, the last one short
    WriteInput("report.txt", content, kInputTime);
    StartSealer({"report.txt", "open sesame"});
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), WorkFiles());

    SealedContents sealed = Sealed("report.EXE", "open sesame");
    ASSERT_TRUE(sealed.valid);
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
        {{"EXECMSG="}, kRun, std::nullopt},
        {{"/EXEC=OFF", "-exec=ONCE"}, kRun | kAsk, std::nullopt},
        {{u8"HINT=机の引き出し"}, kRun | kAsk, kHintPrefix + u8"机の引き出し"},
        {{"HINT="}, kRun | kAsk, kHintPrefix},
        {{"EXEC=HINT=a b"}, kAsk, kHintPrefix + "a b"},
        {{"VERBOSE", "HINT=one", "HINT=two"}, kRun | kAsk, kHintPrefix + "two"},
    };
    WriteInput("data.bin", PatternBytes(1000));
    for (const OptionRow& row : rows) {
        SCOPED_TRACE(row.options.empty() ? "(none)" : row.options[0]);
        std::vector<std::string> arguments = {"data.bin", "password"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        remove(WorkPath("data.EXE").c_str());
        StartSealer(arguments);
        ExpectSealerEnds();
        SealedContents sealed = Sealed("data.EXE", "password");
        ASSERT_TRUE(sealed.valid);
        EXPECT_EQ(row.flags, sealed.trailer.flags);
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
    ExpectSealerEnds();
    EXPECT_EQ((std::vector<std::string>{"report.txt"}), WorkFiles());
}

TEST_F(CommandLineSealing, MissingFileWithPhraseStopsAtTheFirstFileStep) {
    StartSealer({"missing.txt", "password"});
    ExpectBox(FileNotFoundText("missing.txt"), BoxIcon::Error);
    Answer(1);
    ExpectBox(CannotReadText(""), BoxIcon::Error);
    Answer(1);
    ExpectSealerEnds();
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

}  // namespace
}  // namespace zubtest
