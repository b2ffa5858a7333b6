// The strong format's writer: the content sealed by StrongWriter behind the
// stub (or alone). Lengths are 64-bit throughout: the strong format has no
// 2 GiB limit, and the input is only read in order, never measured through
// the stream's 32-bit positions.
#include <stdlib.h>

#include "cipher/strong/StrongWriter.h"
#include "framework/Afx.h"
#include "platform/StrongCrypto.h"
#include "sealer/AppMessages.h"
#include "sealer/FileAccess.h"
#include "sealer/SealWriter.h"
#include "sealer/SealedOutput.h"
#include "sealer/SealerStrings.h"
#include "support/MFileStream.h"

namespace zub {

namespace {

// Read in full pieces; others may read the input meanwhile but not write.
const int kInputFlags = ReadFully | DenyWrite | OpenRead;

struct Derivation {
    StrongWriter* writer;
    const uint8_t* phrase;
    uint32_t length;
    StrongStatus status;
};

void Derive(void* context) {
    Derivation* derivation = (Derivation*)context;
    derivation->status = derivation->writer->DeriveKey(derivation->phrase, derivation->length);
}

// A phrase the key derivation refuses is the user's to correct; anything
// else failed on the system's side.
SealOutcome ReportStrongFailure(StrongStatus status) {
    switch (status) {
        case kStrongCryptoUnavailable:
            AfxMessageBox(IDS_STRONG_UNAVAILABLE, kMbIconError);
            break;
        case kStrongNoMemory:
            AfxMessageBox(IDS_OUT_OF_MEMORY, kMbIconError);
            break;
        case kStrongPhraseTooShort:
            ReportPhraseCheck(kPhraseShort, kPhraseMaxBytes);
            return kSealRefused;
        default:
            AfxMessageBox(IDS_STRONG_FAILED, kMbIconError);
            break;
    }
    return kSealFailed;
}

// One piece and its tag; the plaintext it held is wiped when it goes.
class PieceBuffer {
public:
    PieceBuffer() : bytes((uint8_t*)malloc(kStrongSealedPiece)) {}
    ~PieceBuffer() {
        if (bytes)
            SecureZero(bytes, kStrongSealedPiece);
        free(bytes);
    }
    uint8_t* const bytes;

    PieceBuffer(const PieceBuffer&) = delete;
    PieceBuffer& operator=(const PieceBuffer&) = delete;
};

// Pieces in file order, each read, sealed in place and written. Read and
// write failures raise as the streams do.
StrongStatus SealStrongPieces(MFileStream& in, SealedOutput& out, StrongWriter& writer,
                              ProgressIndicator& progress, uint8_t* piece) {
    const uint64_t total = writer.Trailer().plainLength;
    uint64_t done = 0;
    for (uint64_t i = 0; i < writer.PieceCount(); ++i) {
        uint32_t length = writer.PiecePlainLength(i);
        if (length > 0)
            in.Read(piece, (int)length, 0);
        StrongStatus status = writer.SealPiece(i, piece, piece);
        if (status != kStrongOk)
            return status;
        out.Write(piece, (int)writer.PieceSealedLength(i));
        done += length;
        progress.Advance(done, total);
    }
    return kStrongOk;
}

}  // namespace

bool StrongFileWriter::Available() {
    if (platform::StrongCryptoAvailable())
        return true;
    AfxMessageBox(IDS_STRONG_UNAVAILABLE, kMbIconError);
    return false;
}

// Derives the key while the progress window stays alive, then writes the
// file behind the stub (none: an empty image). Nothing is left behind unless
// it is complete.
SealOutcome StrongFileWriter::Write(const SealRequest& request, const SealSource& source,
                                    ProgressIndicator& progress) {
    PieceBuffer piece;
    if (!piece.bytes) {
        AfxMessageBox(IDS_OUT_OF_MEMORY, kMbIconError);
        return kSealFailed;
    }
    StrongSealRequest sealing = {};
    sealing.iterations = request.iterations;
    sealing.name = (const uint8_t*)request.storedName.GetText();
    sealing.nameLength = (uint32_t)request.storedName.GetLength();
    sealing.hint = (const uint8_t*)request.hint.GetText();
    sealing.hintLength = (uint32_t)request.hint.GetLength();
    sealing.flags = request.flags;
    sealing.creationTime = source.creationTime;
    sealing.lastWriteTime = source.lastWriteTime;
    MFileStream in;
    in.Open(source.input, kInputFlags);
    // Measured once the input is open and nobody may write to it.
    if (!QueryFileSize(source.input, sealing.plainLength)) {
        ShowPathMessage(IDS_CANNOT_READ_FILE, kMbIconError, source.input);
        return kSealFailed;
    }
    StrongWriter writer;
    StrongStatus status = writer.Prepare(sealing);
    if (status == kStrongOk) {
        Derivation derivation = {&writer, (const uint8_t*)request.phrase.Text(), request.phrase.Length(),
                                 kStrongOk};
        progress.RunWhileShown(Derive, &derivation);
        status = derivation.status;
    }
    SealedOutput out(source.output);
    if (status == kStrongOk) {
        out.Open();
        if (source.stub.size > 0)
            out.Write(source.stub.data, (int)source.stub.size);
        status = SealStrongPieces(in, out, writer, progress, piece.bytes);
    }
    if (status != kStrongOk)
        return ReportStrongFailure(status);
    out.Write(writer.Finish(), (int)writer.TailLength());
    out.Commit();  // the output first, then the input is closed
    return kSealWritten;
}

}  // namespace zub
