#include "framework/WinApp.h"

#include "framework/FrameworkStrings.h"
#include "framework/ReadMe.h"

namespace zub {

static CWinApp* theApplication = 0;

CWinApp* AfxGetApp() {
    return theApplication;
}

CWinApp::CWinApp(const char* appName)
    : m_pszAppName(appName),
      m_lpCmdLine(""),
      m_pszReadMeJapanese(0),
      m_pszReadMeEnglish(0),
      m_nReadMeMissingText(0) {
    theApplication = this;
}

CWinApp::~CWinApp() {
    if (theApplication == this)
        theApplication = 0;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

static const CommandEntry noCommands[] = {{0, 0}};

const CommandEntry* CWinApp::GetCommandMap() const {
    return noCommands;
}

bool CWinApp::HasCommandHandler(UINT id) const {
    for (const CommandEntry* entry = GetCommandMap(); entry->id; ++entry) {
        if (entry->id == id)
            return true;
    }
    return false;
}

bool CWinApp::OnCmdMsg(UINT id) {
    for (const CommandEntry* entry = GetCommandMap(); entry->id; ++entry) {
        if (entry->id == id) {
            (this->*entry->handler)();
            return true;
        }
    }
    return false;
}

void CWinApp::OnHelp() {
    if (!m_pszReadMeJapanese || !m_pszReadMeEnglish) {
        AfxMessageBox(AFX_IDS_NO_HELP_FILE, kMbOk | kMbIconInformation);
        return;
    }
    MString path, text;
    if (AfxOpenReadMe(m_pszReadMeJapanese, m_pszReadMeEnglish, path) == kReadMeMissing) {
        AfxFormatString1(text, m_nReadMeMissingText, path.GetText());
        AfxMessageBox(text.GetText(), kMbIconExclamation);
    }
}

}  // namespace zub
