// Runs a native program for the robustness tests: detached from any terminal,
// under a deadline (a program that hangs is killed and reported as such),
// optionally as another user, with a file-size limit, or with its standard
// input held open until the test has done something to its files.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zubtest {

struct ChildOptions {
    std::optional<uid_t> user;                   // run as this user (and its group)
    std::optional<unsigned long> fileSizeLimit;  // RLIMIT_FSIZE in bytes
    bool ignoreFileSizeSignal = false;           // start with SIGXFSZ ignored
    int timeoutSeconds = 60;
};

struct ChildOutcome {
    int status = -1;  // exit status; 128 + n when ended by signal n
    bool timedOut = false;
    std::string out, err;
};

class Child {
public:
    // Starts the program. With `laterInput` its standard input is a pipe the
    // test writes to with Feed(); otherwise it is `input`, already complete.
    Child(const std::vector<std::string>& argv, const ChildOptions& options, bool laterInput = false,
          const std::string& input = std::string());
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Waits (up to the deadline) until the program is blocked reading its
    // standard input: everything it does before asking is done.
    bool WaitUntilReadingInput();
    // Writes the text and closes the pipe.
    void Feed(const std::string& text);
    ChildOutcome Finish();

    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int inputPipe_ = -1;
    int timeoutSeconds_;
    std::string io_;
};

ChildOutcome RunChild(const std::vector<std::string>& argv, const ChildOptions& options = ChildOptions(),
                      const std::string& input = std::string());

// The unprivileged user the permission cases run as ("nobody").
uid_t UnprivilegedUser();

}  // namespace zubtest
