#include "ChildProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "native/ProgramRun.h"

namespace zubtest {

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// In the child between fork and exec: only async-signal-safe calls, and any
// failure ends it with status 127.
[[noreturn]] void BecomeProgram(const std::vector<std::string>& argv, const ChildOptions& options,
                                gid_t group, int input, const std::string& io, char* const* environment) {
    setsid();  // no controlling terminal: the program can never stop to ask
    int out = open((io + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open((io + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (input < 0 || out < 0 || err < 0 || dup2(input, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
        _exit(127);
    if (options.ignoreFileSizeSignal)
        signal(SIGXFSZ, SIG_IGN);
    if (options.fileSizeLimit) {
        struct rlimit limit = {*options.fileSizeLimit, *options.fileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(127);
    }
    if (options.coreLimit) {
        struct rlimit limit = {*options.coreLimit, *options.coreLimit};
        if (setrlimit(RLIMIT_CORE, &limit) != 0)
            _exit(127);
    }
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
        _exit(127);
    if (options.user) {
        if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(*options.user) != 0)
            _exit(127);
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execve(args[0], args.data(), environment);
    _exit(127);
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const ChildOptions& options, bool laterInput,
             const std::string& input)
    : timeoutSeconds_(options.timeoutSeconds) {
    char pattern[] = "/tmp/zub-child-XXXXXX";
    io_ = mkdtemp(pattern);
    // A program run as another user must still reach its output files.
    chmod(io_.c_str(), 0777);
    int in = -1;
    int pipeEnds[2] = {-1, -1};
    if (laterInput) {
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        in = pipeEnds[0];
        inputPipe_ = pipeEnds[1];
    } else {
        std::ofstream(io_ + "/in", std::ios::binary) << input;
        in = open((io_ + "/in").c_str(), O_RDONLY | O_CLOEXEC);
    }
    // Everything the child needs is looked up before the fork.
    gid_t group = 0;
    if (options.user) {
        struct passwd* pw = getpwuid(*options.user);
        group = pw ? pw->pw_gid : (gid_t)*options.user;
    }
    // The test's environment in the C locale, so that the programs' messages
    // are the English texts of their sources, but for the names given anew.
    std::vector<std::string> variables = LocaleFreeEnvironment({"LANG=C"});
    for (const std::string& given : options.environment) {
        std::string name = given.substr(0, given.find('=') + 1);
        variables.erase(
            std::remove_if(variables.begin(), variables.end(),
                           [&](const std::string& v) { return v.compare(0, name.size(), name) == 0; }),
            variables.end());
        variables.push_back(given);
    }
    std::vector<char*> environment;
    for (const std::string& v : variables)
        environment.push_back(const_cast<char*>(v.c_str()));
    environment.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0)
        BecomeProgram(argv, options, group, in, io_, environment.data());
    close(in);
}

Child::~Child() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (inputPipe_ >= 0)
        close(inputPipe_);
    std::error_code ignored;
    std::filesystem::remove_all(io_, ignored);
}

bool Child::WaitUntilReadingInput() {
    // /proc/PID/syscall starts with the number of the call the process is
    // blocked in and its first argument: read (0) on descriptor 0.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_);
    std::string path = "/proc/" + std::to_string(pid_) + "/syscall";
    while (std::chrono::steady_clock::now() < deadline) {
        std::string state = Slurp(path);
        if (state.rfind("0 0x0 ", 0) == 0)
            return true;
        siginfo_t ended = {};
        if (pid_ <= 0 || waitid(P_PID, pid_, &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0)
            return false;  // it ended without asking
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void Child::Feed(const std::string& text) {
    if (inputPipe_ < 0)
        return;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(inputPipe_, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += (size_t)n;
    }
    close(inputPipe_);
    inputPipe_ = -1;
}

ChildOutcome Child::Finish() {
    ChildOutcome outcome;
    if (inputPipe_ >= 0) {
        close(inputPipe_);
        inputPipe_ = -1;
    }
    if (pid_ <= 0)
        return outcome;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_);
    int wstatus = 0;
    for (;;) {
        pid_t done = waitpid(pid_, &wstatus, WNOHANG);
        if (done == pid_)
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &wstatus, 0);
            outcome.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pid_ = -1;
    outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    outcome.out = Slurp(io_ + "/out");
    outcome.err = Slurp(io_ + "/err");
    return outcome;
}

ChildOutcome RunChild(const std::vector<std::string>& argv, const ChildOptions& options,
                      const std::string& input) {
    Child child(argv, options, false, input);
    return child.Finish();
}

bool FindOutputUnderWay(pid_t pid, const std::string& folder, std::string& descriptor, bool& named) {
    std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(fds.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        char buffer[4096];
        ssize_t n = readlink((fds + "/" + entry->d_name).c_str(), buffer, sizeof buffer - 1);
        std::string link = n > 0 ? std::string(buffer, (size_t)n) : std::string();
        bool unnamed = link.rfind(folder + "/#", 0) == 0 && link.find(" (deleted)") != std::string::npos;
        bool hidden = link.rfind(folder + "/.zub-", 0) == 0;
        if (unnamed || hidden) {
            descriptor = fds + "/" + entry->d_name;
            named = hidden;
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

namespace {

bool Ended(pid_t pid) {
    siginfo_t ended = {};
    return waitid(P_PID, pid, &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0;
}

}  // namespace

bool StopMidWrite(Child& program, const std::string& folder, bool& named) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline && !Ended(program.Pid())) {
        std::string descriptor;
        struct stat st;
        if (FindOutputUnderWay(program.Pid(), folder, descriptor, named) &&
            stat(descriptor.c_str(), &st) == 0 && st.st_size > 2 * 65544) {
            kill(program.Pid(), SIGSTOP);
            return !Ended(program.Pid()) && FindOutputUnderWay(program.Pid(), folder, descriptor, named);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

uid_t UnprivilegedUser() {
    struct passwd* pw = getpwnam("nobody");
    return pw ? pw->pw_uid : 65534;
}

}  // namespace zubtest
