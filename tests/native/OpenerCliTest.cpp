// The native zubopen as a script uses it: exit statuses, one-line messages,
// quiet success, pipes and special targets, --test and --info, and that a
// failed run leaves no output and an existing target untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "SealedFixture.h"
#include "SpecialTargets.h"

using namespace zubtest;

namespace {

// The tests launch the built opener as a child process and judge it only by what a script can see:
// its exit status, its standard error and output, and the files left in a scratch folder. The
// Opener fixture ties this together. Sealed writes a sealed file built from kStub into the
// fixture's folder, PasswordFile writes numbered phrase files beside it, and Open prepends kOpener
// to the arguments before running it. Tests that must count a folder's entries exactly build their
// own ScratchDir and call RunProgram directly, so no fixture file shows up in the listing.
const std::string kOpener = ZUB_NATIVE_OPENER;
// This build's stub: the opener warns about a sealed file that begins with
// any other program.
const Bytes kStub = BuildStub();

// Every helper writes into dir, the test's own scratch folder, so the listings below see only what
// a test and the opener put there.
struct Opener : ::testing::Test {
    ScratchDir dir;

    // With the default name, each call replaces the same sealed.exe, so a loop can reseal without
    // piling up files.
    std::string Sealed(const Bytes& content, SealRecipe recipe, const std::string& file = "sealed.exe") {
        WriteFileBytes(dir / file, Seal(kStub, content, recipe));
        return dir / file;
    }
    // Each call writes a file of its own: a table of cases builds them all first.
    std::string PasswordFile(const std::string& phrase) {
        // Files are named pw0, pw1, … in call order, which is why the folder listings below name
        // exactly as many pw files as the test made calls.
        std::string path = dir / ("pw" + std::to_string(passwordFiles++));
        // The phrase is written byte for byte with no line break added, so a test controls any
        // trailing CR or LF itself.
        WriteFileBytes(path, Bytes(phrase.begin(), phrase.end()));
        return path;
    }
    // Counts the calls to PasswordFile so far; the next file is named from it, starting at pw0.
    int passwordFiles = 0;
    // input becomes the child's standard input and environment holds entries such as "LANG=C";
    // with the defaults the child gets an empty standard input.
    ProgramResult Open(const std::vector<std::string>& args, const std::string& input = std::string(),
                       const std::vector<std::string>& environment = {}) {
        std::vector<std::string> argv = {kOpener};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, input, environment);
    }
};

// What --info says of a file sealed behind this build's stub.
std::string ProgramLine() {
    // The release suffix is added only when BuildStubRelease returns text; otherwise the line ends
    // right after "the stub of this build".
    std::string release = BuildStubRelease();
    return "program: SHA-256 " + Sha256Hex(kStub) + ", the stub of this build" +
           (release.empty() ? "" : ", released as " + release) + "\n";
}
// Gives the closing keys of the --info --json object: program_release is JSON null when there is
// no release text, and the last key has no comma, so the caller appends "}\n" directly.
std::string ProgramKeys() {
    std::string release = BuildStubRelease();
    return "  \"program_length\": " + std::to_string(kStub.size()) + ",\n" + "  \"program_sha256\": \"" +
           Sha256Hex(kStub) + "\",\n" + "  \"program_origin\": \"this_build\",\n" +
           "  \"program_release\": " + (release.empty() ? "null" : "\"" + release + "\"") + "\n";
}

// The phrase here is the one nearly every PasswordFile call writes, and name is both the stored
// name and the name of the restored file.
SealRecipe Recipe(const std::string& name = "report.doc") {
    SealRecipe recipe;
    recipe.phrase = "correct horse";
    recipe.name = name;
    return recipe;
}

// Turns the file's Unix mtime into a Windows FILETIME: 100-nanosecond ticks counted from 1601,
// which lies 11644473600 seconds before 1970. For example, a time of 0 seconds and 0 nanoseconds
// gives 116444736000000000, and nanoseconds below 100 are dropped.
int64_t MtimeAsFileTime(const std::string& path) {
    struct stat st;
    EXPECT_EQ(0, stat(path.c_str(), &st));
    return ((int64_t)st.st_mtim.tv_sec + 11644473600LL) * 10000000 + st.st_mtim.tv_nsec / 100;
}

// Quiet when all goes well: nothing on standard output or error.
TEST_F(Opener, RestoresContentAndLastWriteTimeAcrossChunkSizes) {
    // The sizes cover an empty file, one byte, exactly 65536, one byte past that, and three full
    // chunks plus 5 bytes. Each size also seeds the pattern, so no case can pass with an earlier
    // case's bytes. From the second size on, report.doc already exists, which is why --yes is
    // given.
    for (size_t size : {0, 1, 65536, 65537, 3 * 65536 + 5}) {
        Bytes content = PatternBytes(size, (uint32_t)size);
        std::string sealed = Sealed(content, Recipe());
        ProgramResult r = Open({"--password-file", PasswordFile("correct horse"), "--yes", sealed});
        ASSERT_EQ(0, r.status) << size << r.err;
        EXPECT_EQ(content, ReadFileBytes(dir / "report.doc")) << size;
        // The comparison is exact, so the opener must restore the last-write time down to the
        // 100-nanosecond tick, not just to the second.
        EXPECT_EQ((int64_t)kSampleLastWriteTime, MtimeAsFileTime(dir / "report.doc"));
        EXPECT_EQ("", r.err) << size;
        EXPECT_EQ("", r.out) << size;
    }
}

// Each vector is copied into the scratch folder because the content is restored beside the sealed
// file. Every row restores a different name, so no --yes is needed.
TEST_F(Opener, OpensTheReferenceVectors) {
    struct {
        const char* file;
        const char* phraseUtf8;
        const char* restored;
    } rows[] = {{"sealed-hint.bin", "correct horse", "report.doc"},
                {"sealed-empty.bin", "abcdefgh", "empty.txt"},
                {"sealed-ja.bin", u8"合言葉は山と川", u8"報告書.txt"}};
    for (auto& row : rows) {
        // The vector is read from the source tree and only the copy is opened, so the vector
        // itself is never written to.
        WriteFileBytes(dir / row.file, ReadFileBytes(std::string(ZUB_VECTOR_DIR) + "/" + row.file));
        ProgramResult r = Open({"--password-file", PasswordFile(row.phraseUtf8), dir / row.file});
        EXPECT_EQ(0, r.status) << row.file << r.err;
        EXPECT_TRUE(FileExists(dir / row.restored)) << row.file;
    }
}

// The Windows dialog checks a phrase's length before it drops the line
// breaks at its end: six characters and Enter seal a file keyed with six
// characters, which must open here too. Only a phrase of nothing but line
// breaks is refused.
TEST_F(Opener, AnyPhraseNotEmptyAfterItsLineBreaksOpens) {
    // The phrase is sealed without a line break; each typed variant below adds CR LF or two LFs,
    // and all of them must still give the same 300 bytes.
    SealRecipe recipe = Recipe();
    recipe.phrase = "abcdef";
    std::string sealed = Sealed(PatternBytes(300), recipe);
    for (const char* typed : {"abcdef", "abcdef\r\n", "abcdef\n\n"}) {
        ProgramResult r = Open({"--password-file", PasswordFile(typed), "-o", "-", sealed});
        EXPECT_EQ(0, r.status) << r.err;
        EXPECT_TRUE(Bytes(r.out.begin(), r.out.end()) == PatternBytes(300));
    }
    // A phrase made of nothing but line breaks becomes empty once they are dropped. It is refused
    // with status 1, before any decryption is attempted.
    ProgramResult r = Open({"--password-file", PasswordFile("\r\n\n"), "-o", "-", sealed});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("zubopen: the password phrase is empty\n", r.err);
}

// Whatever path a sealed file stores, only its last component is used, and it is written in the
// sealed file's folder.
TEST_F(Opener, StoredNameIsOnlyEverAFileNameInTheSealedFilesFolder) {
    struct {
        const char* storedUtf8;
        const char* restoredUtf8;
    } rows[] = {{"..\\..\\evil.txt", "evil.txt"},
                {"/etc/passwd", "passwd"},
                {"C:evil.txt", "evil.txt"},
                {u8"予定表.doc", u8"予定表.doc"},  // 表 ends in byte 0x5C: not a separator
                {u8"ソフト\\ソ.txt", u8"ソ.txt"}};
    for (auto& row : rows) {
        // A fresh folder per row lets the count below be exact: pw, s.exe and the restored file.
        ScratchDir here;
        // Cp932 stores the name in the sealers' encoding. In the last row, the first ソ ends in
        // byte 0x5C, like 表, so only the real backslash may split the name, which leaves ソ.txt.
        WriteFileBytes(here / "s.exe", Seal(kStub, PatternBytes(10), Recipe(Cp932(row.storedUtf8))));
        WriteFileBytes(here / "pw", Bytes{'c', 'o', 'r', 'r', 'e', 'c', 't', ' ', 'h', 'o', 'r', 's', 'e'});
        ProgramResult r = RunProgram({kOpener, "--password-file", here / "pw", here / "s.exe"});
        EXPECT_EQ(0, r.status) << row.storedUtf8 << r.err;
        EXPECT_TRUE(FileExists(here / row.restoredUtf8)) << row.storedUtf8;
        // Three entries show that no folder was made from the stored path and nothing else was
        // written.
        EXPECT_EQ(3u, ListDir(here.Path()).size()) << row.storedUtf8;
    }
}

// Every failure: its status, its one line, and nothing left behind.
TEST_F(Opener, FailuresLeaveNoOutput) {
    // longer spans three chunks, so one of the damaged copies below can change a piece after the
    // first.
    Bytes content = PatternBytes(1000), longer = PatternBytes(3 * 65536);
    SealRecipe forgedName = Recipe(), forgedHint = Recipe(), negative = Recipe(), oddTail = Recipe();
    // Each forged recipe states a length larger than the bytes behind it. 60000 for a 10-byte name
    // or a 4-byte hint points before the start of the sealed file.
    forgedName.nameLength = 60000;
    forgedHint.hint = Cp932("hint");
    forgedHint.hintLength = 60000;
    // With the top bit set, this length is negative when it is read as a signed 32-bit number.
    negative.payloadLength = 0x80000000u;
    // The length is one full stored piece of 65544 bytes plus a 20-byte remainder. The opener
    // rejects it as content that does not lie inside the file.
    oddTail.payloadLength = 65544 + 20;
    Bytes good = Seal(kStub, longer, Recipe());
    // Dropping the last byte, or adding a byte after it, moves the file's end, so the trailer is
    // not found where it is looked for.
    Bytes truncated(good.begin(), good.end() - 1), extended = good, laterChunk = good, firstChunk = good;
    extended.push_back(0);
    // Flipping one bit 100 bytes into the second stored piece damages piece 2 while the first
    // piece still checks out.
    laterChunk[kStub.size() + 65544 + 100] ^= 0x01;
    // The same one-bit change in the first piece cannot be told from a wrong phrase, so this row
    // expects status 2.
    firstChunk[kStub.size() + 100] ^= 0x01;
    std::string plainText = "Just some notes, no sealed file at all.\n";
    struct {
        const char* what;
        Bytes file;
        std::string phrase;
        int status;
        const char* message;  // after "zubopen: <file> "; nullptr: the phrase does not open it
    } rows[] = {
        {"wrong phrase", good, "not the phrase", 2, nullptr},
        // The classic format cannot tell this from a wrong phrase: the
        // message says both.
        {"first chunk changed", firstChunk, "correct horse", 2, nullptr},
        {"name before the start", Seal(kStub, content, forgedName), "correct horse", 3,
         "is damaged: its stored name lies outside the file"},
        {"hint before the start", Seal(kStub, content, forgedHint), "correct horse", 3,
         "is damaged: its hint lies outside the file"},
        {"negative payload", Seal(kStub, content, negative), "correct horse", 3,
         "is damaged: its content does not lie inside the file"},
        {"impossible last chunk", Seal(kStub, content, oddTail), "correct horse", 3,
         "is damaged: its content does not lie inside the file"},
        {"later chunk changed", laterChunk, "correct horse", 3,
         "is damaged: piece 2 of its content fails its check"},
        {"truncated", truncated, "correct horse", 3,
         "is damaged or not a sealed file: no trailer at its end"},
        {"extended", extended, "correct horse", 3, "is damaged or not a sealed file: no trailer at its end"},
        {"only a stub", kStub, "correct horse", 3, "is damaged or not a sealed file: no trailer at its end"},
        {"plain text", Bytes(plainText.begin(), plainText.end()), "correct horse", 3, "is not a sealed file"},
        {"shorter than a trailer", Bytes(5, 1), "correct horse", 3, "is not a sealed file"},
        {"empty", Bytes(), "correct horse", 3, "is not a sealed file"},
    };
    // Each row runs twice, once plainly and once with --test, and both runs must give the same
    // status and the same message.
    for (auto& row : rows) {
        ScratchDir here;
        WriteFileBytes(here / "s.exe", row.file);
        WriteFileBytes(here / "pw", Bytes(row.phrase.begin(), row.phrase.end()));
        for (bool test : {false, true}) {
            std::vector<std::string> args = {kOpener, "--password-file", here / "pw", here / "s.exe"};
            if (test)
                args.push_back("--test");
            ProgramResult r = RunProgram(args);
            EXPECT_EQ(row.status, r.status) << row.what << ": " << r.err;
            // A row's message follows the path after a space; the wrong-phrase rows put a colon
            // after the path instead.
            std::string expected = row.message ? "zubopen: " + here / "s.exe " + row.message + "\n"
                                               : "zubopen: " + here / "s.exe" +
                                                     ": wrong password phrase, or the file was changed\n";
            EXPECT_EQ(expected, r.err) << row.what;
            // The sorted listing must be exactly pw and s.exe: no partial output, no temporary
            // file, and no restored file even for a damage found in a later piece.
            EXPECT_EQ((std::vector<std::string>{"pw", "s.exe"}), ListDir(here.Path())) << row.what;
        }
    }
}

// --test checks the phrase and every piece and writes nothing, not even
// where the content would go.
TEST_F(Opener, TestChecksWithoutWriting) {
    // 200000 bytes make three full 65536-byte pieces and a fourth of 3392 bytes, so --test has
    // several pieces to check.
    std::string sealed = Sealed(PatternBytes(200000), Recipe());
    ProgramResult r = Open({"--test", "--password-file", PasswordFile("correct horse"), sealed});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.err);
    EXPECT_EQ("", r.out);
    // With --verbose, a successful --test reports on standard error, one line.
    r = Open({"--test", "--verbose", "--password-file", PasswordFile("correct horse"), sealed});
    EXPECT_EQ("zubopen: " + sealed + ": the phrase is right and every piece is sound\n", r.err);
    // Only the two phrase files and the sealed file are present, so neither run wrote report.doc.
    EXPECT_EQ((std::vector<std::string>{"pw0", "pw1", "sealed.exe"}), ListDir(dir.Path()));
}

TEST_F(Opener, ExistingTargetIsReplacedOnlyWhenAllowedAndComplete) {
    std::string sealed = Sealed(PatternBytes(70000), Recipe());
    Bytes mine = {'m', 'i', 'n', 'e'};
    // A file already sits at the name the sealed file restores to.
    WriteFileBytes(dir / "report.doc", mine);

    // No terminal to ask on and no --yes: left alone.
    ProgramResult r = Open({"--password-file", PasswordFile("correct horse"), sealed});
    EXPECT_EQ(1, r.status) << r.err;
    EXPECT_EQ("zubopen: " + dir / "report.doc" + " exists: give --yes to replace it\n", r.err);
    EXPECT_EQ(mine, ReadFileBytes(dir / "report.doc"));

    // A wrong phrase with --yes: still untouched.
    r = Open({"--password-file", PasswordFile("wrong phrase!"), "--yes", sealed});
    // Status 2 shows the phrase is checked before the existing file is touched, even when --yes
    // allows replacing it.
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(mine, ReadFileBytes(dir / "report.doc"));

    // -y is the short form of --yes; 70000 bytes span two pieces, and the whole content must
    // arrive.
    r = Open({"--password-file", PasswordFile("correct horse"), "-y", sealed});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(PatternBytes(70000), ReadFileBytes(dir / "report.doc"));
    // After the replacement no temporary file is left beside the target.
    EXPECT_EQ((std::vector<std::string>{"pw0", "pw1", "pw2", "report.doc", "sealed.exe"}),
              ListDir(dir.Path()));
}

// A link at the target is an existing entry: it needs --yes (or the
// question), and then the link is replaced, never what it leads to.
TEST_F(Opener, LinkAsTargetIsReplacedItself) {
    std::string sealed = Sealed(PatternBytes(500), Recipe());
    mkdir((dir / "elsewhere").c_str(), 0755);
    Bytes theirs = {'t', 'h', 'e', 'i', 'r', 's'};
    WriteFileBytes(dir / "elsewhere/file", theirs);
    // The two cases are a link to a file that exists and a link that leads nowhere.
    for (const std::string& leadsTo : {dir / "elsewhere/file", dir / "elsewhere/nothing"}) {
        // This removes the regular file restored in the previous round. In the first round there
        // is nothing to remove, and the failure is ignored.
        unlink((dir / "report.doc").c_str());
        ASSERT_EQ(0, symlink(leadsTo.c_str(), (dir / "report.doc").c_str()));
        ProgramResult r = Open({"--password-file", PasswordFile("correct horse"), sealed});
        EXPECT_EQ(1, r.status) << leadsTo;
        EXPECT_EQ("zubopen: " + dir / "report.doc" + " exists: give --yes to replace it\n", r.err);

        r = Open({"--password-file", PasswordFile("correct horse"), "--yes", sealed});
        ASSERT_EQ(0, r.status) << leadsTo << ": " << r.err;
        struct stat st;
        // lstat is used, not stat, so the check is on the entry itself: it must now be a plain
        // file, not a link.
        ASSERT_EQ(0, lstat((dir / "report.doc").c_str(), &st));
        EXPECT_TRUE(S_ISREG(st.st_mode)) << leadsTo;
        EXPECT_EQ(PatternBytes(500), ReadFileBytes(dir / "report.doc"));
        EXPECT_EQ(theirs, ReadFileBytes(dir / "elsewhere/file"));
        // The dangling link's destination must still be absent, so nothing was written through the
        // link.
        EXPECT_FALSE(FileExists(dir / "elsewhere/nothing"));
    }
}

TEST_F(Opener, TargetsThatCannotBeWritten) {
    std::string sealed = Sealed(PatternBytes(100), Recipe());
    Bytes original = ReadFileBytes(sealed);
    mkdir((dir / "folder").c_str(), 0755);
    // Each special entry is made before the table below so the rows can name it. The table's order
    // does not change what any row expects.
    SocketFile socket(dir / "socket");
    // Making a device node can fail without privileges. The result is kept so that row can be
    // skipped below.
    bool blockDevice = MakeBlockDevice(dir / "block");
    // This link leads to the sealed file itself, so naming it as the output must be caught like
    // naming the sealed file directly.
    ASSERT_EQ(0, symlink(sealed.c_str(), (dir / "to-sealed").c_str()));
    struct {
        std::string target;
        int status;
        std::string message;
    } rows[] = {
        {dir / "folder", 4, dir / "folder: Is a directory"},
        {sealed, 4, "cannot create " + sealed + ": it is the sealed file being read"},
        {dir / "to-sealed", 4, "cannot create " + dir / "to-sealed" + ": it is the sealed file being read"},
        {dir / "missing/x.doc", 4, "cannot create " + dir / "missing/x.doc: No such file or directory"},
        {dir / std::string(300, 'n'), 4,
         "cannot create " + dir / std::string(300, 'n') + ": File name too long"},
        {dir / "socket", 1, dir / "socket: a socket is no place for a file"},
        {dir / "block", 1, dir / "block: a block device is never written to"},
    };
    // A failure to create the output gives status 4; a socket or block device refused on sight
    // gives status 1. A directory is reported by its path alone, with no "cannot create".
    for (auto& row : rows) {
        if (row.target == dir / "block" && !blockDevice)
            continue;  // device nodes need privileges
        ProgramResult r =
            Open({"--password-file", PasswordFile("correct horse"), "--yes", "--out", row.target, sealed});
        EXPECT_EQ(row.status, r.status) << row.target << r.err;
        EXPECT_EQ("zubopen: " + row.message + "\n", r.err);
    }
    // Naming the sealed file as the target, directly or through the link, must leave its bytes
    // unchanged.
    EXPECT_EQ(original, ReadFileBytes(sealed));
    struct stat st;
    // The socket must still be a socket and the folder must still be empty, so no refused target
    // was replaced or written into.
    EXPECT_TRUE(stat((dir / "socket").c_str(), &st) == 0 && S_ISSOCK(st.st_mode));
    EXPECT_TRUE(ListDir(dir / "folder").empty());
}

// A sealed file from standard input ("-"), the content to standard output,
// a pipe or a device: the same bytes, and the target never replaced.
TEST_F(Opener, PipesBothWays) {
    Bytes content = PatternBytes(300000, 4);
    // The same sealed bytes go in twice: in memory to feed standard input, and on disk for the
    // runs that name a file.
    Bytes file = Seal(kStub, content, Recipe());
    std::string sealed = Sealed(content, Recipe());
    std::string pw = PasswordFile("correct horse");

    // The lone "-" at the end names standard input as the sealed file, and "-o -" sends the
    // content to standard output.
    ProgramResult r = Open({"--password-file", pw, "-o", "-", "-"}, std::string(file.begin(), file.end()));
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.err);
    EXPECT_TRUE(Bytes(r.out.begin(), r.out.end()) == content);

    r = Open({"--password-file", pw, "-o", "/dev/stdout", sealed});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(Bytes(r.out.begin(), r.out.end()) == content);

    // From standard input the restored file goes to the stored name here.
    r = Open({"--password-file", pw, "-"}, std::string(file.begin(), file.end()));
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(content, ReadFileBytes("report.doc"));
    unlink("report.doc");

    // FifoReader makes the named pipe and reads it while the opener writes; Take returns
    // everything read.
    FifoReader fifo(dir / "pipe");
    r = Open({"--password-file", pw, "-o", dir / "pipe", sealed});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(fifo.Take() == content);

    // Writing to /dev/null must leave it a character device rather than replacing it with a file.
    r = Open({"--password-file", pw, "-o", "/dev/null", sealed});
    EXPECT_EQ(0, r.status) << r.err;
    struct stat st;
    ASSERT_EQ(0, stat("/dev/null", &st));
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // The pipe is still there and only one phrase file was made, because pw is reused for every
    // run; no report.doc appears in the folder.
    EXPECT_EQ((std::vector<std::string>{"pipe", "pw0", "sealed.exe"}), ListDir(dir.Path()));
}

// A stream cannot be taken back: the pieces before a damaged one are out,
// the run stops there with status 3; a wrong phrase gives nothing at all.
TEST_F(Opener, StreamGetsOnlyCheckedPieces) {
    Bytes content = PatternBytes(20 * 65536, 6);
    Bytes file = Seal(kStub, content, Recipe());
    // Stored pieces are 65544 bytes apart, so offset 12*65544+50 lies in the thirteenth piece and
    // pieces 1 to 12 stay sound.
    file[kStub.size() + 12 * 65544 + 50] ^= 0x10;  // piece 13
    WriteFileBytes(dir / "s.exe", file);
    ProgramResult r = Open({"--password-file", PasswordFile("correct horse"), "-o", "-", dir / "s.exe"});
    EXPECT_EQ(3, r.status);
    EXPECT_EQ("zubopen: " + dir / "s.exe" + " is damaged: piece 13 of its content fails its check\n", r.err);
    // Exactly the twelve checked pieces, 12*65536 content bytes, reached standard output before
    // the run stopped.
    EXPECT_TRUE(Bytes(r.out.begin(), r.out.end()) == Bytes(content.begin(), content.begin() + 12 * 65536));

    r = Open({"--password-file", PasswordFile("not the phrase"), "-o", "-", dir / "s.exe"});
    EXPECT_EQ(2, r.status);
    // With a wrong phrase, standard output stays empty, so nothing is streamed before the phrase
    // is proven right.
    EXPECT_EQ("", r.out);
}

// A named pipe given as the sealed file is refused at once, not waited on.
TEST_F(Opener, FifoAsTheSealedFileIsRefusedWithoutWaiting) {
    std::string fifo = dir / "pipe.exe", pw = PasswordFile("correct horse");
    // The pipe has no writer. Opening it for reading would block, which the timeout below would
    // end with a status other than 1.
    mkfifo(fifo.c_str(), 0600);
    const std::string expected =
        "zubopen: " + fifo + " is not a regular file (give - to read a sealed file from standard input)\n";
    // timeout caps each run at 10 seconds, so a wait on the pipe shows up as a failed status check
    // instead of a hung test.
    ProgramResult info = RunProgram({"/usr/bin/timeout", "10", kOpener, "--info", fifo});
    EXPECT_EQ(1, info.status) << info.err;
    EXPECT_EQ(expected, info.err);
    ProgramResult restore = RunProgram({"/usr/bin/timeout", "10", kOpener, "--password-file", pw, fifo});
    EXPECT_EQ(1, restore.status) << restore.err;
    EXPECT_EQ(expected, restore.err);
}

TEST_F(Opener, InfoShowsTheStoredFieldsWithoutAPhrase) {
    // The hint mixes CR LF line breaks, a line that looks like a field, and an ESC … BEL terminal
    // sequence; TZ=UTC fixes the offsets shown in the times.
    SealRecipe recipe = Recipe(Cp932(u8"表.doc"));
    recipe.hint = Cp932(u8"いつもの\r\n二行目\r\npayload: 1 bytes\x1b]0;title\x07");
    recipe.flags = 3;
    ProgramResult r = Open({"--info", Sealed(PatternBytes(20), recipe)}, "", {"TZ=UTC"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(std::string(u8"format: classic\n"
                          u8"name: 表.doc\n"
                          // continuation lines stand indented: no hint line passes for a field,
                          // and no control character reaches the terminal
                          u8"hint: いつもの\n    二行目\n    payload: 1 bytes\uFFFD]0;title\uFFFD\n"
                          u8"after decryption: report it, then ask whether to open or run it\n"
                          u8"payload: 32 bytes\n"
                          u8"created: 2020-01-02T03:04:05+00:00\n"
                          u8"last written: 2021-03-03T10:06:07+00:00\n") +
                  ProgramLine(),
              r.out);
    struct {
        uint16_t flags;
        const char* words;
    } behaviours[] = {{0, "only report the saved file"},
                      {2, "only report the saved file"},
                      {1, "open or run it at once, without a question"}};
    // The rows show how the two low flag bits are read: 1 opens at once, 3 asks first, and 0 or 2
    // only report.
    for (auto& b : behaviours) {
        SealRecipe plain = Recipe();
        plain.flags = b.flags;
        // A recipe with no hint shows "hint: none", and empty content is enough for --info.
        r = Open({"--info", Sealed(Bytes(), plain, "plain.exe")});
        EXPECT_NE(std::string::npos, r.out.find(std::string("after decryption: ") + b.words + "\n")) << r.out;
        EXPECT_NE(std::string::npos, r.out.find("hint: none\n")) << r.out;
    }
}

// The heading line the sealers store at the head of a hint is Japanese: in
// an English locale --info shows "Hint:" in its place, in Japanese the line
// itself; only the exact line followed by CR LF at the very start is the
// heading. --info --json gives the stored text in any locale.
TEST_F(Opener, HintHeadingInTheUsersLanguage) {
    // The heading is stored in CP932 by Cp932 below, like the rest of the hint.
    const std::string heading = u8"パスワード文のヒント：";
    struct {
        std::string hint;     // stored, UTF-8 here
        const char* english;  // what --info shows of it in English; nullptr: as stored
    } rows[] = {
        {heading + "\r\nthe usual one", "Hint:\n    the usual one"},
        {heading + "\r\n", "Hint:\n    "},       // HINT= with nothing after it
        {heading + "the usual one", nullptr},    // no line break after it
        {heading + "\nthe usual one", nullptr},  // LF alone: not the sealers' line
        {"the usual one\r\n" + heading + "\r\n", nullptr},
    };
    for (auto& row : rows) {
        SealRecipe recipe = Recipe();
        recipe.hint = Cp932(row.hint);
        std::string sealed = Sealed(Bytes(), recipe);
        // As stored: CR dropped, continuation lines indented under the field.
        std::string asStored;
        for (char c : row.hint) {
            if (c != '\r')
                asStored += c;
            if (c == '\n')
                asStored += "    ";
        }
        // Both the C locale and an English UTF-8 locale must show the English heading.
        for (const char* locale : {"LANG=C", "LANG=en_US.UTF-8"}) {
            ProgramResult r = Open({"--info", sealed}, "", {locale});
            std::string line = "hint: " + (row.english ? std::string(row.english) : asStored) + "\n";
            EXPECT_NE(std::string::npos, r.out.find(line)) << locale << "\n" << r.out;
            ProgramResult json = Open({"--info", "--json", sealed}, "", {locale});
            // The JSON hint is the stored text exactly, CRs and heading included, whatever the
            // locale.
            EXPECT_EQ(row.hint, nlohmann::json::parse(json.out)["hint"]) << locale;
        }
        ProgramResult r = Open({"--info", sealed}, "", {"LANG=ja_JP.UTF-8"});
        // In Japanese the heading line is shown as stored, so the search starts at the colon and
        // skips the field's label.
        EXPECT_NE(std::string::npos, r.out.find(": " + asStored + "\n")) << r.out;
    }
}

// --info --json: one object with the documented keys, valid JSON (as
// python3's own parser reads it), times in UTC beside their raw numbers.
TEST_F(Opener, InfoAsJson) {
    // The hint holds a quote, a tab and a backslash besides CR LF, so every escape JSON needs
    // appears in it.
    SealRecipe recipe = Recipe(Cp932(u8"表.doc"));
    recipe.hint = Cp932(u8"一行目\r\n\"二行目\"\t\\");
    recipe.flags = 1;
    std::string sealed = Sealed(PatternBytes(20), recipe);
    // The zone is set to Tokyo, yet the expected times end in Z: JSON times are given in UTC,
    // independent of TZ. The raw creation count ends in 1, one tick past the second the text
    // shows.
    ProgramResult r = Open({"--info", "--json", sealed}, "", {"TZ=Asia/Tokyo"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(std::string(u8"{\n"
                          u8"  \"format\": \"classic\",\n"
                          u8"  \"name\": \"表.doc\",\n"
                          u8"  \"hint\": \"一行目\\r\\n\\\"二行目\\\"\\t\\\\\",\n"
                          u8"  \"flags\": 1,\n"
                          u8"  \"run_after\": true,\n"
                          u8"  \"ask_before_run\": false,\n"
                          u8"  \"content_length\": null,\n"
                          u8"  \"payload_length\": 32,\n"
                          u8"  \"creation_time\": \"2020-01-02T03:04:05Z\",\n"
                          u8"  \"creation_time_filetime\": 132224078450000001,\n"
                          u8"  \"last_write_time\": \"2021-03-03T10:06:07Z\",\n"
                          u8"  \"last_write_time_filetime\": 132592395671234567,\n") +
                  ProgramKeys() + "}\n",
              r.out);
    WriteFileBytes(dir / "info.json", Bytes(r.out.begin(), r.out.end()));
    // The file path goes in as $0 of the sh -c script, so no quoting of the path is needed inside
    // the script text.
    ProgramResult parsed =
        RunProgram({"/bin/sh", "-c", "python3 -m json.tool \"$0\" >/dev/null", dir / "info.json"});
    EXPECT_EQ(0, parsed.status) << parsed.err;

    SealRecipe noHint = Recipe();
    // --json alone gives the same object, and a missing hint is JSON null rather than an empty
    // string.
    r = Open({"--json", Sealed(Bytes(), noHint, "plain.exe")});
    EXPECT_NE(std::string::npos, r.out.find("\"hint\": null,")) << r.out;
}

TEST_F(Opener, AfterDecryptionNeverStartsAProgram) {
    struct {
        uint16_t flags;
        const char* name;
        const char* line;  // the note --verbose adds to "saved ..."
    } rows[] = {{0, "tool.exe", nullptr},
                {1, "tool.exe", "not started: a restored Windows program is never run here"},
                {3, "tool.EXE", "not started: a restored Windows program is never run here"},
                {3, "notes.txt", "not opened: the sealed file asks to open it; --open does so"},
                {2, "tool.exe", nullptr}};
    for (auto& row : rows) {
        ScratchDir here;
        SealRecipe recipe = Recipe(row.name);
        recipe.flags = row.flags;
        WriteFileBytes(here / "s.exe", Seal(kStub, PatternBytes(10), recipe));
        WriteFileBytes(here / "pw", Bytes{'c', 'o', 'r', 'r', 'e', 'c', 't', ' ', 'h', 'o', 'r', 's', 'e'});
        // The first, quiet run needs no -y because nothing exists yet; it must print nothing
        // whatever the flags ask for.
        ProgramResult quiet = RunProgram({kOpener, "--password-file", here / "pw", here / "s.exe"});
        EXPECT_EQ(0, quiet.status) << quiet.err;
        EXPECT_EQ("", quiet.err);
        // The second run needs -y, since the first run's restored file is now present. --verbose
        // then reports the save and any note about starting or opening it.
        ProgramResult r =
            RunProgram({kOpener, "--verbose", "-y", "--password-file", here / "pw", here / "s.exe"});
        std::string expected = "zubopen: saved " + here / row.name + "\n";
        if (row.line)
            expected += std::string("zubopen: ") + row.line + "\n";
        // With flags 1 or 3, a name ending in .exe or .EXE is never run. With flags 3, notes.txt
        // is left unopened unless --open is given. Flags 0 and 2 add no note.
        EXPECT_EQ(expected, r.err) << row.flags << row.name;
    }
}

TEST_F(Opener, BadArgumentsAndPhrases) {
    std::string sealed = Sealed(PatternBytes(10), Recipe());
    std::string pw = PasswordFile("correct horse");
    // The explicit length of 13 keeps the NUL byte and "horse" in the string; a plain literal
    // would end at the NUL.
    std::string withNul = PasswordFile(std::string("correct\0horse", 13));
    struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } rows[] = {
        {{}, 1, "no sealed file given"},
        {{"--frobnicate", sealed}, 1, "unknown option '--frobnicate'"},
        {{sealed, "second"}, 1, "unexpected argument 'second'"},
        {{"--out"}, 1, "option '--out' needs a value"},
        {{sealed, "-o"}, 1, "option '-o' needs a value"},
        {{"-q", "--verbose", sealed}, 1, "--quiet and --verbose exclude each other"},
        {{"--info", "--test", sealed},
         1,
         "--info reads no phrase and writes nothing: it goes with no --test, --out, --password-file or "
         "--open"},
        {{"--test", "-o", "x", sealed}, 1, "--test writes nothing: it goes with no --out or --open"},
        {{"--password-file", "-", "-"},
         1,
         "standard input cannot give both the sealed file and the password phrase"},
        {{sealed}, 1, "no terminal to ask for the password phrase on: give --password-file"},
        {{"--password-file", dir / "absent", sealed},
         4,
         "--password-file names no existing file (the name is not repeated: it might be the password phrase "
         "itself)"},
        {{"--password-file", withNul, sealed}, 1, withNul + ": the password file holds a NUL byte"},
        {{"--password-file", PasswordFile(u8"emoji 😀 phrase"), sealed},
         1,
         "the password phrase has characters without a Shift-JIS (CP932) form"},
        {{"--password-file", PasswordFile(std::string(4096, 'x')), sealed},
         1,
         "the password phrase is longer than the 4095 bytes a sealed file can be opened with"},
        {{"--password-file", pw, dir / "nothing.exe"}, 4, dir / "nothing.exe: No such file or directory"},
        {{"--info", dir.Path()}, 4, dir.Path() + ": Is a directory"},
        {{"--open", "-o", "-", "--password-file", pw, sealed},
         1,
         "--open needs a file to open, and standard output is none"},
    };
    for (auto& row : rows) {
        ProgramResult r = Open(row.args);
        EXPECT_EQ(row.status, r.status) << r.err;
        // Only the first line of standard error is compared, so text on later lines, such as a
        // pointer to --help, does not matter here.
        EXPECT_EQ("zubopen: " + row.message, r.err.substr(0, r.err.find('\n')));
        EXPECT_EQ("", r.out);
    }
    // No row may have restored anything, not even the rows whose phrase and sealed file are good.
    EXPECT_FALSE(FileExists(dir / "report.doc"));
}

// The user's language: English by default, Japanese (the stub's own texts
// where it says the same) when the locale asks for it.
TEST_F(Opener, MessagesInTheUsersLanguage) {
    std::string sealed = Sealed(PatternBytes(10), Recipe());
    std::string wrong = PasswordFile("not the phrase");
    struct {
        std::vector<std::string> args;
        std::string english;
        std::string japanese;
    } rows[] = {
        {{"--password-file", wrong, sealed},
         "zubopen: " + sealed + ": wrong password phrase, or the file was changed\n",
         u8"zubopen: " + sealed + u8": パスワード文が違うか、ファイルが変更されています。\n"},
        {{"--frobnicate"},
         "zubopen: unknown option '--frobnicate'\nTry 'zubopen --help'.\n",
         u8"zubopen: 不明なオプション '--frobnicate'\n詳しくは 'zubopen --help' を実行してください。\n"},
    };
    for (auto& row : rows) {
        EXPECT_EQ(row.english, Open(row.args, "", {"LANG=C"}).err);
        // With no locale variables given, the messages must still be the English ones.
        EXPECT_EQ(row.english, Open(row.args).err) << "English without a locale";
        EXPECT_EQ(row.japanese, Open(row.args, "", {"LANG=ja_JP.UTF-8"}).err);
    }
    // --info's words in the reader's language, the format's name among them;
    // the behaviour is the sealer's own item text.
    SealRecipe strong = Recipe();
    // The strong recipe gives the second format; both formats have flags 0, which gives the
    // behaviour line checked below.
    strong.strong = true;
    struct {
        std::string sealed;
        const char* english;
        const char* japanese;
    } formats[] = {
        {sealed, "format: classic\n", u8"形式: 従来の形式\n"},
        {Sealed(PatternBytes(10), strong, "strong.exe"), "format: strong\n", u8"形式: 強力な形式\n"},
    };
    for (auto& format : formats) {
        // Position 0 means the format line is the first line of --info's output.
        EXPECT_EQ(0u, Open({"--info", format.sealed}, "", {"LANG=C"}).out.find(format.english));
        ProgramResult info = Open({"--info", format.sealed}, "", {"LANG=ja_JP.UTF-8"});
        EXPECT_EQ(0u, info.out.find(format.japanese)) << info.out;
        EXPECT_NE(std::string::npos, info.out.find(u8"\n復号後の動作: 解読成功メッセージのみ\n")) << info.out;
    }
}

TEST_F(Opener, HelpAndVersion) {
    for (const char* option : {"--help", "-h"}) {
        ProgramResult help = Open({option});
        EXPECT_EQ(0, help.status);
        // Each option must be named in the help text, together with the section on exit statuses.
        for (const char* part : {"-o, --out", "-y, --yes", "-q, --quiet", "--verbose", "--test", "--info",
                                 "--json", "--open", "-V, --version", "Exit status"})
            EXPECT_NE(std::string::npos, help.out.find(part)) << part;
    }
    // The expected text joins the version macro's string literal into a single line.
    for (const char* option : {"--version", "-V"})
        EXPECT_EQ("zubopen " ZUB_PROJECT_VERSION "\n", Open({option}).out);
}

}  // namespace
