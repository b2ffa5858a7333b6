// Message boxes and string-table texts. Texts are UTF-8 in the program and
// UTF-16 at the system, whatever its ANSI code page.
#include <string>

#include "framework/WinApp.h"
#include "framework/win32/AfxWin32.h"
#include "platform/win32/Utf16Text.h"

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
    return MessageBoxW(AfxGetModalOwner(), platform::Utf16(text).c_str(), platform::Utf16(caption).c_str(),
                       type);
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

// String tables keep their texts in blocks of 16 (resource id / 16 + 1),
// each a count of UTF-16 units followed by the units.
bool AfxLoadString(UINT textId, MString& text) {
    text.Assign("");
    DWORD size = 0;
    const WORD* block = (const WORD*)AfxLoadResource(
        AfxFindResource(MAKEINTRESOURCEW(6), MAKEINTRESOURCEW((textId >> 4) + 1)), &size);  // RT_STRING
    if (!block)
        return false;
    const WORD* end = block + size / sizeof(WORD);
    const WORD* entry = block;
    for (UINT i = 0; i < (textId & 15) && entry < end; ++i)
        entry += 1 + *entry;
    if (entry >= end || *entry == 0 || entry + 1 + *entry > end)
        return false;
    std::string utf8;
    if (!platform::Utf8((const wchar_t*)(entry + 1), *entry, utf8))
        return false;
    text.Assign(utf8.c_str());
    return true;
}

}  // namespace zub
