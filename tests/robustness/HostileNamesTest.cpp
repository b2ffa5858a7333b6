// Names and texts from outside on their way through the native programs: file
// names with terminal escapes, names longer than a file system holds, stored
// names that are programs in disguise, and paths typed at a prompt.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "ChildProcess.h"
#include "SealedFixture.h"
#include "cipher/Trailer.h"
#include "native/ProgramRun.h"

using namespace zubtest;

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;
const std::string kSealer = ZUB_NATIVE_SEALER;
const char kPhrase[] = "correct horse";
const char kEscape[] = "\x1b]0;owned\x07\x1b[2J";  // a window title, then a cleared screen
const std::string kReplacement = "\xEF\xBF\xBD";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class HostileNames : public ::testing::Test {
protected:
    void SetUp() override { WriteFileBytes(dir / "pw", Bytes(kPhrase, kPhrase + strlen(kPhrase))); }

    void WriteSealed(const std::string& path, const std::string& storedName, uint16_t flags) {
        SealRecipe recipe;
        recipe.phrase = kPhrase;
        recipe.name = storedName;
        recipe.flags = flags;
        WriteFileBytes(path, Seal(BuildStub(), content, recipe));
    }

    ScratchDir dir;
    Bytes content = PatternBytes(70000, 4);
};

// An escape sequence in a name from the disk (found by a wildcard), in an
// argument and in a path: each message shows it defused, for both programs.
TEST_F(HostileNames, EscapeSequencesAreDefusedInEveryMessage) {
    std::string name = std::string("a") + kEscape + ".txt";
    WriteFileBytes(dir / name, content);
    WriteFileBytes(dir / (std::string("a") + kEscape + ".EXE"), Bytes{1});
    WriteSealed(dir / "sealed.exe", "report.doc", 0);
    struct {
        const char* what;
        std::vector<std::string> argv;
    } rows[] = {
        // The overwrite question, unanswered without a terminal, names the output.
        {"zubseal, a name found by a wildcard", {kSealer, dir / "a*.txt", kPhrase}},
        {"zubseal, an unknown option", {kSealer, std::string("--") + kEscape, dir / name, kPhrase}},
        {"zubseal, an output path", {kSealer, "--out", dir / ("missing/" + name), dir / name, kPhrase}},
        {"zubopen, an unknown option", {kOpener, std::string("--") + kEscape, dir / "sealed.exe"}},
        {"zubopen, an output path",
         {kOpener, "--password-file", dir / "pw", "--out", dir / ("missing/" + name), dir / "sealed.exe"}},
        {"zubopen, a sealed file", {kOpener, "--info", dir / ("missing/" + name)}},
    };
    for (auto& row : rows) {
        ChildOutcome r = RunChild(row.argv);
        EXPECT_NE(0, r.status) << row.what;
        EXPECT_TRUE(Contains(r.err, "]0;owned" + kReplacement + kReplacement + "[2J"))
            << row.what << ": " << r.err;
        EXPECT_FALSE(Contains(r.err, "\x1b")) << row.what << ": " << r.err;
        EXPECT_FALSE(Contains(r.err, "\x07")) << row.what << ": " << r.err;
    }
}

// A name longer than the folder's limit (255 bytes) cannot be created: the
// run is refused before any content is read, as a failure to open the
// target that says why, and leaves nothing.
TEST_F(HostileNames, NamesOverTheLimitAreRefusedBeforeTheRun) {
    std::string longName = std::string(256, 'n') + ".txt";
    std::string tooLong = strerror(ENAMETOOLONG);
    WriteFileBytes(dir / "report.txt", content);
    std::string stem(252, 's');  // the input's name fits; with .EXE it does not
    WriteFileBytes(dir / stem, content);
    WriteSealed(dir / "sealed.exe", "report.doc", 0);
    WriteSealed(dir / "long.exe", longName, 0);
    struct {
        const char* what;
        std::vector<std::string> argv;
        std::string err;
    } rows[] = {
        {"zubseal --out",
         {kSealer, "--out", dir / longName, dir / "report.txt", kPhrase},
         "zubseal: cannot open " + dir / longName + ": " + tooLong + "\n"},
        {"zubseal, the name it derives",
         {kSealer, dir / stem, kPhrase},
         "zubseal: cannot open " + dir / (stem + ".EXE") + ": " + tooLong + "\n"},
        {"zubopen --out",
         {kOpener, "--password-file", dir / "pw", "--out", dir / longName, dir / "sealed.exe"},
         "zubopen: cannot create " + dir / longName + ": " + tooLong + "\n"},
        {"zubopen, the stored name",
         {kOpener, "--password-file", dir / "pw", dir / "long.exe"},
         "zubopen: cannot create " + dir / longName + ": " + tooLong + "\n"},
    };
    std::vector<std::string> before = ListDir(dir.Path());
    for (auto& row : rows) {
        ChildOutcome r = RunChild(row.argv);
        EXPECT_EQ(4, r.status) << row.what << ": " << r.err;
        EXPECT_EQ(row.err, r.err) << row.what;
        EXPECT_EQ(before, ListDir(dir.Path())) << row.what;
    }
}

// --open hands a restored file to xdg-open only when it is a document of a
// known type, whatever its letter case, and never with an execute bit; it
// always passes an absolute path, so a name such as --help.txt is no option.
// A stand-in xdg-open records what it was given.
TEST_F(HostileNames, OpenHandsOnlyDocumentsToTheDesktop) {
    mkdir((dir / "bin").c_str(), 0755);
    std::string record = dir / "xdg-open.args";
    {
        std::ofstream script(dir / "bin/xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record << ".part' && mv '" << record << ".part' '"
               << record << "'\n";
    }
    chmod((dir / "bin/xdg-open").c_str(), 0755);
    mkdir((dir / "work").c_str(), 0755);
    struct {
        std::string name;
        bool opened;
        mode_t existingMode;  // 0: no file there before
    } rows[] = {
        {"report.pdf", true, 0},      {"Report.DOCX", true, 0},
        {"photo.JPG.", true, 0},  // Windows drops the dot: a JPEG there
        {"--help.txt", true, 0},      {"-", false, 0},
        {"notes.txt", false, 0755},  // an execute bit on the file it replaces
        {"a.exe.", false, 0},         {"a.exe ", false, 0},
        {"a.ExE . .", false, 0},      {"setup.bat", false, 0},
        {"setup.cmd", false, 0},      {"setup.com", false, 0},
        {"setup.msi", false, 0},      {"setup.scr", false, 0},
        {"setup.pif", false, 0},      {"setup.lnk", false, 0},
        {"setup.vbs", false, 0},      {"setup.js", false, 0},
        {"setup.jse", false, 0},      {"setup.wsf", false, 0},
        {"setup.ps1", false, 0},      {"setup.hta", false, 0},
        {"setup.cpl", false, 0},      {"setup.jar", false, 0},
        {"setup.desktop", false, 0},  {"setup.sh", false, 0},
        {"setup.AppImage", false, 0}, {"page.html", false, 0},
        {"README", false, 0},
    };
    ChildOptions options;
    options.workingDirectory = dir / "work";
    options.environment = {"PATH=" + dir / "bin" + ":" + getenv("PATH")};
    for (auto& row : rows) {
        unlink(record.c_str());
        WriteSealed(dir / "work/sealed.exe", row.name, zub::kRunAfterDecrypt);
        if (row.existingMode) {
            WriteFileBytes(dir / ("work/" + row.name), Bytes{1});
            chmod((dir / ("work/" + row.name)).c_str(), row.existingMode);
        }
        // The sealed file named relative to the working folder: so is the
        // restored file.
        ChildOutcome r = RunChild(
            {kOpener, "--open", "--verbose", "--yes", "--password-file", dir / "pw", "sealed.exe"}, options);
        EXPECT_EQ(0, r.status) << row.name << ": " << r.err;
        EXPECT_EQ(content, ReadFileBytes(dir / ("work/" + row.name))) << row.name;
        EXPECT_EQ(row.opened, Contains(r.err, "opening it with xdg-open\n")) << row.name << ": " << r.err;
        if (row.opened) {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!FileExists(record) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_EQ(dir / ("work/" + row.name) + "\n", Slurp(record)) << row.name;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(FileExists(record)) << row.name << ": " << Slurp(record);
        }
        unlink((dir / ("work/" + row.name)).c_str());
    }
}

// What is done at a prompt of a program on a terminal: an answer typed, or a
// signal sent once echo is off (the program then asks for a secret).
struct Step {
    std::string prompt;
    std::string answer;
    int signal = 0;
};

// A program on a pseudo-terminal, as its controlling terminal: each step is
// taken once its prompt has appeared. Returns the exit status; `echo` says
// whether the terminal echoes again when the program has ended.
int RunOnTerminal(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                  const std::vector<Step>& steps, std::string& transcript, bool* echo = nullptr) {
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        for (const std::string& e : environment)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    size_t next = 0, consumed = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    termios mode;
    while (std::chrono::steady_clock::now() < deadline) {
        size_t at = next < steps.size() ? transcript.find(steps[next].prompt, consumed) : std::string::npos;
        if (at != std::string::npos && steps[next].signal) {
            if (tcgetattr(master, &mode) == 0 && !(mode.c_lflag & ECHO)) {
                kill(pid, steps[next++].signal);
                consumed = at;
            }
        } else if (at != std::string::npos) {
            consumed = at + steps[next].prompt.size();
            std::string typed = steps[next++].answer + "\r";
            if (write(master, typed.data(), typed.size()) != (ssize_t)typed.size())
                break;
            continue;
        }
        pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;  // EIO: the program has ended and closed the terminal
        transcript.append(buffer, (size_t)n);
    }
    kill(pid, SIGKILL);  // only if still there
    int status = 0;
    waitpid(pid, &status, 0);
    if (echo)
        *echo = tcgetattr(master, &mode) == 0 && (mode.c_lflag & ECHO);
    close(master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// "~/" in the path typed at zubopen's save prompt is the home folder, as it
// is at zubseal's file prompt (here with the prompts in Japanese).
TEST_F(HostileNames, HomeFolderInTheSavePrompt) {
    mkdir((dir / "home").c_str(), 0755);
    WriteSealed(dir / "sealed.exe", "report.doc", 0);
    std::string transcript;
    int status =
        RunOnTerminal({kOpener, dir / "sealed.exe"}, {"HOME=" + dir / "home", "LANG=ja_JP.UTF-8", "LC_ALL="},
                      {{u8"パスワード文: ", kPhrase}, {u8"保存するファイル", "~/restored.doc"}}, transcript);
    EXPECT_EQ(0, status) << transcript;
    ASSERT_TRUE(FileExists(dir / "home/restored.doc")) << transcript;
    EXPECT_EQ(content, ReadFileBytes(dir / "home/restored.doc"));
    EXPECT_FALSE(FileExists(dir / "~"));
}

// A signal that ends a program while it asks for the phrase, echo off, leaves
// the terminal echoing again, whichever of the terminating signals it is.
TEST_F(HostileNames, EchoComesBackWhenASignalEndsThePhraseQuestion) {
    WriteSealed(dir / "sealed.exe", "report.doc", 0);
    for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM}) {
        std::string transcript;
        bool echo = false;
        Step quit;
        quit.prompt = "Password phrase: ";
        quit.signal = signal;
        int status =
            RunOnTerminal({kOpener, dir / "sealed.exe"}, {"LANG=C", "LC_ALL="}, {quit}, transcript, &echo);
        EXPECT_EQ(128 + signal, status) << strsignal(signal) << ": " << transcript;
        EXPECT_TRUE(echo) << strsignal(signal);
    }
}

// zubseal writing to a stream makes its private folder in TMPDIR before it
// asks anything: a signal at the phrase question (echo off) both turns echo
// back on and removes that folder, each handler handing the signal on.
TEST_F(HostileNames, SignalAtTheQuestionsOfAStreamRunLeavesNoFolder) {
    mkdir((dir / "tmp").c_str(), 0700);
    WriteFileBytes(dir / "report.txt", content);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::string transcript;
        bool echo = false;
        Step quit;
        quit.prompt = "Password phrase: ";
        quit.signal = signal;
        int status = RunOnTerminal({kSealer, "-o", "/dev/null", dir / "report.txt"},
                                   {"LANG=C", "LC_ALL=", "TMPDIR=" + dir / "tmp"}, {quit}, transcript, &echo);
        EXPECT_EQ(128 + signal, status) << strsignal(signal) << ": " << transcript;
        EXPECT_TRUE(echo) << strsignal(signal);
        EXPECT_EQ(std::vector<std::string>{}, ListDir(dir / "tmp")) << strsignal(signal);
    }
}

}  // namespace
