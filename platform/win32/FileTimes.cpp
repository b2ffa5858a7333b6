#include "platform/FileTimes.h"

#include <windows.h>

#include "platform/win32/Utf16Text.h"

namespace zub::platform {

static uint64_t FromFileTime(const FILETIME& t) {
    return ((uint64_t)t.dwHighDateTime << 32) | t.dwLowDateTime;
}

static FILETIME ToFileTime(uint64_t value) {
    FILETIME t;
    t.dwLowDateTime = (DWORD)value;
    t.dwHighDateTime = (DWORD)(value >> 32);
    return t;
}

bool ReadFileTimes(const char* name, FileTimeSet& times, uint32_t& error) {
    // Sharing reading and writing lets a file another program is writing be
    // captured; without backup semantics a directory does not open.
    HANDLE file = CreateFileW(Utf16(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    FILETIME creation, lastAccess, lastWrite;
    BOOL read = GetFileTime(file, &creation, &lastAccess, &lastWrite);
    error = read ? 0 : GetLastError();
    CloseHandle(file);
    if (!read)
        return false;
    times.creation = FromFileTime(creation);
    times.lastAccess = FromFileTime(lastAccess);
    times.lastWrite = FromFileTime(lastWrite);
    return true;
}

bool WriteFileTimes(const char* name, uint64_t creation, uint64_t lastWrite, uint32_t& error) {
    HANDLE file = CreateFileW(Utf16(name).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    FILETIME created = ToFileTime(creation);
    FILETIME written = ToFileTime(lastWrite);
    BOOL set = SetFileTime(file, &created, NULL, &written);
    error = set ? 0 : GetLastError();
    CloseHandle(file);
    return set != FALSE;
}

}  // namespace zub::platform
