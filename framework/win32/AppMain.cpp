// The program's entry point: hands the application object its command line
// and runs InitInstance. There is no message loop here; the dialogs run their
// own while they are shown.
#include <string>

#include "framework/FrameworkStrings.h"
#include "framework/WinApp.h"
#include "framework/win32/AfxWin32.h"
#include "platform/win32/Utf16Text.h"

// clang-format off
#include <commctrl.h>  // after windows.h, whose types it needs
// clang-format on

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
    static std::string title;
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(0, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return "";
    std::wstring name(path, length);
    size_t slash = name.find_last_of(L"\\/:");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    platform::Utf8(name, title);
    return title.c_str();
}

// The command line after the program's name and the blanks that follow it,
// in UTF-16 as the system keeps it: the ANSI form would already have lost
// or changed every character the system's code page lacks.
static const wchar_t* ArgumentsOf(const wchar_t* commandLine) {
    const wchar_t* p = commandLine;
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"')
            ++p;
        if (*p == L'"')
            ++p;
    } else {
        while (*p > L' ')
            ++p;
    }
    while (*p && *p <= L' ')
        ++p;
    return p;
}

// The command line, in UTF-8 as every text of the program. It may hold the
// phrase: it is wiped once the application has ended.
static std::string theArguments;

static int RunApplication(HINSTANCE instance, const wchar_t* commandLine) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    theInstance = instance;
    if (!app->m_pszAppName)
        app->m_pszAppName = DefaultTitle();
    const wchar_t* arguments = ArgumentsOf(commandLine);
    if (!platform::Utf8(arguments, wcslen(arguments), theArguments)) {
        AfxMessageBox(AFX_IDP_INVALID_TEXT, kMbIconError);
        return 1;
    }
    app->m_lpCmdLine = theArguments.c_str();
    int status = 1;
    try {
        app->InitInstance();
        status = app->ExitInstance();
    } catch (...) {
        // Nothing may leave the program unreported, out of memory included.
        AfxMessageBox(AFX_IDP_INTERNAL_FAILURE, kMbIconError);
    }
    platform::Wipe(theArguments);
    return status;
}

}  // namespace zub

// DLLs the program loads by name come from the system folder only, never
// from the folder the program was started in or the current one, where
// whoever left the program there may have left a DLL too. The call exists
// from Windows 8 on, and on Windows 7 and Vista with update KB2533623, so it
// is looked up rather than imported.
static void LoadDllsOnlyFromTheSystem() {
    typedef BOOL(WINAPI * SetDefaultDllDirectoriesFunction)(DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    SetDefaultDllDirectoriesFunction setDefaultDllDirectories =
        kernel ? (SetDefaultDllDirectoriesFunction)(void*)GetProcAddress(kernel, "SetDefaultDllDirectories")
               : 0;
    if (setDefaultDllDirectories)
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    LoadDllsOnlyFromTheSystem();
    // The manifest asks for the common controls' version 6; Windows XP
    // creates no dialog with them unless the library was loaded first.
    InitCommonControls();
    return zub::RunApplication(instance, GetCommandLineW());
}
