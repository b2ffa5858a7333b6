// The classic format's writer: stub image, encrypted chunks, hint block,
// name block, trailer, all through the program's one cipher engine.
#include "cipher/SealedLayout.h"
#include "sealer/AppMessages.h"
#include "sealer/FileAccess.h"
#include "sealer/SealPieces.h"
#include "sealer/SealWriter.h"
#include "sealer/SealedOutput.h"
#include "sealer/SealerStrings.h"
#include "support/MFileStream.h"

namespace zub {

namespace {

// The input: read in full pieces; others may read it meanwhile but not write.
const int kInputFlags = ReadFully | DenyWrite | OpenRead;

// The reader finds every region by signed 32-bit distances from the end of
// the file: a larger file could be written but never opened.
bool SealedSizeFits(const char* input, const Trailer& trailer) {
    uint64_t size = 0;
    if (!QueryFileSize(input, size)) {
        ShowPathMessage(IDS_CANNOT_READ_FILE, kMbIconError, input);
        return false;
    }
    if (!SealedTailFits(size, trailer.nameLength, trailer.hintLength)) {
        ShowPathMessage(IDS_FILE_TOO_LARGE, kMbIconError, input);
        return false;
    }
    return true;
}

}  // namespace

// The engine keys from its own password record: the phrase stays there only
// until the key table is made from it.
bool ClassicFileWriter::Prepare(const SealRequest& request, const SealSource& source) {
    m_engine.SetPassword(request.phrase.Text());
    bool keyed = m_engine.PrepareKey();
    SecureZero(m_engine.password, kPasswordRecord);
    if (!keyed)
        return false;
    // The hint block first, as the sealer always drew the blocks' random
    // key bytes.
    if (request.hint.GetLength() > 0)
        m_engine.SetHintBlock(request.hint.GetText());
    m_engine.SetNameBlock(request.storedName.GetText());
    m_engine.trailer.flags = request.flags;
    m_engine.trailer.creationTime = source.creationTime;
    m_engine.trailer.lastWriteTime = source.lastWriteTime;
    return SealedSizeFits(source.input, m_engine.trailer);
}

SealOutcome ClassicFileWriter::Write(const SealRequest&, const SealSource& source,
                                     ProgressIndicator& progress) {
    MFileStream in;
    SealedOutput out(source.output);
    in.Open(source.input, kInputFlags);
    out.Open();
    out.Write(source.stub.data, (int)source.stub.size);
    SealPieces(in, out, m_engine, progress);
    if (m_engine.trailer.hintLength != 0)
        out.Write(m_engine.hintBlock, m_engine.trailer.hintLength);
    out.Write(m_engine.nameBlock, m_engine.trailer.nameLength);
    uint8_t trailer[kTrailerSize];
    StoreTrailer(m_engine.trailer, trailer);
    out.Write(trailer, (int)kTrailerSize);
    out.Commit();  // the output first, then the input is closed
    return kSealWritten;
}

}  // namespace zub
