// A file written in its target's folder and put in the target's place only
// when complete, so that a failed or interrupted run leaves neither a
// half-written file nor a damaged target.
//
// Where the file system allows it the file has no name while it is written
// (O_TMPFILE): no signal, crash or power cut can leave it behind, and nobody
// can swap its name for something else. It gets a name only once it is on
// the disk in full, and that name at once takes the target's place. Where
// the file system refuses unnamed files, it is written under a fresh hidden
// name (.zub-XXXXXX) that a handler for every catchable terminating signal
// removes; only SIGKILL or a crash of the machine can leave that one behind.
//
// Either way the file is only ever reached through the descriptor that
// created it, never opened again by a name in the folder.
#pragma once

#include <stdint.h>

#include <string>

namespace zub {

class TemporaryFile {
public:
    TemporaryFile();
    ~TemporaryFile();  // removes the file unless committed

    // False with errno set: ENAMETOOLONG when the target's name is longer
    // than its folder allows, where the file could be written but never take
    // that name.
    bool CreateBeside(const std::string& target);
    int Descriptor() const { return fd_; }
    // Whether the file has a name of its own while it is written: only where
    // the file system refuses unnamed files.
    bool Named() const { return !path_.empty(); }

    // Puts the file on the disk, gives it the permission bits of the regular
    // file it replaces (never setuid, setgid or sticky) or those of a new
    // file under the umask (when nothing or a link is there), and moves it
    // over the target, which must be a regular file or a link if it exists;
    // then puts the folder's new entry on the disk. A failed flush is a
    // failed write. False with errno set; the temporary file is then gone.
    // errno kErrorTargetNotOurs: the move was made, but another file stands
    // at the target now, put there by someone who may write the folder; it
    // is left where it is.
    bool Commit(const std::string& target);

private:
    TemporaryFile(const TemporaryFile&);
    TemporaryFile& operator=(const TemporaryFile&);
    // A path that opens this very file through its descriptor (its entry in
    // /proc/self/fd), whatever has become of any name in the folder: only
    // for giving an unnamed file its name.
    std::string DescriptorPath() const;
    bool CreateUnnamed();
    bool CreateNamed();
    bool MoveNamedOver(const std::string& target);
    bool LinkUnnamedOver(const std::string& target);
    bool StillOurs(const std::string& path) const;
    void Discard();

    int fd_;
    std::string folder_;
    std::string path_;  // empty for an unnamed file
};

// The errno of a commit whose target, right after the move, is not the file
// written: past every error number the kernel gives (MAX_ERRNO is 4095).
const int kErrorTargetNotOurs = 4096 + 1;

// The one line telling why writing `target` failed with errno `error`,
// kErrorTargetNotOurs included.
std::string WriteFailureMessage(const std::string& target, int error);
std::string TargetNotOursMessage(const std::string& target);

// Writes all n bytes, resuming after interrupted or partial writes.
bool WriteAll(int fd, const void* data, uint64_t n);

// Whether the last component of path fits the file system's limit on names
// (NAME_MAX, 255 bytes on most); false with errno ENAMETOOLONG.
bool NameFitsFolder(const std::string& path);

}  // namespace zub
