// Telling the formats apart by the end of the file. Each format keeps its
// magic number 32 bytes before the end, so one look at the last 80 bytes (the
// longer trailer) says which reader takes the file.
#include "ClassicReader.h"
#include "SealedFileReader.h"
#include "StrongFileReader.h"
#include "cipher/SealedFormat.h"
#include "terminal/Translation.h"

namespace zub {

std::unique_ptr<SealedFileReader> OpenSealedFile(int fd, uint64_t size, const std::string& shownName,
                                                 Failure& failure) {
    SealedFileSource file;
    file.Attach(fd, size, shownName);
    uint8_t tail[kStrongTrailerSize];
    uint32_t count = size < kStrongTrailerSize ? (uint32_t)size : kStrongTrailerSize;
    if (!file.ReadAt(size - count, tail, count)) {
        failure = file.ReadFailure();
        return nullptr;
    }
    switch (IdentifySealedFormat(tail, count)) {
        case kSealedFormatClassic: {
            std::unique_ptr<ClassicReader> reader(new ClassicReader);
            if (!reader->Startup(file, failure))
                return nullptr;
            return reader;
        }
        case kSealedFormatStrong: {
            std::unique_ptr<StrongFileReader> reader(new StrongFileReader);
            if (!reader->Startup(file, tail, failure))
                return nullptr;
            return reader;
        }
        case kSealedFormatUnknown:
            break;
    }
    // A Windows program without a trailer at its end is most likely a
    // sealed file cut short or extended, say by a mail gateway.
    uint8_t start[2] = {0, 0};
    if (size >= 2 && file.ReadAt(0, start, 2) && start[0] == 'M' && start[1] == 'Z')
        failure = {kExitDamaged,
                   Format(_("%s is damaged or not a sealed file: no trailer at its end"), shownName.c_str())};
    else
        failure = file.NotSealed();
    return nullptr;
}

}  // namespace zub
