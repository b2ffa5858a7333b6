// The native zubseal as a script uses it: what it writes (the Windows stub in
// front, CP932 texts inside, the trailer's flags and times), where it writes
// it (beside the input, --out, standard output, a pipe, a link), that it is
// quiet when all goes well, and that every failure says why in one line,
// ends with a non-zero status and leaves nothing half-written behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProgramRun.h"
#include "SealedFixture.h"
#include "SealedReader.h"
#include "SpecialTargets.h"
#include "cipher/Trailer.h"

using namespace zubtest;

namespace {

const std::string kSealer = ZUB_NATIVE_SEALER;
const std::string kOpener = ZUB_NATIVE_OPENER;
const std::string kWindowsStub = ZUB_WIN_STUB;
const std::string kHintPrefix = u8"パスワード文のヒント：\r\n";
const uint16_t kRun = zub::kRunAfterDecrypt, kAsk = zub::kAskBeforeRun;

// The trailer's fields both formats share.
uint16_t FlagsOf(const SealedContents& sealed) {
    return sealed.strong ? sealed.strong->flags : sealed.trailer.flags;
}
uint64_t LastWriteOf(const SealedContents& sealed) {
    return sealed.strong ? sealed.strong->lastWriteTime : sealed.trailer.lastWriteTime;
}

// zubseal with the least iteration count it takes, then `args`: for the runs
// whose subject is not the key derivation, which at its default costs a good
// part of a second in the sealer and again in the test's reader.
std::vector<std::string> QuickSealer(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {kSealer, "--kdf-iterations", "100000"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

uint64_t LastWriteAsFileTime(const std::string& path) {
    struct stat st;
    EXPECT_EQ(0, stat(path.c_str(), &st)) << path;
    return ((uint64_t)st.st_mtim.tv_sec + 11644473600ull) * 10000000ull + (uint64_t)st.st_mtim.tv_nsec / 100;
}

struct Sealer : ::testing::Test {
    ScratchDir dir;

    ProgramResult RunSealer(const std::vector<std::string>& args, const std::string& input = std::string()) {
        std::vector<std::string> argv = {kSealer};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, input);
    }
    ProgramResult SealQuickly(const std::vector<std::string>& args,
                              const std::string& input = std::string()) {
        return RunProgram(QuickSealer(args), input);
    }
    std::string Input(const std::string& name, const Bytes& content = PatternBytes(1000)) {
        WriteFileBytes(dir / name, content);
        return dir / name;
    }
    // Each call writes a file of its own: a table of cases builds them all first.
    std::string PasswordFile(const std::string& phrase) {
        std::string path = dir / ("pw" + std::to_string(passwordFiles++));
        WriteFileBytes(path, Bytes(phrase.begin(), phrase.end()));
        return path;
    }
    int passwordFiles = 0;
    SealedContents Sealed(const std::string& name, const std::string& phraseUtf8) {
        return ReadSealed(ReadFileBytes(dir / name), Cp932(phraseUtf8));
    }
    void ExpectSealedBeside(const std::vector<std::string>& options, bool strong, uint32_t iterations);
};

// Seals report.txt (three chunks, the last one short) beside itself with the
// options and checks all the sealed file holds: the strong format unless
// --classic asks for the Windows sealer's own; the same stub, texts, flags
// and times either way.
void Sealer::ExpectSealedBeside(const std::vector<std::string>& options, bool strong, uint32_t iterations) {
    Bytes content = PatternBytes(150000);
    std::string input = Input("report.txt", content);
    std::string label = options.empty() ? "(default)" : options[0];
    std::vector<std::string> args = options;
    args.insert(args.end(), {input, "open sesame"});
    unlink((dir / "report.EXE").c_str());
    ProgramResult r = RunSealer(args);
    ASSERT_EQ(0, r.status) << label << ": " << r.err;
    EXPECT_EQ("", r.err) << "a command-line run is silent when all goes well";
    EXPECT_EQ("", r.out);
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), ListDir(dir.Path()));

    SealedContents sealed = Sealed("report.EXE", "open sesame");
    ASSERT_TRUE(sealed.valid) << label;
    EXPECT_EQ(strong, sealed.strong.has_value()) << label;
    if (strong) {
        EXPECT_EQ(0x0200, sealed.strong->formatWord) << label;
        EXPECT_EQ(iterations, sealed.strong->iterations) << label;
    } else {
        EXPECT_EQ(zub::kFormatWord, sealed.trailer.formatWord) << label;
    }
    EXPECT_TRUE(sealed.stub == ReadFileBytes(kWindowsStub)) << "the file must begin with zubopen.exe itself";
    EXPECT_EQ("report.txt", sealed.name) << label;
    EXPECT_FALSE(sealed.hint.has_value()) << label;
    EXPECT_EQ(kRun | kAsk, FlagsOf(sealed)) << label;
    EXPECT_EQ(LastWriteAsFileTime(input), LastWriteOf(sealed)) << label;
    ASSERT_TRUE(sealed.content.has_value()) << label;
    EXPECT_TRUE(*sealed.content == content) << label;
    EXPECT_TRUE(ReadFileBytes(input) == content) << "the input is only read";
}

TEST_F(Sealer, SealsBesideTheInputWithTheWindowsStubInFront) {
    ExpectSealedBeside({"--kdf-iterations", "100000"}, true, 100000);
    ExpectSealedBeside({"--classic"}, false, 0);

    // A sealed file gets the permissions of any new file, not a temporary file's.
    mode_t mask = umask(0);
    umask(mask);
    struct stat st;
    ASSERT_EQ(0, stat((dir / "report.EXE").c_str(), &st));
    EXPECT_EQ(0666 & ~mask, st.st_mode & 0777);
}

// The default iteration count and the largest: their derivations take
// seconds, so the sanitizer run, to which they add nothing, leaves them out.
TEST_F(Sealer, SealsWithTheDefaultAndTheLargestIterationCount) {
    ExpectSealedBeside({}, true, 600000);
    ExpectSealedBeside({"--kdf-iterations=10000000"}, true, 10000000);
}

TEST_F(Sealer, OutputNames) {
    struct {
        const char* stored;  // the input as it is on disk
        const char* typed;   // as given; a pattern takes the first match
        const char* output;
    } rows[] = {
        {"setup.exe", "setup.exe", "setup(ZUB).EXE"},
        {"SETUP.EXE", "SETUP.EXE", "SETUP(ZUB).EXE"},
        {"Setup.Exe", "Setup.Exe", "Setup(ZUB).Exe"},  // replaced below: the suffix is always upper case
        {"archive.tar.gz", "archive.tar.gz", "archive.tar.EXE"},
        {"README", "README", "README.EXE"},
        {".profile", ".profile", ".EXE"},
        {"notes-2020.md", "notes*.md", "notes-2020.EXE"},
        {"a[1].txt", "a[1].txt", "a[1].EXE"},  // brackets are no wildcard on Windows either
    };
    rows[2].output = "Setup(ZUB).EXE";
    for (auto& row : rows) {
        ScratchDir here;
        WriteFileBytes(here / row.stored, PatternBytes(10));
        ProgramResult r = RunProgram(QuickSealer({here / row.typed, "password"}));
        EXPECT_EQ(0, r.status) << row.typed << ": " << r.err;
        SealedContents sealed = ReadSealed(ReadFileBytes(here / row.output), "password");
        EXPECT_TRUE(sealed.valid) << row.typed;
        EXPECT_EQ(row.stored, sealed.name) << row.typed;
        EXPECT_EQ(2u, ListDir(here.Path()).size()) << row.typed;
    }
}

TEST_F(Sealer, OutPathTakesThePlaceOfTheDerivedName) {
    std::string input = Input("report.txt");
    mkdir((dir / "elsewhere").c_str(), 0755);
    ProgramResult r = SealQuickly({"-o", dir / "elsewhere/custom.bin", input, "password"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ((std::vector<std::string>{"custom.bin"}), ListDir(dir / "elsewhere"));
    EXPECT_EQ((std::vector<std::string>{"elsewhere", "report.txt"}), ListDir(dir.Path()));
    EXPECT_EQ("report.txt", ReadSealed(ReadFileBytes(dir / "elsewhere/custom.bin"), "password").name);
}

// The rules of the Windows command line, tokens from the argument vector.
TEST_F(Sealer, OptionsSetFlagsAndHint) {
    struct {
        std::vector<std::string> options;
        uint16_t flags;
        std::optional<std::string> hint;  // UTF-8
    } rows[] = {
        {{}, kRun | kAsk, std::nullopt},
        {{"EXEC=OFF"}, kAsk, std::nullopt},
        {{"-exec=off", "/EXECMSG=off"}, 0, std::nullopt},
        {{"execmsg=Off"}, kRun, std::nullopt},
        {{"/EXEC=OFF", "-exec=ON"}, kRun | kAsk, std::nullopt},  // the last one wins
        {{u8"HINT=机の引き出し"}, kRun | kAsk, kHintPrefix + u8"机の引き出し"},
        {{"HINT="}, kRun | kAsk, kHintPrefix},
        {{"-hint=EXEC=OFF"}, kRun | kAsk, kHintPrefix + "EXEC=OFF"},
        {{"HINT=one", "HINT=two"}, kRun | kAsk, kHintPrefix + "two"},
        {{"HINT=two\nlines"}, kRun | kAsk, kHintPrefix + "two\nlines"},
    };
    std::string input = Input("data.bin");
    for (auto& row : rows) {
        std::string label = row.options.empty() ? "(none)" : row.options[0];
        std::vector<std::string> args = {"--yes", input, "password"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        ProgramResult r = SealQuickly(args);
        ASSERT_EQ(0, r.status) << label << ": " << r.err;
        SealedContents sealed = Sealed("data.EXE", "password");
        ASSERT_TRUE(sealed.valid) << label;
        EXPECT_EQ(row.flags, FlagsOf(sealed)) << label;
        ASSERT_EQ(row.hint.has_value(), sealed.hint.has_value()) << label;
        if (row.hint) {
            EXPECT_EQ(Cp932(*row.hint), *sealed.hint) << label;
        }
    }
}

// ～ and ① are characters where CP932 and plain Shift_JIS differ; 〜 (wave
// dash) is what Linux input methods type for the same key.
TEST_F(Sealer, JapaneseTextIsStoredAsCp932) {
    struct {
        const char* name;
        const char* phrase;
        const char* hint;
        bool viaPasswordFile;
    } rows[] = {
        {u8"報告書～①.txt", u8"合言葉は山と川", u8"机の引き出し", false},
        {u8"1〜3月.doc", u8"ひらけ、ごま 123", u8"いつもの〜", true},
    };
    for (auto& row : rows) {
        ScratchDir here;
        WriteFileBytes(here / row.name, PatternBytes(70000, 7));
        std::vector<std::string> args =
            QuickSealer({here / row.name, row.phrase, std::string("HINT=") + row.hint});
        if (row.viaPasswordFile) {
            WriteFileBytes(here / "pw", Bytes(row.phrase, row.phrase + strlen(row.phrase)));
            args = QuickSealer(
                {"--password-file", here / "pw", here / row.name, std::string("HINT=") + row.hint});
        }
        ProgramResult r = RunProgram(args);
        ASSERT_EQ(0, r.status) << row.name << ": " << r.err;
        std::string output = std::string(row.name).substr(0, strlen(row.name) - 4) + ".EXE";
        SealedContents sealed = ReadSealed(ReadFileBytes(here / output), Cp932(row.phrase));
        ASSERT_TRUE(sealed.valid) << row.name;
        EXPECT_EQ(Cp932(row.name), sealed.name);
        ASSERT_TRUE(sealed.hint.has_value());
        EXPECT_EQ(Cp932(kHintPrefix + row.hint), *sealed.hint);
        EXPECT_TRUE(sealed.content == PatternBytes(70000, 7)) << "keyed with the CP932 phrase: " << row.name;
    }
}

// macOS hands names decomposed (デ as テ + U+3099), and so may a phrase or a
// hint be typed: each is stored in the bytes of its composed form, which
// CP932 has, and the file opens with the phrase typed either way. Expected
// bytes are written out here, apart from the converter under test.
TEST_F(Sealer, DecomposedTextIsStoredComposed) {
    const std::string name = u8"\u30C6\u3099\u30FC\u30BF.txt",
                      phrase = u8"\u30CF\u309A\u30B9\u30EF\u30FC\u30C8\u3099 1", hint = u8"\u30A6\u3099";
    const std::string nameBytes = "\x83\x66\x81\x5B\x83\x5E.txt",
                      phraseBytes = "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68 1", hintBytes = "\x83\x94";
    for (const char* format : {"--classic", "--kdf-iterations=100000"}) {
        ScratchDir here;
        Bytes content = PatternBytes(3000, 9);
        WriteFileBytes(here / name, content);
        ProgramResult r = RunProgram({kSealer, format, here / name, phrase, "HINT=" + hint});
        ASSERT_EQ(0, r.status) << format << ": " << r.err;
        std::string output = u8"\u30C6\u3099\u30FC\u30BF.EXE";  // beside the input, named after it as given
        SealedContents sealed = ReadSealed(ReadFileBytes(here / output), phraseBytes);
        ASSERT_TRUE(sealed.valid) << format;
        EXPECT_EQ(nameBytes, sealed.name) << format;
        ASSERT_TRUE(sealed.hint.has_value()) << format;
        EXPECT_EQ(Cp932(kHintPrefix) + hintBytes, *sealed.hint) << format;
        EXPECT_TRUE(sealed.content == content) << format;

        for (const std::string& typed : {phrase, std::string(u8"\u30D1\u30B9\u30EF\u30FC\u30C9 1")}) {
            WriteFileBytes(here / "pw", Bytes(typed.begin(), typed.end()));
            ProgramResult opened =
                RunProgram({kOpener, "--password-file", here / "pw", "--yes", here / output});
            ASSERT_EQ(0, opened.status) << format << ": " << opened.err;
            EXPECT_TRUE(ReadFileBytes(here / u8"\u30C7\u30FC\u30BF.txt") == content) << format;
        }
    }
}

// Lengths count CP932 bytes, a Japanese character two, as on Windows; the
// stub reads at most 4095 of them, so a longer phrase is refused.
TEST_F(Sealer, PhraseLengthsCountCp932Bytes) {
    std::string japanese2047, japanese2048;
    for (int i = 0; i < 2047; ++i)
        japanese2047 += u8"山";
    japanese2048 = japanese2047 + u8"山";
    const std::string kShort =
        "zubseal: the password phrase is too short: give at least 8 characters (4 Japanese characters)\n";
    const std::string kLong =
        "zubseal: the password phrase is too long: at most 4095 characters (2047 Japanese characters)\n";
    struct {
        const char* what;
        std::string phrase;
        bool sealed;
        std::string message;
    } rows[] = {
        {"7 bytes", "1234567", false, kShort},
        {"8 bytes", "12345678", true, ""},
        {u8"合言葉: 6 bytes, 9 in UTF-8", u8"合言葉", false, kShort},
        {u8"合言葉山: 8 bytes", u8"合言葉山", true, ""},
        // Line breaks at the end are not keyed with, so they do not count.
        {"3 bytes and 5 line breaks", "abc\n\n\n\n\n", false, kShort},
        {"7 bytes and CR LF", "1234567\r\n", false, kShort},
        {"8 bytes and a line break", "12345678\n", true, ""},
        {"4095 bytes", std::string(4095, 'x'), true, ""},
        {"4096 bytes", std::string(4096, 'x'), false, kLong},
        {"2047 Japanese", japanese2047, true, ""},
        {"2048 Japanese", japanese2048, false, kLong},
    };
    std::string input = Input("report.txt");
    for (auto& row : rows) {
        ProgramResult r = SealQuickly({"--yes", input, row.phrase});
        ProgramResult fromFile = SealQuickly({"--yes", "--password-file", PasswordFile(row.phrase), input});
        for (const ProgramResult& run : {r, fromFile}) {
            EXPECT_EQ(row.sealed ? 0 : 1, run.status) << row.what << ": " << run.err;
            EXPECT_EQ(row.message, run.err) << row.what;
        }
        if (row.sealed) {
            EXPECT_TRUE(Sealed("report.EXE", row.phrase).content.has_value()) << row.what;
            unlink((dir / "report.EXE").c_str());
        } else {
            EXPECT_FALSE(FileExists(dir / "report.EXE")) << row.what;
        }
    }
}

TEST_F(Sealer, PasswordFileFromStandardInputKeepsInteriorLineBreaksAsTyped) {
    std::string input = Input("report.txt");
    ProgramResult r = SealQuickly({"--password-file", "-", input, "EXEC=OFF"}, "first line\nsecond\n");
    ASSERT_EQ(0, r.status) << r.err;
    SealedContents sealed = Sealed("report.EXE", "first line\r\nsecond");
    EXPECT_TRUE(sealed.content.has_value()) << "the Windows dialog gives CR LF between lines";
    EXPECT_EQ(kAsk, FlagsOf(sealed)) << "options follow the file directly";
}

TEST_F(Sealer, DoubleDashEndsTheOptions) {
    std::string input = Input("--report.txt");
    ProgramResult r = SealQuickly({"--", input, "--yes-this-is-the-phrase"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(Sealed("--report.EXE", "--yes-this-is-the-phrase").content.has_value());
}

// Both formats, with lengths around a piece and a batch of pieces.
TEST_F(Sealer, RoundTripsThroughTheNativeOpener) {
    const size_t kPiece = 65536;
    for (const char* format : {"--classic", "--kdf-iterations=100000"}) {
        for (size_t size : {(size_t)0, (size_t)1, kPiece - 1, kPiece, kPiece + 1, 3 * kPiece + 5, 8 * kPiece,
                            8 * kPiece + 1}) {
            ScratchDir here;
            Bytes content = PatternBytes(size, (uint32_t)size + 3);
            WriteFileBytes(here / "data.bin", content);
            WriteFileBytes(here / "pw",
                           Bytes{'c', 'o', 'r', 'r', 'e', 'c', 't', ' ', 'h', 'o', 'r', 's', 'e'});
            ProgramResult sealed =
                RunProgram({kSealer, format, "--password-file", here / "pw", here / "data.bin"});
            ASSERT_EQ(0, sealed.status) << format << " " << size << sealed.err;
            ProgramResult opened = RunProgram(
                {kOpener, "--password-file", here / "pw", "--out", here / "back.bin", here / "data.EXE"});
            ASSERT_EQ(0, opened.status) << format << " " << size << opened.err;
            EXPECT_TRUE(ReadFileBytes(here / "back.bin") == content) << format << " " << size;
            EXPECT_EQ(LastWriteAsFileTime(here / "data.bin"), LastWriteAsFileTime(here / "back.bin"))
                << format << " " << size;
        }
    }
}

// A strong file from this sealer, with a Japanese phrase, name and hint,
// opens in the independent reader written from the format's description
// alone, and in the native opener under its Japanese name.
TEST_F(Sealer, StrongFileOpensInTheIndependentReader) {
    const std::string name = u8"報告書～①.txt", phrase = u8"合言葉は山と川", hint = u8"机の引き出し";
    Bytes content = PatternBytes(3 * 65536 + 77, 5);
    std::string input = Input(name, content);
    ProgramResult r = RunSealer({"-o", dir / "s.EXE", input, phrase, "HINT=" + hint, "EXEC=OFF"});
    ASSERT_EQ(0, r.status) << r.err;
    unlink(input.c_str());

    std::string cp932 = Cp932(phrase);
    WriteFileBytes(dir / "cp932", Bytes(cp932.begin(), cp932.end()));
    ProgramResult python =
        RunProgram({ZUB_PYTHON, ZUB_STRONG_READER, dir / "s.EXE", dir / "cp932", dir / "python.out"});
    ASSERT_EQ(0, python.status) << python.err;
    EXPECT_TRUE(ReadFileBytes(dir / "python.out") == content);
    auto hex = [](const std::string& bytes) {
        std::string out;
        char two[3];
        for (unsigned char c : bytes) {
            snprintf(two, sizeof two, "%02x", c);
            out += two;
        }
        return out;
    };
    for (const std::string& field :
         {"\"name_hex\": \"" + hex(Cp932(name)) + "\"",
          "\"hint_hex\": \"" + hex(Cp932(kHintPrefix + hint)) + "\"", std::string("\"iterations\": 600000"),
          std::string("\"flags\": 2"),
          "\"stub_length\": " + std::to_string(ReadFileBytes(kWindowsStub).size())})
        EXPECT_NE(std::string::npos, python.out.find(field)) << field << " in " << python.out;
    WriteFileBytes(dir / "wrong", Bytes{'n', 'o', 't', ' ', 't', 'h', 'i', 's'});
    ProgramResult refused =
        RunProgram({ZUB_PYTHON, ZUB_STRONG_READER, dir / "s.EXE", dir / "wrong", dir / "never.out"});
    EXPECT_EQ(2, refused.status) << "the independent reader tells a wrong phrase too";

    WriteFileBytes(dir / "pw", Bytes(phrase.begin(), phrase.end()));
    ProgramResult opened = RunProgram({kOpener, "--password-file", dir / "pw", dir / "s.EXE"});
    ASSERT_EQ(0, opened.status) << opened.err;
    EXPECT_TRUE(ReadFileBytes(input) == content) << "restored beside the sealed file under its stored name";
}

// Every refusal: its status, a message of one line that says why, and the
// folder as it was (no output, no temporary file).
TEST_F(Sealer, BadInputIsRefusedWithAMessageAndLeavesNothing) {
    std::string input = Input("report.txt");
    Input(u8"絵文字😀.txt");
    Input(u8"cafe\u0301.txt");  // composed, é still has no CP932 form
    mkdir((dir / "folder").c_str(), 0755);
    mkfifo((dir / "pipe").c_str(), 0600);
    std::string pw = PasswordFile("password");
    std::string withNul = PasswordFile(std::string("pass\0word", 9));
    SocketFile socket(dir / "socket");
    bool blockDevice = MakeBlockDevice(dir / "block");
    ASSERT_EQ(0, symlink(input.c_str(), (dir / "to-input").c_str()));
    struct {
        std::vector<std::string> args;
        int status;
        std::string message;  // the first line of standard error, all of it
    } rows[] = {
        {{},
         1,
         "no terminal to ask for the password phrase on: give it after the file or with --password-file"},
        {{input},
         1,
         "no terminal to ask for the password phrase on: give it after the file or with --password-file"},
        // A second file where the phrase goes: the real phrase is left over.
        {{input, "notes-two.txt", "correct horse battery"}, 1, "unexpected argument 'correct horse battery'"},
        {{input, "password", "HNIT=x"}, 1, "unexpected argument 'HNIT=x'"},
        {{input, "password", "EXTRA"}, 1, "unexpected argument 'EXTRA'"},
        {{input, "password", "EXEC=MAYBE"}, 1, "'EXEC=MAYBE': EXEC= and EXECMSG= take ON or OFF"},
        {{input, "password", "/EXECMSG="}, 1, "'/EXECMSG=': EXEC= and EXECMSG= take ON or OFF"},
        {{input, "password", "EXEC=ONCE"}, 1, "'EXEC=ONCE': EXEC= and EXECMSG= take ON or OFF"},
        {{input, "password", "-HNIT=x"}, 1, "unknown keyword '-HNIT=x'"},
        {{input, "EXEC=OFF"},
         1,
         "keywords need the password phrase after the file or with --password-file; without it, the "
         "questions "
         "ask for the same"},
        {{"--password-file", pw, input, "password"},
         1,
         "unexpected argument 'password': the password phrase comes from --password-file"},
        // Where the phrase would go: a keyword, not a second phrase.
        {{"--password-file", pw, input, "STRONG=ON"},
         1,
         "'STRONG=ON': zubseal seals the strong format unless --classic is given"},
        {{"--password-file", pw, input, "HNIT=x"}, 1, "unexpected argument 'HNIT=x'"},
        {{"--frobnicate", input, "password"}, 1, "unknown option '--frobnicate'"},
        {{"-x", input, "password"}, 1, "unknown option '-x'"},
        {{input, "password", "--out"}, 1, "option '--out' needs a value"},
        {{input, "password", "-o"}, 1, "option '-o' needs a value"},
        {{"--out=", input, "password"}, 1, "option '--out' needs a value"},
        {{"-q", "--verbose", input, "password"}, 1, "--quiet and --verbose exclude each other"},
        {{"--kdf-iterations", "99999", input, "password"},
         1,
         "--kdf-iterations takes a whole number from 100000 to 10000000, not '99999'"},
        {{"--kdf-iterations=10000001", input, "password"},
         1,
         "--kdf-iterations takes a whole number from 100000 to 10000000, not '10000001'"},
        {{"--kdf-iterations", "6e5", input, "password"},
         1,
         "--kdf-iterations takes a whole number from 100000 to 10000000, not '6e5'"},
        {{"--kdf-iterations", " 600000", input, "password"},
         1,
         "--kdf-iterations takes a whole number from 100000 to 10000000, not ' 600000'"},
        {{"--kdf-iterations", "18446744073709551617", input, "password"},
         1,
         "--kdf-iterations takes a whole number from 100000 to 10000000, not '18446744073709551617'"},
        {{"--classic", "--kdf-iterations", "600000", input, "password"},
         1,
         "--kdf-iterations is for the strong format, not with --classic"},
        {{"--no-program", "--classic", input, "password"},
         1,
         "--no-program is for the strong format, not with --classic"},
        {{input, "password", "STRONG=ON"},
         1,
         "'STRONG=ON': zubseal seals the strong format unless --classic is given"},
        {{input, "password", "-strong=off"},
         1,
         "'-strong=off': zubseal seals the strong format unless --classic is given"},
        {{"--password-file", pw}, 1, "--password-file needs the file to seal after it"},
        {{"-", "password"}, 1, "a file from standard input needs its name: give --name NAME"},
        {{"--name", "x.txt", input, "password"}, 1, "--name is only for a file read from standard input (-)"},
        {{"--name", "a/b.txt", "-", "password"}, 1, "--name takes a file name without a folder: 'a/b.txt'"},
        {{"--name", "x.txt", "--password-file", "-", "-"},
         1,
         "standard input cannot give both the file and the password phrase"},
        {{"--password-file", dir / "absent", input},
         4,
         "--password-file names no existing file (the name is not repeated: it might be the password phrase "
         "itself)"},
        {{"--password-file", withNul, input}, 1, withNul + ": the password file holds a NUL byte"},
        {{input, "short"},
         1,
         "the password phrase is too short: give at least 8 characters (4 Japanese characters)"},
        {{input, u8"emoji 😀 phrase"},
         1,
         "the password phrase has characters without a Shift-JIS (CP932) form"},
        {{input, "password", u8"HINT=😀"}, 1, "the hint has characters without a Shift-JIS (CP932) form"},
        {{input, u8"\u3099password"},  // a combining mark without a base
         1,
         "the password phrase has characters without a Shift-JIS (CP932) form"},
        {{input, "password", "HINT=" + std::string(4097, 'h')},
         1,
         "the hint is too long: at most 4096 characters (2048 Japanese characters)"},
        {{dir / u8"絵文字😀.txt", "password"},
         1,
         u8"'絵文字😀.txt' has characters without a Shift-JIS (CP932) form, in which sealed files keep it"},
        {{dir / u8"cafe\u0301.txt", "password"},
         1,
         u8"'cafe\u0301.txt' has characters without a Shift-JIS (CP932) form, in which sealed files keep it"},
        {{dir / "missing.txt", "password"}, 4, dir / "missing.txt: No such file or directory"},
        {{dir / "folder", "password"}, 4, dir / "folder: Is a directory"},
        {{dir / "folder/", "password"}, 4, dir / "folder/: No such file or directory"},
        {{dir / "pipe", "password"}, 1, dir / "pipe is not a regular file (give - to seal standard input)"},
        {{"--yes", "--out", dir / "folder", input, "password"}, 4, dir / "folder: Is a directory"},
        {{"--out", dir / "missing/x.EXE", input, "password"},
         4,
         "cannot open " + dir / "missing/x.EXE: No such file or directory"},
        {{"--out", dir / "socket", input, "password"}, 1, dir / "socket: a socket is no place for a file"},
        {{"--out", dir / "block", input, "password"}, 1, dir / "block: a block device is never written to"},
        {{"--yes", "--out", input, input, "password"},
         4,
         "cannot create " + input + ": it is the file being sealed"},  // never over the input
        {{"--yes", "--out", dir / "to-input", input, "password"},
         4,
         "cannot create " + dir / "to-input" + ": it is the file being sealed"},  // nor through a link
    };
    std::vector<std::string> before = ListDir(dir.Path());
    for (auto& row : rows) {
        if (!blockDevice && row.args.size() > 1 && row.args[1] == dir / "block")
            continue;  // device nodes need privileges
        ProgramResult r = RunSealer(row.args);
        std::string label = row.args.empty() ? "(none)" : row.args[0] + " " + row.args.back().substr(0, 40);
        EXPECT_EQ(row.status, r.status) << label << ": " << r.err;
        EXPECT_EQ("zubseal: " + row.message, r.err.substr(0, r.err.find('\n'))) << label;
        EXPECT_EQ("", r.out) << label;
        EXPECT_EQ(before, ListDir(dir.Path())) << label;
    }
    EXPECT_TRUE(ReadFileBytes(input) == PatternBytes(1000));
    EXPECT_TRUE(ListDir(dir / "folder").empty());
}

TEST_F(Sealer, ExistingOutputIsReplacedOnlyWithYes) {
    std::string input = Input("report.txt");
    Bytes mine = {'m', 'i', 'n', 'e'};
    WriteFileBytes(dir / "report.EXE", mine);

    // No terminal to ask on: the question is shown, taken as No, and the
    // file stays as it was.
    ProgramResult r = SealQuickly({input, "password"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("zubseal: " + dir / "report.EXE" +
                  " exists. Replace it? (no terminal to answer on: taken as no; --yes answers yes)\n",
              r.err);
    EXPECT_EQ(mine, ReadFileBytes(dir / "report.EXE"));

    r = SealQuickly({input, "password", "-y"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(Sealed("report.EXE", "password").content.has_value());
    EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.txt"}), ListDir(dir.Path()));
}

// A link where the sealed file goes is an entry of its own: it needs the
// question (or --yes) like a file, and then the link is replaced, never the
// file it leads to. A link to nothing is no exception.
TEST_F(Sealer, LinkAsTargetIsReplacedItselfAfterTheQuestion) {
    std::string input = Input("report.txt");
    mkdir((dir / "elsewhere").c_str(), 0755);
    Bytes theirs = {'t', 'h', 'e', 'i', 'r', 's'};
    WriteFileBytes(dir / "elsewhere/file", theirs);
    struct {
        const char* what;
        std::string leadsTo;
    } rows[] = {{"link to a file", dir / "elsewhere/file"}, {"link to nothing", dir / "elsewhere/nothing"}};
    for (auto& row : rows) {
        unlink((dir / "report.EXE").c_str());
        ASSERT_EQ(0, symlink(row.leadsTo.c_str(), (dir / "report.EXE").c_str()));
        ProgramResult r = SealQuickly({input, "password"});
        EXPECT_EQ(1, r.status) << row.what;
        EXPECT_NE(std::string::npos, r.err.find("exists. Replace it?")) << row.what << ": " << r.err;
        struct stat st;
        ASSERT_EQ(0, lstat((dir / "report.EXE").c_str(), &st));
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << row.what << ": declined, the link stays";

        r = SealQuickly({"--yes", input, "password"});
        ASSERT_EQ(0, r.status) << row.what << ": " << r.err;
        ASSERT_EQ(0, lstat((dir / "report.EXE").c_str(), &st));
        EXPECT_TRUE(S_ISREG(st.st_mode)) << row.what << ": the link itself is replaced";
        EXPECT_TRUE(Sealed("report.EXE", "password").content.has_value()) << row.what;
        EXPECT_EQ(theirs, ReadFileBytes(dir / "elsewhere/file")) << row.what;
        EXPECT_FALSE(FileExists(dir / "elsewhere/nothing")) << row.what;
    }
}

// Standard input as the file (its name from --name) and standard output,
// a pipe or a device as the target: the same sealed bytes as from a file,
// and the target never replaced by a file.
TEST_F(Sealer, PipesBothWays) {
    Bytes content = PatternBytes(200000, 9);
    std::string input = Input("report.txt", content);
    std::string data(content.begin(), content.end());

    ProgramResult r = SealQuickly({"-", "password", "--name", "report.txt", "EXEC=OFF"}, data);
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.err);
    SealedContents fromStdin = ReadSealed(ReadFileBytes("report.EXE"), "password");
    unlink("report.EXE");  // beside where the program was started: here
    EXPECT_EQ("report.txt", fromStdin.name);
    EXPECT_EQ(kAsk, FlagsOf(fromStdin));
    EXPECT_TRUE(fromStdin.content == content);

    for (const char* target : {"-", "/dev/stdout"}) {
        r = SealQuickly({"-o", target, input, "password"});
        ASSERT_EQ(0, r.status) << target << ": " << r.err;
        EXPECT_EQ("", r.err) << target;
        SealedContents toStdout = ReadSealed(Bytes(r.out.begin(), r.out.end()), "password");
        EXPECT_EQ("report.txt", toStdout.name) << target;
        EXPECT_TRUE(toStdout.content == content) << target;
    }

    r = SealQuickly({"-", "password", "--name", "from-a-pipe.txt", "-o", "-"}, data);
    ASSERT_EQ(0, r.status) << r.err;
    SealedContents both = ReadSealed(Bytes(r.out.begin(), r.out.end()), "password");
    EXPECT_EQ("from-a-pipe.txt", both.name);
    EXPECT_TRUE(both.content == content);

    FifoReader fifo(dir / "pipe");
    r = SealQuickly({"-o", dir / "pipe", input, "password"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(ReadSealed(fifo.Take(), "password").content == content);

    r = SealQuickly({"-o", "/dev/null", input, "password"});
    EXPECT_EQ(0, r.status) << r.err;
    struct stat st;
    ASSERT_EQ(0, stat("/dev/null", &st));
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ((std::vector<std::string>{"pipe", "report.txt"}), ListDir(dir.Path()));
}

// A write that fails half-way (here: the file-size limit) leaves neither a
// truncated sealed file nor a temporary one, and an existing target intact.
TEST_F(Sealer, FailedWriteLeavesNothingHalfWritten) {
    std::string input = Input("big.bin", PatternBytes(300000));
    Bytes mine = {'m', 'i', 'n', 'e'};
    WriteFileBytes(dir / "big.EXE", mine);
    ProgramResult r = RunProgram({"/bin/sh", "-c", "ulimit -f 200 && exec \"$0\" \"$@\"", kSealer,
                                  "--kdf-iterations", "100000", "--yes", input, "password"});
    EXPECT_EQ(4, r.status) << r.err;
    EXPECT_EQ("zubseal: cannot write " + dir / "big.EXE" + ": File too large\n", r.err);
    EXPECT_EQ((std::vector<std::string>{"big.EXE", "big.bin"}), ListDir(dir.Path()));
    EXPECT_EQ(mine, ReadFileBytes(dir / "big.EXE"));
}

// In the classic format 2 GiB and more could be written but never opened:
// refused before writing.
TEST_F(Sealer, TooLargeInputIsRefusedBeforeWriting) {
    int fd = open((dir / "huge.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ftruncate(fd, (off_t)1 << 31));  // sparse: takes no space
    close(fd);
    ProgramResult r = RunSealer({"--classic", dir / "huge.bin", "password"});
    EXPECT_EQ(4, r.status);
    EXPECT_EQ(
        "zubseal: " + dir / "huge.bin" +
            " is too large for the classic format: it must be smaller than 2 GB (the strong format has no "
            "such limit)\n",
        r.err);
    EXPECT_EQ((std::vector<std::string>{"huge.bin"}), ListDir(dir.Path()));
}

TEST_F(Sealer, VerboseSaysWhatWasWrittenWhere) {
    std::string input = Input("report.txt");
    ProgramResult r = SealQuickly({"--verbose", input, "password"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("zubseal: wrote the sealed file to " + dir / "report.EXE" + "\n", r.err);
    r = SealQuickly({"--verbose", "-o", "-", input, "password"});
    EXPECT_EQ("zubseal: wrote the sealed file to standard output\n", r.err);
}

// The user's language: English by default and in the C locale, Japanese
// (the Windows program's own texts where it says the same) when asked for.
TEST_F(Sealer, MessagesInTheUsersLanguage) {
    std::string input = Input("report.txt");
    struct {
        std::vector<std::string> args;
        const char* english;
        const char* japanese;
    } rows[] = {
        {{input, "short"},
         "the password phrase is too short: give at least 8 characters (4 Japanese characters)",
         u8"パスワードが短すぎます。8文字(日本語4文字)以上入力してください。"},
        {{dir / "missing.txt", "password"}, "No such file or directory", nullptr},
        {{input, "password", "EXEC=MAYBE"},
         "EXEC= and EXECMSG= take ON or OFF",
         u8"EXEC= と EXECMSG= の値は ON か OFF です"},
    };
    for (auto& row : rows) {
        ProgramResult english = RunProgram(
            [&] {
                std::vector<std::string> argv = {kSealer};
                argv.insert(argv.end(), row.args.begin(), row.args.end());
                return argv;
            }(),
            "", {"LANG=C"});
        EXPECT_NE(std::string::npos, english.err.find(row.english)) << english.err;
        if (!row.japanese)
            continue;
        std::vector<std::string> argv = {kSealer};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        ProgramResult japanese = RunProgram(argv, "", {"LANG=ja_JP.UTF-8"});
        EXPECT_EQ(english.status, japanese.status);
        EXPECT_NE(std::string::npos, japanese.err.find(row.japanese)) << japanese.err;
    }
    ProgramResult help = RunProgram({kSealer, "--help"}, "", {"LANG=ja_JP.UTF-8"});
    EXPECT_NE(std::string::npos, help.out.find(u8"使い方: zubseal")) << help.out;
    // The hint's heading line as each language's readers see it.
    EXPECT_NE(std::string::npos, help.out.find(u8"「パスワード文のヒント：」")) << help.out;
    ProgramResult english = RunProgram({kSealer, "--help"}, "", {"LANG=en_US.UTF-8"});
    EXPECT_NE(std::string::npos, english.out.find("after the line \"Hint:\"")) << english.out;
    EXPECT_EQ(std::string::npos, english.out.find(u8"パスワード文")) << english.out;
}

TEST_F(Sealer, HelpAndVersion) {
    for (const char* option : {"--help", "-h"}) {
        ProgramResult help = RunSealer({option});
        EXPECT_EQ(0, help.status);
        for (const char* part : {"--password-file", "-o, --out", "-y, --yes", "-q, --quiet", "--verbose",
                                 "--name", "-V, --version", "EXECMSG=", "HINT=", "Exit status"})
            EXPECT_NE(std::string::npos, help.out.find(part)) << part;
    }
    for (const char* option : {"--version", "-V"}) {
        ProgramResult version = RunSealer({option});
        EXPECT_EQ(0, version.status);
        EXPECT_EQ("zubseal " ZUB_PROJECT_VERSION "\n", version.out);
    }
}

}  // namespace
