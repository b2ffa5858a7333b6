/*
 * Runs a program on a pseudo-terminal so a test can converse with it as a person would. Expect
 * searches the output gathered in seen_ from consumed_ on, reading more until the text appears or
 * a deadline passes, and moves consumed_ past the match. Answer types a line ending in CR, waiting
 * first, for a secret, until the program turns echo off. Wait drains output until the terminal
 * closes, then reaps the child; ended_ tells the destructor whether the child still needs killing.
 */
#include "TerminalSession.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ProgramRun.h"

namespace zubtest {

namespace {

// Only a guard against a program that hangs; answers normally come at once.
const auto kPatience = std::chrono::seconds(20);

}  // namespace

TerminalSession::TerminalSession(const std::vector<std::string>& argv,
                                 const std::vector<std::string>& environment) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> variables = LocaleFreeEnvironment(environment);
    std::vector<char*> args, env;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& v : variables)
        env.push_back(const_cast<char*>(v.c_str()));
    env.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
        // The child gets only the listed variables, and 127 reports that execve failed.
        execve(args[0], args.data(), env.data());
        _exit(127);
    }
}

TerminalSession::~TerminalSession() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0)
        close(master_);
}

bool TerminalSession::Expect(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        size_t at = seen_.find(text, consumed_);
        if (at != std::string::npos) {
            // Moving consumed_ past the match means the same prompt expected twice needs two
            // occurrences in the output.
            consumed_ = at + text.size();
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline || !ReadMore())
            return false;
    }
}

void TerminalSession::Answer(const std::string& line, bool secret) {
    if (secret)
        WaitForEchoOff();
    std::string typed = line + "\r";
    ASSERT_EQ((ssize_t)typed.size(), write(master_, typed.data(), typed.size()));
}

int TerminalSession::Wait() {
    while (ReadMore()) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    // A killed child reports 128 plus its signal, e.g. 137 for SIGKILL.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool TerminalSession::ReadMore() {
    pollfd p = {master_, POLLIN, 0};
    // A 100 ms wait; an interrupted poll counts as "try again", while any other poll error ends
    // reading.
    if (poll(&p, 1, 100) < 0)
        return errno == EINTR;
    // Returning true with nothing read lets Expect check its deadline again.
    if (!(p.revents & (POLLIN | POLLHUP)))
        return true;
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0)
        return false;  // EIO: the program has ended and closed the terminal
    for (ssize_t i = 0; i < n; ++i) {
        if (buffer[i] != '\r')  // the terminal's CR LF, and the echo of the answers' CR
            seen_ += buffer[i];
    }
    return true;
}

void TerminalSession::WaitForEchoOff() {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    termios mode;
    // The wait also ends if tcgetattr fails or the deadline passes, and the line is then typed
    // anyway.
    while (tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ECHO) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace zubtest
