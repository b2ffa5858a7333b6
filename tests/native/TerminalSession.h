// A program on the slave side of a pseudo-terminal, which is its controlling
// terminal, as a person at a terminal runs it: everything it writes,
// standard output and error included, is read here, and answers are typed.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zubtest {

class TerminalSession {
public:
    // environment: as for RunProgram, "NAME=value" each on top of this
    // process's environment without its locale settings.
    explicit TerminalSession(const std::vector<std::string>& argv,
                             const std::vector<std::string>& environment = {});
    ~TerminalSession();

    // Waits until text appears after what earlier calls consumed.
    bool Expect(const std::string& text);

    // For a question asked without echo the answer must wait until echo is
    // off: switching it off discards what was typed before.
    void Answer(const std::string& line, bool secret = false);

    // Reads to the end; the exit status, 128 + n when killed by signal n.
    int Wait();

    const std::string& Transcript() const { return seen_; }

    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

private:
    bool ReadMore();
    void WaitForEchoOff();

    pid_t pid_ = -1;
    int master_ = -1;
    bool ended_ = false;
    std::string seen_;
    size_t consumed_ = 0;
};

}  // namespace zubtest
