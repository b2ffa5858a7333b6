// How both Windows programs keep their progress window alive while a run
// works: messages dispatched between pieces, and a long blocking step run on
// a second thread while the main thread dispatches. Built for the stub's size
// (platform/CMakeLists.txt), which carries it in every sealed file.
#pragma once

#include <windows.h>

namespace zub {

// Dispatches every message waiting for this thread's windows. Callers show
// only a progress window without controls meanwhile, so nothing dispatched
// here can start another run.
void PumpMessages();

// Runs `step` to its end as a second thread while this thread dispatches
// messages; returns when it is done. The step must share nothing with the
// windows. Without a second thread it runs here, the windows waiting.
void RunBesideWindows(LPTHREAD_START_ROUTINE step, void* context);

}  // namespace zub
