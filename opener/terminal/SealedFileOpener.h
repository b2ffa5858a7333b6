// The native opener's state: the engine plus the sealed file it reads, in
// place of the stub's own file. Reads and checks the trailer and blocks, and
// restores the content into a temporary file that replaces the target only
// once every chunk has passed its check.
#pragma once

#include <stdint.h>

#include <string>

#include "DecryptBatch.h"
#include "cipher/CipherEngine.h"
#include "terminal/ExitStatus.h"

namespace zub {

// A failed step: its exit status and the message to show (UTF-8).
struct Failure {
    ExitStatus status;
    std::string message;
};

class SealedFileOpener : public CipherEngine {
public:
    SealedFileOpener();
    ~SealedFileOpener();

    // Opens the sealed file, reads and checks the trailer, reads and reveals
    // the name (sanitised) and the hint.
    bool Startup(const std::string& sealedPath, Failure& failure);

    const char* StoredName() const { return (const char*)nameBlock; }                     // CP932
    const char* Hint() const { return trailer.hintLength ? (const char*)hintBlock : 0; }  // CP932
    uint64_t FileSize() const { return fileSize; }

    // One attempt with the phrase in the password record. On success the
    // target holds the content and the stored last-write time.
    bool Restore(const std::string& target, Failure& failure);

private:
    bool ReadAt(uint64_t offset, void* buffer, uint32_t length);
    uint32_t ReadUpTo(uint64_t offset, void* buffer, uint32_t length);
    bool CopyPayload(int output, const std::string& target, Failure& failure);
    bool TakeBatch(const DecryptBatch& batch, uint32_t firstChunk, int output, const std::string& target,
                   Failure& failure);

    int fd;
    uint64_t fileSize;
    std::string sealedPath;
    // Two batches of chunks in flight: one decrypted, one read or written.
    DecryptBatch batchA, batchB;
};

// The message texts are CP932; this gives one in UTF-8 with `%s` or `%d`
// filled in.
std::string MessageText(const char* cp932Template, const std::string& argument = std::string());
std::string MessageNumber(const char* cp932Template, int number);

}  // namespace zub
