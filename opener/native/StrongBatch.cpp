#include "StrongBatch.h"

#include <stdlib.h>

namespace zub {

StrongBatch::StrongBatch(StrongReader& reader)
    : reader_(reader),
      sealed_(nullptr),
      first_(0),
      pieces_(0),
      readFailed_(false),
      opened_(0),
      plainBytes_(0),
      sealedBytes_(0) {}

const uint32_t kPlainBytes = StrongBatch::kPieces * kStrongPiece;

StrongBatch::~StrongBatch() {
    free(sealed_);
}

bool StrongBatch::Allocate() {
    sealed_ = (uint8_t*)malloc(kPieces * kStrongSealedPiece);
    return sealed_ && plain_.Allocate(kPlainBytes);
}

// Every piece but the last of the file is 65536 bytes, so the plaintext of
// the pieces lies back to back, ready to be written in one go.
void StrongBatch::Run() {
    const uint8_t* sealed = sealed_;
    for (uint32_t j = 0; j < pieces_; ++j) {
        uint64_t index = first_ + j;
        if (reader_.OpenPiece(index, sealed, plain_.Data() + plainBytes_) != kStrongOk)
            return;
        plainBytes_ += reader_.PiecePlainLength(index);
        sealed += reader_.PieceSealedLength(index);
        ++opened_;
    }
}

}  // namespace zub
