// The native zubseal's questions, answered on a pseudo-terminal as a person
// answers them: the encryption dialog's fields with its checks and messages,
// and the overwrite question followed by the Save As prompt.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "SealedFixture.h"
#include "SealedReader.h"
#include "TerminalSession.h"
#include "cipher/Trailer.h"

using namespace zubtest;

namespace {

const std::string kSealer = ZUB_NATIVE_SEALER;
// The questions in Japanese, the Windows dialog's own words.
const std::vector<std::string> kJapanese = {"LANG=ja_JP.UTF-8"};

TEST(SealerPrompts, AskTheDialogsFieldsWithItsChecks) {
    ScratchDir dir;
    WriteFileBytes(dir / u8"報告書.txt", PatternBytes(5000));
    TerminalSession s({kSealer}, kJapanese);

    ASSERT_TRUE(s.Expect(u8"パスワード文: ")) << s.Transcript();
    s.Answer("abc", true);
    ASSERT_TRUE(s.Expect(u8"パスワード文 (確認): ")) << s.Transcript();
    s.Answer("abc", true);
    ASSERT_TRUE(s.Expect(u8"暗号化するファイル: ")) << s.Transcript();
    s.Answer(dir / u8"報告書.txt");
    ASSERT_TRUE(s.Expect(u8"パスワード文のヒント")) << s.Transcript();
    s.Answer(u8"机の中");
    ASSERT_TRUE(s.Expect("[Y/n]: ")) << s.Transcript();
    s.Answer("n");
    ASSERT_TRUE(s.Expect(u8"3: 解読成功後、確認せずにファイルをすぐ実行")) << s.Transcript();
    ASSERT_TRUE(s.Expect(u8"番号 [2]: ")) << s.Transcript();
    s.Answer("3");
    // OK's checks: the phrase is too short, so it is asked for again.
    ASSERT_TRUE(s.Expect(u8"パスワードが短すぎます。8文字(日本語4文字)以上入力してください。"))
        << s.Transcript();
    ASSERT_TRUE(s.Expect(u8"パスワード文: ")) << s.Transcript();
    s.Answer(u8"合言葉は山と川", true);
    ASSERT_TRUE(s.Expect(u8"パスワード文 (確認): ")) << s.Transcript();
    s.Answer(u8"合言葉は山と川", true);
    ASSERT_TRUE(s.Expect(u8"暗号ファイル " + dir / u8"報告書.EXE" + u8" を作成しました。")) << s.Transcript();
    EXPECT_EQ(0, s.Wait()) << s.Transcript();
    EXPECT_EQ(std::string::npos, s.Transcript().find(u8"合言葉は山と川")) << "the phrase is never shown";

    SealedContents sealed = ReadSealed(ReadFileBytes(dir / u8"報告書.EXE"), Cp932(u8"合言葉は山と川"));
    ASSERT_TRUE(sealed.valid);
    EXPECT_EQ(Cp932(u8"報告書.txt"), sealed.name);
    EXPECT_EQ(Cp932(u8"机の中"), sealed.hint.value_or("(none)")) << "the prefix line was declined";
    ASSERT_TRUE(sealed.strong.has_value()) << "the strong format, as from the command line";
    EXPECT_EQ(zub::kRunAfterDecrypt, sealed.strong->flags) << "the third item: run at once";
    EXPECT_TRUE(sealed.content == PatternBytes(5000));
}

// A file given on the command line is not asked for again; the questions
// in English name the hint's heading line as English readers see it, and
// the line is stored in Japanese all the same.
TEST(SealerPrompts, GivenFileIsNotAskedForAgain) {
    ScratchDir dir;
    WriteFileBytes(dir / "report.txt", PatternBytes(100));
    TerminalSession s({kSealer, "--kdf-iterations", "100000", dir / "report.txt"});

    ASSERT_TRUE(s.Expect("Password phrase: ")) << s.Transcript();
    s.Answer("password", true);
    ASSERT_TRUE(s.Expect("Password phrase (again): ")) << s.Transcript();
    s.Answer("password", true);
    ASSERT_TRUE(s.Expect("Hint for the password phrase (empty for none): ")) << s.Transcript();
    s.Answer("the usual one");
    ASSERT_TRUE(s.Expect("Show the line \"Hint:\" before the hint [Y/n]: ")) << s.Transcript();
    s.Answer("");
    ASSERT_TRUE(s.Expect("Number [2]: ")) << s.Transcript();
    s.Answer("");
    EXPECT_EQ(0, s.Wait()) << s.Transcript();
    EXPECT_EQ(std::string::npos, s.Transcript().find("File to seal")) << s.Transcript();

    SealedContents sealed = ReadSealed(ReadFileBytes(dir / "report.EXE"), "password");
    EXPECT_EQ(Cp932(u8"パスワード文のヒント：\r\nthe usual one"), sealed.hint.value_or("(none)"));
    EXPECT_TRUE(sealed.content == PatternBytes(100));
}

TEST(SealerPrompts, DecliningTheOverwriteLeadsToSaveAs) {
    ScratchDir dir;
    WriteFileBytes(dir / "report.txt", PatternBytes(100));
    Bytes mine = {'m', 'i', 'n', 'e'};
    WriteFileBytes(dir / "report.EXE", mine);
    TerminalSession s({kSealer, dir / "report.txt", "password"}, kJapanese);

    ASSERT_TRUE(s.Expect(u8"は既に存在します。上書きしてよろしいですか？ [y/n] ")) << s.Transcript();
    s.Answer("n");
    ASSERT_TRUE(s.Expect(u8"名前を付けて保存")) << s.Transcript();
    s.Answer(dir / "other");  // no extension: .EXE is added
    EXPECT_EQ(0, s.Wait()) << s.Transcript();
    EXPECT_EQ(mine, ReadFileBytes(dir / "report.EXE"));
    EXPECT_TRUE(ReadSealed(ReadFileBytes(dir / "other.EXE"), "password").content.has_value());
}

// The status says how the run ended, not what was shown on the way: a file
// not found (reported as an error) and corrected, then the replacement and
// the Save As declined, is a declined question with nothing done.
TEST(SealerPrompts, StatusTellsHowTheRunEndedNotWhatWasShownOnTheWay) {
    ScratchDir dir;
    WriteFileBytes(dir / "report.txt", PatternBytes(100));
    Bytes mine = {'m', 'i', 'n', 'e'};
    WriteFileBytes(dir / "report.EXE", mine);
    TerminalSession s({kSealer});

    ASSERT_TRUE(s.Expect("Password phrase: ")) << s.Transcript();
    s.Answer("password", true);
    ASSERT_TRUE(s.Expect("Password phrase (again): ")) << s.Transcript();
    s.Answer("password", true);
    ASSERT_TRUE(s.Expect("File to seal: ")) << s.Transcript();
    s.Answer(dir / "missing.txt");
    ASSERT_TRUE(s.Expect("(empty for none): ")) << s.Transcript();
    s.Answer("");
    ASSERT_TRUE(s.Expect("Number [2]: ")) << s.Transcript();
    s.Answer("");
    ASSERT_TRUE(s.Expect(dir / "missing.txt: no such file")) << s.Transcript();
    ASSERT_TRUE(s.Expect("File to seal [" + dir / "missing.txt" + "]: ")) << s.Transcript();
    s.Answer(dir / "report.txt");
    ASSERT_TRUE(s.Expect("[y/n] ")) << s.Transcript();
    s.Answer("n");
    ASSERT_TRUE(s.Expect("Save as (empty to cancel): ")) << s.Transcript();
    s.Answer("");
    EXPECT_EQ(1, s.Wait()) << s.Transcript();
    EXPECT_EQ(mine, ReadFileBytes(dir / "report.EXE"));
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), ListDir(dir.Path()));
}

// Without the program, the questions lead to NAME.zub, and a name typed
// at Save As without an extension gets .zub.
TEST(SealerPrompts, WithoutTheProgramTheNamesEndInZub) {
    ScratchDir dir;
    WriteFileBytes(dir / "report.txt", PatternBytes(100));
    Bytes mine = {'m', 'i', 'n', 'e'};
    WriteFileBytes(dir / "report.zub", mine);
    TerminalSession s({kSealer, "--no-program", "--kdf-iterations", "100000"}, kJapanese);

    ASSERT_TRUE(s.Expect(u8"パスワード文: ")) << s.Transcript();
    s.Answer("password", true);
    ASSERT_TRUE(s.Expect(u8"パスワード文 (確認): ")) << s.Transcript();
    s.Answer("password", true);
    ASSERT_TRUE(s.Expect(u8"暗号化するファイル: ")) << s.Transcript();
    s.Answer(dir / "report.txt");
    ASSERT_TRUE(s.Expect(u8"パスワード文のヒント")) << s.Transcript();
    s.Answer("");
    ASSERT_TRUE(s.Expect(u8"番号 [2]: ")) << s.Transcript();
    s.Answer("");
    ASSERT_TRUE(s.Expect(dir / u8"report.zub は既に存在します。上書きしてよろしいですか？ [y/n] "))
        << s.Transcript();
    s.Answer("n");
    ASSERT_TRUE(s.Expect(u8"名前を付けて保存")) << s.Transcript();
    s.Answer(dir / "other");
    ASSERT_TRUE(s.Expect(u8"暗号ファイル " + dir / "other.zub" + u8" を作成しました。")) << s.Transcript();
    EXPECT_EQ(0, s.Wait()) << s.Transcript();
    EXPECT_EQ(mine, ReadFileBytes(dir / "report.zub"));
    SealedContents sealed = ReadSealed(ReadFileBytes(dir / "other.zub"), "password");
    EXPECT_TRUE(sealed.stub.empty());
    EXPECT_TRUE(sealed.content == PatternBytes(100));
}

// A phrase too short given in a script or on a terminal is an error that
// says so; the terminal does not turn it into the questions.
TEST(SealerPrompts, ShortPhraseIsAnErrorNotAQuestion) {
    ScratchDir dir;
    WriteFileBytes(dir / "report.txt", PatternBytes(100));
    TerminalSession s({kSealer, dir / "report.txt", "short"});
    EXPECT_EQ(1, s.Wait());
    EXPECT_EQ(
        "zubseal: the password phrase is too short: give at least 8 characters (4 Japanese characters)\n",
        s.Transcript());
    EXPECT_EQ((std::vector<std::string>{"report.txt"}), ListDir(dir.Path()));
}

// A NUL typed at any question is refused whole and the question asked
// again: nothing typed is cut at it (a phrase cut there would seal with its
// first half, which the recipient never typed). One row per question, the
// rest of the conversation answered as usual.
TEST(SealerPrompts, AnswerWithNulIsRefusedAndAskedAgain) {
    const std::string kPhrase = "abcdefghijklmnop";
    const std::string kRefusal = "the answer holds a NUL byte (Ctrl-@); type it again";
    struct Exchange {
        std::string prompt, answer;
        bool secret;
    };
    struct {
        size_t question;  // which exchange gets the answer with a NUL first
        std::string withNul;
    } rows[] = {
        {0, std::string("abcdefgh\0ijklmnop", 17)},  // cut, the same as the next answer's half
        {1, std::string("abcdefghijklmnop\0", 17)},
        {2, std::string("report.txt\0.old", 15)},
        {3, std::string("the usual\0 one", 14)},
        {4, std::string("n\0", 2)},
        {5, std::string("3\0", 2)},
        {6, std::string("y\0", 2)},  // cut, it would replace the file kept
        {7, std::string("other\0.bin", 10)},
    };
    for (auto& row : rows) {
        ScratchDir dir;
        WriteFileBytes(dir / "report.txt", PatternBytes(100));
        Bytes mine = {'m', 'i', 'n', 'e'};
        WriteFileBytes(dir / "report.EXE", mine);
        const Exchange exchanges[] = {
            {"Password phrase: ", kPhrase, true},
            {"Password phrase (again): ", kPhrase, true},
            {"File to seal: ", dir / "report.txt", false},
            {"Hint for the password phrase (empty for none): ", "the usual one", false},
            {"before the hint [Y/n]: ", "n", false},
            {"Number [2]: ", "", false},
            {"report.EXE exists. Replace it? [y/n] ", "n", false},
            {"Save as (empty to cancel): ", dir / "other", false},
        };
        std::string what = "question " + std::to_string(row.question);
        TerminalSession s({kSealer, "--kdf-iterations", "100000"});
        for (size_t i = 0; i < std::size(exchanges); ++i) {
            ASSERT_TRUE(s.Expect(exchanges[i].prompt)) << what << s.Transcript();
            if (i == row.question) {
                s.Answer(row.withNul, exchanges[i].secret);
                ASSERT_TRUE(s.Expect(kRefusal)) << what << s.Transcript();
                ASSERT_TRUE(s.Expect(exchanges[i].prompt)) << what << s.Transcript();
            }
            s.Answer(exchanges[i].answer, exchanges[i].secret);
        }
        EXPECT_EQ(0, s.Wait()) << what << s.Transcript();
        EXPECT_EQ(mine, ReadFileBytes(dir / "report.EXE")) << what;
        SealedContents sealed = ReadSealed(ReadFileBytes(dir / "other.EXE"), kPhrase);
        ASSERT_TRUE(sealed.content.has_value()) << what;
        EXPECT_TRUE(sealed.content == PatternBytes(100)) << what;
        EXPECT_EQ("the usual one", sealed.hint.value_or("(none)")) << what;
        EXPECT_FALSE(ReadSealed(ReadFileBytes(dir / "other.EXE"), "abcdefgh").content.has_value()) << what;
    }
}

}  // namespace
