#include "sealer/FileAccess.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "WriteBack.h"
#include "terminal/TemporaryFile.h"

namespace zub {

namespace {

// The one file a run writes before it takes its target's place. The terminal
// layer keeps it unnamed where it can (or removes it when the program is
// interrupted) and at exit unless it was moved into place; it also gives the
// finished file the permissions a new file gets, not the private ones of a
// temporary file.
std::unique_ptr<TemporaryFile> thePending;

bool IsPending(const char* path) {
    return thePending && thePending->DescriptorPath() == path;
}

}  // namespace

int AccessFile(const char* path, int mode) {
    int wanted = F_OK;
    if (mode & 4)
        wanted |= R_OK;
    if (mode & 2)
        wanted |= W_OK;
    return access(path, wanted) == 0 ? 0 : errno;
}

// A link counts by itself: one that leads nowhere is still replaced.
bool EntryExists(const char* path) {
    struct stat status;
    return lstat(path, &status) == 0;
}

bool QueryFileSize(const char* path, uint64_t& size) {
    struct stat status;
    if (stat(path, &status) != 0)
        return false;
    size = (uint64_t)status.st_size;
    return true;
}

// The path handed out opens the created file through its descriptor: the
// stream that writes it never looks the file up by a name in the folder,
// where someone could have put a link to another file meanwhile.
bool CreateFileBeside(const char* target, MString& path, MString& reason) {
    thePending.reset(new TemporaryFile);
    if (!NameFitsFolder(target) || !thePending->CreateBeside(target)) {
        int error = errno;
        reason.Assign(strerror(error));
        thePending.reset();
        errno = error;
        return false;
    }
    path.Assign(thePending->DescriptorPath().c_str());
    return true;
}

void StartWriteBack() {
    if (thePending)
        sync_file_range(thePending->Descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);  // 0 bytes: to the end
}

// A failed move removes our temporary file: nothing of it may stay behind.
// The content reaches the disk before the name does, so a crash cannot leave
// an empty sealed file (Windows moves the file with write-through).
bool MoveIntoPlace(const char* source, const char* target) {
    if (!IsPending(source)) {
        errno = ENOENT;
        return false;
    }
    bool moved = thePending->Commit(target);
    thePending.reset();
    return moved;
}

void DeleteFileQuietly(const char* path) {
    if (IsPending(path))
        thePending.reset();  // removes it
}

}  // namespace zub
