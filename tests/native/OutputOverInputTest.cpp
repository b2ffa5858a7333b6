// The file a run reads is never what it writes to, however the output is
// named: a descriptor the caller opened on the input (/dev/fd/N,
// /proc/self/fd/N, /dev/stdin) or standard output itself opened on it
// ("-" with 1<>FILE). Both programs refuse before writing a byte, and the
// input stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"
#include "SealedFixture.h"

using namespace zubtest;

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;
const std::string kSealer = ZUB_NATIVE_SEALER;
const char kPhrase[] = "correct horse";

// The program run by a shell that first opens `redirection` (such as "3<>")
// on the file named in ZUBTEST_INPUT, as a user's command line would.
ProgramResult RunRedirected(const std::vector<std::string>& argv, const std::string& redirection,
                            const std::string& input) {
    std::vector<std::string> shell = {"/bin/sh", "-c", "exec \"$@\" " + redirection + "\"$ZUBTEST_INPUT\"",
                                      "sh"};
    shell.insert(shell.end(), argv.begin(), argv.end());
    return RunProgram(shell, std::string(), {"ZUBTEST_INPUT=" + input});
}

TEST(OutputOverInput, RefusedWhateverNamesIt) {
    ScratchDir dir;
    std::string pw = dir / "pw";
    WriteFileBytes(pw, Bytes(kPhrase, kPhrase + sizeof kPhrase - 1));
    SealRecipe recipe;
    recipe.phrase = kPhrase;
    recipe.name = "report.doc";
    struct Tool {
        std::string name, input, refusal;
        Bytes content;
        std::vector<std::string> command;
    } tools[] = {
        {"zubopen",
         dir / "x.EXE",
         "it is the sealed file being read",
         Seal(BuildStub(), PatternBytes(70000), recipe),
         {kOpener, "--password-file", pw, "--yes"}},
        {"zubseal",
         dir / "c2.bin",
         "it is the file being sealed",
         PatternBytes(70000),
         {kSealer, "--kdf-iterations", "100000", "--password-file", pw, "--yes", "--name", "c2.bin"}},
    };
    struct {
        std::string out;  // "-o" argument
        std::string redirection;
        bool fromStandardInput;  // the input given as "-"
        std::string shownAs;
    } rows[] = {
        {"/dev/fd/3", "3<>", false, "/dev/fd/3"},
        {"/proc/self/fd/3", "3<>", false, "/proc/self/fd/3"},
        {"/dev/stdin", "<", false, "/dev/stdin"},
        {"-", "1<>", false, "standard output"},
        // Read through standard input, the input is still the file behind it.
        {"/dev/stdin", "<", true, "/dev/stdin"},
        {"/dev/fd/3", "3<>", true, "/dev/fd/3"},
        {"-", "1<>", true, "standard output"},
    };
    for (Tool& tool : tools) {
        for (auto& row : rows) {
            WriteFileBytes(tool.input, tool.content);
            std::vector<std::string> before = ListDir(dir.Path());
            std::string what = tool.name + " -o " + row.out + " " + row.redirection + "input" +
                               (row.fromStandardInput ? ", input from standard input" : "");
            std::vector<std::string> argv = tool.command;
            // --name is for standard input only.
            if (tool.name == "zubseal" && !row.fromStandardInput)
                argv.resize(argv.size() - 2);
            argv.insert(argv.end(), {"-o", row.out, row.fromStandardInput ? "-" : tool.input});
            std::string redirection = row.redirection;
            if (row.fromStandardInput && redirection != "<")
                redirection = "<\"$ZUBTEST_INPUT\" " + redirection;
            ProgramResult r = RunRedirected(argv, redirection, tool.input);
            EXPECT_EQ(4, r.status) << what << ": " << r.err;
            EXPECT_EQ(tool.name + ": cannot create " + row.shownAs + ": " + tool.refusal + "\n", r.err)
                << what;
            EXPECT_EQ(tool.content, ReadFileBytes(tool.input)) << what;
            EXPECT_EQ(before, ListDir(dir.Path())) << what;
        }
    }
}

}  // namespace
