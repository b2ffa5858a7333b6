// A progress line on standard error for long runs, drawn only when standard
// error is a terminal, so logs and scripts see nothing of it.
#pragma once

#include <stdint.h>

#include <chrono>

namespace zub {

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
