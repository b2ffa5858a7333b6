// Windows seals on one thread, as the stub opens.
#include "sealer/SealPieces.h"

namespace zub {

void SealPieces(MFileStream& in, SealedOutput& out, CipherEngine& engine, ProgressIndicator& progress) {
    SealPiecesInTurn(in, out, engine, progress);
}

}  // namespace zub
