#include "StrongFileReader.h"

#include <string.h>

#include <algorithm>

#include "StoredName.h"
#include "cipher/CipherEngine.h"
#include "terminal/SecretMemory.h"
#include "terminal/Translation.h"

namespace zub {

StrongFileReader::StrongFileReader() : phraseLength_(0), phraseChecked_(false), batches_(reader_) {
    KeepInMemory(phrase_, sizeof phrase_);  // before any phrase reaches it
}

StrongFileReader::~StrongFileReader() {
    SecureZero(phrase_, sizeof phrase_);
}

bool StrongFileReader::Startup(const SealedFileSource& file, const uint8_t* trailer, Failure& failure) {
    file_ = file;
    switch (reader_.Load(trailer, file_.Size())) {
        case kStrongOk:
            break;
        case kStrongNoMemory:
            failure = {kExitIoFailure, _("out of memory")};
            return false;
        default:
            // A later version of the format is damage to this reader as well:
            // nothing of its trailer can be trusted.
            failure =
                file_.Damaged(reader_.LayoutVerdict() == kStrongFormatWordWrong
                                  ? _("its trailer names a version of the format this program does not read")
                                  : _("its trailer describes a layout that does not fit the file"));
            return false;
    }
    if (!batches_.Allocate()) {
        failure = {kExitIoFailure, _("out of memory")};
        return false;
    }
    if (!file_.ReadAt(reader_.TailOffset(), reader_.TailSpace(), reader_.TailLength())) {
        failure = file_.ReadFailure();
        return false;
    }
    const StrongTrailer& t = reader_.Trailer();
    // Both texts end at their first NUL, as the classic format's do.
    std::string name((const char*)reader_.Name(), reader_.NameLength());
    info_.format = "strong";
    info_.name = SafeStoredName(name.c_str());
    if (reader_.HintLength() != 0)
        info_.hint = std::string(std::string((const char*)reader_.Hint(), reader_.HintLength()).c_str());
    info_.flags = t.flags;
    info_.contentLength = t.plainLength;
    info_.payloadLength = t.payloadLength;
    info_.programLength = reader_.PieceOffset(0);  // the layout check placed the payload in the file
    info_.creationTime = t.creationTime;
    info_.lastWriteTime = t.lastWriteTime;
    info_.kdfIterations = t.iterations;
    return true;
}

void StrongFileReader::SetPhrase(const std::string& phrase) {
    phraseLength_ = (uint32_t)std::min(phrase.size(), sizeof phrase_ - 1);
    memcpy(phrase_, phrase.data(), phraseLength_);
    phraseChecked_ = false;
}

// The key derivation takes a good part of a second; it runs once a phrase.
bool StrongFileReader::VerifyPhrase(Failure& failure) {
    switch (reader_.Unlock(phrase_, phraseLength_)) {
        case kStrongOk:
            phraseChecked_ = true;
            return true;
        case kStrongWrongPhrase:
            failure = file_.WrongPhrase(false);
            return false;
        case kStrongNoMemory:
            failure = {kExitIoFailure, _("out of memory")};
            return false;
        default:
            failure = {kExitIoFailure, _("the cryptographic library refused to open the file")};
            return false;
    }
}

// As for the classic format, pieces go through the two-batch pipeline,
// their outcomes taken in file order.
bool StrongFileReader::CopyPieces(PlainOutput& output, Failure& failure) {
    auto read = [this](uint64_t offset, void* buffer, uint32_t length) {
        return file_.ReadUpTo(offset, buffer, length);
    };
    uint64_t next = 0, done = 0;
    return batches_.Run(
        [&](StrongBatch& batch) {
            batch.Fill(next, read);
            return batch.Pieces() > 0 || batch.ReadFailed();
        },
        [&](StrongBatch& batch) {
            if (!TakeBatch(batch, output, failure))
                return false;
            done += batch.SealedBytes();
            output.Progress(done, reader_.Trailer().payloadLength);
            return true;
        });
}

// The plaintext of the pieces that passed is handed over; then a piece that
// failed its tag, or one that could not be read, ends the run.
bool StrongFileReader::TakeBatch(const StrongBatch& batch, PlainOutput& output, Failure& failure) {
    std::string error;
    if (batch.PlainBytes() > 0 && !output.Put(batch.Plain(), batch.PlainBytes(), error)) {
        failure = {kExitIoFailure, error};
        return false;
    }
    if (batch.Opened() < batch.Pieces()) {
        unsigned long long failed = batch.First() + batch.Opened() + 1;
        failure = file_.Damaged(Format(_("piece %llu of its content fails its check"), failed));
        return false;
    }
    if (batch.ReadFailed()) {
        failure = file_.ReadFailure();
        return false;
    }
    return true;
}

bool StrongFileReader::Restore(PlainOutput& output, Failure& failure) {
    if (!phraseChecked_ && !VerifyPhrase(failure))
        return false;
    output.Progress(0, reader_.Trailer().payloadLength);
    return CopyPieces(output, failure);
}

}  // namespace zub
