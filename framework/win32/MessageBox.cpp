// Message boxes and string-table texts.
#include "framework/WinApp.h"
#include "framework/win32/AfxWin32.h"

namespace zub {

static_assert(kMbYesNo == MB_YESNO && kMbIconError == MB_ICONERROR &&
                  kMbIconExclamation == MB_ICONEXCLAMATION && kMbIconInformation == MB_ICONINFORMATION &&
                  kMbIconMask == MB_ICONMASK,
              "message box types are the system's");
static_assert(kIdOk == IDOK && kIdCancel == IDCANCEL && kIdYes == IDYES && kIdNo == IDNO,
              "answers are the system's");

int AfxMessageBox(const char* text, UINT type) {
    if ((type & kMbIconMask) == 0)
        type |= kMbIconExclamation;
    CWinApp* app = AfxGetApp();
    const char* caption = app && app->m_pszAppName ? app->m_pszAppName : "";
    return MessageBoxA(AfxGetModalOwner(), text, caption, type);
}

// The Windows program shows its fixed texts, as they are.
void AfxReportFileError(const char* message, int, int) {
    AfxMessageBox(message, kMbIconError);
}

int AfxMessageBox(UINT textId, UINT type) {
    MString text;
    AfxLoadString(textId, text);
    return AfxMessageBox(text.GetText(), type);
}

bool AfxLoadString(UINT textId, MString& text) {
    text.Assign("");
    // The table holds UTF-16; asked for length 0, the system hands out a
    // pointer to the text itself, whatever its length.
    const wchar_t* wide = 0;
    int length = LoadStringW(AfxGetInstanceHandle(), textId, (LPWSTR)&wide, 0);
    if (length <= 0 || !wide)
        return false;
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide, length, 0, 0, 0, 0);
    if (bytes <= 0)
        return false;
    char* converted = new char[bytes + 1];
    WideCharToMultiByte(CP_ACP, 0, wide, length, converted, bytes, 0, 0);
    converted[bytes] = 0;
    text.Assign(converted);
    delete[] converted;
    return true;
}

}  // namespace zub
