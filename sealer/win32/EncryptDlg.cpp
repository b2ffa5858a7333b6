#include "sealer/win32/EncryptDlg.h"

#include "framework/FileDialog.h"
#include "framework/win32/DataExchange.h"
#include "resources/SealerResources.h"
#include "sealer/AppMessages.h"
#include "sealer/EncryptDialog.h"
#include "sealer/FileAccess.h"
#include "sealer/SealerLimits.h"
#include "sealer/SealerStrings.h"
#include "sealer/StoredText.h"
#include "sealer/win32/AboutDlg.h"

namespace zub {

int ShowEncryptDialog(EncryptDlgValues& values) {
    CEncryptDlg dialog(values);
    return (int)dialog.DoModal();
}

CEncryptDlg::CEncryptDlg(EncryptDlgValues& values)
    : CDialog(IDD_ENCRYPT),
      m_values(values),
      m_hIcon(LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))) {}

void CEncryptDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_FILE, m_values.m_strFile);
    DDX_Text(pDX, IDC_PASSWORD, m_values.m_strPassword);
    DDV_MaxChars(pDX, m_values.m_strPassword, kDialogPhraseLimit);
    DDX_Text(pDX, IDC_HINT, m_values.m_strHint);
    DDX_CBIndex(pDX, IDC_ACTION, m_values.m_nAction);
    DDX_Check(pDX, IDC_HINT_PREFIX, m_values.m_bHintPrefix);
    DDX_Check(pDX, IDC_STRONG, m_values.m_bStrong);
}

BOOL CEncryptDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    AddAboutItem();
    SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, (LPARAM)m_hIcon);
    SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, (LPARAM)m_hIcon);
    UpdateData(FALSE);
    return TRUE;  // the focus goes to the first control, the phrase
}

void CEncryptDlg::AddAboutItem() {
    HMENU menu = GetSystemMenu(m_hWnd, FALSE);
    MString text;
    if (!menu || !AfxLoadString(IDS_ABOUTBOX, text) || text.GetLength() == 0)
        return;
    AppendMenuA(menu, MF_SEPARATOR, 0, 0);
    AppendMenuA(menu, MF_STRING, IDM_ABOUTBOX, text.GetText());
}

// The dialog closes only when every field passed its check.
void CEncryptDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    FieldCheck check = CheckEncryptFields(m_values, [](const char* path) { return AccessFile(path, 4); });
    if (check != kFieldsValid) {
        ReportFieldCheck(check, m_values);
        return;
    }
    // The phrase and the hint must have the form a sealed file keeps; when
    // one has not, the dialog stays open for a correction.
    MString stored;
    bool storable =
        MakeStoredPhrase(m_values.m_strPassword.GetText(), stored) &&
        (m_values.m_strHint.GetLength() == 0 || MakeStoredText(m_values.m_strHint.GetText(), stored));
    WipeString(stored);
    if (!storable)
        return;
    CDialog::OnOK();
}

BOOL CEncryptDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        case WM_SYSCOMMAND:
            OnSysCommand((UINT)wParam, lParam, result);
            return *result;
        case WM_PAINT:
            return OnPaint();
        case WM_QUERYDRAGICON:
            *result = (INT_PTR)OnQueryDragIcon();
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_BROWSE && HIWORD(wParam) == BN_CLICKED) {
                OnBrowse();
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// *result TRUE when handled here; otherwise the system's own handling runs.
void CEncryptDlg::OnSysCommand(UINT id, LPARAM, INT_PTR* result) {
    *result = FALSE;
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        *result = TRUE;
    }
}

// While minimised, the window shows its icon centred.
BOOL CEncryptDlg::OnPaint() {
    if (!IsIconic(m_hWnd))
        return FALSE;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    SendMessageA(m_hWnd, WM_ICONERASEBKGND, (WPARAM)dc, 0);
    RECT client;
    GetClientRect(m_hWnd, &client);
    int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
    EndPaint(m_hWnd, &paint);
    return TRUE;
}

void CEncryptDlg::OnBrowse() {
    CFileDialog dialog(TRUE, 0, m_values.m_strFile.GetText(),
                       kOfnReadOnly | kOfnFileMustExist | kOfnLongNames | kOfnEnableSizing);
    if (dialog.DoModal() != kIdOk)
        return;
    UpdateData(TRUE);  // keeps what was typed in the other fields
    m_values.m_strFile.Assign(dialog.GetPathName());
    UpdateData(FALSE);
}

}  // namespace zub
