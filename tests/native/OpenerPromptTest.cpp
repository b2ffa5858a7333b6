// The native zubopen at a terminal, answered as a person answers it: the
// hint first (its Japanese heading line in the user's language), a wrong phrase typed again without losing
// the save path, a declined overwrite leading to another name, and the progress bar only where it helps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ProgramRun.h"
#include "SealedFixture.h"
#include "TerminalSession.h"

using namespace zubtest;

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;
const Bytes kStub = BuildStub();

SealRecipe Recipe() {
    SealRecipe recipe;
    recipe.phrase = "correct horse";
    recipe.name = "report.doc";
    recipe.hint = Cp932(u8"いつもの\r\nthe usual one");
    return recipe;
}

TEST(OpenerPrompts, WrongPhraseIsAskedAgainAndTheSavePathKept) {
    ScratchDir dir;
    WriteFileBytes(dir / "s.exe", Seal(kStub, PatternBytes(3000), Recipe()));
    TerminalSession s({kOpener, dir / "s.exe"});

    ASSERT_TRUE(s.Expect(u8"いつもの\nthe usual one\n")) << s.Transcript();
    ASSERT_TRUE(s.Expect("Password phrase: ")) << s.Transcript();
    s.Answer("\r\n", true);  // nothing but a line break: empty, asked again
    ASSERT_TRUE(s.Expect("the password phrase is empty")) << s.Transcript();
    ASSERT_TRUE(s.Expect("Password phrase: ")) << s.Transcript();
    s.Answer("not the phrase", true);
    ASSERT_TRUE(s.Expect("Save to [" + dir / "report.doc" + "]: ")) << s.Transcript();
    s.Answer(dir / "chosen.doc");
    ASSERT_TRUE(s.Expect("zubopen: " + dir / "s.exe" + ": wrong password phrase, or the file was changed\n"))
        << s.Transcript();
    ASSERT_TRUE(s.Expect("Password phrase: ")) << s.Transcript();
    s.Answer("correct horse", true);
    ASSERT_TRUE(s.Expect("saved " + dir / "chosen.doc")) << s.Transcript();
    EXPECT_EQ(0, s.Wait()) << s.Transcript();
    EXPECT_EQ(std::string::npos,
              s.Transcript().find("Save to [", s.Transcript().find("wrong password phrase")))
        << "the save path is asked once: " << s.Transcript();
    EXPECT_EQ(PatternBytes(3000), ReadFileBytes(dir / "chosen.doc"));
    EXPECT_EQ((std::vector<std::string>{"chosen.doc", "s.exe"}), ListDir(dir.Path()));
}

// The hint's Japanese heading line as the user's language shows it: "Hint:"
// in English, the line itself in Japanese.
TEST(OpenerPrompts, HintHeadingInTheUsersLanguage) {
    ScratchDir dir;
    SealRecipe recipe = Recipe();
    recipe.hint = Cp932(u8"パスワード文のヒント：\r\nthe usual one");
    WriteFileBytes(dir / "s.exe", Seal(kStub, PatternBytes(30), recipe));
    struct {
        const char* locale;
        const char* shown;
        const char* prompt;
    } rows[] = {
        {"LANG=en_US.UTF-8", "Hint:\nthe usual one\n", "Password phrase: "},
        {"LANG=ja_JP.UTF-8", u8"パスワード文のヒント：\nthe usual one\n", u8"パスワード文: "},
    };
    for (auto& row : rows) {
        TerminalSession s({kOpener, "--test", dir / "s.exe"}, {row.locale});
        ASSERT_TRUE(s.Expect(row.shown)) << s.Transcript();
        ASSERT_TRUE(s.Expect(row.prompt)) << s.Transcript();
        s.Answer("correct horse", true);
        EXPECT_EQ(0, s.Wait()) << s.Transcript();
    }
}

TEST(OpenerPrompts, DecliningTheOverwriteAsksForAnotherName) {
    ScratchDir dir;
    WriteFileBytes(dir / "s.exe", Seal(kStub, PatternBytes(3000), Recipe()));
    Bytes mine = {'m', 'i', 'n', 'e'};
    WriteFileBytes(dir / "report.doc", mine);
    TerminalSession s({kOpener, "-q", dir / "s.exe"});

    ASSERT_TRUE(s.Expect("Password phrase: ")) << s.Transcript();
    s.Answer("correct horse", true);
    ASSERT_TRUE(s.Expect("Save to [" + dir / "report.doc" + "]: ")) << s.Transcript();
    s.Answer("");
    ASSERT_TRUE(s.Expect(dir / "report.doc exists. Replace it? [y/n] ")) << s.Transcript();
    s.Answer("n");
    ASSERT_TRUE(s.Expect("Save as (empty to cancel): ")) << s.Transcript();
    s.Answer(dir / "other.doc");
    EXPECT_EQ(0, s.Wait()) << s.Transcript();
    EXPECT_EQ(std::string::npos, s.Transcript().find("the usual one")) << "-q shows no hint";
    EXPECT_EQ(mine, ReadFileBytes(dir / "report.doc"));
    EXPECT_EQ(PatternBytes(3000), ReadFileBytes(dir / "other.doc"));
}

// Restored bytes are never shown on a screen: standard output on a terminal
// is refused before anything is decrypted.
TEST(OpenerPrompts, TerminalIsNoPlaceForTheContent) {
    ScratchDir dir;
    WriteFileBytes(dir / "s.exe", Seal(kStub, PatternBytes(3000), Recipe()));
    WriteFileBytes(dir / "pw", Bytes{'c', 'o', 'r', 'r', 'e', 'c', 't', ' ', 'h', 'o', 'r', 's', 'e'});
    TerminalSession s({kOpener, "--password-file", dir / "pw", "-o", "-", dir / "s.exe"});
    EXPECT_EQ(1, s.Wait());
    EXPECT_NE(std::string::npos,
              s.Transcript().find("zubopen: standard output is a terminal: the bytes are not for a screen "
                                  "(redirect them, or give -o FILE)\n"))
        << s.Transcript();
    EXPECT_EQ((std::vector<std::string>{"pw", "s.exe"}), ListDir(dir.Path()));
}

// A bar for large inputs only, never "0.0 / 0.0 MiB", and none with -q.
TEST(OpenerPrompts, ProgressBarOnlyForLargeInputs) {
    ScratchDir dir;
    SealRecipe recipe = Recipe();
    recipe.hint.reset();
    WriteFileBytes(dir / "small.exe", Seal(kStub, PatternBytes(13), recipe));
    WriteFileBytes(dir / "large.exe", Seal(kStub, PatternBytes(6 << 20), recipe));
    WriteFileBytes(dir / "pw", Bytes{'c', 'o', 'r', 'r', 'e', 'c', 't', ' ', 'h', 'o', 'r', 's', 'e'});
    struct {
        std::vector<std::string> options;
        std::string sealed;
        bool bar;
    } rows[] = {{{}, "small.exe", false}, {{}, "large.exe", true}, {{"-q"}, "large.exe", false}};
    for (auto& row : rows) {
        std::vector<std::string> argv = {kOpener, "--test", "--password-file", dir / "pw"};
        argv.insert(argv.end(), row.options.begin(), row.options.end());
        argv.push_back(dir / row.sealed);
        TerminalSession s(argv);
        EXPECT_EQ(0, s.Wait()) << s.Transcript();
        EXPECT_EQ(row.bar, s.Transcript().find(" MiB") != std::string::npos) << row.sealed << s.Transcript();
        EXPECT_EQ(std::string::npos, s.Transcript().find("0.0 / 0.0 MiB"));
    }
}

// A NUL typed at any question is refused whole and the question asked
// again: nothing typed is cut at it. One row per question, the rest of the
// conversation answered as usual.
TEST(OpenerPrompts, AnswerWithNulIsRefusedAndAskedAgain) {
    struct Exchange {
        std::string prompt, answer;
        bool secret;
    };
    struct {
        size_t question;  // which exchange gets the answer with a NUL first
        std::string withNul;
    } rows[] = {
        {0, std::string("correct horse\0battery", 21)},  // cut, it would be the phrase
        {1, std::string("elsewhere\0.doc", 14)},
        {2, std::string("y\0", 2)},  // cut, it would replace the file kept
        {3, std::string("chosen\0.txt", 11)},
    };
    for (auto& row : rows) {
        ScratchDir dir;
        WriteFileBytes(dir / "s.exe", Seal(kStub, PatternBytes(3000), Recipe()));
        Bytes mine = {'m', 'i', 'n', 'e'};
        WriteFileBytes(dir / "report.doc", mine);
        const Exchange exchanges[] = {
            {"Password phrase: ", "correct horse", true},
            {"Save to [" + dir / "report.doc" + "]: ", "", false},
            {dir / "report.doc exists. Replace it? [y/n] ", "n", false},
            {"Save as (empty to cancel): ", dir / "chosen.doc", false},
        };
        std::string what = "question " + std::to_string(row.question);
        TerminalSession s({kOpener, "-q", dir / "s.exe"});
        for (size_t i = 0; i < std::size(exchanges); ++i) {
            ASSERT_TRUE(s.Expect(exchanges[i].prompt)) << what << s.Transcript();
            if (i == row.question) {
                s.Answer(row.withNul, exchanges[i].secret);
                ASSERT_TRUE(s.Expect("the answer holds a NUL byte (Ctrl-@); type it again"))
                    << what << s.Transcript();
                ASSERT_TRUE(s.Expect(exchanges[i].prompt)) << what << s.Transcript();
            }
            s.Answer(exchanges[i].answer, exchanges[i].secret);
        }
        EXPECT_EQ(0, s.Wait()) << what << s.Transcript();
        EXPECT_EQ(std::string::npos, s.Transcript().find("wrong password phrase")) << what << s.Transcript();
        EXPECT_EQ(mine, ReadFileBytes(dir / "report.doc")) << what;
        EXPECT_EQ(PatternBytes(3000), ReadFileBytes(dir / "chosen.doc")) << what;
        EXPECT_EQ((std::vector<std::string>{"chosen.doc", "report.doc", "s.exe"}), ListDir(dir.Path()))
            << what;
    }
}

}  // namespace
