// A few pieces of the input read in a row, and the chunks the engine made of
// them: the batch of the native sealer's two-batch pipeline.
#pragma once

#include <stdint.h>

#include <memory>

#include "cipher/CipherEngine.h"
#include "support/MFileStream.h"
#include "support/VMException.h"
#include "terminal/SecretMemory.h"
#include "terminal/WorkerThread.h"

namespace zub {

class EncryptBatch : public WorkerJob {
public:
    // Eight pieces: large reads and writes, few hand-overs between threads,
    // and 2 MiB for both batches whatever the file's size.
    static const uint32_t kPieces = 8;

    explicit EncryptBatch(CipherEngine& engine);
    ~EncryptBatch();

    bool Allocate();

    // Reads the next pieces of the `left` input bytes, 65536 bytes each but
    // a shorter last one. A read that fails is kept, not raised: the pieces
    // before it still go out first, as they would one at a time.
    void Fill(MFileStream& in, int& left);

    // Encrypts the pieces in order into chunks. Runs on the worker thread.
    void Run() override;

    uint32_t Pieces() const { return pieces_; }
    int PieceLength(uint32_t i) const { return lengths_[i]; }
    // The chunks lie back to back, each as long as ChunkLength says.
    const uint8_t* Chunks() const { return sealed_; }
    int ChunkLength(uint32_t i) const { return framed_[i]; }
    bool ReadFailed() const { return readFailure_ != nullptr; }
    // The failed read, handed over to the caller, or null.
    VMFileException* TakeReadFailure() { return readFailure_.release(); }

    EncryptBatch(const EncryptBatch&) = delete;
    EncryptBatch& operator=(const EncryptBatch&) = delete;

private:
    CipherEngine& engine_;
    SecretBuffer plain_;  // room for a header, kPieces * 65536 bytes, room for pad bytes
    uint8_t* sealed_;     // kPieces * 65544 bytes
    int lengths_[kPieces];
    int framed_[kPieces];
    uint32_t pieces_;
    std::unique_ptr<VMFileException> readFailure_;
};

}  // namespace zub
