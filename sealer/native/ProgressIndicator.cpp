// The sign of activity on the terminal: a bar with the bytes done and the
// rate on standard error, drawn only when that is a terminal.
#include "sealer/ProgressIndicator.h"

#include "terminal/ProgressBar.h"

namespace zub {

ProgressIndicator::ProgressIndicator() : m_window(0) {}

ProgressIndicator::~ProgressIndicator() {
    Close();
}

// The bar needs the total, which the first piece brings.
void ProgressIndicator::Show() {}

void ProgressIndicator::Advance(uint64_t done, uint64_t total) {
    if (!m_window)
        m_window = new ProgressBar(total);
    static_cast<ProgressBar*>(m_window)->Update(done);
}

// A terminal has nothing to keep drawing meanwhile.
void ProgressIndicator::RunWhileShown(void (*step)(void* context), void* context) {
    step(context);
}

void ProgressIndicator::Close() {
    delete static_cast<ProgressBar*>(m_window);  // ends the bar's line
    m_window = 0;
}

}  // namespace zub
