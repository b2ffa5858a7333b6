// The small window on screen while a run works through its pieces. The run
// lets it draw and answer the system between pieces, whatever it reads
// (platform/win32/ProgressPump.h).
#pragma once

#include <windows.h>

namespace zub {

// Creates the progress window (template 102), centred, with its text drawn
// before the run goes on; null when it cannot be created.
HWND OpenProgressWindow(HINSTANCE instance);

}  // namespace zub
