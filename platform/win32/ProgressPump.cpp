#include "ProgressPump.h"

namespace zub {

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

void RunBesideWindows(LPTHREAD_START_ROUTINE step, void* context) {
    HANDLE thread = CreateThread(NULL, 0, step, context, 0, NULL);
    if (!thread) {
        step(context);
        return;
    }
    for (;;) {
        DWORD woken = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT);
        if (woken != WAIT_OBJECT_0 + 1) {
            if (woken != WAIT_OBJECT_0)  // waiting failed: the step still ends
                WaitForSingleObject(thread, INFINITE);
            break;
        }
        PumpMessages();
    }
    CloseHandle(thread);
}

}  // namespace zub
