// A snapshot of a file's three time stamps, as FILETIME values (100 ns
// intervals since 1 January 1601 UTC).
#pragma once

#include <stdint.h>

#include "MString.h"

namespace zub {

class MFileTimes {
public:
    MFileTimes();

    // 1 and valid set, or 0 with errorText = the system's description of the
    // error + " : " + name; a failure keeps valid and the earlier times.
    int Capture(const char* name);

    int valid;
    uint64_t creationTime;
    uint64_t lastAccessTime;
    uint64_t lastWriteTime;
    MString errorText;

    MFileTimes(const MFileTimes&) = delete;
    MFileTimes& operator=(const MFileTimes&) = delete;
};

}  // namespace zub
