// The sign of activity while a file is sealed: a small window with the wait
// cursor on Windows. The run does not pump messages between pieces.
#pragma once

#include <stdint.h>

namespace zub {

class ProgressIndicator {
public:
    ProgressIndicator();
    // Closes what is still shown.
    ~ProgressIndicator();

    void Show();
    // Bytes of the input done so far out of total; a front end may ignore it.
    void Advance(uint64_t done, uint64_t total);
    void Close();

    ProgressIndicator(const ProgressIndicator&) = delete;
    ProgressIndicator& operator=(const ProgressIndicator&) = delete;

private:
    void* m_window;  // the front end's own object while shown
};

}  // namespace zub
