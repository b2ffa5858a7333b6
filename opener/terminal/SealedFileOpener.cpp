#include "SealedFileOpener.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "cipher/SealedLayout.h"
#include "opener/RevealedName.h"
#include "opener/StubMessages.h"
#include "opener/TrailerCheck.h"
#include "platform/FileTimes.h"
#include "terminal/Cp932Text.h"
#include "terminal/TemporaryFile.h"

namespace zub {

const int kCodePrepareKey = 101;

std::string MessageText(const char* cp932Template, const std::string& argument) {
    std::string text = Cp932ToUtf8(cp932Template);
    size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

std::string MessageNumber(const char* cp932Template, int number) {
    std::string text = Cp932ToUtf8(cp932Template);
    size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

SealedFileOpener::SealedFileOpener() : fd(-1), fileSize(0) {}

SealedFileOpener::~SealedFileOpener() {
    if (fd >= 0)
        close(fd);
}

bool SealedFileOpener::ReadAt(uint64_t offset, void* buffer, uint32_t length) {
    uint8_t* at = (uint8_t*)buffer;
    while (length > 0) {
        ssize_t got = pread(fd, at, length, (off_t)offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        offset += (uint64_t)got;
        length -= (uint32_t)got;
    }
    return true;
}

// Start-up codes as the stub shows them: the tens digit names the stage.
enum {
    kCodeInitialize = 11,
    kCodeOpenSelf = 31,
    kCodeTrailerRead = 42,
    kCodeNameRead = 52,
    kCodeHintRead = 62
};

bool SealedFileOpener::Startup(const std::string& path, Failure& failure) {
    sealedPath = path;
    if (!Initialize()) {
        failure = {kExitIoFailure, MessageNumber(kInitFailed, kCodeInitialize)};
        return false;
    }
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failure = {kExitIoFailure, MessageNumber(kInitFailed, kCodeOpenSelf) + "\n" + path + ": " +
                                       (fd < 0 ? strerror(errno) : "not a regular file")};
        return false;
    }
    fileSize = (uint64_t)st.st_size;
    uint8_t raw[kTrailerSize];
    if (fileSize < kTrailerSize) {
        failure = {kExitDamaged, MessageText(kFileDamaged)};
        return false;
    }
    if (!ReadAt(fileSize - kTrailerSize, raw, kTrailerSize)) {
        failure = {kExitIoFailure, MessageNumber(kInitFailed, kCodeTrailerRead)};
        return false;
    }
    LoadTrailer(raw, trailer);
    TrailerVerdict verdict = CheckTrailer(trailer, fileSize);
    if (verdict != kTrailerSound) {
        failure = {kExitDamaged, verdict == kTrailerMissing ? MessageText(kFileDamaged)
                                                            : MessageNumber(kInitFailed, verdict)};
        return false;
    }
    // Each block gets a byte more than its length, so even an empty one
    // has room for its terminator.
    nameBlock = (uint8_t*)calloc(1, trailer.nameLength + 1u);
    hintBlock = (uint8_t*)calloc(1, trailer.hintLength + 1u);
    if (!nameBlock || !hintBlock) {
        failure = {kExitIoFailure, MessageNumber(kInitFailed, kCodeInitialize)};
        return false;
    }
    if (!ReadAt(fileSize - NameDistance(trailer), nameBlock, trailer.nameLength)) {
        failure = {kExitIoFailure, MessageNumber(kInitFailed, kCodeNameRead)};
        return false;
    }
    RevealNameBlock();
    SanitizeRevealedName((char*)nameBlock);
    // No Windows file name holds a control character: one in a stored name
    // is forged, and must not reach the terminal in the messages that name
    // the restored file. These bytes are never the trail of a CP932 pair.
    for (uint8_t* p = nameBlock; *p; ++p)
        if (*p < 0x20 || *p == 0x7F)
            *p = '_';
    if (trailer.hintLength != 0) {
        if (!ReadAt(fileSize - HintDistance(trailer), hintBlock, trailer.hintLength)) {
            failure = {kExitIoFailure, MessageNumber(kInitFailed, kCodeHintRead)};
            return false;
        }
        RevealHintBlock();
    }
    return true;
}

bool SealedFileOpener::CopyPayload(int output, const std::string& target, Failure& failure) {
    uint64_t at = fileSize - PayloadDistance(trailer);
    uint32_t remaining = trailer.payloadLength;
    bool first = true;
    while (remaining > 0) {
        uint32_t L = remaining < kMaxChunk ? remaining : kMaxChunk;
        if (!ReadAt(at, cipherView, L)) {
            failure = {kExitIoFailure, MessageText(kReadFailed)};
            return false;
        }
        uint32_t n = DecryptChunk(L);
        if (n == 0) {
            // Only the first chunk tells a wrong phrase; a later one that
            // fails means the file was changed after sealing.
            failure = first ? Failure{kExitWrongPhrase, MessageText(kWrongPhrase)}
                            : Failure{kExitDamaged, MessageText(kFileDamaged)};
            return false;
        }
        if (!WriteAll(output, plainView + kChunkHeader, n)) {
            failure = {kExitIoFailure, MessageText(kWriteFailed, target) + ": " + strerror(errno)};
            return false;
        }
        first = false;
        at += L;
        remaining -= L;
    }
    return true;
}

bool SealedFileOpener::Restore(const std::string& target, Failure& failure) {
    if (!PayloadReadable(trailer, fileSize)) {
        failure = {kExitDamaged, MessageText(kFileDamaged)};
        return false;
    }
    if (!PrepareKey()) {
        failure = {kExitUsage, MessageNumber(kInitFailed, kCodePrepareKey)};
        return false;
    }
    std::string why;
    if (!TargetReplaceable(target, sealedPath, why)) {
        failure = {kExitIoFailure, MessageText(kCannotOpen, target) + ": " + why};
        return false;
    }
    TemporaryFile temporary;
    if (!temporary.CreateBeside(target)) {
        failure = {kExitIoFailure, MessageText(kCannotOpen, target) + ": " + strerror(errno)};
        return false;
    }
    if (!CopyPayload(temporary.Descriptor(), target, failure))
        return false;
    if (!temporary.Commit(target)) {
        failure = {kExitIoFailure, MessageText(kWriteFailed, target) + ": " + strerror(errno)};
        return false;
    }
    uint32_t error;
    platform::WriteFileTimes(target.c_str(), trailer.creationTime, trailer.lastWriteTime, error);
    return true;
}

}  // namespace zub
