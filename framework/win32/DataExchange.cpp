#include "framework/win32/DataExchange.h"

#include <stdio.h>

#include <string>

#include "framework/FrameworkStrings.h"
#include "platform/win32/Utf16Text.h"

namespace zub {

CDataExchange::CDataExchange(CDialog* dialog, BOOL saveAndValidate)
    : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate), m_hWndLastControl(0) {}

HWND CDataExchange::PrepareCtrl(int id) {
    m_hWndLastControl = m_pDlgWnd->GetDlgItem(id);
    return m_hWndLastControl;
}

void CDataExchange::Fail() {
    if (m_hWndLastControl) {
        SetFocus(m_hWndLastControl);
        SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}

// Edit texts travel in UTF-16, so nothing the user typed passes through the
// system's code page. A text UTF-8 cannot carry is refused, never changed.
void DDX_Text(CDataExchange* pDX, int id, MString& value) {
    HWND control = pDX->PrepareCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        std::wstring wide = platform::Utf16(value.GetText());
        SetWindowTextW(control, wide.c_str());
        platform::Wipe(wide);
        return;
    }
    int room = GetWindowTextLengthW(control) + 1;
    std::wstring wide((size_t)room, L'\0');
    int length = GetWindowTextW(control, &wide[0], room);
    wide.resize(length > 0 ? (size_t)length : 0);
    std::string utf8;
    bool readable = platform::Utf8(wide, utf8);
    platform::Wipe(wide);
    if (!readable) {
        AfxMessageBox(AFX_IDP_INVALID_TEXT, kMbIconExclamation);
        pDX->Fail();
    }
    SecureZeroMemory(const_cast<char*>(value.GetText()), value.GetLength());
    value.Assign(utf8.c_str());
    platform::Wipe(utf8);
}

// The number of characters the control counts (UTF-16 units) in a UTF-8
// text: every byte but the continuation bytes, and two for a character
// beyond the first 65536, which takes a surrogate pair.
static int Utf16Length(const MString& value) {
    int units = 0;
    for (const char* p = value.GetText(); *p; ++p) {
        unsigned char c = (unsigned char)*p;
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

void DDV_MaxChars(CDataExchange* pDX, int length, int count) {
    if (!pDX->m_bSaveAndValidate) {
        SendMessageW(pDX->m_hWndLastControl, EM_LIMITTEXT, count, 0);
        return;
    }
    if (length <= count)
        return;
    char number[16];
    snprintf(number, sizeof number, "%d", count);
    MString text;
    AfxFormatString1(text, AFX_IDP_PARSE_STRING_SIZE, number);
    AfxMessageBox(text.GetText(), kMbIconExclamation);
    pDX->Fail();
}

// Counts characters, as the control's own limit does.
void DDV_MaxChars(CDataExchange* pDX, const MString& value, int count) {
    DDV_MaxChars(pDX, pDX->m_bSaveAndValidate ? Utf16Length(value) : 0, count);
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    HWND control = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        index = (int)SendMessageW(control, CB_GETCURSEL, 0, 0);
    else
        SendMessageW(control, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    HWND control = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = (int)SendMessageW(control, BM_GETCHECK, 0, 0);
    else
        SendMessageW(control, BM_SETCHECK, (WPARAM)value, 0);
}

}  // namespace zub
