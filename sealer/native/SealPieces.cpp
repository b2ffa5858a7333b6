// The native sealer encrypts on a worker thread while this thread reads the
// next pieces and writes the chunks before: every read, write and progress
// step stays here, in the order SealPiecesInTurn has them, so the same bytes
// are written and the same failure is raised first.
#include "sealer/SealPieces.h"

#include "EncryptBatch.h"
#include "terminal/TwoBatchPipeline.h"

namespace zub {

namespace {

// How many batches go out between two starts of the disk writes: 4 MiB.
const int kBatchesPerWriteBack = 8;

// The chunks of a batch go out, each followed by its step of progress, and a
// read that failed after them is raised.
void TakeBatch(EncryptBatch& batch, SealedOutput& out, ProgressIndicator& progress, int total, int& done) {
    const uint8_t* chunk = batch.Chunks();
    for (uint32_t i = 0; i < batch.Pieces(); chunk += batch.ChunkLength(i++)) {
        out.Write(chunk, batch.ChunkLength(i));
        done += batch.PieceLength(i);
        progress.Advance((uint64_t)done, (uint64_t)total);
    }
    if (VMFileException* failure = batch.TakeReadFailure())
        throw failure;
}

}  // namespace

void SealPieces(MFileStream& in, SealedOutput& out, CipherEngine& engine, ProgressIndicator& progress) {
    TwoBatchPipeline<EncryptBatch> batches(engine);
    if (!batches.Allocate()) {
        SealPiecesInTurn(in, out, engine, progress);  // slower, never different
        return;
    }
    int total = in.GetLength();
    int left = total, done = 0, taken = 0;
    batches.Run(
        [&](EncryptBatch& batch) {
            batch.Fill(in, left);
            return batch.Pieces() > 0 || batch.ReadFailed();
        },
        [&](EncryptBatch& batch) {
            TakeBatch(batch, out, progress, total, done);
            if (++taken % kBatchesPerWriteBack == 0)
                out.StartWriteBack();
            return true;
        });
}

}  // namespace zub
