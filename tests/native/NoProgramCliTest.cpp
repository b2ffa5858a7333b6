// zubseal --no-program writes NAME.zub: the strong format's data with no
// program in front, for a recipient who opens it with a reader. zubopen
// opens it as any strong file, says it holds no program without warning
// about one, and refuses a wrong phrase or a changed piece with nothing
// left behind; the independent reader opens it too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "ProgramRun.h"
#include "SealedFixture.h"
#include "SealedReader.h"

using namespace zubtest;

namespace {

const std::string kSealer = ZUB_NATIVE_SEALER;
const std::string kOpener = ZUB_NATIVE_OPENER;
const char kPhrase[] = "correct horse battery";

struct NoProgram : ::testing::Test {
    ScratchDir dir;
    std::string pw = dir / "pw";

    NoProgram() { WriteFileBytes(pw, Bytes(kPhrase, kPhrase + sizeof kPhrase - 1)); }

    // zubseal --no-program with the least iteration count, then `args`.
    ProgramResult Seal(const std::vector<std::string>& args, const std::string& input = std::string()) {
        std::vector<std::string> argv = {kSealer, "--no-program", "--kdf-iterations", "100000"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, input);
    }
    ProgramResult Open(const std::vector<std::string>& args, const std::string& input = std::string()) {
        std::vector<std::string> argv = {kOpener};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, input);
    }
    // report.zub beside report.txt, holding `content`.
    std::string SealReport(const Bytes& content) {
        WriteFileBytes(dir / "report.txt", content);
        ProgramResult r = Seal({"--password-file", pw, dir / "report.txt"});
        EXPECT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err);
        return dir / "report.zub";
    }
};

// Lengths around a piece: the payload starts at the first byte of the file.
TEST_F(NoProgram, SealsTheDataAloneAndOpensIt) {
    for (size_t size : {(size_t)0, (size_t)1, (size_t)65536, (size_t)3 * 65536 + 5}) {
        SCOPED_TRACE(size);
        Bytes content = PatternBytes(size, (uint32_t)size + 11);
        std::string sealed = SealReport(content);
        EXPECT_EQ((std::vector<std::string>{"pw", "report.txt", "report.zub"}), ListDir(dir.Path()));
        SealedContents read = ReadSealed(ReadFileBytes(sealed), kPhrase);
        ASSERT_TRUE(read.valid);
        ASSERT_TRUE(read.strong.has_value());
        EXPECT_TRUE(read.stub.empty()) << "no program in front of the payload";
        EXPECT_EQ("report.txt", read.name);
        ASSERT_TRUE(read.content.has_value());
        EXPECT_TRUE(*read.content == content);

        ProgramResult tested = Open({"--test", "--password-file", pw, sealed});
        EXPECT_EQ(0, tested.status) << tested.err;
        EXPECT_EQ("", tested.err) << "no warning about a program that is not there";
        // Restored under its stored name, beside the sealed file.
        unlink((dir / "report.txt").c_str());
        ProgramResult opened = Open({"--password-file", pw, sealed});
        ASSERT_EQ(0, opened.status) << opened.err;
        EXPECT_EQ("", opened.err);
        EXPECT_TRUE(ReadFileBytes(dir / "report.txt") == content);
        unlink(sealed.c_str());
    }
}

// The rule of the sealed program's name, with .zub: never the input's own name.
TEST_F(NoProgram, NamedAfterTheInput) {
    struct {
        const char* input;
        const char* output;
    } rows[] = {{"setup.exe", "setup.zub"}, {"notes.ZUB", "notes(ZUB).zub"}, {"README", "README.zub"}};
    for (auto& row : rows) {
        ScratchDir here;
        WriteFileBytes(here / row.input, PatternBytes(10));
        ProgramResult r = Seal({"--password-file", pw, here / row.input});
        ASSERT_EQ(0, r.status) << row.input << ": " << r.err;
        std::vector<std::string> expected = {row.input, row.output};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, ListDir(here.Path())) << row.input;
        EXPECT_EQ(row.input, ReadSealed(ReadFileBytes(here / row.output), kPhrase).name);
    }
}

TEST_F(NoProgram, OutPathAndPipes) {
    Bytes content = PatternBytes(100000, 3);
    std::string data(content.begin(), content.end());
    WriteFileBytes(dir / "report.txt", content);

    ProgramResult r = Seal({"--password-file", pw, "-o", dir / "custom.bin", dir / "report.txt"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ((std::vector<std::string>{"custom.bin", "pw", "report.txt"}), ListDir(dir.Path()));
    EXPECT_TRUE(ReadSealed(ReadFileBytes(dir / "custom.bin"), kPhrase).stub.empty());

    r = Seal({"--password-file", pw, "--name", "piped.txt", "-o", "-", "-"}, data);
    ASSERT_EQ(0, r.status) << r.err;
    SealedContents piped = ReadSealed(Bytes(r.out.begin(), r.out.end()), kPhrase);
    EXPECT_TRUE(piped.stub.empty());
    EXPECT_EQ("piped.txt", piped.name);
    EXPECT_TRUE(piped.content == content);

    ProgramResult opened = Open({"--password-file", pw, "-o", "-", "-"}, r.out);
    ASSERT_EQ(0, opened.status) << opened.err;
    EXPECT_EQ("", opened.err);
    EXPECT_TRUE(opened.out == data);
}

TEST_F(NoProgram, InfoSaysThereIsNoProgram) {
    std::string sealed = SealReport(PatternBytes(5000));
    ProgramResult info = Open({"--info", sealed});
    ASSERT_EQ(0, info.status) << info.err;
    EXPECT_EQ("", info.err);
    EXPECT_NE(std::string::npos, info.out.find("format: strong\n")) << info.out;
    EXPECT_NE(
        std::string::npos,
        info.out.find("\nprogram: none: only the sealed data, as in a .zub file, with no program to run\n"))
        << info.out;

    ProgramResult json = Open({"--info", "--json", sealed});
    ASSERT_EQ(0, json.status) << json.err;
    EXPECT_EQ("", json.err);
    EXPECT_NE(std::string::npos,
              json.out.find("  \"program_length\": 0,\n  \"program_sha256\": null,\n"
                            "  \"program_origin\": \"none\",\n  \"program_release\": null\n"))
        << json.out;

    ProgramResult japanese = RunProgram({kOpener, "--info", sealed}, "", {"LANG=ja_JP.UTF-8"});
    EXPECT_NE(std::string::npos, japanese.out.find(u8"なし: .zub ファイルと同じく")) << japanese.out;
}

// A wrong phrase is told before anything exists; a changed piece, even the
// last of several, or a file cut at its first byte, where the payload
// begins, leaves no restored file behind.
TEST_F(NoProgram, WrongPhraseAndDamageLeaveNothing) {
    Bytes content = PatternBytes(3 * 65536 + 5, 8);
    std::string sealed = SealReport(content);
    unlink((dir / "report.txt").c_str());
    Bytes genuine = ReadFileBytes(sealed);
    Bytes firstPiece = genuine, lastPiece = genuine, cut(genuine.begin() + 1, genuine.end());
    firstPiece[10] ^= 0x01;
    lastPiece[3 * 65552 + 2] ^= 0x80;
    WriteFileBytes(dir / "wrong", Bytes{'n', 'o', 't', ' ', 't', 'h', 'i', 's'});
    struct {
        const char* what;
        Bytes file;
        std::string phrase;
        int status;
        std::string message;
    } rows[] = {
        {"wrong phrase", genuine, dir / "wrong", 2,
         "zubopen: " + dir / "odd.zub" + ": wrong password phrase\n"},
        {"first piece changed", firstPiece, pw, 3,
         "zubopen: " + dir / "odd.zub" + " is damaged: piece 1 of its content fails its check\n"},
        {"last piece changed", lastPiece, pw, 3,
         "zubopen: " + dir / "odd.zub" + " is damaged: piece 4 of its content fails its check\n"},
        {"first byte cut", cut, pw, 3,
         "zubopen: " + dir / "odd.zub" +
             " is damaged: its trailer describes a layout that does not fit the file\n"},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.what);
        WriteFileBytes(dir / "odd.zub", row.file);
        ProgramResult tested = Open({"--test", "--password-file", row.phrase, dir / "odd.zub"});
        EXPECT_EQ(row.status, tested.status);
        EXPECT_EQ(row.message, tested.err);
        ProgramResult opened = Open({"--password-file", row.phrase, dir / "odd.zub"});
        EXPECT_EQ(row.status, opened.status);
        EXPECT_EQ(row.message, opened.err);
        EXPECT_EQ((std::vector<std::string>{"odd.zub", "pw", "report.zub", "wrong"}), ListDir(dir.Path()));
    }

    // A byte put in front is a program part, and no stub of zub.
    Bytes prefixed = genuine;
    prefixed.insert(prefixed.begin(), 'M');
    WriteFileBytes(dir / "odd.zub", prefixed);
    ProgramResult opened = Open({"--password-file", pw, "-o", dir / "out", dir / "odd.zub"});
    EXPECT_EQ(0, opened.status);
    EXPECT_NE(std::string::npos, opened.err.find("does not begin with a stub of zub")) << opened.err;
    EXPECT_TRUE(ReadFileBytes(dir / "out") == content);
}

// The reader written from the format's description alone finds the payload
// at the start of the file.
TEST_F(NoProgram, OpensInTheIndependentReader) {
    Bytes content = PatternBytes(65536 + 9, 6);
    std::string sealed = SealReport(content);
    ProgramResult python = RunProgram({ZUB_PYTHON, ZUB_STRONG_READER, sealed, pw, dir / "python.out"});
    ASSERT_EQ(0, python.status) << python.err;
    EXPECT_NE(std::string::npos, python.out.find("\"stub_length\": 0")) << python.out;
    EXPECT_TRUE(ReadFileBytes(dir / "python.out") == content);
}

}  // namespace
