#include "sealer/ResolveFilePath.h"

#include <string.h>
#include <windows.h>

namespace zub {

int ResolveFilePath(const char* path, int bufferSize, char* buffer, char** filePart) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(search);
    char* name = 0;
    DWORD length = GetFullPathNameA(path, (DWORD)bufferSize, buffer, &name);
    if (length == 0 || length >= (DWORD)bufferSize || !name)
        return 0;
    // The last component as stored on disk: its long form, its letter case,
    // or the first entry a wildcard pattern matched.
    size_t room = (size_t)(buffer + bufferSize - name);
    size_t storedLength = strlen(found.cFileName);
    if (storedLength >= room)
        return 0;
    memcpy(name, found.cFileName, storedLength + 1);
    *filePart = name;
    return 1;
}

}  // namespace zub
