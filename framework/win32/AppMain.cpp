// The program's entry point: hands the application object its command line
// and runs InitInstance. There is no message loop here; the dialogs run their
// own while they are shown.
#include <string.h>

#include "framework/FrameworkStrings.h"
#include "framework/WinApp.h"
#include "framework/win32/AfxWin32.h"

namespace zub {

static HINSTANCE theInstance = 0;
static HWND theModalOwner = 0;

HINSTANCE AfxGetInstanceHandle() {
    return theInstance;
}
HWND AfxGetModalOwner() {
    return theModalOwner;
}
void AfxSetModalOwner(HWND window) {
    theModalOwner = window;
}

// The program's file name without directory and extension.
static const char* DefaultTitle() {
    static char title[MAX_PATH];
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(0, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return "";
    const char* name = path;
    for (const char* p = path; *p; p = CharNextA(p)) {
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    }
    lstrcpynA(title, name, sizeof title);
    char* dot = strrchr(title, '.');
    if (dot)
        *dot = 0;
    return title;
}

// The command line after the program's name and the blanks that follow it.
// Worked out here rather than taken from the C run-time's start-up, which
// takes Shift-JIS lead bytes (0x80 and up, negative as char) for blanks and
// so drops the first characters of a Japanese file name.
static const char* ArgumentsOf(const char* commandLine) {
    const unsigned char* p = (const unsigned char*)commandLine;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"')
            ++p;
        if (*p == '"')
            ++p;
    } else {
        while (*p > ' ')
            ++p;
    }
    while (*p && *p <= ' ')
        ++p;
    return (const char*)p;
}

static int RunApplication(HINSTANCE instance, const char* commandLine) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    theInstance = instance;
    if (!app->m_pszAppName)
        app->m_pszAppName = DefaultTitle();
    app->m_lpCmdLine = ArgumentsOf(commandLine);
    try {
        app->InitInstance();
        return app->ExitInstance();
    } catch (...) {
        // Nothing may leave the program unreported, out of memory included.
        AfxMessageBox(AFX_IDP_INTERNAL_FAILURE, kMbIconError);
        return 1;
    }
}

}  // namespace zub

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return zub::RunApplication(instance, GetCommandLineA());
}
