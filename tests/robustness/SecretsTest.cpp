// The password phrase while a native program runs: no core file holds it, no
// other process of the user may read the program's memory, its buffers are
// kept out of swap, and a phrase typed on the command line leaves the
// argument list every user can read. Each program is caught in the middle of
// its run, when the phrase has long been taken and is in use.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "SealedFixture.h"
#include "WatchedRun.h"

using namespace zubtest;

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;
const std::string kSealer = ZUB_NATIVE_SEALER;
const std::string kPhrase = "correct horse battery staple 8472";

// AddressSanitizer, which the programs of a sanitizer build carry, makes mlock
// do nothing.
#ifdef __SANITIZE_ADDRESS__
const bool kMlockIgnored = true;
#else
const bool kMlockIgnored = false;
#endif

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The memory the process keeps from swap, in KiB.
long LockedKiB(pid_t pid) {
    std::string status = Slurp("/proc/" + std::to_string(pid) + "/status");
    size_t at = status.find("VmLck:");
    return at == std::string::npos ? -1 : atol(status.c_str() + at + 6);
}

class Secrets : public WatchedRun {
protected:
    Secrets() : WatchedRun(kPhrase) {}
    void SetUp() override {
        WatchedRun::SetUp();
        chmod(cores.Path().c_str(), 0777);
    }

    std::unique_ptr<Child> CaughtMidRun(const CommandForSize& command, const ChildOptions& options) {
        bool named;
        return CaughtMidWrite(command, options, named);
    }

    CommandForSize Opening() {
        return [this](size_t size) {
            SealRecipe recipe;
            recipe.phrase = kPhrase;
            recipe.name = "report.doc";
            WriteFileBytes(work / "sealed.EXE", Seal(BuildStub(), PatternBytes(size, 2), recipe));
            chmod((work / "sealed.EXE").c_str(), 0644);
            return std::vector<std::string>{kOpener, "--password-file",   work / "pw",        "--yes",
                                            "--out", work / "report.doc", work / "sealed.EXE"};
        };
    }

    // The phrase on the command line, as the README once showed it.
    CommandForSize SealingWithPhraseArgument() {
        return [this](size_t size) {
            WriteFileBytes(work / "report.txt", PatternBytes(size, 2));
            chmod((work / "report.txt").c_str(), 0644);
            // A key derived quickly: the phrase is in use all the same.
            return std::vector<std::string>{kSealer,
                                            "--kdf-iterations",
                                            "100000",
                                            "--yes",
                                            "--out",
                                            work / "report.EXE",
                                            work / "report.txt",
                                            kPhrase};
        };
    }

    ScratchDir cores;
};

// With core files asked for, SIGQUIT in the middle of a run (its default
// action writes one) leaves none that holds the phrase: the programs make
// themselves non-dumpable. That also keeps other processes of the same user
// out of their memory and descriptors, which shows as /proc/PID/fd belonging
// to root while they run as another user. Where core files go to a program (a core pattern
// starting with |) only that second sign can be seen here.
TEST_F(Secrets, NoCoreFileAndNoOtherProcessGetsThePhrase) {
    std::string pattern = Slurp("/proc/sys/kernel/core_pattern");
    std::cout << "core pattern: " << pattern;
    struct {
        const char* what;
        CommandForSize command;
    } rows[] = {{"zubopen", Opening()}, {"zubseal", SealingWithPhraseArgument()}};
    for (auto& row : rows) {
        for (bool unprivileged : {false, true}) {
            std::string what = std::string(row.what) + (unprivileged ? ", unprivileged" : ", root");
            ChildOptions options;
            if (unprivileged)
                options.user = UnprivilegedUser();
            options.coreLimit = RLIM_INFINITY;
            options.workingDirectory = cores.Path();
            std::unique_ptr<Child> program = CaughtMidRun(row.command, options);
            ASSERT_TRUE(program) << what << ": never caught in the middle of its run";
            std::string descriptors = "/proc/" + std::to_string(program->Pid()) + "/fd";
            struct stat st;
            ASSERT_EQ(0, stat(descriptors.c_str(), &st)) << what;
            if (unprivileged) {
                EXPECT_EQ(0u, st.st_uid) << what << ": the process can be read by others of its user";
            }
            // Best effort in the programs, but the default limit on locked
            // memory holds their few buffers.
            if (!kMlockIgnored) {
                EXPECT_GT(LockedKiB(program->Pid()), 0) << what << ": nothing kept from swap";
            }
            kill(program->Pid(), SIGQUIT);
            kill(program->Pid(), SIGCONT);
            ChildOutcome r = program->Finish();
            EXPECT_EQ(128 + SIGQUIT, r.status) << what << ": " << r.err;
            for (const std::string& name : ListDir(cores.Path())) {
                EXPECT_EQ(std::string::npos, Slurp(cores / name).find(kPhrase))
                    << what << ": " << name << " holds the phrase";
                unlink((cores / name).c_str());
            }
        }
    }
}

// A phrase given after the file is gone from /proc/PID/cmdline while the run
// goes on, and the run still seals with it.
TEST_F(Secrets, PhraseLeavesTheArgumentList) {
    std::unique_ptr<Child> program = CaughtMidRun(SealingWithPhraseArgument(), ChildOptions());
    ASSERT_TRUE(program) << "zubseal was never caught in the middle of its run";
    std::string arguments = Slurp("/proc/" + std::to_string(program->Pid()) + "/cmdline");
    EXPECT_NE(std::string::npos, arguments.find(work / "report.txt")) << "not the arguments of the run";
    EXPECT_EQ(std::string::npos, arguments.find(kPhrase));
    EXPECT_EQ(std::string::npos, arguments.find(kPhrase.substr(0, 8)));
    kill(program->Pid(), SIGCONT);
    ChildOutcome r = program->Finish();
    ASSERT_EQ(0, r.status) << r.err;
    Bytes content = ReadFileBytes(work / "report.txt");
    ChildOutcome opened =
        RunChild({kOpener, "--password-file", work / "pw", "--out", work / "back.txt", work / "report.EXE"});
    EXPECT_EQ(0, opened.status) << opened.err;
    EXPECT_TRUE(content == ReadFileBytes(work / "back.txt"));
}

}  // namespace
