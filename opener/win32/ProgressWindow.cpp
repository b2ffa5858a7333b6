#include "DecryptDialog.h"

namespace zub {

INT_PTR CALLBACK ProgressDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG)
        return FALSE;
    CenterDialog(dialog, GetWindow(dialog, GW_OWNER));
    SetCursor(LoadCursorA(NULL, (LPCSTR)IDC_WAIT));
    return TRUE;
}

}  // namespace zub
