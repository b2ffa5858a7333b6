#include "platform/SharedFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub::platform {

namespace {

struct AccessMode {
    int openFlags;
    bool truncate;
    const char* streamMode;  // for fdopen, which neither creates nor truncates
};

bool ParseMode(const char* mode, AccessMode& access) {
    bool update = mode[0] != 0 && mode[1] == '+';
    if (mode[0] == 'r') {
        access = {update ? O_RDWR : O_RDONLY, false, update ? "r+" : "r"};
        return true;
    }
    if (mode[0] == 'w') {
        access = {(update ? O_RDWR : O_WRONLY) | O_CREAT, true, update ? "w+" : "w"};
        return true;
    }
    return false;
}

// POSIX has no sharing modes. Advisory locks stand in for them as far as they
// go: DenyReadWrite takes an exclusive lock and DenyWrite a shared one, both
// without waiting, so two openers that ask for sharing modes exclude each
// other as they would on Windows. An opener that denies nothing takes no lock
// and is never stopped, and nothing stops a program that ignores the locks.
// The lock belongs to this open file and goes with its close.
bool LockFor(int fd, int shareMode) {
    int operation = shareMode == ShareDenyReadWrite ? LOCK_EX : shareMode == ShareDenyWrite ? LOCK_SH : 0;
    return operation == 0 || flock(fd, operation | LOCK_NB) == 0;
}

// 0 for a regular file, otherwise the error to fail with: a directory as on
// Windows, and a device or pipe, which a sealed file or its content never is
// (and which could block or be replaced by a plain file).
int NotARegularFile(int fd) {
    struct stat status;
    if (fstat(fd, &status) != 0)
        return errno;
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    return S_ISREG(status.st_mode) ? 0 : ENODEV;
}

FILE* Fail(int fd, int error) {
    close(fd);
    errno = error;
    return nullptr;
}

}  // namespace

FILE* OpenSharedFile(const char* name, const char* mode, int shareMode) {
    AccessMode access;
    if (!ParseMode(mode, access)) {
        errno = EINVAL;
        return nullptr;
    }
    // Truncation waits until the lock is held, so a file another opener
    // protects is never emptied by an open that then fails.
    // O_NONBLOCK keeps a pipe from holding the open until a peer comes; a
    // regular file ignores it.
    int fd = open(name, access.openFlags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return nullptr;
    if (int error = NotARegularFile(fd))
        return Fail(fd, error);
    if (!LockFor(fd, shareMode))
        return Fail(fd, EACCES);
    if (access.truncate && ftruncate(fd, 0) != 0)
        return Fail(fd, errno);
    FILE* file = fdopen(fd, access.streamMode);
    if (!file)
        return Fail(fd, errno);
    return file;
}

}  // namespace zub::platform
