#include "SafeReplace.h"

#include <windows.h>

#include "opener/PathParts.h"
#include "opener/StubLimits.h"

namespace zub {

bool TargetWritable(const char* target) {
    // Said outright rather than left to the open below, which a privileged
    // user could get past on some systems.
    DWORD attributes = GetFileAttributesA(target);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return false;
    // OPEN_ALWAYS neither truncates an existing file nor fails on a missing
    // one, and asks for the same access the restored file needs.
    HANDLE probe =
        CreateFileA(target, GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (probe == INVALID_HANDLE_VALUE)
        return false;
    bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    CloseHandle(probe);
    if (created)
        DeleteFileA(target);
    return true;
}

bool CreateTemporaryBeside(const char* target, char* temporary) {
    char directory[kPathBuffer];
    uint32_t length = DirectoryLength(target);
    if (length == 0) {
        directory[0] = '.';
        length = 1;
    } else {
        CopyMemory(directory, target, length);
    }
    directory[length] = 0;
    return GetTempFileNameA(directory, "zub", 0, temporary) != 0;
}

bool MoveOverTarget(const char* temporary, const char* target) {
    return MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace zub
