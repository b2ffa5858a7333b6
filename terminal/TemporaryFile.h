// A file written beside its target under a temporary name and moved over the
// target only when complete, so that a failed or interrupted run leaves
// neither a half-written file nor a damaged target. An interrupt (SIGINT,
// SIGTERM, SIGHUP) removes the temporary file before the process ends; a
// file-size limit makes the write fail instead of ending the process.
#pragma once

#include <stdint.h>

#include <string>

namespace zub {

class TemporaryFile {
public:
    TemporaryFile();
    ~TemporaryFile();  // removes the file unless committed

    bool CreateBeside(const std::string& target);
    int Descriptor() const { return fd_; }
    const std::string& Path() const { return path_; }

    // Closes the file (a failed close is a failed write), gives it the
    // target's permissions (or the usual ones for a new file) and moves it
    // over the target, which must be a regular file if it exists. False with
    // errno set; the temporary is then removed.
    bool Commit(const std::string& target);

private:
    TemporaryFile(const TemporaryFile&);
    TemporaryFile& operator=(const TemporaryFile&);
    void Discard();

    int fd_;
    std::string path_;
};

// Writes all n bytes, resuming after interrupted or partial writes.
bool WriteAll(int fd, const void* data, uint64_t n);

// Whether the target may be replaced: a regular file or nothing yet (not a
// directory, device or pipe), not the file named by `self` (the file being
// read), and writable if it exists. `why` says why not.
bool TargetReplaceable(const std::string& target, const std::string& self, std::string& why);

}  // namespace zub
