#include "EncryptBatch.h"

#include <stdlib.h>
#include <string.h>

#include "cipher/RedirectedBuffers.h"

namespace zub {

EncryptBatch::EncryptBatch(CipherEngine& engine) : engine_(engine), sealed_(nullptr), pieces_(0) {}

// Piece i lies at kChunkHeader + i * 65536: the engine frames each piece
// where it lies, with its header in the 8 bytes before it (the end of the
// piece before, encrypted by then) and pad bytes after a short last piece.
const uint32_t kPadRoom = 7;
const uint32_t kPlainBytes = kChunkHeader + EncryptBatch::kPieces * kMaxPiece + kPadRoom;

EncryptBatch::~EncryptBatch() {
    free(sealed_);
}

bool EncryptBatch::Allocate() {
    sealed_ = (uint8_t*)malloc(kPieces * kMaxChunk);
    return plain_.Allocate(kPlainBytes) && sealed_;
}

void EncryptBatch::Fill(MFileStream& in, int& left) {
    pieces_ = 0;
    readFailure_.reset();
    while (pieces_ < kPieces && left > 0) {
        int piece = left >= (int)kMaxPiece ? (int)kMaxPiece : left;
        try {
            in.Read(plain_.Data() + kChunkHeader + pieces_ * kMaxPiece, piece, 0);
        } catch (VMFileException* e) {
            readFailure_.reset(e);
            left = 0;  // nothing is read after a piece that could not be
            return;
        }
        lengths_[pieces_++] = piece;
        left -= piece;
    }
}

// Each piece is encrypted where it was read, and its chunk lands where it is
// written from.
void EncryptBatch::Run() {
    RedirectedBuffers buffers(engine_);
    uint8_t* chunk = sealed_;
    for (uint32_t i = 0; i < pieces_; ++i) {
        buffers.Point(plain_.Data() + i * kMaxPiece, chunk);
        framed_[i] = (int)engine_.EncryptChunk((uint32_t)lengths_[i]);
        chunk += framed_[i];
    }
}

}  // namespace zub
