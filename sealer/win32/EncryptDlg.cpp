#include "sealer/win32/EncryptDlg.h"

#include "framework/FileDialog.h"
#include "framework/win32/DataExchange.h"
#include "platform/win32/Utf16Text.h"
#include "resources/SealerResources.h"
#include "sealer/AppMessages.h"
#include "sealer/EncryptDialog.h"
#include "sealer/FileAccess.h"
#include "sealer/SealerLimits.h"
#include "sealer/SealerStrings.h"
#include "sealer/StoredText.h"
#include "sealer/win32/AboutDlg.h"
#include "support/PhraseRules.h"

namespace zub {

namespace {

// The font of the Japanese templates (resources/zubseal.rc).
const wchar_t kJapaneseFace[] = L"ＭＳ Ｐゴシック";
const int kJapanesePoints = 9;

// The last component of a path; UTF-8 never holds a separator byte inside a
// character.
const char* FileNameOf(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    }
    return name;
}

}  // namespace

int ShowEncryptDialog(EncryptDlgValues& values) {
    CEncryptDlg dialog(values);
    return (int)dialog.DoModal();
}

CEncryptDlg::CEncryptDlg(EncryptDlgValues& values)
    : CDialog(IDD_ENCRYPT),
      m_values(values),
      m_hIcon(LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      m_hStoredTextFont(0) {}

CEncryptDlg::~CEncryptDlg() {
    WipeString(m_strTypedPhrase);
    if (m_hStoredTextFont)
        DeleteObject(m_hStoredTextFont);
}

void CEncryptDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_FILE, m_values.m_strFile);
    DDX_Text(pDX, IDC_PASSWORD, m_strTypedPhrase);
    DDV_MaxChars(pDX, StorePhrase(pDX), (int)kPhraseBoxBytes);
    DDX_Text(pDX, IDC_HINT, m_values.m_strHint);
    DDX_CBIndex(pDX, IDC_ACTION, m_values.m_nAction);
    DDX_Check(pDX, IDC_HINT_PREFIX, m_values.m_bHintPrefix);
    DDX_Check(pDX, IDC_STRONG, m_values.m_bStrong);
}

// The phrase as typed becomes, once, the CP932 bytes it is keyed with, whose
// length the box's limit counts as the limits everywhere do; the typed copy
// is wiped at once. A phrase without that form fails here, after its
// message. Returns the length; 0 while the controls are filled.
int CEncryptDlg::StorePhrase(CDataExchange* pDX) {
    if (!pDX->m_bSaveAndValidate)
        return 0;
    WipeString(m_values.m_strPassword);
    bool made = MakeStoredPhrase(m_strTypedPhrase.GetText(), m_values.m_strPassword);
    WipeString(m_strTypedPhrase);
    if (!made)
        pDX->Fail();
    return m_values.m_strPassword.GetLength();
}

BOOL CEncryptDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    AddAboutItem();
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, (LPARAM)m_hIcon);
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, (LPARAM)m_hIcon);
    UseJapaneseFontForStoredText();
    UpdateData(FALSE);
    return TRUE;  // the focus goes to the first control, the phrase
}

// The English dialog uses the shell's dialog font, which need not have
// Japanese glyphs. The fields whose text the sealed file keeps (phrase, file
// and hint), Japanese more often than not, get the Japanese dialog's font.
void CEncryptDlg::UseJapaneseFontForStoredText() {
    if (AfxUserSpeaksJapanese())
        return;
    LOGFONTW font;
    ZeroMemory(&font, sizeof font);
    HDC screen = GetDC(m_hWnd);
    font.lfHeight = -MulDiv(kJapanesePoints, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(m_hWnd, screen);
    font.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpynW(font.lfFaceName, kJapaneseFace, LF_FACESIZE);
    m_hStoredTextFont = CreateFontIndirectW(&font);
    if (!m_hStoredTextFont)
        return;
    for (int id : {IDC_PASSWORD, IDC_FILE, IDC_HINT})
        SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, (WPARAM)m_hStoredTextFont, TRUE);
}

void CEncryptDlg::AddAboutItem() {
    HMENU menu = GetSystemMenu(m_hWnd, FALSE);
    MString text;
    if (!menu || !AfxLoadString(IDS_ABOUTBOX, text) || text.GetLength() == 0)
        return;
    AppendMenuW(menu, MF_SEPARATOR, 0, 0);
    AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, platform::Utf16(text.GetText()).c_str());
}

// The dialog closes only when every field passed its check. The phrase and
// the hint are checked in the form a sealed file keeps (CP932, whose bytes
// the limits count), and the file's name must have that form too; whatever
// has not, is said so and the dialog stays open for a correction. It leaves
// the phrase and the hint in that form, each converted once.
void CEncryptDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_values.m_strHint.GetLength() > 0) {
        MString hint;
        if (!MakeStoredText(m_values.m_strHint.GetText(), kStoredHint, hint))
            return;
        m_values.m_strHint.Assign(hint.GetText());
    }
    FieldCheck check = CheckEncryptFields(m_values, [](const char* path) { return AccessFile(path, 4); });
    if (check != kFieldsValid) {
        ReportFieldCheck(check, m_values);
        return;
    }
    MString name;
    if (!MakeStoredText(FileNameOf(m_values.m_strFile.GetText()), kStoredName, name))
        return;
    // The controls were read above: reading them again would undo the
    // conversions.
    EndDialog(kIdOk);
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
    SendMessageW(m_hWnd, WM_ICONERASEBKGND, (WPARAM)dc, 0);
    RECT client;
    GetClientRect(m_hWnd, &client);
    int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
    EndPaint(m_hWnd, &paint);
    return TRUE;
}

// Only the file field is read and filled: what is typed elsewhere stays as
// it is, even when it would not pass its checks yet.
void CEncryptDlg::OnBrowse() {
    try {
        CDataExchange read(this, TRUE);
        DDX_Text(&read, IDC_FILE, m_values.m_strFile);
    } catch (const CUserException&) {
        return;
    }
    CFileDialog dialog(TRUE, 0, m_values.m_strFile.GetText(),
                       kOfnReadOnly | kOfnFileMustExist | kOfnLongNames | kOfnEnableSizing);
    if (dialog.DoModal() != kIdOk)
        return;
    m_values.m_strFile.Assign(dialog.GetPathName());
    CDataExchange fill(this, FALSE);
    DDX_Text(&fill, IDC_FILE, m_values.m_strFile);
}

}  // namespace zub
