#include "sealer/native/StagingFolder.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "terminal/InputSpool.h"
#include "terminal/TerminatingSignals.h"
#include "terminal/Translation.h"

namespace zub {

namespace {

// The folder of the process, for the signal handler, which may only call
// async-signal-safe functions: a fixed buffer, published through an atomic
// pointer so that a handler never sees half a name.
char g_stagingName[PATH_MAX];
std::atomic<const char*> g_staging(nullptr);
struct sigaction g_previous[_NSIG];

struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

// Removes the folder with everything in it, with nothing but system calls, so
// that a signal handler may call it: readdir may allocate, getdents64 does
// not. Entries are unlinked while the folder is read, so it is read from the
// start again until a pass finds nothing left.
void RemoveFolderNow(const char* path) {
    int folder = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        alignas(LinuxDirent64) char entries[4096];
        for (bool removed = true; removed;) {
            removed = false;
            lseek(folder, 0, SEEK_SET);
            long got;
            while ((got = syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0) {
                for (long at = 0; at < got;) {
                    const LinuxDirent64* entry = (const LinuxDirent64*)(entries + at);
                    const char* name = entry->d_name;
                    bool dots = name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
                    if (!dots && unlinkat(folder, name, 0) == 0)
                        removed = true;
                    at += entry->d_reclen;
                }
            }
        }
        close(folder);
    }
    rmdir(path);
}

// Every catchable terminating signal removes the folder before it ends the
// process: it holds a link that names the stored file, and the sealed file
// on its way.
void RemoveStagingAndPassOn(int signal) {
    if (const char* path = g_staging.load())
        RemoveFolderNow(path);
    PassOnSignal(signal, g_previous);
}

void InstallHandlers() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CatchTerminatingSignals(RemoveStagingAndPassOn, g_previous);
}

}  // namespace

StagingFolder::StagingFolder() {}

StagingFolder::~StagingFolder() {
    Remove();
}

void StagingFolder::Remove() {
    if (path_.empty())
        return;
    RemoveFolderNow(path_.c_str());
    g_staging.store(nullptr);
    path_.clear();
}

bool StagingFolder::Create(std::string& error) {
    InstallHandlers();
    std::string pattern = TemporaryFolder() + "/zubseal-XXXXXX";
    if (pattern.size() >= sizeof g_stagingName) {
        error =
            Format(_("cannot create a folder in %s: %s"), TemporaryFolder().c_str(), strerror(ENAMETOOLONG));
        return false;
    }
    // No signal may come between the folder's creation and the handlers'
    // knowing its name.
    {
        SignalsHeld held;
        if (!mkdtemp(&pattern[0])) {
            int saved = errno;
            error = Format(_("cannot create a folder in %s: %s"), TemporaryFolder().c_str(), strerror(saved));
            return false;
        }
        memcpy(g_stagingName, pattern.c_str(), pattern.size() + 1);
        g_staging.store(g_stagingName);
    }
    path_ = pattern;
    return true;
}

bool StagingFolder::LinkDescriptor(int fd, const std::string& name, std::string& error) {
    std::string descriptor = "/proc/self/fd/" + std::to_string(fd);
    if (symlink(descriptor.c_str(), PathOf(name).c_str()) != 0) {
        error = Format(_("cannot create a link in %s: %s"), path_.c_str(), strerror(errno));
        return false;
    }
    return true;
}

}  // namespace zub
