#include "TerminatingSignals.h"

#include <pthread.h>

namespace zub {

std::vector<int> TerminatingSignals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,
                                SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM,
                                SIGXCPU, SIGPROF, SIGSYS,  SIGVTALRM, SIGIO,   SIGPWR,  SIGSTKFLT};
    // Every real-time signal the C library leaves to programs ends the
    // process by default as well.
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
        signals.push_back(s);
    return signals;
}

sigset_t TerminatingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : TerminatingSignals())
        sigaddset(&set, s);
    return set;
}

void CatchTerminatingSignals(void (*handler)(int), struct sigaction* previous) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_mask = TerminatingSignalSet();
    for (int s : TerminatingSignals()) {
        sigaction(s, nullptr, &previous[s]);
        bool ignored = !(previous[s].sa_flags & SA_SIGINFO) && previous[s].sa_handler == SIG_IGN;
        if (!ignored)
            sigaction(s, &action, nullptr);
    }
}

void ReleaseTerminatingSignals(const struct sigaction* previous) {
    for (int s : TerminatingSignals())
        sigaction(s, &previous[s], nullptr);
}

void PassOnSignal(int signal, const struct sigaction* previous) {
    sigaction(signal, &previous[signal], nullptr);
    raise(signal);
}

SignalsHeld::SignalsHeld() {
    sigset_t held = TerminatingSignalSet();
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace zub
