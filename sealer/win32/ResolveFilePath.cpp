#include "sealer/ResolveFilePath.h"

#include <string.h>
#include <windows.h>

#include <string>

#include "platform/win32/Utf16Text.h"

namespace zub {

// In UTF-16 throughout: the ANSI calls would hand back a look-alike (or the
// 8.3 name) for a name the system's code page cannot hold, and so another
// file than the one given.
int ResolveFilePath(const char* path, int bufferSize, char* buffer, char** filePart) {
    std::wstring wide = platform::Utf16(path);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(search);
    wchar_t full[MAX_PATH];
    wchar_t* name = 0;
    DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH, full, &name);
    if (length == 0 || length >= MAX_PATH || !name)
        return 0;
    // The last component as stored on disk: its long form, its letter case,
    // or the first entry a wildcard pattern matched. A name UTF-8 cannot
    // carry is not resolved at all.
    std::string directory, stored;
    if (!platform::Utf8(full, (size_t)(name - full), directory) ||
        !platform::Utf8(found.cFileName, wcslen(found.cFileName), stored))
        return 0;
    if (directory.size() + stored.size() >= (size_t)bufferSize)
        return 0;
    memcpy(buffer, directory.data(), directory.size());
    memcpy(buffer + directory.size(), stored.c_str(), stored.size() + 1);
    *filePart = buffer + directory.size();
    return 1;
}

}  // namespace zub
