#include "platform/FileTimes.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub::platform {

namespace {

const int64_t kUnixEpochInFileTimeSeconds = 11644473600LL;  // 1601-01-01 to 1970-01-01
const uint64_t kTicksPerSecond = 10000000u;                 // 100 ns ticks

uint64_t ToFileTime(int64_t seconds, uint32_t nanoseconds) {
    int64_t since1601 = seconds + kUnixEpochInFileTimeSeconds;
    if (since1601 < 0)
        return 0;
    return (uint64_t)since1601 * kTicksPerSecond + nanoseconds / 100u;
}

struct timespec ToTimespec(uint64_t fileTime) {
    struct timespec t;
    t.tv_sec = (time_t)((int64_t)(fileTime / kTicksPerSecond) - kUnixEpochInFileTimeSeconds);
    t.tv_nsec = (long)(fileTime % kTicksPerSecond) * 100;
    return t;
}

uint64_t ToFileTime(const struct statx_timestamp& t) {
    return ToFileTime(t.tv_sec, t.tv_nsec);
}

}  // namespace

bool ReadFileTimes(const char* name, FileTimeSet& times, uint32_t& error) {
    // Opened for reading as on Windows, so a file we may not read fails here
    // as it does there.
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = (uint32_t)errno;
        return false;
    }
    struct statx status;
    int result = statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_ATIME | STATX_MTIME | STATX_BTIME, &status);
    error = result == 0 ? 0 : (uint32_t)errno;
    close(fd);
    if (result != 0)
        return false;
    // A directory opens for reading here but not on Windows.
    if (S_ISDIR(status.stx_mode)) {
        error = EISDIR;
        return false;
    }
    times.lastAccess = ToFileTime(status.stx_atime);
    times.lastWrite = ToFileTime(status.stx_mtime);
    // Not every file system records a birth time; where none is reported the
    // last-write time stands in for the creation time.
    times.creation = (status.stx_mask & STATX_BTIME) ? ToFileTime(status.stx_btime) : times.lastWrite;
    return true;
}

bool WriteFileTimes(const char* name, uint64_t creation, uint64_t lastWrite, uint32_t& error) {
    // Linux offers no way to set a file's birth time, so the creation time is
    // dropped and only the last-write time is set; the access time is left as
    // it is, as Windows leaves it when no last-access time is given.
    (void)creation;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = ToTimespec(lastWrite);
    if (utimensat(AT_FDCWD, name, times, 0) != 0) {
        error = (uint32_t)errno;
        return false;
    }
    error = 0;
    return true;
}

}  // namespace zub::platform
