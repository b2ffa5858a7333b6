// The sealed file a reader takes its bytes from, whatever the format: the
// descriptor, its size, the name messages call it by, and the messages of a
// failed read, of damage and of a wrong phrase.
#pragma once

#include <stdint.h>

#include <string>

#include "SealedFileReader.h"

namespace zub {

class SealedFileSource {
public:
    SealedFileSource() : fd_(-1), size_(0), readError_(0) {}

    // `fd` stays the caller's; `shownName` names the file in messages.
    void Attach(int fd, uint64_t size, const std::string& shownName);

    uint64_t Size() const { return size_; }

    // As many of the bytes as can be read before an error or the end of the
    // file.
    uint32_t ReadUpTo(uint64_t offset, void* buffer, uint32_t length);
    bool ReadAt(uint64_t offset, void* buffer, uint32_t length) {
        return ReadUpTo(offset, buffer, length) == length;
    }

    // The latest short read: the system's reason, or the early end.
    Failure ReadFailure() const;
    Failure Damaged(const std::string& what) const;
    Failure NotSealed() const;
    // A phrase the file does not open with. `orChanged`: the format cannot
    // tell a wrong phrase from a change to the file at this point.
    Failure WrongPhrase(bool orChanged) const;

private:
    int fd_;
    uint64_t size_;
    int readError_;  // of the latest short read; 0 at the end of the file
    std::string shownName_;
};

}  // namespace zub
