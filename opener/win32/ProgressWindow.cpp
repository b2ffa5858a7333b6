#include "ProgressWindow.h"

#include "DecryptDialog.h"

namespace zub {

// The hourglass stays while the pointer is over the window, which the
// messages dispatched between pieces would otherwise turn into the arrow.
static void ShowWaitCursor(HWND dialog) {
    SetCursor(LoadCursorA(NULL, (LPCSTR)IDC_WAIT));
    SetWindowLongA(dialog, DWLP_MSGRESULT, TRUE);
}

INT_PTR CALLBACK ProgressDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_SETCURSOR) {
        ShowWaitCursor(dialog);
        return TRUE;
    }
    if (message != WM_INITDIALOG)
        return FALSE;
    CenterDialog(dialog, GetWindow(dialog, GW_OWNER));
    ShowWaitCursor(dialog);
    return TRUE;
}

HWND OpenProgressWindow(HINSTANCE instance) {
    HWND window = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PROGRESS), NULL, ProgressDlgProc, 0);
    if (window)
        UpdateWindow(window);
    return window;
}

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

}  // namespace zub
