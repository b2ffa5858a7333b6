// zubseal.exe reads its command line and its fields in UTF-16 and stores the
// phrase, the name and the hint in CP932 itself, on every system: nothing
// passes through the system's ANSI code page. On an English system a
// Japanese phrase, name and hint are sealed as given, and the native opener
// opens the file with the same phrase under the same name. On a Japanese
// system what CP932 lacks is refused, never replaced by a look-alike that
// would key the file with another phrase or seal another file; a folder
// outside CP932 is no obstacle, only the stored name must have a CP932 form.
#include <unistd.h>

#include "ProgramRun.h"
#include "SealerScenario.h"
#include "cipher/Trailer.h"

namespace zubtest {
namespace {

const std::string kNativeOpener = ZUB_NATIVE_OPENER;
const std::vector<std::string> kEnglish = {"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8"};
const std::string kHintPrefix = u8"パスワード文のヒント：\r\n";
const std::string kName = u8"報告書.txt";
const std::string kPhrase = u8"合言葉は山と川です";
const std::string kHint = u8"いつもの合言葉";
const int kFileField = 1001;

class UnicodeText : public SealerScenario {
protected:
    // Opens a sealed file with the native opener and the phrase, beside it
    // under its stored name, and checks name, hint and content.
    void ExpectOpensNatively(const std::string& sealed, const Bytes& content) {
        WriteFileBytes(WorkPath("pw"), Bytes(kPhrase.begin(), kPhrase.end()));
        ProgramResult info = RunProgram({kNativeOpener, "--info", WorkPath(sealed)});
        EXPECT_NE(std::string::npos, info.out.find("name: " + kName + "\n")) << info.out;
        EXPECT_NE(std::string::npos, info.out.find(u8"hint: Hint:\n    " + kHint + "\n")) << info.out;
        ProgramResult opened =
            RunProgram({kNativeOpener, "--password-file", WorkPath("pw"), WorkPath(sealed)});
        ASSERT_EQ(0, opened.status) << opened.err;
        EXPECT_TRUE(ReadWork(kName) == content);
        ASSERT_EQ(0, unlink(WorkPath("pw").c_str()));
    }

    // The stored bytes themselves: the name and the hint in CP932, the
    // content under the CP932 phrase.
    void ExpectStoredAsCp932(const std::string& sealed, const Bytes& content) {
        SealedContents stored = Sealed(sealed, kPhrase);
        ASSERT_TRUE(stored.valid);
        EXPECT_EQ(Cp932(kName), stored.name);
        ASSERT_TRUE(stored.hint.has_value());
        EXPECT_EQ(Cp932(kHintPrefix + kHint), *stored.hint);
        ASSERT_TRUE(stored.content.has_value());
        EXPECT_TRUE(*stored.content == content);
    }
};

TEST_F(UnicodeText, JapaneseOnAnEnglishSystemFromTheCommandLine) {
    language = kEnglish;
    for (const char* strong : {"STRONG=ON", "STRONG=OFF"}) {
        SCOPED_TRACE(strong);
        Bytes content = PatternBytes(70000, 3);
        WriteInput(kName, content);
        StartSealer({kName, kPhrase, "EXEC=OFF", strong, "HINT=" + kHint});
        ExpectSealerEnds();
        ExpectStoredAsCp932(u8"報告書.EXE", content);
        ASSERT_EQ(0, unlink(WorkPath(kName).c_str()));
        ExpectOpensNatively(u8"報告書.EXE", content);
        ASSERT_EQ(0, unlink(WorkPath(kName).c_str()));
        ASSERT_EQ(0, unlink(WorkPath(u8"報告書.EXE").c_str()));
    }
}

TEST_F(UnicodeText, JapaneseOnAnEnglishSystemThroughTheDialog) {
    language = kEnglish;
    Bytes content = PatternBytes(5000, 4);
    WriteInput(kName, content);
    StartSealer({});
    ExpectEncryptDialogInAnyLanguage();
    FillDialog(kPhrase, WinPath(kName), kHint);
    driver->Press(1);
    MessageBoxSeen box = driver->MessageBox();
    ASSERT_TRUE(box.found);
    EXPECT_NE(std::string::npos, box.text.find(WinPath(u8"報告書.EXE"))) << box.text;
    Answer(1);
    ExpectSealerEnds();
    ExpectStoredAsCp932(u8"報告書.EXE", content);
    ASSERT_EQ(0, unlink(WorkPath(kName).c_str()));
    ExpectOpensNatively(u8"報告書.EXE", content);
}

// macOS hands names decomposed (デ as テ + U+3099), and a phrase or a hint
// may come so too: given on the command line, each is stored in the bytes of
// its composed form, which CP932 has. Wine composes with NormalizeString, as
// Windows does from Vista on. The expected bytes are written out.
TEST_F(UnicodeText, DecomposedTextIsStoredComposed) {
    const std::string name = u8"\u30C6\u3099\u30FC\u30BF.txt", sealedName = u8"\u30C6\u3099\u30FC\u30BF.EXE";
    const std::string phrase = u8"\u30CF\u309A\u30B9\u30EF\u30FC\u30C8\u3099 1", hint = u8"\u30A6\u3099";
    for (const char* strong : {"STRONG=ON", "STRONG=OFF"}) {
        SCOPED_TRACE(strong);
        Bytes content = PatternBytes(5000, 5);
        WriteInput(name, content);
        StartSealer({name, phrase, "EXEC=OFF", strong, "HINT=" + hint});
        ExpectSealerEnds();
        SealedContents stored = Sealed(sealedName, u8"\u30D1\u30B9\u30EF\u30FC\u30C9 1");
        ASSERT_TRUE(stored.valid);
        EXPECT_EQ("\x83\x66\x81\x5B\x83\x5E.txt", stored.name);
        ASSERT_TRUE(stored.hint.has_value());
        EXPECT_EQ(Cp932(kHintPrefix) + "\x83\x94", *stored.hint);
        ASSERT_TRUE(stored.content.has_value());
        EXPECT_TRUE(*stored.content == content);
        ASSERT_EQ(0, unlink(WorkPath(sealedName).c_str()));
    }
}

// Best fit would make café crème "cafe creme" and Résumé.txt "Resume.txt",
// which lies beside it: the file would open with no phrase the user knows,
// or another file would be sealed.
class JapaneseSystem : public UnicodeText {
protected:
    void SetUp() override {
        UnicodeText::SetUp();
        for (const std::string& name : inputs)
            WriteInput(name, PatternBytes(10));
    }
    const std::vector<std::string> inputs = {"Resume.txt", u8"Résumé.txt", "cafe.txt", "plain.txt"};
    const std::string phrase = u8"café crème 2024";
};

TEST_F(JapaneseSystem, CommandLineRefusesWhatCp932Lacks) {
    const std::vector<CommandLineRefusal> rows = {
        {"phrase",
         {"plain.txt", phrase},
         u8"パスワード文に、シフトJISで表せない文字が含まれています。",
         true},
        {"name",
         {u8"Résumé.txt", "password"},
         u8"ファイル名「Résumé."
         u8"txt」には、シフトJISで表せない文字が含まれているため、暗号ファイルに記録できません。",
         false},
        {"hint",
         {"plain.txt", "password", u8"HINT=crème"},
         u8"ヒント「crème」には、シフトJISで表せない文字が含まれているため、暗号ファイルに記録できません。",
         false},
    };
    ExpectRefusals(rows, inputs);
}

TEST_F(JapaneseSystem, DialogRefusesWhatCp932LacksAndStaysOpen) {
    struct {
        const char* label;
        std::string phrase, file, hint, message;
    } rows[] = {
        {"phrase", phrase, "plain.txt", "", u8"パスワード文に、シフトJISで表せない文字が含まれています。"},
        {"name", "password", u8"Résumé.txt", "",
         u8"ファイル名「Résumé."
         u8"txt」には、シフトJISで表せない文字が含まれているため、暗号ファイルに記録できません。"},
        {"hint", "password", "plain.txt", u8"crème",
         u8"ヒント「crème」には、シフトJISで表せない文字が含まれているため、暗号ファイルに記録できません。"},
    };
    StartSealer({});
    ExpectEncryptDialog();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        FillDialog(row.phrase, WinPath(row.file), row.hint);
        driver->Press(1);
        ExpectBox(row.message, BoxIcon::Exclamation);
        Answer(1);
        ExpectEncryptDialog();
        EXPECT_EQ(row.phrase, driver->Text(1000)) << "nothing typed is changed";
        EXPECT_EQ(WinPath(row.file), driver->Text(kFileField));
        EXPECT_EQ(row.hint, driver->Text(1004));
    }
    driver->Press(2);
    ExpectSealerEnds();
    EXPECT_EQ(inputs, WorkFiles());
}

// Only the stored name needs a CP932 form: a folder without one is reached
// by its own name, never by a short or look-alike one.
TEST_F(UnicodeText, FolderOutsideCp932) {
    // Named outside the checks, whose text is quoted into a CP932 literal.
    const std::string folder = u8"Zoë", input = folder + "/report.txt", sealedName = folder + "/report.EXE";
    ASSERT_EQ(0, system(("mkdir -p '" + WorkPath(folder) + "'").c_str()));
    Bytes content = PatternBytes(3000, 6);
    WriteInput(input, content);
    StartSealer({WinPath(input), "password", "EXEC=OFF"});
    ExpectSealerEnds();
    SealedContents sealed = Sealed(sealedName, "password");
    ASSERT_TRUE(sealed.valid);
    EXPECT_EQ("report.txt", sealed.name);
    ASSERT_TRUE(sealed.content.has_value());
    EXPECT_TRUE(*sealed.content == content);

    ASSERT_EQ(0, unlink(WorkPath(sealedName).c_str()));
    StartSealer({});
    ExpectEncryptDialog();
    FillDialog("password", WinPath(input));
    driver->Press(1);
    ExpectBox(SealedText(WinPath(sealedName)), BoxIcon::Information);
    Answer(1);
    ExpectSealerEnds();
    sealed = Sealed(sealedName, "password");
    EXPECT_TRUE(sealed.content == content);
}

}  // namespace
}  // namespace zubtest
