/*
 * Copies standard input into an unnamed temporary file that callers can seek in. CreateUnnamedFile
 * tries O_TMPFILE first, else creates a named file and unlinks it at once. SpoolStandardInput
 * copies in 64 KiB reads, counts the bytes and rewinds before returning the descriptor.
 */
#include "InputSpool.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "TemporaryFile.h"
#include "TerminatingSignals.h"
#include "Translation.h"

namespace zub {

namespace {

// O_TMPFILE where the file system has it; elsewhere a named file, unlinked
// at once, with the terminating signals held back meanwhile so that none
// can end the process while the name is there.
int CreateUnnamedFile(const std::string& folder) {
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    std::string pattern = folder + "/.zub-XXXXXX";
    // Held from before the name exists until after it is unlinked.
    SignalsHeld held;
    fd = mkostemp(&pattern[0], O_CLOEXEC);
    if (fd >= 0) {
        int saved = errno;
        unlink(pattern.c_str());
        errno = saved;
    }
    return fd;
}

}  // namespace

std::string TemporaryFolder() {
    const char* folder = getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

bool SpoolStandardInput(int& fd, uint64_t& size, std::string& error) {
    std::string folder = TemporaryFolder();
    fd = CreateUnnamedFile(folder);
    if (fd < 0) {
        error = Format(_("cannot keep standard input in %s: %s"), folder.c_str(), strerror(errno));
        return false;
    }
    size = 0;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(0, buffer, sizeof buffer);
        // A read interrupted by a signal is retried, not reported as a failure.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = Format(_("cannot read standard input: %s"), strerror(errno));
            break;
        }
        if (got == 0) {
            // At the end of input the file is rewound so that the caller reads from its first
            // byte; if that fails, the file is closed like any other failure.
            if (lseek(fd, 0, SEEK_SET) == 0)
                return true;
            error = Format(_("cannot keep standard input in %s: %s"), folder.c_str(), strerror(errno));
            break;
        }
        if (!WriteAll(fd, buffer, (uint64_t)got)) {
            error = Format(_("cannot keep standard input in %s: %s"), folder.c_str(), strerror(errno));
            break;
        }
        size += (uint64_t)got;
    }
    // Every failure after creation ends here, so the caller is never left holding a descriptor to
    // a partial copy.
    close(fd);
    fd = -1;
    return false;
}

}  // namespace zub
