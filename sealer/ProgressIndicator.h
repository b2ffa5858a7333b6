// The sign of activity while a file is sealed: a small window with the wait
// cursor on Windows, which draws and answers the system whenever the run
// advances by a piece.
#pragma once

#include <stdint.h>

namespace zub {

class ProgressIndicator {
public:
    ProgressIndicator();
    // Closes what is still shown.
    ~ProgressIndicator();

    void Show();
    // Called after each piece: bytes of the input done so far out of total.
    void Advance(uint64_t done, uint64_t total);
    // Runs one long blocking step (a key derivation) to its end. On Windows
    // it runs on a second thread while the window keeps drawing and
    // answering the system, so the program never looks frozen.
    void RunWhileShown(void (*step)(void* context), void* context);
    void Close();

    ProgressIndicator(const ProgressIndicator&) = delete;
    ProgressIndicator& operator=(const ProgressIndicator&) = delete;

private:
    void* m_window;  // the front end's own object while shown
};

}  // namespace zub
