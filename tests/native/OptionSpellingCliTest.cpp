// Both native programs take long options by their full names only, answer
// a mistyped or foreign one (age's, gpg's, openssl's) with what it probably
// meant, and never print what was typed after it: a phrase given to a
// mistyped option stays off standard error and out of logs.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "SealedFixture.h"

using namespace zubtest;

namespace {

const std::string kSealer = ZUB_NATIVE_SEALER;
const std::string kOpener = ZUB_NATIVE_OPENER;
const std::string kSecret = "correct horse battery";

struct OptionSpelling : ::testing::Test {
    ScratchDir dir;
    std::string input = dir / "report.txt";
    std::string sealed = dir / "report.EXE";

    void SetUp() override {
        WriteFileBytes(input, PatternBytes(100));
        SealRecipe recipe;
        recipe.phrase = kSecret;
        recipe.name = "report.txt";
        WriteFileBytes(sealed, Seal(BuildStub(), PatternBytes(100), recipe));
    }
    // The program with `args`, then the file it works on.
    ProgramResult Run(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment = {}) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back(program == kSealer ? input : sealed);
        return RunProgram(argv, "", environment);
    }
};

TEST_F(OptionSpelling, MistypedAndForeignOptionsAreRefusedWithoutTheirValue) {
    struct {
        std::vector<std::string> args;
        const char* sealer;  // the message after "zubseal: "
        const char* opener;  // after "zubopen: "; nullptr: as the sealer's
    } rows[] = {
        // Prefixes of --password-file, which getopt_long would take for it.
        {{"--password", kSecret}, "unknown option '--password'; did you mean --password-file?", nullptr},
        {{"--pass", kSecret}, "unknown option '--pass'; did you mean --password-file?", nullptr},
        {{"--password=" + kSecret}, "unknown option '--password'; did you mean --password-file?", nullptr},
        {{"--password-f", kSecret}, "unknown option '--password-f'; did you mean --password-file?", nullptr},
        {{"--passwd", kSecret}, "unknown option '--passwd'; did you mean --password-file?", nullptr},
        {{"--pasphrase-file", kSecret},
         "unknown option '--pasphrase-file'; did you mean --password-file?",
         nullptr},
        {{"--pasword-file", kSecret},
         "unknown option '--pasword-file'; did you mean --password-file?",
         nullptr},
        // Other tools' spellings.
        {{"--passphrase-file", kSecret},
         "unknown option '--passphrase-file'; did you mean --password-file?",
         nullptr},
        {{"--passphrase=" + kSecret},
         "unknown option '--passphrase'; did you mean --password-file?",
         nullptr},
        {{"--passin", kSecret}, "unknown option '--passin'; did you mean --password-file?", nullptr},
        {{"-passin", kSecret}, "unknown option '-passin'; did you mean --password-file?", nullptr},
        {{"-pass", kSecret}, "unknown option '-pass'; did you mean --password-file?", nullptr},
        {{"--output", kSecret}, "unknown option '--output'; did you mean -o/--out?", nullptr},
        {{"--output=" + kSecret}, "unknown option '--output'; did you mean -o/--out?", nullptr},
        {{"-out", kSecret}, "unknown option '-out'; did you mean -o/--out?", nullptr},
        {{"--iter", kSecret},
         "unknown option '--iter'; did you mean --kdf-iterations?",
         "unknown option '--iter'"},  // the opener has no such option
        // Close to one option or to several.
        {{"--ou", kSecret}, "unknown option '--ou'; did you mean -o/--out?", nullptr},
        {{"--verbos"}, "unknown option '--verbos'; did you mean --verbose?", nullptr},
        {{"--VERBOSE"}, "unknown option '--VERBOSE'; did you mean --verbose?", nullptr},
        {{"--jsno"}, "unknown option '--jsno'", "unknown option '--jsno'; did you mean --json?"},
        {{"--tes"},
         "unknown option '--tes'; did you mean -y/--yes?",
         "unknown option '--tes'; did you mean -y/--yes or --test?"},
        {{"--no-progam"},
         "unknown option '--no-progam'; did you mean --no-program?",
         "unknown option '--no-progam'"},
        {{"--frobnicate=" + kSecret}, "unknown option '--frobnicate'", nullptr},
        // Known options, wrongly given.
        {{"--out="}, "option '--out' needs a value", nullptr},
        {{"--yes=" + kSecret}, "option '--yes' takes no value", nullptr},
        // A bundle of letters after a long option: the letter is named.
        {{"--verbose", "-xy"}, "unknown option '-x'", nullptr},
    };
    for (auto& row : rows) {
        for (const std::string& program : {kSealer, kOpener}) {
            bool isSealer = program == kSealer;
            std::string expected = std::string(isSealer ? "zubseal: " : "zubopen: ") +
                                   (isSealer || !row.opener ? row.sealer : row.opener) + "\n" + "Try '" +
                                   (isSealer ? "zubseal" : "zubopen") + " --help'.\n";
            ProgramResult r = Run(program, row.args);
            std::string label = program + " " + row.args[0];
            EXPECT_EQ(1, r.status) << label << ": " << r.err;
            EXPECT_EQ(expected, r.err) << label;
            EXPECT_EQ("", r.out) << label;
            EXPECT_EQ(std::string::npos, r.err.find("horse")) << label << ": the value was shown";
        }
    }
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), ListDir(dir.Path()));
}

// A password file that does not exist may be the phrase typed in its
// place: it is not repeated. One that exists is named as ever.
TEST_F(OptionSpelling, MissingPasswordFileIsNotNamed) {
    std::string phraseAsPath = "no/" + kSecret;
    for (const std::string& program : {kSealer, kOpener}) {
        for (const std::string& value : {kSecret, phraseAsPath, std::string(300, 'x')}) {
            ProgramResult r = Run(program, {"--password-file", value});
            EXPECT_EQ(4, r.status) << program << " " << value;
            EXPECT_EQ(
                program.substr(program.rfind('/') + 1) +
                    ": --password-file names no existing file (the name is not repeated: it might be the "
                    "password phrase itself)\n",
                r.err)
                << program << " " << value;
        }
        ProgramResult folder = Run(program, {"--password-file", dir.Path()});
        EXPECT_NE(std::string::npos, folder.err.find(dir.Path() + ": ")) << folder.err;
    }
}

TEST_F(OptionSpelling, SuggestionsInJapanese) {
    ProgramResult r = Run(kOpener, {"--password", kSecret}, {"LANG=ja_JP.UTF-8"});
    EXPECT_EQ(
        u8"zubopen: 不明なオプション '--password' (--password-file のことですか?)\n"
        u8"詳しくは 'zubopen --help' を実行してください。\n",
        r.err);
}

}  // namespace
