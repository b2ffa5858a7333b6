#include "TerminatingSignals.h"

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

}  // namespace zub
