#include "sealer/SealPieces.h"

namespace zub {

void SealPiecesInTurn(MFileStream& in, SealedOutput& out, CipherEngine& engine, ProgressIndicator& progress) {
    int total = in.GetLength();
    for (int left = total; left > 0;) {
        int piece = left >= (int)kMaxPiece ? (int)kMaxPiece : left;
        in.Read(engine.plainView + kChunkHeader, piece, 0);
        uint32_t framed = engine.EncryptChunk((uint32_t)piece);
        out.Write(engine.cipherView, (int)framed);
        left -= piece;
        progress.Advance((uint64_t)(total - left), (uint64_t)total);
    }
}

}  // namespace zub
