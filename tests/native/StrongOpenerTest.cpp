// The native zubopen on files of the strong format: the reference vectors
// give back every listed value, a refused layout is damage before any
// question, a wrong phrase is told before any output exists, and a piece
// that fails after the check ends the run with nothing of that piece
// written, wherever it lies among the batches the opener reads.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "SealedFixture.h"
#include "TerminalSession.h"

using namespace zubtest;

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;
const std::string kVectors = ZUB_VECTOR_DIR;
const char kPhrase[] = "correct horse";
// A sealed piece takes 16 bytes more than its 65536 plaintext bytes; kSealedPiece locates pieces
// in the sealed file, and kBatch is the batch length in pieces that the size and damage tests
// straddle.
const size_t kPiece = 65536, kSealedPiece = 65552, kBatch = 8;

// Takes hex digits in pairs; a trailing odd digit is dropped, and a non-hex pair makes std::stoi
// throw.
Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back((uint8_t)std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

SealRecipe StrongRecipe() {
    SealRecipe recipe;
    recipe.strong = true;
    recipe.phrase = kPhrase;
    recipe.name = "report.doc";
    recipe.hint = Cp932(u8"パスワード文のヒント：\r\nいつもの");
    recipe.flags = 3;
    return recipe;
}

// Each test gets its own scratch directory with "pw" holding kPhrase; Open puts the opener's path
// first in argv, and Sealed writes s.exe from the stub, the content and the recipe.
struct StrongOpener : ::testing::Test {
    ScratchDir dir;
    void SetUp() override { WriteFileBytes(dir / "pw", Bytes(kPhrase, kPhrase + strlen(kPhrase))); }
    ProgramResult Open(std::vector<std::string> args) {
        args.insert(args.begin(), kOpener);
        return RunProgram(args);
    }
    std::string Sealed(const Bytes& content, const SealRecipe& recipe = StrongRecipe()) {
        WriteFileBytes(dir / "s.exe", Seal(BuildStub(), content, recipe));
        return dir / "s.exe";
    }
};

TEST_F(StrongOpener, ReferenceVectorsGiveBackEveryListedValue) {
    std::ifstream in(kVectors + "/strong.json");
    nlohmann::json vectors = nlohmann::json::parse(in);
    // For each listed file, the content is checked by its SHA-256, then every --info --json field
    // against the vector, then a wrong phrase must give status 2 and no output.
    for (const auto& v : vectors["files"]) {
        std::string file = v["file"];
        // The vectors give the phrase in CP932; a password file holds UTF-8.
        Bytes cp932 = FromHex(v["phrase_hex"]);
        std::string phrase = Utf8(std::string(cp932.begin(), cp932.end()));
        WriteFileBytes(dir / "phrase", Bytes(phrase.begin(), phrase.end()));
        ProgramResult r = Open({"--password-file", dir / "phrase", "-o", "-", kVectors + "/" + file});
        ASSERT_EQ(0, r.status) << file << ": " << r.err;
        EXPECT_EQ(v["content_sha256"], Sha256Hex(Bytes(r.out.begin(), r.out.end()))) << file;

        ProgramResult info = Open({"--info", "--json", kVectors + "/" + file});
        ASSERT_EQ(0, info.status) << file << ": " << info.err;
        nlohmann::json shown = nlohmann::json::parse(info.out);
        EXPECT_EQ("strong", shown["format"]) << file;
        Bytes name = FromHex(v["name_hex"]), hint = FromHex(v["hint_hex"]);
        EXPECT_EQ(Utf8(std::string(name.begin(), name.end())), shown["name"]) << file;
        if (hint.empty())
            EXPECT_TRUE(shown["hint"].is_null()) << file;
        else
            EXPECT_EQ(Utf8(std::string(hint.begin(), hint.end())), shown["hint"]) << file;
        EXPECT_EQ(v["flags"], shown["flags"]) << file;
        EXPECT_EQ(v["iterations"], shown["kdf_iterations"]) << file;
        EXPECT_EQ(v["content_length"], shown["content_length"]) << file;
        EXPECT_EQ(v["creation_time"], shown["creation_time_filetime"]) << file;
        EXPECT_EQ(v["last_write_time"], shown["last_write_time_filetime"]) << file;

        // No vector opens with another phrase, not even the empty file.
        WriteFileBytes(dir / "wrong", Bytes{'n', 'o', 't', ' ', 't', 'h', 'i', 's'});
        ProgramResult wrong = Open({"--password-file", dir / "wrong", "-o", "-", kVectors + "/" + file});
        EXPECT_EQ(2, wrong.status) << file;
        // (after a warning about the vectors' stand-in stub)
        EXPECT_NE(std::string::npos,
                  wrong.err.find("\nzubopen: " + kVectors + "/" + file + ": wrong password phrase\n"))
            << file << wrong.err;
        EXPECT_EQ("", wrong.out) << file;
    }
    // Each refused file must give status 3 with the same message in all three modes, including
    // --info, which takes no phrase, and must never create "out".
    for (const auto& v : vectors["must_refuse"]) {
        std::string file = v["file"];
        Bytes cp932 = FromHex(v["phrase_hex"]);
        std::string phrase = Utf8(std::string(cp932.begin(), cp932.end()));
        WriteFileBytes(dir / "phrase", Bytes(phrase.begin(), phrase.end()));
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--password-file", dir / "phrase", "--out", dir / "out"},
              std::vector<std::string>{"--password-file", dir / "phrase", "--test"},
              std::vector<std::string>{"--info"}}) {
            std::vector<std::string> argv = args;
            argv.push_back(kVectors + "/" + file);
            ProgramResult r = Open(argv);
            EXPECT_EQ(3, r.status) << file << " " << args[0];
            EXPECT_EQ("zubopen: " + kVectors + "/" + file +
                          " is damaged: its trailer describes a layout that does not fit the file\n",
                      r.err);
            EXPECT_FALSE(FileExists(dir / "out")) << file;
        }
    }
}

// The trailer's own checks, told before a phrase is asked for: with no
// terminal and no --password-file, the run still ends as damaged.
TEST_F(StrongOpener, RefusedLayoutIsDamageBeforeAnyQuestion) {
    Bytes good = Seal(BuildStub(), PatternBytes(1000), StrongRecipe());
    // The trailer is the last 80 bytes, and offsets below are counted from its start; multi-byte
    // values are written low byte first, e.g. 99999 is 0x0001869F, written as 9F 86 01 00, and
    // 10000001 is 0x00989681, written as 81 96 98 00.
    const size_t t = good.size() - 80;  // the trailer
    // Returns a copy of the good file with the given bytes overwritten from offset on.
    auto with = [&](size_t offset, std::initializer_list<uint8_t> bytes) {
        Bytes f = good;
        std::copy(bytes.begin(), bytes.end(), f.begin() + offset);
        return f;
    };
    const std::string kLayout = " is damaged: its trailer describes a layout that does not fit the file\n";
    struct {
        const char* what;
        Bytes file;
        std::string message;
    } rows[] = {
        {"format word 0x0300", with(t + 46, {0x00, 0x03}),
         " is damaged: its trailer names a version of the format this program does not read\n"},
        {"99999 iterations", with(t + 32, {0x9F, 0x86, 0x01, 0x00}), kLayout},
        {"10000001 iterations", with(t + 32, {0x81, 0x96, 0x98, 0x00}), kLayout},
        {"reserved word set", with(t + 52, {0x01}), kLayout},
        {"reserved tail set", with(t + 79, {0x80}), kLayout},
        {"name of 65535 bytes", with(t + 36, {0xFF, 0xFF, 0x00, 0x00}), kLayout},
        {"plaintext length one more", with(t + 24, {0xE9}), kLayout},  // 1000 is 0x3E8
    };
    // Changing the low byte from E8 to E9 claims 1001 bytes. No --password-file is given and no
    // terminal is attached, so status 3 here shows that the trailer is checked before any phrase
    // is sought; the listing shows that nothing was created.
    for (auto& row : rows) {
        WriteFileBytes(dir / "s.exe", row.file);
        ProgramResult r = Open({dir / "s.exe"});
        EXPECT_EQ(3, r.status) << row.what << ": " << r.err;
        EXPECT_EQ("zubopen: " + dir / "s.exe" + row.message, r.err) << row.what;
        EXPECT_EQ((std::vector<std::string>{"pw", "s.exe"}), ListDir(dir.Path())) << row.what;
    }
}

TEST_F(StrongOpener, InfoShowsTheFormatAndTheKeyDerivation) {
    SealRecipe recipe = StrongRecipe();
    recipe.iterations = 123456;
    std::string sealed = Sealed(PatternBytes(70000), recipe);
    ProgramResult r = Open({"--info", sealed});
    ASSERT_EQ(0, r.status) << r.err;
    // The payload is 70032 bytes because 70000 bytes span two pieces (65536 + 4464), each 16 bytes
    // longer once sealed.
    for (const std::string line :
         {"format: strong\n", "name: report.doc\n", u8"hint: Hint:\n    いつもの\n", "content: 70000 bytes\n",
          "payload: 70032 bytes\n", "key derivation: 123456 iterations\n"})
        EXPECT_NE(std::string::npos, r.out.find(line)) << line << " in\n" << r.out;
}

// A wrong phrase is found by the check right after the key derivation:
// nothing is created, no stream is opened, and at a terminal the phrase is
// asked for again before the save path.
TEST_F(StrongOpener, WrongPhraseIsToldBeforeAnyOutput) {
    std::string sealed = Sealed(PatternBytes(3000));
    WriteFileBytes(dir / "wrong", Bytes{'n', 'o', 't', ' ', 't', 'h', 'i', 's'});
    Bytes mine = {'m', 'i', 'n', 'e'};
    WriteFileBytes(dir / "report.doc", mine);
    // The three targets are the default output file with --yes, standard output and --test; in
    // each, report.doc must keep its bytes.
    for (const std::vector<std::string>& target :
         {std::vector<std::string>{"--yes"}, std::vector<std::string>{"-o", "-"},
          std::vector<std::string>{"--test"}}) {
        std::vector<std::string> args = {"--password-file", dir / "wrong"};
        args.insert(args.end(), target.begin(), target.end());
        args.push_back(sealed);
        ProgramResult r = Open(args);
        EXPECT_EQ(2, r.status) << target[0];
        EXPECT_EQ("zubopen: " + sealed + ": wrong password phrase\n", r.err) << target[0];
        EXPECT_EQ("", r.out) << target[0];
        EXPECT_EQ(mine, ReadFileBytes(dir / "report.doc")) << target[0];
    }

    // With -o given, a wrong phrase at the terminal is reported and asked for again, and the right
    // one restores into the chosen file.
    TerminalSession s({kOpener, "-o", dir / "chosen.doc", sealed});
    ASSERT_TRUE(s.Expect("Password phrase: ")) << s.Transcript();
    s.Answer("not the phrase", true);
    ASSERT_TRUE(s.Expect("zubopen: " + sealed + ": wrong password phrase\n")) << s.Transcript();
    ASSERT_TRUE(s.Expect("Password phrase: ")) << s.Transcript();
    s.Answer(kPhrase, true);
    EXPECT_EQ(0, s.Wait()) << s.Transcript();
    EXPECT_EQ(PatternBytes(3000), ReadFileBytes(dir / "chosen.doc"));

    // Without -o, the default offered is the stored name report.doc beside the sealed file.
    TerminalSession asked({kOpener, sealed});
    ASSERT_TRUE(asked.Expect("Password phrase: ")) << asked.Transcript();
    asked.Answer("not the phrase", true);
    ASSERT_TRUE(asked.Expect("Password phrase: ")) << asked.Transcript();
    asked.Answer(kPhrase, true);
    ASSERT_TRUE(asked.Expect("Save to [" + dir / "report.doc" + "]: ")) << asked.Transcript();
    asked.Answer(dir / "second.doc");
    EXPECT_EQ(0, asked.Wait()) << asked.Transcript();
    EXPECT_GT(asked.Transcript().find("Save to ["), asked.Transcript().find("wrong password phrase"))
        << "the save path is asked only once the phrase is right: " << asked.Transcript();
    EXPECT_EQ(PatternBytes(3000), ReadFileBytes(dir / "second.doc"));
}

// Files that end just before, on and just after a batch of pieces, and the
// empty file, whose one piece is empty.
TEST_F(StrongOpener, RestoresFilesEndingAroundABatch) {
    // The sizes are 0, 524287, 524288 and 524289 (one batch is 8 × 65536 = 524288), and 1245984,
    // which is two full batches, three more pieces and 800 bytes.
    for (size_t size : {(size_t)0, kBatch * kPiece - 1, kBatch * kPiece, kBatch * kPiece + 1,
                        2 * kBatch * kPiece + 3 * kPiece + 800}) {
        Bytes content = PatternBytes(size, (uint32_t)size);
        std::string sealed = Sealed(content);
        ProgramResult r = Open({"--password-file", dir / "pw", "--yes", "--out", dir / "back", sealed});
        ASSERT_EQ(0, r.status) << size << ": " << r.err;
        EXPECT_EQ("", r.err) << size;
        EXPECT_TRUE(ReadFileBytes(dir / "back") == content) << size;
    }
}

// After the check has passed, a piece that fails its tag is damage: the
// stream gets exactly the pieces before it, a file target nothing at all,
// and --test says the same without writing.
TEST_F(StrongOpener, PieceFailingAfterTheCheckEndsTheRunWithNothingOfIt) {
    // 2 × 524288 + 1000 bytes make 17 pieces, the last holding 1000 bytes; the tested indices are
    // the first and second piece, the last of the first batch, the first of the second batch and
    // the last piece.
    Bytes content = PatternBytes(2 * kBatch * kPiece + 1000);
    Bytes good = Seal(BuildStub(), content, StrongRecipe());
    for (size_t piece : {(size_t)0, (size_t)1, kBatch - 1, kBatch, 2 * kBatch}) {
        Bytes damaged = good;
        // Flips one bit 100 bytes into the chosen sealed piece, counting pieces from the stub's
        // end; e.g. piece 8 sits at stub size + 8 × 65552 = stub size + 524416.
        damaged[BuildStub().size() + piece * kSealedPiece + 100] ^= 0x01;
        WriteFileBytes(dir / "s.exe", damaged);
        std::string message = "zubopen: " + dir / "s.exe" + " is damaged: piece " +
                              std::to_string(piece + 1) + " of its content fails its check\n";

        ProgramResult stream = Open({"--password-file", dir / "pw", "-o", "-", dir / "s.exe"});
        EXPECT_EQ(3, stream.status) << "piece " << piece;
        EXPECT_EQ(message, stream.err) << "piece " << piece;
        // Standard output must hold exactly the pieces before the damaged one, e.g. 7 × 65536 =
        // 458752 bytes for piece 7, even when the damage lies within the same batch.
        EXPECT_TRUE(Bytes(stream.out.begin(), stream.out.end()) ==
                    Bytes(content.begin(), content.begin() + (long)(piece * kPiece)))
            << "piece " << piece << ": " << stream.out.size() << " bytes went out";

        ProgramResult file = Open({"--password-file", dir / "pw", "--out", dir / "back", dir / "s.exe"});
        EXPECT_EQ(3, file.status) << "piece " << piece;
        EXPECT_EQ(message, file.err) << "piece " << piece;
        ProgramResult test = Open({"--password-file", dir / "pw", "--test", dir / "s.exe"});
        EXPECT_EQ(3, test.status) << "piece " << piece;
        EXPECT_EQ(message, test.err) << "piece " << piece;
        // Only pw and s.exe remain, so the --out target "back" was never left behind.
        EXPECT_EQ((std::vector<std::string>{"pw", "s.exe"}), ListDir(dir.Path())) << "piece " << piece;
    }
}

}  // namespace
