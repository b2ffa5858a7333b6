// A few pieces of a strong file read in one go, and their plaintext: the
// batch of the native opener's two-batch pipeline for the strong format.
#pragma once

#include <stdint.h>

#include "cipher/strong/StrongReader.h"
#include "terminal/SecretMemory.h"
#include "terminal/WorkerThread.h"

namespace zub {

class StrongBatch : public WorkerJob {
public:
    // Eight pieces: 1 MiB reads and writes, few hand-overs between threads.
    static const uint32_t kPieces = 8;

    explicit StrongBatch(StrongReader& reader);
    ~StrongBatch();

    bool Allocate();

    // Takes the pieces from `next` on (at most kPieces, never past the last)
    // and reads them with `read`, which returns how many bytes it could read
    // at an offset. Pieces read only in part are not taken, ReadFailed then
    // says so, and no piece is left to read after them.
    template <class ReadFunction>
    void Fill(uint64_t& next, ReadFunction read);

    // Opens the pieces in order, stopping at the first that fails its tag.
    // Runs on the worker thread.
    void Run() override;

    uint64_t First() const { return first_; }
    uint32_t Pieces() const { return pieces_; }
    bool ReadFailed() const { return readFailed_; }
    uint32_t Opened() const { return opened_; }  // pieces that passed, from the first
    const uint8_t* Plain() const { return plain_.Data(); }
    uint64_t PlainBytes() const { return plainBytes_; }
    uint64_t SealedBytes() const { return sealedBytes_; }  // of the pieces taken

    StrongBatch(const StrongBatch&) = delete;
    StrongBatch& operator=(const StrongBatch&) = delete;

private:
    StrongReader& reader_;
    uint8_t* sealed_;     // kPieces pieces with their tags, back to back
    SecretBuffer plain_;  // kPieces * 65536 bytes
    uint64_t first_;
    uint32_t pieces_;
    bool readFailed_;
    uint32_t opened_;
    uint64_t plainBytes_;
    uint64_t sealedBytes_;
};

template <class ReadFunction>
void StrongBatch::Fill(uint64_t& next, ReadFunction read) {
    first_ = next;
    uint32_t count = 0, wanted = 0;
    while (count < kPieces && next + count < reader_.PieceCount())
        wanted += reader_.PieceSealedLength(next + count++);
    uint32_t got = wanted ? read(reader_.PieceOffset(next), sealed_, wanted) : 0;
    pieces_ = 0;
    sealedBytes_ = 0;
    while (pieces_ < count && sealedBytes_ + reader_.PieceSealedLength(first_ + pieces_) <= got)
        sealedBytes_ += reader_.PieceSealedLength(first_ + pieces_++);
    readFailed_ = got < wanted;
    opened_ = 0;
    plainBytes_ = 0;
    next = readFailed_ ? reader_.PieceCount() : next + count;
}

}  // namespace zub
