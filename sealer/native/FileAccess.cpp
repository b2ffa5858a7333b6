#include "sealer/FileAccess.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "terminal/OutputTarget.h"
#include "terminal/TemporaryFile.h"

namespace zub {

int AccessFile(const char* path, int mode) {
    int wanted = F_OK;
    if (mode & 4)
        wanted |= R_OK;
    if (mode & 2)
        wanted |= W_OK;
    return access(path, wanted) == 0 ? 0 : errno;
}

// What stands at a path is decided in one place for both native programs.
bool EntryExists(const char* path) {
    return CheckTarget(path).kind != kTargetNew;
}

bool IsLinkReplacedItself(const char* path) {
    struct stat entry;
    return lstat(path, &entry) == 0 && S_ISLNK(entry.st_mode);
}

bool QueryFileSize(const char* path, uint64_t& size) {
    struct stat status;
    if (stat(path, &status) != 0)
        return false;
    size = (uint64_t)status.st_size;
    return true;
}

// The file is only ever reached through the descriptor that created it,
// never opened again by a name in the folder, where someone could have put
// a link to another file meanwhile. The terminal layer keeps it unnamed where
// it can (or removes it when the program is interrupted) and gives the
// finished file the permissions a new file gets, not the private ones of a
// temporary file.
struct PendingFile::Held {
    TemporaryFile file;
};

PendingFile::PendingFile() : held_(new Held) {}

PendingFile::~PendingFile() {}  // the file goes with it unless committed

bool PendingFile::Create(const char* target, int& error) {
    if (!held_->file.CreateBeside(target)) {
        error = errno;
        return false;
    }
    return true;
}

bool PendingFile::Write(const void* bytes, int size, int& error) {
    if (WriteAll(held_->file.Descriptor(), bytes, (uint64_t)size))
        return true;
    error = errno;
    return false;
}

// A failed move removes the file: nothing of it may stay behind. The
// content reaches the disk before the name does, so a crash cannot leave an
// empty sealed file (Windows moves the file with write-through).
bool PendingFile::Commit(const char* target, uint64_t written, int& error) {
    struct stat status;
    if (fstat(held_->file.Descriptor(), &status) != 0) {
        error = errno;
        return false;
    }
    if ((uint64_t)status.st_size != written) {
        error = 0;
        return false;
    }
    if (!held_->file.Commit(target)) {
        error = errno;
        return false;
    }
    return true;
}

void PendingFile::StartWriteBack() {
    sync_file_range(held_->file.Descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);  // 0 bytes: to the end
}

}  // namespace zub
