// What a run of the native programs leaves in the target's folder when it is
// cut short, and what it writes to: interrupted by every signal that ends a
// process, with the file being written unnamed (O_TMPFILE) and, on a file
// system that refuses that, named; with the temporary file's name swapped
// for a link while the run writes; and with another file renamed over the
// finished one just before it takes the target's place. Both as root and as
// an unprivileged user, since root passes permission checks that a user
// fails.
//
// FileSystemShim (preloaded) plays the file system without unnamed files and
// the one who swaps the names.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "SealedFixture.h"
#include "WatchedRun.h"

using namespace zubtest;

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;
const std::string kSealer = ZUB_NATIVE_SEALER;
const std::string kShim = ZUB_FILE_SYSTEM_SHIM;
const char kPhrase[] = "correct horse";
const Bytes kPrevious = {'k', 'e', 'e', 'p', ' ', 'm', 'e'};

enum Tool { kOpen, kSeal };
enum TemporaryKind { kUnnamed, kNamed };

const char* ToolName(Tool tool) {
    return tool == kOpen ? "zubopen" : "zubseal";
}

// Every signal whose default action ends the process and which a program
// can catch (SIGKILL is the one it cannot).
std::vector<int> CatchableTerminatingSignals() {
    return {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,  SIGBUS,    SIGFPE,
            SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM,  SIGSTKFLT, SIGXCPU,
            SIGPROF, SIGSYS,  SIGVTALRM, SIGIO,   SIGPWR,  SIGRTMIN, SIGRTMAX};
}

const char* KindName(TemporaryKind kind) {
    return kind == kUnnamed ? "unnamed (O_TMPFILE)" : "named (no O_TMPFILE)";
}

class LeftBehind : public WatchedRun {
protected:
    LeftBehind() : WatchedRun(kPhrase) {}

    // An input of `size` bytes for the tool, in the scratch folder: a sealed
    // file for the opener, a plain one for the sealer.
    std::string MakeInput(Tool tool, size_t size) {
        std::string path = work / (tool == kOpen ? "input.EXE" : "input.bin");
        if (tool == kOpen) {
            SealRecipe recipe;
            recipe.phrase = kPhrase;
            recipe.name = "report.doc";
            WriteFileBytes(path, Seal(BuildStub(), PatternBytes(size, 2), recipe));
        } else {
            WriteFileBytes(path, PatternBytes(size, 2));
        }
        chmod(path.c_str(), 0644);
        return path;
    }

    std::vector<std::string> Command(Tool tool, const std::string& input, const std::string& target) {
        std::vector<std::string> command = {tool == kOpen ? kOpener : kSealer,
                                            "--password-file",
                                            work / "pw",
                                            "--yes",
                                            "--out",
                                            target,
                                            input};
        // What is left behind does not depend on how long the key took.
        if (tool == kSeal)
            command.insert(command.begin() + 1, {"--kdf-iterations", "100000"});
        return command;
    }

    ChildOptions Options(TemporaryKind kind, bool unprivileged) {
        ChildOptions options;
        if (unprivileged)
            options.user = UnprivilegedUser();
        options.coreLimit = 0;
        options.workingDirectory = work.Path();
        options.environment = {"LD_PRELOAD=" + kShim, "ZUBTEST_LOG=" + log.Path() + "/log",
                               // The sanitizer build must accept a library loaded before its own,
                               // and leave the signals of faults to the program.
                               "ASAN_OPTIONS=verify_asan_link_order=0:handle_segv=0:handle_sigbus=0:"
                               "handle_sigfpe=0:handle_sigill=0"};
        if (kind == kNamed)
            options.environment.push_back("ZUBTEST_REFUSE_TMPFILE=1");
        return options;
    }

    // What the preloaded library did in the last run (and no more after it).
    std::string Log() {
        std::string path = log.Path() + "/log";
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        unlink(path.c_str());
        return text;
    }

    // zubseal -o - with standard input, stored as report.bin: it seals into a
    // private folder under TMPDIR, `tmp` here, and copies to the stream once
    // the file is complete.
    std::vector<std::string> StreamCommand() {
        return {kSealer,      "--kdf-iterations",
                "100000",     "--password-file",
                work / "pw",  "--name",
                "report.bin", "-o",
                "-",          "-"};
    }

    // Runs the command on standard inputs of growing size until it is stopped
    // while it writes the sealed file in its folder under `tmp`; null when it
    // never could be. `named` says whether that file has a name there.
    std::unique_ptr<Child> CaughtStaging(const ChildOptions& options, const std::string& tmp, bool& named,
                                         std::vector<std::string> prefix = {}) {
        std::vector<std::string> command = prefix;
        for (const std::string& argument : StreamCommand())
            command.push_back(argument);
        for (size_t size = 16 << 20; size <= (256u << 20); size *= 4) {
            Bytes input = PatternBytes(size, 2);
            std::unique_ptr<Child> program(
                new Child(command, options, false, std::string(input.begin(), input.end())));
            std::string staging = StagingFolderOf(*program, tmp);
            if (!staging.empty() && StopMidWrite(*program, staging, named))
                return program;
            program->Finish();
        }
        return nullptr;
    }

    // The folder the program makes under `tmp`, once it is there; empty when
    // the program ends first.
    static std::string StagingFolderOf(Child& program, const std::string& tmp) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string& entry : ListDir(tmp)) {
                if (entry.rfind("zubseal-", 0) == 0)
                    return tmp + "/" + entry;
            }
            siginfo_t ended = {};
            if (waitid(P_PID, program.Pid(), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return std::string();
    }

    ScratchDir log;
};

// Every signal that ends a process, sent while the output is half written:
// the process ends as the signal says, its temporary file is gone, and the
// file it was to replace is as it was. SIGKILL cannot be caught, so a named
// temporary file outlives it: only the unnamed one is tested with it.
TEST_F(LeftBehind, EveryTerminatingSignalMidWrite) {
    chmod(log.Path().c_str(), 0777);
    std::vector<int> signals = CatchableTerminatingSignals();
    signals.push_back(SIGKILL);
    for (Tool tool : {kOpen, kSeal}) {
        std::string input;
        size_t inputSize = 0;
        std::string target = work / "target";
        for (TemporaryKind kind : {kUnnamed, kNamed}) {
            for (bool unprivileged : {false, true}) {
                for (int signal : signals) {
                    if (signal == SIGKILL && kind == kNamed)
                        continue;
                    std::string what = std::string(ToolName(tool)) + ", " + KindName(kind) +
                                       (unprivileged ? ", unprivileged" : ", root") + ", signal " +
                                       strsignal(signal);
                    std::vector<std::string> before;
                    // An input once made larger to catch a run stays so.
                    CommandForSize command = [&](size_t size) {
                        if (size > inputSize)
                            input = MakeInput(tool, inputSize = size);
                        WriteFileBytes(target, kPrevious);
                        chmod(target.c_str(), 0666);
                        before = ListDir(work.Path());
                        return Command(tool, input, target);
                    };
                    bool named = false;
                    std::unique_ptr<Child> program =
                        CaughtMidWrite(command, Options(kind, unprivileged), named);
                    ASSERT_TRUE(program) << what << ": never caught in the middle of a run";
                    EXPECT_EQ(kind == kNamed, named) << what;
                    kill(program->Pid(), signal);
                    kill(program->Pid(), SIGCONT);
                    ChildOutcome r = program->Finish();
                    EXPECT_EQ(128 + signal, r.status) << what << ": " << r.err;
                    EXPECT_EQ(before, ListDir(work.Path())) << what;
                    EXPECT_EQ(kPrevious, ReadFileBytes(target)) << what;
                }
            }
        }
    }
}

// A finished run through either kind of temporary file, and one whose
// temporary file's name was swapped, right after its creation, for a link to
// a file elsewhere. The run writes only the file it created, never what the
// link points to, and never puts the link in the target's place: with the
// name swapped it fails instead. An unnamed file has no name to swap.
TEST_F(LeftBehind, WritesOnlyTheFileItCreated) {
    chmod(log.Path().c_str(), 0777);
    ScratchDir elsewhere;
    chmod(elsewhere.Path().c_str(), 0777);
    std::string victim = elsewhere / "victim";
    const size_t size = 3 * 65536 + 5;
    struct {
        TemporaryKind kind;
        bool swap;
    } rows[] = {{kUnnamed, false}, {kNamed, false}, {kUnnamed, true}, {kNamed, true}};
    for (Tool tool : {kOpen, kSeal}) {
        std::string input = MakeInput(tool, size);
        for (auto& row : rows) {
            for (bool unprivileged : {false, true}) {
                std::string what = std::string(ToolName(tool)) + ", " + KindName(row.kind) +
                                   (row.swap ? ", name swapped" : "") +
                                   (unprivileged ? ", unprivileged" : ", root");
                std::string target = work / "target";
                unlink(target.c_str());
                WriteFileBytes(victim, kPrevious);
                chmod(victim.c_str(), 0666);  // the user could write it through the link
                std::vector<std::string> before = ListDir(work.Path());
                ChildOptions options = Options(row.kind, unprivileged);
                if (row.swap)
                    options.environment.push_back("ZUBTEST_SWAP_FOR_LINK_TO=" + victim);
                ChildOutcome r = RunChild(Command(tool, input, target), options);
                std::string log = Log();
                EXPECT_EQ(row.kind == kNamed, log.find("refused O_TMPFILE") != std::string::npos)
                    << what << log;
                EXPECT_EQ(kPrevious, ReadFileBytes(victim)) << what;
                if (row.swap && row.kind == kNamed) {
                    ASSERT_NE(std::string::npos, log.find("swapped for a link")) << what << log;
                    EXPECT_EQ(4, r.status) << what << ": " << r.err;
                    EXPECT_EQ(std::string(ToolName(tool)) + ": cannot write " + target + ": " +
                                  strerror(EEXIST) + "\n",
                              r.err)
                        << what;
                    EXPECT_EQ(before, ListDir(work.Path())) << what;
                    continue;
                }
                EXPECT_EQ(0, r.status) << what << ": " << r.err;
                struct stat st;
                ASSERT_EQ(0, lstat(target.c_str(), &st)) << what;
                EXPECT_TRUE(S_ISREG(st.st_mode)) << what;
                if (tool == kSeal) {
                    ChildOutcome opened = RunChild(
                        {kOpener, "--password-file", work / "pw", "--yes", "--out", work / "back", target});
                    EXPECT_EQ(0, opened.status) << what << ": " << opened.err;
                    EXPECT_EQ(PatternBytes(size, 2), ReadFileBytes(work / "back")) << what;
                    unlink((work / "back").c_str());
                } else {
                    EXPECT_EQ(PatternBytes(size, 2), ReadFileBytes(target)) << what;
                }
            }
        }
    }
}

// The private folder of zubseal -o - (holding a link that names standard
// input by the stored name, and the sealed file under way) is gone after
// every catchable signal that ends the process, whether the file under way
// has a name or not.
TEST_F(LeftBehind, StreamStagingFolderGoneOnEveryTerminatingSignal) {
    chmod(log.Path().c_str(), 0777);
    ScratchDir tmp;
    const std::vector<int> signals = CatchableTerminatingSignals();
    for (TemporaryKind kind : {kUnnamed, kNamed}) {
        ChildOptions options = Options(kind, false);
        options.environment.push_back("TMPDIR=" + tmp.Path());
        for (int signal : signals) {
            std::string what = std::string(KindName(kind)) + ", signal " + strsignal(signal);
            bool named = false;
            std::unique_ptr<Child> program = CaughtStaging(options, tmp.Path(), named);
            ASSERT_TRUE(program) << what << ": never caught in the middle of a run";
            EXPECT_EQ(kind == kNamed, named) << what;
            kill(program->Pid(), signal);
            kill(program->Pid(), SIGCONT);
            ChildOutcome r = program->Finish();
            EXPECT_EQ(128 + signal, r.status) << what << ": " << r.err;
            EXPECT_EQ(std::vector<std::string>{}, ListDir(tmp.Path())) << what;
        }
    }
}

// Started with SIGHUP ignored, as nohup starts a program, a run keeps it
// ignored whatever handlers it sets up for its temporary files: hung up in
// the middle, it completes.
TEST_F(LeftBehind, HangUpIgnoredByNohupStaysIgnored) {
    chmod(log.Path().c_str(), 0777);
    const std::string nohup = "/usr/bin/nohup";
    for (Tool tool : {kOpen, kSeal}) {
        std::string input;
        size_t inputSize = 0;
        std::string target = work / "target";
        for (TemporaryKind kind : {kUnnamed, kNamed}) {
            std::string what = std::string(ToolName(tool)) + ", " + KindName(kind);
            // An input once made larger to catch a run stays so.
            CommandForSize command = [&](size_t size) {
                if (size > inputSize)
                    input = MakeInput(tool, inputSize = size);
                std::vector<std::string> argv = Command(tool, input, target);
                argv.insert(argv.begin(), nohup);
                return argv;
            };
            bool named = false;
            std::unique_ptr<Child> program = CaughtMidWrite(command, Options(kind, false), named);
            ASSERT_TRUE(program) << what << ": never caught in the middle of a run";
            kill(program->Pid(), SIGHUP);
            kill(program->Pid(), SIGCONT);
            ChildOutcome r = program->Finish();
            ASSERT_EQ(0, r.status) << what << ": " << r.err;
            if (tool == kSeal) {
                ChildOutcome opened = RunChild(
                    {kOpener, "--password-file", work / "pw", "--yes", "--out", work / "back", target});
                EXPECT_EQ(0, opened.status) << what << ": " << opened.err;
                unlink((work / "back").c_str());
            } else {
                EXPECT_EQ(PatternBytes(inputSize, 2), ReadFileBytes(target)) << what;
            }
            unlink(target.c_str());
        }
    }
    // The stream: its private folder's handler leaves SIGHUP ignored too.
    ScratchDir tmp;
    for (TemporaryKind kind : {kUnnamed, kNamed}) {
        ChildOptions options = Options(kind, false);
        options.environment.push_back("TMPDIR=" + tmp.Path());
        bool named = false;
        std::unique_ptr<Child> program = CaughtStaging(options, tmp.Path(), named, {nohup});
        ASSERT_TRUE(program) << KindName(kind) << ": never caught in the middle of a run";
        kill(program->Pid(), SIGHUP);
        kill(program->Pid(), SIGCONT);
        ChildOutcome r = program->Finish();
        EXPECT_EQ(0, r.status) << KindName(kind) << ": " << r.err;
        WriteFileBytes(work / "streamed.EXE", Bytes(r.out.begin(), r.out.end()));
        ChildOutcome opened =
            RunChild({kOpener, "--password-file", work / "pw", "--test", work / "streamed.EXE"});
        EXPECT_EQ(0, opened.status) << KindName(kind) << ": " << opened.err;
        EXPECT_EQ(std::vector<std::string>{}, ListDir(tmp.Path())) << KindName(kind);
    }
}

// Someone who may write the folder renames a file of theirs over the
// finished file's name between its naming and its rename, so that the rename
// puts their file in the target's place. The run must not call that file its
// own: it fails, says why, and leaves their file where it now stands.
TEST_F(LeftBehind, ForeignFileSwappedInBeforeTheRenameIsNotReportedAsOurs) {
    chmod(log.Path().c_str(), 0777);
    // Beside the target: a rename stays within one file system.
    std::string theirsFolder = work / "theirs-folder";
    mkdir(theirsFolder.c_str(), 0777);
    chmod(theirsFolder.c_str(), 0777);
    const Bytes theirs = {'t', 'h', 'e', 'i', 'r', 's'};
    std::string target = work / "target";
    for (Tool tool : {kOpen, kSeal}) {
        std::string input = MakeInput(tool, 3 * 65536 + 5);
        for (TemporaryKind kind : {kUnnamed, kNamed}) {
            for (bool unprivileged : {false, true}) {
                std::string what = std::string(ToolName(tool)) + ", " + KindName(kind) +
                                   (unprivileged ? ", unprivileged" : ", root");
                std::string foreign = theirsFolder + "/file";
                WriteFileBytes(foreign, theirs);
                WriteFileBytes(target, kPrevious);
                chmod(target.c_str(), 0666);
                std::vector<std::string> before = ListDir(work.Path());
                ChildOptions options = Options(kind, unprivileged);
                options.environment.push_back("ZUBTEST_SWAP_BEFORE_RENAME=" + foreign);
                ChildOutcome r = RunChild(Command(tool, input, target), options);
                ASSERT_NE(std::string::npos, Log().find("swapped before the rename")) << what;
                EXPECT_EQ(4, r.status) << what << ": " << r.err;
                EXPECT_EQ(
                    std::string(ToolName(tool)) + ": " + target +
                        " was replaced by someone else after it was written: the file there is not ours "
                        "(others may write to that folder)\n",
                    r.err)
                    << what;
                EXPECT_EQ(theirs, ReadFileBytes(target)) << what;
                EXPECT_EQ(before, ListDir(work.Path())) << what;  // no hidden name left
            }
        }
    }
}

}  // namespace
