#include "SafeReplace.h"

#include <windows.h>

#include "opener/PathParts.h"
#include "opener/StubLimits.h"

namespace zub {

bool TargetWritable(const wchar_t* target) {
    // Said outright rather than left to the open below, which a privileged
    // user could get past on some systems.
    DWORD attributes = GetFileAttributesW(target);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return false;
    // OPEN_ALWAYS neither truncates an existing file nor fails on a missing
    // one, and asks for the same access the restored file needs.
    HANDLE probe =
        CreateFileW(target, GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (probe == INVALID_HANDLE_VALUE)
        return false;
    bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    CloseHandle(probe);
    if (created)
        DeleteFileW(target);
    return true;
}

bool CreateTemporaryBeside(const wchar_t* target, wchar_t* temporary) {
    wchar_t directory[kPathBuffer];
    uint32_t length = DirectoryLength(target);
    if (length == 0) {
        directory[0] = '.';
        length = 1;
    } else {
        CopyMemory(directory, target, length * sizeof(wchar_t));
    }
    directory[length] = 0;
    return GetTempFileNameW(directory, L"zub", 0, temporary) != 0;
}

bool MoveOverTarget(const wchar_t* temporary, const wchar_t* target) {
    return MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace zub
