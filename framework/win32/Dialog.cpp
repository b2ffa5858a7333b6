#include "framework/win32/Dialog.h"

#include "framework/WinApp.h"
#include "framework/win32/DataExchange.h"
#include "platform/win32/Utf16Text.h"

namespace zub {

// The resource type that carries a dialog's combo box items.
static const WORD kDlgInitType = 240;

CDialog::CDialog(UINT templateId)
    : m_hWnd(0), m_nIDTemplate(templateId), m_bModal(false), m_hPreviousOwner(0) {}

CDialog::~CDialog() {
    if (m_hWnd && !m_bModal)
        ::DestroyWindow(m_hWnd);
}

INT_PTR CDialog::DoModal() {
    m_bModal = true;
    m_hPreviousOwner = AfxGetModalOwner();
    const DLGTEMPLATE* dialogTemplate = FindTemplate();
    INT_PTR result = dialogTemplate ? DialogBoxIndirectParamW(AfxGetInstanceHandle(), dialogTemplate,
                                                              m_hPreviousOwner, DialogProc, (LPARAM)this)
                                    : -1;
    AfxSetModalOwner(m_hPreviousOwner);
    m_bModal = false;
    RaisePending();
    return result;
}

BOOL CDialog::Create() {
    m_bModal = false;
    const DLGTEMPLATE* dialogTemplate = FindTemplate();
    if (dialogTemplate)
        CreateDialogIndirectParamW(AfxGetInstanceHandle(), dialogTemplate, 0, DialogProc, (LPARAM)this);
    RaisePending();
    return m_hWnd != 0;
}

// The template in the user's language: the system's own choice among the
// languages of a resource follows settings the program does not control.
const DLGTEMPLATE* CDialog::FindTemplate() const {
    return (const DLGTEMPLATE*)AfxLoadResource(
        AfxFindResource(MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(m_nIDTemplate)),
        0);  // RT_DIALOG
}

BOOL CDialog::DestroyWindow() {
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

void CDialog::EndDialog(int result) {
    if (m_bModal)
        ::EndDialog(m_hWnd, result);
    else
        DestroyWindow();
}

void CDialog::RaisePending() {
    if (m_pending) {
        std::exception_ptr pending = m_pending;
        m_pending = nullptr;
        std::rethrow_exception(pending);
    }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (const CUserException&) {
        return FALSE;
    }
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
    ExecuteDlgInit();
    UpdateData(FALSE);
    HideUnhandledHelp();
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnWndMsg(UINT, WPARAM, LPARAM, INT_PTR*) {
    return FALSE;
}

// Items come as pairs of control id and string-table id, ended by 0; the
// texts come in the user's language.
void CDialog::ExecuteDlgInit() {
    DWORD size = 0;
    const WORD* words = (const WORD*)AfxLoadResource(
        AfxFindResource(MAKEINTRESOURCEW(kDlgInitType), MAKEINTRESOURCEW(m_nIDTemplate)), &size);
    if (!words)
        return;
    DWORD count = size / sizeof(WORD);
    for (DWORD i = 0; i + 1 < count && words[i] != 0; i += 2) {
        MString item;
        if (AfxLoadString(words[i + 1], item))
            SendDlgItemMessageW(m_hWnd, words[i], CB_ADDSTRING, 0,
                                (LPARAM)platform::Utf16(item.GetText()).c_str());
    }
}

// The button shows only while some handler for the help command exists.
void CDialog::HideUnhandledHelp() {
    HWND help = GetDlgItem(kIdHelp);
    CWinApp* app = AfxGetApp();
    if (help && !(app && app->HasCommandHandler(kIdHelp)))
        ShowWindow(help, SW_HIDE);
}

BOOL CDialog::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED)  // also the code of menu items and accelerators
        return FALSE;
    if (id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id);
}

INT_PTR CDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    if (OnWndMsg(message, wParam, lParam, &result))
        return result;
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog();
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam), HIWORD(wParam));
        default:
            return FALSE;
    }
}

// As dialog programs do: a dialog that its initialisation did not place
// itself opens centred rather than where its template put it.
void CDialog::CenterUnlessMoved(HWND window, const RECT& before) {
    RECT after;
    if (!GetWindowRect(window, &after) || (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        return;
    if (after.left == before.left && after.top == before.top)
        AfxCenterWindow(window);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog* dialog;
    if (message == WM_INITDIALOG) {
        dialog = (CDialog*)lParam;
        dialog->m_hWnd = window;
        SetWindowLongPtrW(window, DWLP_USER, (LONG_PTR)dialog);
        if (dialog->m_bModal)
            AfxSetModalOwner(window);
    } else {
        dialog = (CDialog*)GetWindowLongPtrW(window, DWLP_USER);
    }
    if (!dialog)
        return FALSE;
    RECT before = {0, 0, 0, 0};
    if (message == WM_INITDIALOG)
        GetWindowRect(window, &before);
    INT_PTR result = FALSE;
    try {
        result = dialog->Dispatch(message, wParam, lParam);
        if (message == WM_INITDIALOG)
            CenterUnlessMoved(window, before);
    } catch (...) {
        dialog->m_pending = std::current_exception();
        if (dialog->m_bModal)
            ::EndDialog(window, -1);
        result = TRUE;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        dialog->m_hWnd = 0;
    }
    return result;
}

}  // namespace zub
