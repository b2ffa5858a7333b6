// A file's time stamps as FILETIME values: 100-nanosecond intervals since
// 1 January 1601 UTC, whatever the host counts in, since the sealed file
// stores them in that form.
#pragma once

#include <stdint.h>

namespace zub::platform {

struct FileTimeSet {
    uint64_t creation;
    uint64_t lastAccess;
    uint64_t lastWrite;
};

// Reads the three times of the named file. The file is opened for reading, as
// on Windows, so a file that may not be read fails, and so does a directory.
// On failure returns false and sets error to the system's error code, for
// SystemErrorText.
bool ReadFileTimes(const char* name, FileTimeSet& times, uint32_t& error);

// Gives the named existing file the creation and last-write times; the
// last-access time is left as it is. Same failure report as ReadFileTimes.
bool WriteFileTimes(const char* name, uint64_t creation, uint64_t lastWrite, uint32_t& error);

}  // namespace zub::platform
