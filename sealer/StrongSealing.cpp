// A sealing run in the strong format: the steps and messages of the classic
// run, the content sealed by StrongWriter. Lengths are 64-bit throughout:
// the strong format has no 2 GiB limit, and the input is only read in
// order, never measured through the stream's 32-bit positions.
#include <stdlib.h>
#include <string.h>

#include "cipher/strong/StrongWriter.h"
#include "framework/Afx.h"
#include "sealer/AppMessages.h"
#include "sealer/EncrypterApp.h"
#include "sealer/FileAccess.h"
#include "sealer/ProgressIndicator.h"
#include "sealer/SealedOutput.h"
#include "sealer/SealerLimits.h"
#include "sealer/SealerStrings.h"
#include "sealer/StoredText.h"
#include "sealer/StubImage.h"
#include "support/MFileStream.h"
#include "support/MFileTimes.h"
#include "support/VMException.h"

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

void ReportStrongFailure(StrongStatus status) {
    switch (status) {
        case kStrongCryptoUnavailable:
            AfxMessageBox(IDS_STRONG_UNAVAILABLE, kMbIconError);
            break;
        case kStrongNoMemory:
            AfxMessageBox(IDS_OUT_OF_MEMORY, kMbIconError);
            break;
        case kStrongPhraseTooShort:
            ShowLimitMessage(IDS_PASSWORD_TOO_SHORT, kMbIconExclamation, kMinPhraseLength,
                             kMinPhraseLength / 2);
            break;
        default:
            AfxMessageBox(IDS_STRONG_FAILED, kMbIconError);
            break;
    }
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

// Derives the key while the progress window stays alive, then writes the
// file behind the stub (none: an empty image). Nothing is left behind unless
// it is complete.
int WriteStrongFile(const char* input, const char* output, const StubImage& stub, const char* phrase,
                    StrongSealRequest& request, ProgressIndicator& progress) {
    PieceBuffer piece;
    if (!piece.bytes) {
        AfxMessageBox(IDS_OUT_OF_MEMORY, kMbIconError);
        return 0;
    }
    try {
        MFileStream in;
        in.Open(input, kInputFlags);
        // Measured once the input is open and nobody may write to it.
        if (!QueryFileSize(input, request.plainLength)) {
            ShowPathMessage(IDS_CANNOT_READ_FILE, kMbIconError, input);
            return 0;
        }
        StrongWriter writer;
        StrongStatus status = writer.Prepare(request);
        if (status == kStrongOk) {
            Derivation derivation = {&writer, (const uint8_t*)phrase, (uint32_t)strlen(phrase), kStrongOk};
            progress.RunWhileShown(Derive, &derivation);
            status = derivation.status;
        }
        SealedOutput out(output);
        if (status == kStrongOk) {
            out.Open();
            if (stub.size > 0)
                out.Write(stub.data, (int)stub.size);
            status = SealStrongPieces(in, out, writer, progress, piece.bytes);
        }
        if (status != kStrongOk) {
            ReportStrongFailure(status);
            return 0;
        }
        out.Write(writer.Finish(), (int)writer.TailLength());
        out.Commit();  // the output first, then the input is closed
        return 1;
    } catch (VMFileException* e) {
        ReportFileException(e);
        return 0;
    }
}

}  // namespace

int CEncrypterApp::EncryptStrongFile(const char* input, const char* output, const char* name) {
    MFileTimes times;
    ProgressIndicator progress;
    // As the classic run: no phrase (it was refused and said so, or held only
    // line breaks) ends the run without a message, before any file.
    if (!m_engine.password || !m_engine.password[0])
        return 0;
    MString storedName;
    if (!MakeStoredText(name, kStoredName, storedName))
        return 0;
    if (!times.Capture(input)) {
        ShowPathMessage(IDS_CANNOT_READ_FILE, kMbIconError, input);
        return 0;
    }
    // Without the program the data stands alone: its layout is found from
    // the end of the file, whatever precedes the payload.
    StubImage stub = {0, 0, 0, nullptr};
    if (!m_bNoProgram && !LocateStubImage(stub)) {
        ReportResourceError(stub);
        return 0;
    }
    StrongSealRequest request = {};
    request.iterations = m_nIterations;
    request.name = (const uint8_t*)storedName.GetText();
    request.nameLength = (uint32_t)storedName.GetLength();
    request.hint = (const uint8_t*)m_strHintText.GetText();
    request.hintLength = (uint32_t)m_strHintText.GetLength();
    request.flags = m_engine.trailer.flags;
    request.creationTime = times.creationTime;
    request.lastWriteTime = times.lastWriteTime;
    progress.Show();
    int result = WriteStrongFile(input, output, stub, m_engine.password, request, progress);
    progress.Close();
    return result;
}

}  // namespace zub
