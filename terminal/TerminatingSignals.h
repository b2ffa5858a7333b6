// The signals that end a process by default and that a handler can catch:
// everything that could stop a run between two writes, except SIGKILL and
// SIGSTOP. SIGXFSZ is left out: the programs ignore it, so that a file-size
// limit makes a write fail instead of ending the run.
#pragma once

#include <signal.h>

#include <vector>

namespace zub {

std::vector<int> TerminatingSignals();

// The same as a set, to block or unblock them together.
sigset_t TerminatingSignalSet();

// Installs `handler` for every terminating signal but those the process
// already ignores: a signal ignored by whoever started it (nohup ignores
// SIGHUP) stays ignored, and a handler is never what ends such a run.
// `previous` (_NSIG entries, by signal number) receives each signal's action
// before, for PassOnSignal.
void CatchTerminatingSignals(void (*handler)(int), struct sigaction* previous);

// Puts back the actions CatchTerminatingSignals found.
void ReleaseTerminatingSignals(const struct sigaction* previous);

// For a handler that has done its part: gives the signal back to the action
// it found, which gets it as soon as the handler returns (the signal is held
// while its own handler runs). Handlers installed one after another so each
// do their part, the last action being the default one.
void PassOnSignal(int signal, const struct sigaction* previous);

// Holds the terminating signals back for as long as it lives, so that a
// step of several calls (a file created and its name published or
// unlinked) is not cut in the middle; they arrive after.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

}  // namespace zub
