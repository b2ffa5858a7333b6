#include "framework/ReadMe.h"

#include <objbase.h>
#include <shellapi.h>

#include <string>

#include "framework/win32/AfxWin32.h"
#include "platform/win32/Utf16Text.h"

namespace zub {

namespace {

// The longest path the system hands out, in UTF-16 units with the NUL.
const DWORD kLongestPath = 32768;

// The program's folder, with its trailing backslash, followed by name (ASCII).
bool BesideProgram(const char* name, wchar_t* path) {
    DWORD length = GetModuleFileNameW(0, path, kLongestPath);
    if (length == 0 || length >= kLongestPath)
        return false;
    DWORD folder = length;
    while (folder > 0 && path[folder - 1] != L'\\' && path[folder - 1] != L'/')
        --folder;
    for (; *name; ++name) {
        if (folder + 1 >= kLongestPath)
            return false;
        path[folder++] = (wchar_t)(unsigned char)*name;
    }
    path[folder] = 0;
    return true;
}

// The system's viewer for the file's type, as a double-click would start
// it. COM is up first, as shell extensions may take part; without a UI flag
// the system itself reports a file it cannot open.
void OpenWithViewer(const wchar_t* path) {
    HRESULT com = CoInitializeEx(0, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    // COM goes down right after: the call may not hand its work to a thread
    // that outlives it.
    info.fMask = SEE_MASK_NOASYNC;
    info.hwnd = AfxGetModalOwner();
    info.lpVerb = L"open";
    info.lpFile = path;
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
    if (SUCCEEDED(com))
        CoUninitialize();
}

}  // namespace

ReadMeOpen AfxOpenReadMe(const char* japanese, const char* english, MString& path) {
    static wchar_t file[kLongestPath];
    const char* name = AfxUserSpeaksJapanese() ? japanese : english;
    path.Assign(name);
    if (!BesideProgram(name, file))
        return kReadMeMissing;
    std::string text;  // the program's texts are UTF-8
    if (platform::Utf8(file, text))
        path.Assign(text.c_str());
    DWORD attributes = GetFileAttributesW(file);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return kReadMeMissing;
    OpenWithViewer(file);
    return kReadMeOpened;
}

}  // namespace zub
