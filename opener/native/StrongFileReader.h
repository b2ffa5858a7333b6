// The strong format: PBKDF2 and AES-256-GCM over pieces of the content. Reads
// the trailer and checks its layout, reads the name, hint and check, verifies
// the phrase against the check before anything is written, then opens the
// content piece by piece, each against its own tag.
#pragma once

#include <stdint.h>

#include <string>

#include "SealedFileReader.h"
#include "SealedFileSource.h"
#include "StrongBatch.h"
#include "cipher/strong/StrongReader.h"
#include "opener/StubLimits.h"
#include "terminal/TwoBatchPipeline.h"

namespace zub {

class StrongFileReader : public SealedFileReader {
public:
    StrongFileReader();
    ~StrongFileReader() override;  // wipes the phrase

    // Checks the layout the trailer (the last 80 bytes of the file, in
    // `trailer`) describes against the file's size, then reads the name,
    // hint and check.
    bool Startup(const SealedFileSource& file, const uint8_t* trailer, Failure& failure);

    const SealedFileInfo& Info() const override { return info_; }
    void SetPhrase(const std::string& phrase) override;
    bool VerifyPhrase(Failure& failure) override;
    bool Restore(PlainOutput& output, Failure& failure) override;

    StrongFileReader(const StrongFileReader&) = delete;
    StrongFileReader& operator=(const StrongFileReader&) = delete;

private:
    bool CopyPieces(PlainOutput& output, Failure& failure);
    bool TakeBatch(const StrongBatch& batch, PlainOutput& output, Failure& failure);

    SealedFileSource file_;
    SealedFileInfo info_;
    StrongReader reader_;
    uint8_t phrase_[kPhraseControlLimit];
    uint32_t phraseLength_;
    bool phraseChecked_;  // the phrase in hand opened the check
    TwoBatchPipeline<StrongBatch> batches_;
};

}  // namespace zub
