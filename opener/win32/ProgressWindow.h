// The small window on screen while a run works through its pieces. The run
// lets it draw and answer the system between pieces, whatever it reads.
#pragma once

#include <windows.h>

namespace zub {

// Creates the progress window (template 102), centred, with its text drawn
// before the run goes on; null when it cannot be created.
HWND OpenProgressWindow(HINSTANCE instance);

// Dispatches every message waiting for the stub's windows. Only the progress
// window is open during a run and it has no control, so nothing dispatched
// here can start another run.
void PumpMessages();

// Runs one long blocking step (a key derivation) as a second thread while
// the stub's windows keep drawing and answering; returns when it is done.
void RunBesideWindows(LPTHREAD_START_ROUTINE step, void* context);

}  // namespace zub
