#include "SafeReplace.h"

#include <string.h>

#include "LaterFunctions.h"
#include "opener/PathParts.h"

namespace zub {

// About a second in all: long enough for a scanner that looks at a new file,
// short enough that a program holding the target for good is told soon.
const int kMoveAttempts = 11;
const DWORD kMovePause = 100;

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

// The mark is set on the handle, not by FILE_FLAG_DELETE_ON_CLOSE: only this
// one can be taken back when the file is complete.
static bool MarkForDeletion(HANDLE file, bool deleted) {
    FILE_DISPOSITION_INFO disposition;
    disposition.DeleteFile = deleted;
    return Later().setFileInformation(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

bool CreateBeside(const wchar_t* target, RestoredFile& file) {
    wchar_t directory[kPathBuffer];
    uint32_t length = DirectoryLength(target);
    if (length == 0) {
        directory[0] = '.';
        length = 1;
    } else {
        CopyMemory(directory, target, length * sizeof(wchar_t));
    }
    directory[length] = 0;
    file.handle = INVALID_HANDLE_VALUE;
    file.markedForDeletion = false;
    if (GetTempFileNameW(directory, L"zub", 0, file.path) == 0)
        return false;
    bool markable = Later().setFileInformation != 0;
    file.handle = CreateFileW(file.path, GENERIC_WRITE | (markable ? DELETE : 0), FILE_SHARE_READ, NULL,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file.handle == INVALID_HANDLE_VALUE) {
        DeleteFileW(file.path);
        return false;
    }
    file.markedForDeletion = markable && MarkForDeletion(file.handle, true);
    return true;
}

// Through the handle, so that the name is never free of a file the stub
// does not hold: the target becomes this very file.
static bool RenameOverTarget(HANDLE file, const wchar_t* target) {
    struct {
        FILE_RENAME_INFO info;
        wchar_t room[kPathBuffer];
    } rename;
    memset(&rename, 0, sizeof rename);
    DWORD length = (DWORD)lstrlenW(target);
    rename.info.ReplaceIfExists = TRUE;
    rename.info.FileNameLength = length * sizeof(wchar_t);
    CopyMemory(rename.info.FileName, target, (length + 1) * sizeof(wchar_t));
    return Later().setFileInformation(file, FileRenameInfo, &rename, sizeof rename) != 0;
}

// One attempt; the system's error, or 0 when the file stands in the
// target's place. A marked file is unmarked only for the rename itself, so
// that it is never left behind while the stub waits.
static DWORD MoveOnce(RestoredFile& file, const wchar_t* target) {
    bool moved;
    if (!file.markedForDeletion) {
        moved = MoveFileExW(file.path, target, MOVEFILE_REPLACE_EXISTING) != 0;
    } else {
        moved = MarkForDeletion(file.handle, false) && RenameOverTarget(file.handle, target);
    }
    DWORD error = moved ? 0 : GetLastError();
    if (!moved && file.markedForDeletion)
        MarkForDeletion(file.handle, true);
    return error;
}

static bool HeldByAnother(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

bool PutInPlace(RestoredFile& file, const wchar_t* target) {
    if (!file.markedForDeletion) {
        CloseHandle(file.handle);
        file.handle = INVALID_HANDLE_VALUE;
    }
    for (int attempt = 1;; ++attempt) {
        DWORD error = MoveOnce(file, target);
        if (error == 0)
            break;
        if (attempt == kMoveAttempts || !HeldByAnother(error)) {
            Discard(file);
            return false;
        }
        Sleep(kMovePause);
    }
    if (file.handle != INVALID_HANDLE_VALUE)
        CloseHandle(file.handle);
    file.handle = INVALID_HANDLE_VALUE;
    return true;
}

void Discard(RestoredFile& file) {
    if (file.handle != INVALID_HANDLE_VALUE)
        CloseHandle(file.handle);  // a marked file goes with its handle
    if (!file.markedForDeletion)
        DeleteFileW(file.path);
    file.handle = INVALID_HANDLE_VALUE;
}

}  // namespace zub
