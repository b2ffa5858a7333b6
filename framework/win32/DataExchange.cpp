#include "framework/win32/DataExchange.h"

#include <stdio.h>

#include "framework/FrameworkStrings.h"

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
        SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int id, MString& value) {
    HWND control = pDX->PrepareCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        SetWindowTextA(control, value.GetText());
        return;
    }
    int room = GetWindowTextLengthA(control) + 1;
    char* text = new char[room];
    int length = GetWindowTextA(control, text, room);
    text[length > 0 ? length : 0] = 0;
    SecureZeroMemory(const_cast<char*>(value.GetText()), value.GetLength());
    value.Assign(text);
    SecureZeroMemory(text, room);
    delete[] text;
}

void DDV_MaxChars(CDataExchange* pDX, const MString& value, int count) {
    if (!pDX->m_bSaveAndValidate) {
        SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, count, 0);
        return;
    }
    if (value.GetLength() <= count)
        return;
    char number[16];
    snprintf(number, sizeof number, "%d", count);
    MString text;
    AfxFormatString1(text, AFX_IDP_PARSE_STRING_SIZE, number);
    AfxMessageBox(text.GetText(), kMbIconExclamation);
    pDX->Fail();
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    HWND control = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        index = (int)SendMessageA(control, CB_GETCURSEL, 0, 0);
    else
        SendMessageA(control, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    HWND control = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = (int)SendMessageA(control, BM_GETCHECK, 0, 0);
    else
        SendMessageA(control, BM_SETCHECK, (WPARAM)value, 0);
}

}  // namespace zub
