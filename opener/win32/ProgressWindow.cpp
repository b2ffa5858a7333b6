#include "ProgressWindow.h"

#include "DecryptDialog.h"
#include "StubTexts.h"

namespace zub {

// The hourglass stays while the pointer is over the window, which the
// messages dispatched between pieces would otherwise turn into the arrow.
static void ShowWaitCursor(HWND dialog) {
    SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
    SetWindowLongW(dialog, DWLP_MSGRESULT, TRUE);
}

INT_PTR CALLBACK ProgressDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_SETCURSOR) {
        ShowWaitCursor(dialog);
        return TRUE;
    }
    if (message != WM_INITDIALOG)
        return FALSE;
    static const StubText kControls[] = {kTextProgressText};
    UseUserLanguage(dialog, kTextProgressCaption, kControls, 1);
    CenterDialog(dialog, GetWindow(dialog, GW_OWNER));
    ShowWaitCursor(dialog);
    return TRUE;
}

HWND OpenProgressWindow(HINSTANCE instance) {
    HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_PROGRESS), NULL, ProgressDlgProc, 0);
    if (window)
        UpdateWindow(window);
    return window;
}

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// The main thread only waits and dispatches; the step shares nothing with
// the windows. Without a second thread the step runs here, as before.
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
