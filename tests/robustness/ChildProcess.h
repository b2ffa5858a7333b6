// Runs a native program for the robustness tests: detached from any terminal,
// under a deadline (a program that hangs is killed and reported as such),
// optionally as another user, with a file-size or core-file limit, more
// environment, in another working folder, or with its standard input held
// open until the test has done something to its files.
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
    std::optional<unsigned long> coreLimit;      // RLIMIT_CORE in bytes
    std::vector<std::string> environment;        // NAME=VALUE, added to the test's own
    std::string workingDirectory;                // empty: the test's own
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

// The file a running program writes in `folder` before it takes its
// target's place: `descriptor` is its entry in /proc/PID/fd, which reaches
// the very file, and `named` says whether it has a name in the folder (a
// hidden .zub- one) or none (O_TMPFILE). Reading another process's
// descriptors needs root when the program keeps others out of its memory.
bool FindOutputUnderWay(pid_t pid, const std::string& folder, std::string& descriptor, bool& named);

// Stops the program (SIGSTOP) once the file it writes in `folder` holds a few
// chunks, and says whether that file has a name. False when the program ended
// first: the caller tries a larger input.
bool StopMidWrite(Child& program, const std::string& folder, bool& named);

// The unprivileged user the permission cases run as ("nobody").
uid_t UnprivilegedUser();

}  // namespace zubtest
