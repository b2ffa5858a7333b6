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
#include "terminal/SecretMemory.h"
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

SealedFileOpener::SealedFileOpener() : fd(-1), fileSize(0), batchA(*this), batchB(*this) {}

SealedFileOpener::~SealedFileOpener() {
    if (fd >= 0)
        close(fd);
}

bool SealedFileOpener::ReadAt(uint64_t offset, void* buffer, uint32_t length) {
    return ReadUpTo(offset, buffer, length) == length;
}

// As many of the bytes as can be read before an error or the end of the file.
uint32_t SealedFileOpener::ReadUpTo(uint64_t offset, void* buffer, uint32_t length) {
    uint8_t* at = (uint8_t*)buffer;
    uint32_t done = 0;
    while (done < length) {
        ssize_t got = pread(fd, at + done, length - done, (off_t)(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += (uint32_t)got;
    }
    return done;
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
    if (!Initialize() || !batchA.Allocate() || !batchB.Allocate()) {
        failure = {kExitIoFailure, MessageNumber(kInitFailed, kCodeInitialize)};
        return false;
    }
    // Before any phrase reaches them.
    KeepInMemory(password, kPasswordRecord);
    KeepInMemory(keyTable.words, kKeyBytes);
    KeepInMemory(plainBuffer, kMaxChunk);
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

// The chunks go through in batches: while the worker thread decrypts one
// batch, this thread writes the plaintext of the batch before and reads the
// batch after. The outcome of each batch is taken in file order, so the run
// writes the same bytes and stops with the same message as one that reads,
// decrypts and writes one chunk after another.
bool SealedFileOpener::CopyPayload(int output, const std::string& target, Failure& failure) {
    uint64_t at = fileSize - PayloadDistance(trailer);
    uint32_t remaining = trailer.payloadLength;
    auto read = [this](uint64_t offset, void* buffer, uint32_t length) {
        return ReadUpTo(offset, buffer, length);
    };
    DecryptBatch* current = &batchA;
    DecryptBatch* next = &batchB;
    current->Fill(at, remaining, read);
    WorkerThread worker;  // declared after the batches: done with them before they go
    worker.Start(*current);
    for (uint32_t firstChunk = 0;; firstChunk += current->Chunks(), std::swap(current, next)) {
        // Nothing is read after a chunk that could not be read in full.
        if (current->ReadFailed())
            remaining = 0;
        next->Fill(at, remaining, read);
        worker.Wait();
        bool more = next->Chunks() > 0 || next->ReadFailed();
        if (more)
            worker.Start(*next);
        if (!TakeBatch(*current, firstChunk, output, target, failure))
            return false;
        if (!more)
            return true;
    }
}

// A decrypted batch, in the order one chunk at a time would meet it: the
// plaintext of the chunks that passed their check is written, then a chunk
// that failed it, then one that could not be read, ends the run.
bool SealedFileOpener::TakeBatch(const DecryptBatch& batch, uint32_t firstChunk, int output,
                                 const std::string& target, Failure& failure) {
    if (!WriteAll(output, batch.Plain(), batch.PlainBytes())) {
        failure = {kExitIoFailure, MessageText(kWriteFailed, target) + ": " + strerror(errno)};
        return false;
    }
    if (batch.Opened() < batch.Chunks()) {
        // Only the first chunk tells a wrong phrase; a later one that fails
        // means the file was changed after sealing.
        failure = firstChunk + batch.Opened() == 0 ? Failure{kExitWrongPhrase, MessageText(kWrongPhrase)}
                                                   : Failure{kExitDamaged, MessageText(kFileDamaged)};
        return false;
    }
    if (batch.ReadFailed()) {
        failure = {kExitIoFailure, MessageText(kReadFailed)};
        return false;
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
