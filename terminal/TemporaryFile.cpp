#include "TemporaryFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "TerminatingSignals.h"
#include "Translation.h"

namespace zub {

namespace {

// The named temporary file of the process, for the signal handler, which may
// only call async-signal-safe functions: a fixed buffer, published through an
// atomic pointer so that a handler never sees half a name.
char g_pendingName[PATH_MAX];
std::atomic<const char*> g_pending(nullptr);

struct sigaction g_previous[_NSIG];

void RemovePendingAndDie(int signal) {
    if (const char* name = g_pending.load())
        unlink(name);
    PassOnSignal(signal, g_previous);  // delivered once the handler returns
}

void InstallHandlers() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CatchTerminatingSignals(RemovePendingAndDie, g_previous);
}

void Publish(const std::string& name) {
    g_pending.store(nullptr);
    if (name.size() >= sizeof g_pendingName)
        return;
    memcpy(g_pendingName, name.c_str(), name.size() + 1);
    g_pending.store(g_pendingName);
}

void Unpublish() {
    g_pending.store(nullptr);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastComponent(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden name in the folder that nothing else uses: ours are the only
// .zub- names there, and the suffix is drawn at random.
std::string FreshHiddenName(const std::string& folder) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6] = {0};
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != (ssize_t)sizeof random) {
        for (unsigned char& r : random)
            r = (unsigned char)(rand() & 0xFF);
    }
    std::string name = folder + "/.zub-";
    for (unsigned char r : random)
        name += kLetters[r % (sizeof kLetters - 1)];
    return name;
}

mode_t CurrentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The permissions the finished file gets. A plain file it replaces keeps its
// permission bits, but never setuid, setgid or sticky: new content is not
// the program someone allowed to run with its owner's rights. Anything else
// there (nothing, or a symbolic link) gives those of a new file under the
// umask: never the mode of what a link leads to, which whoever planted the
// link chose.
bool ModeFor(const std::string& target, mode_t& mode) {
    struct stat existing;
    if (lstat(target.c_str(), &existing) != 0 || S_ISLNK(existing.st_mode)) {
        mode = 0666 & ~CurrentUmask();
        return true;
    }
    // Only a plain file is replaced: a device or a pipe in the target's
    // place stays what it is, whatever the checks before the run said.
    if (!S_ISREG(existing.st_mode)) {
        errno = S_ISDIR(existing.st_mode) ? EISDIR : EEXIST;
        return false;
    }
    mode = existing.st_mode & 0777;
    return true;
}

// The new entry in the folder reaches the disk as well, so that after a power
// cut the target is either the old file or the complete new one. Some file
// systems cannot flush a folder; the rename has been made either way.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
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

std::string TargetNotOursMessage(const std::string& target) {
    return Format(_("%s was replaced by someone else after it was written: the file there is not ours "
                    "(others may write to that folder)"),
                  target.c_str());
}

std::string WriteFailureMessage(const std::string& target, int error) {
    if (error == kErrorTargetNotOurs)
        return TargetNotOursMessage(target);
    return Format(_("cannot write %s"), target.c_str()) + ": " + strerror(error);
}

bool NameFitsFolder(const std::string& path) {
    long limit = pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    if (LastComponent(path).size() <= (size_t)limit)
        return true;
    errno = ENAMETOOLONG;
    return false;
}

TemporaryFile::TemporaryFile() : fd_(-1) {}

TemporaryFile::~TemporaryFile() {
    Discard();
}

std::string TemporaryFile::DescriptorPath() const {
    return "/proc/self/fd/" + std::to_string(fd_);
}

bool TemporaryFile::CreateBeside(const std::string& target) {
    Discard();
    if (!NameFitsFolder(target))
        return false;
    // A file-size limit would end the process at the write that passes it;
    // ignored, that write fails (EFBIG) and the run reports it as it reports
    // a full disk.
    signal(SIGXFSZ, SIG_IGN);
    folder_ = FolderOf(target);
    if (CreateUnnamed())
        return true;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return false;
    return CreateNamed();
}

// False with EOPNOTSUPP, EISDIR or EINVAL when the file system (or the
// kernel) has no unnamed files, and with EOPNOTSUPP when they could not be
// given a name later, which a missing /proc would prevent.
bool TemporaryFile::CreateUnnamed() {
    fd_ = open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return false;
    if (access(DescriptorPath().c_str(), F_OK) == 0)
        return true;
    close(fd_);
    fd_ = -1;
    errno = EOPNOTSUPP;
    return false;
}

bool TemporaryFile::CreateNamed() {
    InstallHandlers();
    std::string pattern = folder_ + "/.zub-XXXXXX";
    // No signal may come between the file's creation and the handlers'
    // knowing its name.
    SignalsHeld held;
    fd_ = mkostemp(&pattern[0], O_CLOEXEC);
    if (fd_ < 0)
        return false;
    path_ = pattern;
    Publish(path_);
    return true;
}

bool TemporaryFile::Commit(const std::string& target) {
    mode_t mode;
    bool ok = ModeFor(target, mode) && fchmod(fd_, mode) == 0 && fsync(fd_) == 0;
    if (ok) {
        // The link and rename are one step for the signals a handler could
        // act on: none of them ends the run half-way through.
        SignalsHeld held;
        ok = Named() ? MoveNamedOver(target) : LinkUnnamedOver(target);
    }
    if (!ok) {
        int saved = errno;
        Discard();
        errno = saved;
        return false;
    }
    // Whoever may write the folder can rename a file of theirs over our
    // name between the steps, or over the target after them: what stands
    // there now must be the file the descriptor still holds. A foreign file
    // is theirs and stays; ours, if they took its name, has none left and
    // goes with the descriptor.
    bool ours = StillOurs(target);
    close(fd_);  // the data is on the disk since the flush above
    fd_ = -1;
    SyncFolder(folder_);
    if (!ours) {
        errno = kErrorTargetNotOurs;
        return false;
    }
    return true;
}

// The unnamed file gets a fresh hidden name (linkat never replaces a name,
// and naming a descriptor without the /proc link needs a privilege), which
// then takes the target's place.
bool TemporaryFile::LinkUnnamedOver(const std::string& target) {
    std::string hidden;
    for (int attempt = 0;; ++attempt) {
        hidden = FreshHiddenName(folder_);
        if (linkat(AT_FDCWD, DescriptorPath().c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0)
            break;
        if (errno != EEXIST || attempt == 100)
            return false;
    }
    if (rename(hidden.c_str(), target.c_str()) != 0) {
        int saved = errno;
        unlink(hidden.c_str());
        errno = saved;
        return false;
    }
    return true;
}

// Only the file this run wrote is moved: a name swapped meanwhile for a link
// or another file is refused, never moved into the target's place.
bool TemporaryFile::MoveNamedOver(const std::string& target) {
    if (!StillOurs(path_)) {
        errno = EEXIST;
        return false;
    }
    if (rename(path_.c_str(), target.c_str()) != 0)
        return false;
    path_.clear();
    Unpublish();
    return true;
}

bool TemporaryFile::StillOurs(const std::string& path) const {
    struct stat named, written;
    return fd_ >= 0 && lstat(path.c_str(), &named) == 0 && fstat(fd_, &written) == 0 &&
           S_ISREG(named.st_mode) && named.st_dev == written.st_dev && named.st_ino == written.st_ino;
}

void TemporaryFile::Discard() {
    if (!path_.empty()) {
        // Whatever stands under our name now goes with it: it is ours, or
        // was put in its place to be followed.
        unlink(path_.c_str());
        Unpublish();
        path_.clear();
    }
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

}  // namespace zub
