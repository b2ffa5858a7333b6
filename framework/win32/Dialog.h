// A dialog window made from a template in the user's language, shown modally (DoModal) or modeless
// (Create), centred unless its initialisation placed it. One static dialog
// procedure binds the object to its window when the window starts and
// forwards every message; C++ exceptions never cross into the system: they
// are held and raised again once the system call that ran the dialog has
// returned.
//
// Data exchange is explicit: DoDataExchange names each control and member,
// UpdateData runs it in one direction, OnOK reads and validates.
#pragma once

#include <exception>

#include "framework/Afx.h"
#include "framework/win32/AfxWin32.h"

namespace zub {

class CDataExchange;

class CDialog {
public:
    explicit CDialog(UINT templateId);
    virtual ~CDialog();

    // Runs the dialog until it ends; returns the value given to EndDialog,
    // or -1 when it could not be shown.
    INT_PTR DoModal();
    // Creates the dialog modeless and without owner; TRUE when it exists.
    BOOL Create();
    virtual BOOL DestroyWindow();
    void EndDialog(int result);

    // saveAndValidate TRUE: controls to members, with validation; FALSE:
    // members to controls. FALSE when a validation failed (it has already
    // shown its message and put the focus on the control).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    HWND GetSafeHwnd() const { return m_hWnd; }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }

    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

protected:
    // Adds the combo box items of the template, fills the controls from the
    // members, and hides the Help button when nothing handles its command.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    // The dialog's own handlers. TRUE when handled; *result is then what the
    // dialog procedure returns. FALSE: the framework's handling follows.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result);

    HWND m_hWnd;
    UINT m_nIDTemplate;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void CenterUnlessMoved(HWND window, const RECT& before);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(UINT id, UINT code);
    const DLGTEMPLATE* FindTemplate() const;
    void ExecuteDlgInit();
    void HideUnhandledHelp();
    void RaisePending();

    bool m_bModal;
    HWND m_hPreviousOwner;
    std::exception_ptr m_pending;
};

}  // namespace zub
