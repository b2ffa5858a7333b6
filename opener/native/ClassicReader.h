// The classic format, the one of the Windows programs: the engine plus the
// sealed file it reads, in place of the stub's own file. Reads and checks
// the trailer and blocks, and decrypts the content chunk by chunk.
#pragma once

#include <stdint.h>

#include <string>

#include "DecryptBatch.h"
#include "SealedFileReader.h"
#include "SealedFileSource.h"
#include "cipher/CipherEngine.h"
#include "terminal/TwoBatchPipeline.h"

namespace zub {

class ClassicReader : public CipherEngine, public SealedFileReader {
public:
    ClassicReader();

    // Reads and checks the trailer, reads and reveals the name (sanitised)
    // and the hint.
    bool Startup(const SealedFileSource& file, Failure& failure);

    const SealedFileInfo& Info() const override { return info_; }
    void SetPhrase(const std::string& phrase) override;
    bool Restore(PlainOutput& output, Failure& failure) override;

private:
    bool CopyPayload(PlainOutput& output, Failure& failure);
    bool TakeBatch(const DecryptBatch& batch, uint32_t firstChunk, PlainOutput& output, Failure& failure);

    SealedFileSource file_;
    SealedFileInfo info_;
    TwoBatchPipeline<DecryptBatch> batches_;
};

}  // namespace zub
