#include "TemporaryFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {

namespace {

// The one temporary file of the process, for the signal handler: a fixed
// buffer, since a handler may only call async-signal-safe functions.
char g_pending[PATH_MAX];

void RemovePendingAndDie(int signal) {
    if (g_pending[0])
        unlink(g_pending);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void SetPending(const std::string& path) {
    static bool installed = false;
    if (!installed) {
        installed = true;
        const int signals[] = {SIGINT, SIGTERM, SIGHUP};
        for (int s : signals)
            signal(s, RemovePendingAndDie);
        // A file-size limit would end the process at the write that passes
        // it and leave the temporary file behind; ignored, that write fails
        // (EFBIG) and the run reports it as it reports a full disk.
        signal(SIGXFSZ, SIG_IGN);
    }
    size_t n = path.size() < sizeof g_pending - 1 ? path.size() : 0;
    memcpy(g_pending, path.data(), n);
    g_pending[n] = 0;
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool WriteAll(int fd, const void* data, uint64_t n) {
    const uint8_t* at = (const uint8_t*)data;
    while (n > 0) {
        ssize_t put = write(fd, at, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        at += put;
        n -= (uint64_t)put;
    }
    return true;
}

bool TargetReplaceable(const std::string& target, const std::string& self, std::string& why) {
    struct stat t;
    if (stat(target.c_str(), &t) != 0)
        return true;  // a new file; whether its directory takes it shows on creation
    if (S_ISDIR(t.st_mode)) {
        why = strerror(EISDIR);
        return false;
    }
    // A device, a pipe or a socket would be replaced by a plain file, not
    // written: /dev/null must never become a file.
    if (!S_ISREG(t.st_mode)) {
        why = "not a regular file";
        return false;
    }
    struct stat s;
    if (!self.empty() && stat(self.c_str(), &s) == 0 && s.st_dev == t.st_dev && s.st_ino == t.st_ino) {
        why = "it is the file being read";
        return false;
    }
    if (access(target.c_str(), W_OK) != 0) {
        why = strerror(errno);
        return false;
    }
    return true;
}

TemporaryFile::TemporaryFile() : fd_(-1) {}

TemporaryFile::~TemporaryFile() {
    Discard();
}

bool TemporaryFile::CreateBeside(const std::string& target) {
    Discard();
    std::string pattern = DirectoryOf(target) + "/.zub-XXXXXX";
    fd_ = mkostemp(&pattern[0], O_CLOEXEC);
    if (fd_ < 0)
        return false;
    path_ = pattern;
    SetPending(path_);
    return true;
}

bool TemporaryFile::Commit(const std::string& target) {
    struct stat existing;
    mode_t mode;
    bool exists = stat(target.c_str(), &existing) == 0;
    // Only a plain file is replaced: a device or a pipe in the target's
    // place stays what it is, whatever the checks before the run said.
    if (exists && !S_ISREG(existing.st_mode)) {
        Discard();
        errno = S_ISDIR(existing.st_mode) ? EISDIR : EEXIST;
        return false;
    }
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = fchmod(fd_, mode) == 0;
    int closed = close(fd_);
    fd_ = -1;
    ok = ok && closed == 0 && rename(path_.c_str(), target.c_str()) == 0;
    if (!ok) {
        int saved = errno;
        Discard();
        errno = saved;
        return false;
    }
    path_.clear();
    g_pending[0] = 0;
    return true;
}

void TemporaryFile::Discard() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!path_.empty())
        unlink(path_.c_str());
    path_.clear();
    g_pending[0] = 0;
}

}  // namespace zub
