// A few sealed chunks read in one go, and what the engine made of them: the
// batch of the native opener's two-batch pipeline for the classic format.
#pragma once

#include <stdint.h>

#include "cipher/CipherEngine.h"
#include "terminal/SecretMemory.h"
#include "terminal/WorkerThread.h"

namespace zub {

class DecryptBatch : public WorkerJob {
public:
    // Eight chunks: large reads and writes, few hand-overs between threads,
    // and 2 MiB for both batches whatever the file's size.
    static const uint32_t kChunks = 8;

    explicit DecryptBatch(CipherEngine& engine);
    ~DecryptBatch();

    bool Allocate();

    // Cuts the next chunks off the `remaining` payload bytes at `offset`
    // (every chunk 65544 bytes but a shorter last one) and reads them with
    // `read`, which returns how many bytes it could read. Chunks read only
    // in part are not taken, ReadFailed then says so, and nothing is left
    // to read after them.
    template <class ReadFunction>
    void Fill(uint64_t& offset, uint32_t& remaining, ReadFunction read);

    // Decrypts the chunks in order and collects their plaintext, stopping at
    // the first chunk that fails its check. Runs on the worker thread.
    void Run() override;

    uint32_t Chunks() const { return chunks_; }
    bool ReadFailed() const { return readFailed_; }
    uint32_t Opened() const { return opened_; }  // chunks that passed, from the first
    const uint8_t* Plain() const { return plain_.Data() + kChunkHeader; }
    uint64_t PlainBytes() const { return plainBytes_; }
    uint64_t SealedBytes() const { return sealedBytes_; }  // of the chunks taken

    DecryptBatch(const DecryptBatch&) = delete;
    DecryptBatch& operator=(const DecryptBatch&) = delete;

private:
    CipherEngine& engine_;
    uint8_t* sealed_;     // kChunks * 65544 bytes
    SecretBuffer plain_;  // a chunk header's room, then kChunks * 65536 bytes
    uint32_t lengths_[kChunks];
    uint32_t chunks_;
    bool readFailed_;
    uint32_t opened_;
    uint64_t plainBytes_;
    uint64_t sealedBytes_;
};

template <class ReadFunction>
void DecryptBatch::Fill(uint64_t& offset, uint32_t& remaining, ReadFunction read) {
    uint32_t wanted = 0, count = 0;
    while (count < kChunks && remaining - wanted > 0) {
        uint32_t left = remaining - wanted;
        lengths_[count] = left < kMaxChunk ? left : kMaxChunk;
        wanted += lengths_[count++];
    }
    uint32_t got = wanted ? read(offset, sealed_, wanted) : 0;
    chunks_ = 0;
    sealedBytes_ = 0;
    while (chunks_ < count && sealedBytes_ + lengths_[chunks_] <= got)
        sealedBytes_ += lengths_[chunks_++];
    readFailed_ = got < wanted;
    opened_ = 0;
    plainBytes_ = 0;
    offset += wanted;
    remaining = readFailed_ ? 0 : remaining - wanted;
}

}  // namespace zub
