/*
 * Holds the descriptor, size and shown name of the file a reader works on, reads bytes at offsets,
 * and builds Failure messages naming the file. ReadUpTo records why it stopped short, so a later
 * ReadFailure can tell a system error from an early end.
 */
#include "SealedFileSource.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "terminal/Translation.h"

namespace zub {

void SealedFileSource::Attach(int fd, uint64_t size, const std::string& shownName) {
    fd_ = fd;
    size_ = size;
    readError_ = 0;
    shownName_ = shownName;
}

uint32_t SealedFileSource::ReadUpTo(uint64_t offset, void* buffer, uint32_t length) {
    uint8_t* at = (uint8_t*)buffer;
    uint32_t done = 0;
    while (done < length) {
        // pread reads at an absolute offset and leaves the descriptor's position alone; an
        // interrupted call is retried.
        ssize_t got = pread(fd_, at + done, length - done, (off_t)(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // A return of 0 is the end of the file, recorded as 0 so that ReadFailure reports the
            // early end.
            readError_ = got < 0 ? errno : 0;
            break;
        }
        done += (uint32_t)got;
    }
    return done;
}

Failure SealedFileSource::ReadFailure() const {
    return Failure{kExitIoFailure,
                   Format(_("cannot read %s"), shownName_.c_str()) + ": " +
                       (readError_ ? strerror(readError_) : _("the file ended before its expected length"))};
}

Failure SealedFileSource::Damaged(const std::string& what) const {
    return Failure{kExitDamaged, Format(_("%s is damaged: %s"), shownName_.c_str(), what.c_str())};
}

Failure SealedFileSource::NotSealed() const {
    return Failure{kExitDamaged, Format(_("%s is not a sealed file"), shownName_.c_str())};
}

Failure SealedFileSource::WrongPhrase(bool orChanged) const {
    return Failure{kExitWrongPhrase, shownName_ + ": " +
                                         (orChanged ? _("wrong password phrase, or the file was changed")
                                                    : _("wrong password phrase"))};
}

}  // namespace zub
