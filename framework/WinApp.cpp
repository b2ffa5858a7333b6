#include "framework/WinApp.h"

#include "framework/FrameworkStrings.h"

namespace zub {

static CWinApp* theApplication = 0;

CWinApp* AfxGetApp() {
    return theApplication;
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName), m_lpCmdLine("") {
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
    AfxMessageBox(AFX_IDS_NO_HELP_FILE, kMbOk | kMbIconInformation);
}

}  // namespace zub
