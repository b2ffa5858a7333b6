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

}  // namespace zub
