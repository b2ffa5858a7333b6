#include "ZoneMark.h"

#include "LaterFunctions.h"
#include "opener/SavePath.h"
#include "opener/StubLimits.h"

namespace zub {

bool HoldsNamedStreams(HANDLE file) {
    DWORD flags = 0;
    return Later().volumeInformation &&
           Later().volumeInformation(file, NULL, 0, NULL, NULL, &flags, NULL, 0) &&
           (flags & FILE_NAMED_STREAMS);
}

static const wchar_t kZoneStream[] = L":Zone.Identifier";
const uint32_t kStreamPath = kPathBuffer + sizeof kZoneStream / sizeof kZoneStream[0];

static HANDLE OpenZoneStream(const wchar_t* path, DWORD access, DWORD disposition) {
    wchar_t stream[kStreamPath];
    lstrcpynW(stream, path, kPathBuffer);
    if (!AppendName(stream, kStreamPath, kZoneStream))
        return INVALID_HANDLE_VALUE;
    return CreateFileW(stream, access, FILE_SHARE_READ, NULL, disposition, FILE_ATTRIBUTE_NORMAL, NULL);
}

void CopyZoneMark(const wchar_t* from, const wchar_t* to) {
    HANDLE source = OpenZoneStream(from, GENERIC_READ, OPEN_EXISTING);
    if (source == INVALID_HANDLE_VALUE)
        return;
    HANDLE target = OpenZoneStream(to, GENERIC_WRITE, CREATE_ALWAYS);
    if (target != INVALID_HANDLE_VALUE) {
        char buffer[512];
        DWORD got, put;
        while (ReadFile(source, buffer, sizeof buffer, &got, NULL) && got &&
               WriteFile(target, buffer, got, &put, NULL)) {
        }
        CloseHandle(target);
    }
    CloseHandle(source);
}

}  // namespace zub
