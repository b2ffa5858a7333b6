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

}  // namespace zub
