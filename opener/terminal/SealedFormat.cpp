// Telling the formats apart by the end of the file. Each format keeps its
// magic number 32 bytes before the end, so one look at the last 80 bytes (the
// longer trailer) says which reader takes the file.
#include "cipher/strong/SealedFormat.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "ClassicReader.h"
#include "SealedFileReader.h"
#include "StrongFileReader.h"
#include "terminal/Translation.h"

namespace zub {

std::unique_ptr<SealedFileReader> OpenSealedFile(int fd, uint64_t size, const std::string& shownName,
                                                 Failure& failure) {
    uint8_t tail[kStrongTrailerSize];
    uint32_t count = size < kStrongTrailerSize ? (uint32_t)size : kStrongTrailerSize;
    ssize_t got;
    do {
        got = pread(fd, tail, count, (off_t)(size - count));
    } while (got < 0 && errno == EINTR);
    if (got != (ssize_t)count) {
        failure = {kExitIoFailure,
                   Format(_("cannot read %s"), shownName.c_str()) + ": " +
                       (got < 0 ? strerror(errno) : _("the file ended before its expected length"))};
        return nullptr;
    }
    switch (IdentifySealedFormat(tail, count)) {
        case kSealedFormatClassic: {
            std::unique_ptr<ClassicReader> reader(new ClassicReader);
            if (!reader->Startup(fd, size, shownName, failure))
                return nullptr;
            return reader;
        }
        case kSealedFormatStrong: {
            std::unique_ptr<StrongFileReader> reader(new StrongFileReader);
            if (!reader->Startup(fd, size, tail, shownName, failure))
                return nullptr;
            return reader;
        }
        case kSealedFormatUnknown:
            break;
    }
    // A Windows program without a trailer at its end is most likely a
    // sealed file cut short or extended, say by a mail gateway.
    uint8_t start[2] = {0, 0};
    if (size >= 2 && pread(fd, start, 2, 0) == 2 && start[0] == 'M' && start[1] == 'Z')
        failure = {kExitDamaged,
                   Format(_("%s is damaged or not a sealed file: no trailer at its end"), shownName.c_str())};
    else
        failure = {kExitDamaged, Format(_("%s is not a sealed file"), shownName.c_str())};
    return nullptr;
}

}  // namespace zub
