// A progress line on standard error for long runs, drawn only when standard
// error is a terminal, so logs and scripts see nothing of it, and only for
// inputs of a few MiB or more: a small file is done before a bar could say
// anything.
#pragma once

#include <stdint.h>

#include <chrono>

namespace zub {

// The smallest input that gets a bar.
const uint64_t kProgressMinimum = 4u << 20;

// Off for the rest of the process (--quiet).
void SuppressProgress();

class ProgressBar {
public:
    explicit ProgressBar(uint64_t total);
    ~ProgressBar();
    void Update(uint64_t done);
    void Finish();

private:
    uint64_t total_;
    bool active_;
    std::chrono::steady_clock::time_point start_, lastDrawn_;
};

}  // namespace zub
