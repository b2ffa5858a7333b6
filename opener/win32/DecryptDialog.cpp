#include "DecryptDialog.h"

#include "StubContext.h"
#include "opener/StubLimits.h"
#include "opener/StubMessages.h"

namespace zub {

bool FileExists(const char* path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

// A file with a hint shows it below the save path: the dialog grows by the
// hint control's height, which the template places just out of sight.
static void ShowHint(HWND dialog, const StubContext& stub) {
    RECT window;
    RECT hint;
    GetWindowRect(dialog, &window);
    GetWindowRect(GetDlgItem(dialog, IDC_HINT), &hint);
    SetWindowPos(dialog, NULL, 0, 0, window.right - window.left + 1,
                 window.bottom - window.top + (hint.bottom - hint.top) + 10, SWP_NOZORDER | SWP_NOMOVE);
    SetDlgItemTextA(dialog, IDC_HINT, (const char*)stub.hintBlock);
}

static void InitDialog(HWND dialog) {
    StubContext& stub = Stub();
    ShowWindow(dialog, SW_HIDE);
    if (stub.trailer.hintLength != 0)
        ShowHint(dialog, stub);
    CenterDialog(dialog, GetWindow(dialog, GW_OWNER));
    SetDlgItemTextA(dialog, IDC_PHRASE, stub.password);
    SetDlgItemTextA(dialog, IDC_SAVE_PATH, stub.savePath);
    ShowWindow(dialog, SW_SHOW);
}

// Reads and checks both fields; the dialog ends only when they will do.
static void Confirm(HWND dialog) {
    StubContext& stub = Stub();
    // The length rule counts the bytes as typed, line breaks included; they
    // are trimmed only afterwards.
    if (GetDlgItemTextA(dialog, IDC_PHRASE, stub.password, kPhraseControlLimit) < kMinPhraseBytes) {
        MessageBoxA(dialog, kPhraseTooShort, NULL, MB_OK);
        return;
    }
    stub.SetPassword(NULL);
    if (GetDlgItemTextA(dialog, IDC_SAVE_PATH, stub.savePath, kPathBuffer) == 0) {
        MessageBoxA(dialog, kNoSavePath, NULL, MB_OK);
        return;
    }
    if (FileExists(stub.savePath) &&
        MessageBoxA(dialog, kAskOverwrite, NULL, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK DecryptDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        InitDialog(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
        case IDOK:
            Confirm(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_BROWSE:
            if (BrowseSavePath(dialog))
                SetDlgItemTextA(dialog, IDC_SAVE_PATH, Stub().savePath);
            return TRUE;
    }
    return FALSE;
}

}  // namespace zub
