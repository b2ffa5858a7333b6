/*
 * Decides, before anything is read, what kind of place an output path is: a new entry, an existing
 * entry to replace, a stream to write through, or refused. It also notes whether the path is one
 * of the files the run reads. CheckTarget looks at the entry itself with lstat and follows a link
 * with stat, then passes what it resolves to on to Classify. FilesRead records the status of
 * descriptors passed to Add earlier and matches by device and inode. OpenStreamTarget then opens a
 * stream target and refuses a terminal; StreamName names the target in messages.
 */
#include "OutputTarget.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Translation.h"

namespace zub {

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// /dev/stdout, /dev/fd/N and their kind are the process's own descriptors,
// whatever they lead to: written through, never replaced by a file.
bool IsSystemLink(const std::string& path) {
    return path.compare(0, 5, "/dev/") == 0 || path.compare(0, 6, "/proc/") == 0;
}

TargetCheck Refused(const std::string& reason, bool system = false) {
    return TargetCheck{kTargetRefused, reason, system};
}

// What an entry that exists is, `resolved` being what it leads to.
TargetCheck Classify(const std::string& path, bool link, const struct stat& resolved) {
    struct stat out;
    if (S_ISCHR(resolved.st_mode) || S_ISFIFO(resolved.st_mode))
        return TargetCheck{kTargetStream, "", false};
    if (S_ISDIR(resolved.st_mode))
        return Refused(strerror(EISDIR), true);
    if (S_ISSOCK(resolved.st_mode))
        return Refused(_("a socket is no place for a file"));
    if (S_ISBLK(resolved.st_mode))
        return Refused(_("a block device is never written to"));
    // A file that is standard output's own file (same device and inode) counts as a stream, as
    // /dev/stdout would.
    if (fstat(1, &out) == 0 && SameFile(resolved, out))
        return TargetCheck{kTargetStream, "", false};  // "> file" seen as /dev/stdout
    // The path's prefix is checked, not what the link leads to, so a link under /dev/ or /proc/ to
    // a plain file is still a stream.
    if (link && IsSystemLink(path))
        return TargetCheck{kTargetStream, "", false};
    return TargetCheck{kTargetExisting, "", false};
}

}  // namespace

void FilesRead::Add(int fd) {
    struct stat file;
    // Terminals and sockets are not recorded, so they never match a target.
    if (fstat(fd, &file) == 0 && (S_ISREG(file.st_mode) || S_ISFIFO(file.st_mode)))
        files_.push_back(file);
}

bool FilesRead::Includes(const struct stat& file) const {
    for (const struct stat& read : files_) {
        if (SameFile(read, file))
            return true;
    }
    return false;
}

bool FilesRead::IncludesDescriptor(int fd) const {
    struct stat file;
    return fstat(fd, &file) == 0 && Includes(file);
}

TargetCheck CheckTarget(const std::string& path, const FilesRead* reading) {
    if (path == "-") {
        TargetCheck check{kTargetStream, "", false};
        // For "-", whether standard output is one of the inputs is told by descriptor 1's own
        // status.
        check.isInput = reading && reading->IncludesDescriptor(1);
        return check;
    }
    struct stat entry, resolved;
    if (lstat(path.c_str(), &entry) != 0)
        return TargetCheck{kTargetNew, "", false};
    bool link = S_ISLNK(entry.st_mode);
    // A dangling link counts as an existing entry: the link itself is replaced, and nothing is
    // created through it.
    if (link && stat(path.c_str(), &resolved) != 0)
        return TargetCheck{kTargetExisting, "", false};  // a link to nothing
    if (!link)
        resolved = entry;
    TargetCheck check = Classify(path, link, resolved);
    check.isInput = reading && reading->Includes(resolved);
    return check;
}

bool OpenStreamTarget(const std::string& path, int& fd, std::string& error) {
    if (path == "-") {
        fd = 1;
    } else {
        fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            error = path + ": " + strerror(errno);
            return false;
        }
    }
    // This is checked after opening, so it also covers "-" (descriptor 1) and a character device
    // reached by name.
    if (isatty(fd)) {
        error = Format(_("%s is a terminal: the bytes are not for a screen (redirect them, or give -o FILE)"),
                       StreamName(path).c_str());
        // Descriptor 1 is left open; only a descriptor opened here is closed.
        if (fd != 1)
            close(fd);
        return false;
    }
    return true;
}

std::string StreamName(const std::string& path) {
    return path == "-" ? _("standard output") : path;
}

}  // namespace zub
