#include "MFileTimes.h"

#include "platform/FileTimes.h"
#include "platform/SystemErrorText.h"

namespace zub {

MFileTimes::MFileTimes() : valid(0), creationTime(0), lastAccessTime(0), lastWriteTime(0) {}

int MFileTimes::Capture(const char* name) {
    platform::FileTimeSet times;
    uint32_t error = 0;
    if (platform::ReadFileTimes(name, times, error)) {
        creationTime = times.creation;
        lastAccessTime = times.lastAccess;
        lastWriteTime = times.lastWrite;
        valid = 1;
        return 1;
    }
    char description[256];
    platform::SystemErrorText(error, description, sizeof description);
    errorText.Assign(description).Append(" : ").Append(name);
    return 0;
}

}  // namespace zub
