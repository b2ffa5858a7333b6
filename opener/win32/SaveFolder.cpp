#include "SaveFolder.h"

// clang-format off
#include <windows.h>  // before the shell's header, which needs its types
#include <shlobj.h>
// clang-format on

#include "opener/SavePath.h"
#include "opener/StubLimits.h"

namespace zub {

// Static: no stack frame may take these without the run-time's stack probe.
static wchar_t sealedIn[kPathBuffer];
static wchar_t other[kPathBuffer];
static wchar_t expanded[kPathBuffer];

// The long form of an existing path, in place: the temporary folder often
// comes in its short 8.3 form, the sealed file's folder in its long one.
static void Lengthen(wchar_t* path) {
    DWORD length = GetLongPathNameW(path, expanded, kPathBuffer);
    if (length > 0 && length < kPathBuffer)
        lstrcpyW(path, expanded);
}

// Whether `path` is `folder` or lies inside it, compared as long paths
// without regard to case.
static bool Inside(const wchar_t* path, wchar_t* folder) {
    Lengthen(folder);
    int length = lstrlenW(folder);
    while (length > 0 && folder[length - 1] == '\\')
        folder[--length] = 0;
    if (length == 0 || lstrlenW(path) < length || (path[length] != '\\' && path[length] != 0))
        return false;
    lstrcpynW(expanded, path, length + 1);
    return lstrcmpiW(expanded, folder) == 0;
}

static bool InShellFolder(const wchar_t* path, int folder) {
    return SHGetFolderPathW(NULL, folder, NULL, SHGFP_TYPE_CURRENT, other) == S_OK && Inside(path, other);
}

void ProposeSaveFolder(wchar_t* folder) {
    lstrcpynW(sealedIn, folder, kPathBuffer);
    Lengthen(sealedIn);
    DWORD temporary = GetTempPathW(kPathBuffer, other);
    bool cleanedAway = (temporary > 0 && temporary < kPathBuffer && Inside(sealedIn, other)) ||
                       InShellFolder(sealedIn, CSIDL_INTERNET_CACHE);
    if (cleanedAway && SHGetFolderPathW(NULL, CSIDL_PERSONAL, NULL, SHGFP_TYPE_CURRENT, other) == S_OK &&
        AppendName(other, kPathBuffer, L"\\"))
        lstrcpyW(folder, other);
}

}  // namespace zub
