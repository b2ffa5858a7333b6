#include "ProgressBar.h"

#include <stdio.h>
#include <unistd.h>

namespace zub {

static bool suppressed = false;

void SuppressProgress() {
    suppressed = true;
}

ProgressBar::ProgressBar(uint64_t total)
    : total_(total),
      active_(!suppressed && total >= kProgressMinimum && isatty(2) != 0),
      start_(std::chrono::steady_clock::now()),
      lastDrawn_() {}

ProgressBar::~ProgressBar() {
    Finish();
}

void ProgressBar::Update(uint64_t done) {
    if (!active_)
        return;
    auto now = std::chrono::steady_clock::now();
    if (done < total_ && now - lastDrawn_ < std::chrono::milliseconds(100))
        return;  // redrawing on every chunk would cost more than the chunk
    lastDrawn_ = now;
    const int width = 30;
    int filled = total_ ? (int)(done * width / total_) : width;
    double seconds = std::chrono::duration<double>(now - start_).count();
    double mib = done / 1048576.0;
    fprintf(stderr, "\r[%.*s%*s] %.1f / %.1f MiB  %.1f MiB/s ", filled, "##############################",
            width - filled, "", mib, total_ / 1048576.0, seconds > 0 ? mib / seconds : 0.0);
    fflush(stderr);
}

// Ends the line where the bar stands: full after a finished run, as far as
// it got after a failed one.
void ProgressBar::Finish() {
    if (!active_)
        return;
    fputc('\n', stderr);
    active_ = false;
}

}  // namespace zub
