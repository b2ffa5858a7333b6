#include "DecryptBatch.h"

#include <stdlib.h>
#include <string.h>

#include "cipher/RedirectedBuffers.h"

namespace zub {

DecryptBatch::DecryptBatch(CipherEngine& engine)
    : engine_(engine),
      sealed_(nullptr),
      chunks_(0),
      readFailed_(false),
      opened_(0),
      plainBytes_(0),
      sealedBytes_(0) {}

// The plaintext buffer starts with room for one chunk header: the engine
// writes each chunk's header into the 8 bytes before its plaintext.
const uint32_t kPlainBytes = kChunkHeader + DecryptBatch::kChunks * kMaxPiece;

DecryptBatch::~DecryptBatch() {
    free(sealed_);
}

bool DecryptBatch::Allocate() {
    sealed_ = (uint8_t*)malloc(kChunks * kMaxChunk);
    return sealed_ && plain_.Allocate(kPlainBytes);
}

// Each chunk is decrypted where it was read, and its plaintext lands where it
// is written from. The engine puts the chunk's header (and uses a chunk's
// length as scratch) from 8 bytes before the plaintext: the end of the chunk
// before, kept aside meanwhile.
void DecryptBatch::Run() {
    RedirectedBuffers buffers(engine_);
    uint8_t* chunk = sealed_;
    for (uint32_t j = 0; j < chunks_; chunk += lengths_[j++]) {
        uint8_t* framed = plain_.Data() + plainBytes_;
        uint8_t before[kChunkHeader];
        memcpy(before, framed, kChunkHeader);
        buffers.Point(framed, chunk);
        uint32_t n = engine_.DecryptChunk(lengths_[j]);
        memcpy(framed, before, kChunkHeader);
        if (n == 0)
            return;
        plainBytes_ += n;
        ++opened_;
    }
}

}  // namespace zub
