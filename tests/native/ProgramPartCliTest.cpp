// zubopen tells whether the program in front of a sealed file is ours: a
// file the native zubseal wrote begins with this build's stub; one whose
// first bytes were changed, or whose program was swapped for a larger one,
// is reported as unknown by --info and --info --json, and opening or testing
// it warns on standard error and still gives back the content.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "SealedFixture.h"

using namespace zubtest;

namespace {

const std::string kSealer = ZUB_NATIVE_SEALER;
const std::string kOpener = ZUB_NATIVE_OPENER;
const char kPhrase[] = "correct horse battery";

struct ProgramPartCli : ::testing::Test {
    ScratchDir dir;
    Bytes content = PatternBytes(70000, 4);

    // report.EXE, sealed by the native zubseal.
    Bytes SealGenuine() {
        WriteFileBytes(dir / "report.txt", content);
        WriteFileBytes(dir / "pw", Bytes(kPhrase, kPhrase + sizeof kPhrase - 1));
        ProgramResult sealed = RunProgram(
            {kSealer, "--kdf-iterations", "100000", "--password-file", dir / "pw", dir / "report.txt"});
        EXPECT_EQ(0, sealed.status) << sealed.err;
        return ReadFileBytes(dir / "report.EXE");
    }
    ProgramResult Open(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {kOpener};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv);
    }
};

std::string Release() {
    std::string release = BuildStubRelease();
    return release.empty() ? "" : ", released as " + release;
}

TEST_F(ProgramPartCli, GenuineFileBeginsWithThisBuildsStub) {
    Bytes sealed = SealGenuine();
    const Bytes& stub = BuildStub();
    ASSERT_TRUE(std::equal(stub.begin(), stub.end(), sealed.begin()));

    ProgramResult info = Open({"--info", dir / "report.EXE"});
    ASSERT_EQ(0, info.status) << info.err;
    EXPECT_NE(std::string::npos, info.out.find("\nprogram: SHA-256 " + Sha256Hex(stub) +
                                               ", the stub of this build" + Release() + "\n"))
        << info.out;
    ProgramResult json = Open({"--info", "--json", dir / "report.EXE"});
    ASSERT_EQ(0, json.status) << json.err;
    EXPECT_NE(std::string::npos, json.out.find("\"program_origin\": \"this_build\"")) << json.out;
    EXPECT_NE(std::string::npos, json.out.find("\"program_sha256\": \"" + Sha256Hex(stub) + "\""))
        << json.out;

    ProgramResult opened =
        Open({"--password-file", dir / "pw", "--out", dir / "out.txt", dir / "report.EXE"});
    EXPECT_EQ(0, opened.status);
    EXPECT_EQ("", opened.err) << "no warning for our own stub";
}

TEST_F(ProgramPartCli, ChangedOrSwappedProgramIsUnknownAndStillOpens) {
    Bytes genuine = SealGenuine();
    size_t stubSize = BuildStub().size();
    Bytes changed = genuine;
    changed[0x80] ^= 0x20;  // inside the DOS stub's text
    // A program of 2 MiB in place of the stub: far larger than any stub.
    Bytes swapped(2 << 20, 0x90);
    swapped[0] = 'M', swapped[1] = 'Z';
    swapped.insert(swapped.end(), genuine.begin() + stubSize, genuine.end());
    struct {
        const char* what;
        Bytes file;
        std::string words;  // the --info line's value
        std::string sha256;
    } cases[] = {
        {"first bytes changed", changed,
         "SHA-256 " + Sha256Hex(Bytes(changed.begin(), changed.begin() + stubSize)) +
             ", unknown: no stub of zub",
         "\"" + Sha256Hex(Bytes(changed.begin(), changed.begin() + stubSize)) + "\""},
        {"program swapped", swapped, "2097152 bytes, unknown: far more than any stub of zub", "null"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = dir / "odd.EXE";
        WriteFileBytes(file, c.file);
        ProgramResult info = Open({"--info", file});
        ASSERT_EQ(0, info.status) << info.err;
        EXPECT_NE(std::string::npos, info.out.find("\nprogram: " + c.words + "\n")) << info.out;
        ProgramResult json = Open({"--info", "--json", file});
        EXPECT_NE(std::string::npos, json.out.find("\"program_sha256\": " + c.sha256 + ",")) << json.out;
        EXPECT_NE(std::string::npos,
                  json.out.find("\"program_origin\": \"unknown\",\n  \"program_release\": null"))
            << json.out;

        const std::string warning =
            "zubopen: warning: " + file + " does not begin with a stub of zub: do not run it on Windows\n";
        ProgramResult tested = Open({"--test", "--password-file", dir / "pw", file});
        EXPECT_EQ(0, tested.status);
        EXPECT_EQ(warning, tested.err);
        ProgramResult opened = Open({"--password-file", dir / "pw", "--yes", "--out", dir / "out.txt", file});
        EXPECT_EQ(0, opened.status);
        EXPECT_EQ(warning, opened.err);
        EXPECT_TRUE(content == ReadFileBytes(dir / "out.txt"));
    }
}

}  // namespace
