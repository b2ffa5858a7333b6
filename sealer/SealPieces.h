// The middle of a sealed file: the input read in 65536-byte pieces, each
// encrypted into one chunk and written in file order, the progress advanced
// after each. Failures raise VMFileException* as the streams do.
//
// SealPieces is the front end's choice: Windows runs SealPiecesInTurn; the
// native sealer overlaps its reading and writing with the encryption, with
// the same bytes written and the same failure raised first.
#pragma once

#include "cipher/CipherEngine.h"
#include "sealer/ProgressIndicator.h"
#include "sealer/SealedOutput.h"
#include "support/MFileStream.h"

namespace zub {

void SealPieces(MFileStream& in, SealedOutput& out, CipherEngine& engine, ProgressIndicator& progress);

// One piece after another through the engine's own buffers.
void SealPiecesInTurn(MFileStream& in, SealedOutput& out, CipherEngine& engine, ProgressIndicator& progress);

}  // namespace zub
