// Data exchange between a dialog's controls and its members, in the
// direction CDataExchange says. A failed validation shows its message, puts
// the focus on the control and throws CUserException, which UpdateData
// catches.
#pragma once

#include "framework/Afx.h"
#include "framework/win32/Dialog.h"
#include "support/MString.h"

namespace zub {

struct CUserException {};

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate);

    // The control's window; it becomes the one a later validation refers to.
    HWND PrepareCtrl(int id);
    [[noreturn]] void Fail();

    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    HWND m_hWndLastControl;
};

// Edit text, UTF-8 in value. Reading replaces value; its old bytes are
// overwritten first, as it may hold a phrase. A text with an unpaired
// surrogate fails the exchange with its message.
void DDX_Text(CDataExchange* pDX, int id, MString& value);
// Follows the DDX_Text of an edit: limits the control to count characters
// when filling, refuses a longer text when reading (message 61716).
void DDV_MaxChars(CDataExchange* pDX, const MString& value, int count);
// The same for a length the caller measured its own way (0 when filling).
void DDV_MaxChars(CDataExchange* pDX, int length, int count);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_Check(CDataExchange* pDX, int id, int& value);

}  // namespace zub
