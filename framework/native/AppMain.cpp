// Running the application object on a terminal. The program's own main reads
// its arguments, hands them to the application and calls this.
#include <string.h>

#include "framework/FrameworkStrings.h"
#include "framework/WinApp.h"
#include "framework/native/TerminalApp.h"

namespace zub {

// The file name without directory and extension, as the Windows framework
// takes the program's title from its module name.
static const char* DefaultTitle(const char* programPath) {
    static MString title;
    const char* slash = programPath ? strrchr(programPath, '/') : 0;
    title.Assign(slash ? slash + 1 : programPath ? programPath : "");
    const char* text = title.GetText();
    const char* dot = strrchr(text, '.');
    if (dot && dot != text) {
        MString stem;
        stem.Append(text, (int)(dot - text));
        title.Assign(stem.GetText());
    }
    return title.GetText();
}

int AfxRunTerminalApp(const char* programPath) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    if (!app->m_pszAppName)
        app->m_pszAppName = DefaultTitle(programPath);
    app->m_lpCmdLine = "";
    try {
        app->InitInstance();
        return app->ExitInstance();
    } catch (...) {
        // Nothing may leave the program unreported, out of memory included.
        AfxMessageBox(AFX_IDP_INTERNAL_FAILURE, kMbIconError);
        return -1;
    }
}

}  // namespace zub
