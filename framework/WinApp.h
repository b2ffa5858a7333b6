// The application object. A program derives one class from CWinApp and
// creates one global instance of it; the platform's entry point finds it,
// hands it the command line and calls InitInstance, which does all the work.
// A program that returns FALSE from InitInstance ends right after it: the
// framework runs no message loop of its own.
#pragma once

#include "framework/Afx.h"

namespace zub {

class CWinApp;

// One command the application handles itself, such as the help command.
struct CommandEntry {
    UINT id;
    void (CWinApp::*handler)();
};

const UINT kIdHelp = 57670;  // the framework's help command

class CWinApp {
public:
    // appName null: the caption of every message box is the program's file
    // name without its extension.
    explicit CWinApp(const char* appName = 0);
    virtual ~CWinApp();

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // Runs the application's handler for a command the windows did not
    // handle themselves. False when the application has none.
    bool OnCmdMsg(UINT id);
    bool HasCommandHandler(UINT id) const;

    // The standard help handler: opens the program's read-me (below) with
    // the system's viewer. A program without read-mes says it has no help;
    // when the read-me is missing, m_nReadMeMissingText (with "%1" for the
    // path looked for) says where the read-mes are.
    void OnHelp();

    const char* m_pszAppName;  // set by the platform's start-up when null
    const char* m_lpCmdLine;   // command line without the program's own name
    // The read-mes beside the program: one for a Japanese user interface,
    // one for any other. Null: none.
    const char* m_pszReadMeJapanese;
    const char* m_pszReadMeEnglish;
    UINT m_nReadMeMissingText;

protected:
    // The application's command table, ended by an entry with id 0.
    virtual const CommandEntry* GetCommandMap() const;

private:
    CWinApp(const CWinApp&);
    CWinApp& operator=(const CWinApp&);
};

CWinApp* AfxGetApp();

}  // namespace zub
