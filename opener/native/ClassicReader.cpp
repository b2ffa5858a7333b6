#include "ClassicReader.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "StoredName.h"
#include "cipher/SealedLayout.h"
#include "opener/StubLimits.h"
#include "opener/TrailerCheck.h"
#include "terminal/SecretMemory.h"
#include "terminal/Translation.h"

namespace zub {

ClassicReader::ClassicReader() : batches_(*this) {}

bool ClassicReader::Startup(const SealedFileSource& file, Failure& failure) {
    file_ = file;
    const uint64_t fileSize = file_.Size();
    if (!Initialize() || !batches_.Allocate()) {
        failure = {kExitIoFailure, _("out of memory")};
        return false;
    }
    // Before any phrase reaches them.
    KeepInMemory(password, kPasswordRecord);
    KeepInMemory(keyTable.words, kKeyBytes);
    KeepInMemory(plainBuffer, kMaxChunk);
    uint8_t raw[kTrailerSize];
    if (!file_.ReadAt(fileSize - kTrailerSize, raw, kTrailerSize)) {
        failure = file_.ReadFailure();
        return false;
    }
    LoadTrailer(raw, trailer);
    switch (CheckTrailer(trailer, fileSize)) {
        case kTrailerSound:
            break;
        case kTrailerMissing:
            failure = file_.NotSealed();
            return false;
        case kNameOutsideFile:
            failure = file_.Damaged(_("its stored name lies outside the file"));
            return false;
        case kHintOutsideFile:
            failure = file_.Damaged(_("its hint lies outside the file"));
            return false;
    }
    // Each block gets a byte more than its length, so even an empty one
    // has room for its terminator.
    nameBlock = (uint8_t*)calloc(1, trailer.nameLength + 1u);
    hintBlock = (uint8_t*)calloc(1, trailer.hintLength + 1u);
    if (!nameBlock || !hintBlock) {
        failure = {kExitIoFailure, _("out of memory")};
        return false;
    }
    if (!file_.ReadAt(fileSize - NameDistance(trailer), nameBlock, trailer.nameLength) ||
        (trailer.hintLength != 0 &&
         !file_.ReadAt(fileSize - HintDistance(trailer), hintBlock, trailer.hintLength))) {
        failure = file_.ReadFailure();
        return false;
    }
    RevealNameBlock();
    if (trailer.hintLength != 0)
        RevealHintBlock();

    info_.format = "classic";
    info_.name = SafeStoredName((const char*)nameBlock);
    if (trailer.hintLength != 0)
        info_.hint = std::string((const char*)hintBlock);
    info_.flags = trailer.flags;
    info_.payloadLength = trailer.payloadLength;
    // A payload that does not lie inside the file leaves no program part to
    // tell; the restore then finds the file damaged.
    if (PayloadRegionValid(trailer, fileSize))
        info_.programLength = fileSize - PayloadDistance(trailer);
    info_.creationTime = trailer.creationTime;
    info_.lastWriteTime = trailer.lastWriteTime;
    return true;
}

void ClassicReader::SetPhrase(const std::string& phrase) {
    size_t n = std::min(phrase.size(), (size_t)kPhraseControlLimit - 1);
    memcpy(password, phrase.data(), n);
    password[n] = 0;
    SetPassword(0);
}

// The chunks go through the two-batch pipeline; the outcome of each batch is
// taken in file order, so the run writes the same bytes and stops with the
// same message as one that reads, decrypts and writes one chunk after
// another.
bool ClassicReader::CopyPayload(PlainOutput& output, Failure& failure) {
    uint64_t at = file_.Size() - PayloadDistance(trailer), done = 0;
    uint32_t remaining = trailer.payloadLength, firstChunk = 0;
    auto read = [this](uint64_t offset, void* buffer, uint32_t length) {
        return file_.ReadUpTo(offset, buffer, length);
    };
    return batches_.Run(
        [&](DecryptBatch& batch) {
            batch.Fill(at, remaining, read);
            return batch.Chunks() > 0 || batch.ReadFailed();
        },
        [&](DecryptBatch& batch) {
            if (!TakeBatch(batch, firstChunk, output, failure))
                return false;
            firstChunk += batch.Chunks();
            done += batch.SealedBytes();
            output.Progress(done, trailer.payloadLength);
            return true;
        });
}

// A decrypted batch, in the order one chunk at a time would meet it: the
// plaintext of the chunks that passed their check is handed over, then a
// chunk that failed it, then one that could not be read, ends the run.
bool ClassicReader::TakeBatch(const DecryptBatch& batch, uint32_t firstChunk, PlainOutput& output,
                              Failure& failure) {
    std::string error;
    if (batch.PlainBytes() > 0 && !output.Put(batch.Plain(), batch.PlainBytes(), error)) {
        failure = {kExitIoFailure, error};
        return false;
    }
    if (batch.Opened() < batch.Chunks()) {
        // A first chunk that fails its check is what a wrong phrase looks
        // like, and what a change to that chunk looks like too: the format
        // cannot tell them apart there. A later one that fails means the
        // file was changed after sealing.
        uint32_t failed = firstChunk + batch.Opened();
        if (failed == 0)
            failure = file_.WrongPhrase(true);
        else
            failure = file_.Damaged(
                Format(_("piece %llu of its content fails its check"), (unsigned long long)failed + 1));
        return false;
    }
    if (batch.ReadFailed()) {
        failure = file_.ReadFailure();
        return false;
    }
    return true;
}

bool ClassicReader::Restore(PlainOutput& output, Failure& failure) {
    if (!PayloadReadable(trailer, file_.Size())) {
        failure = file_.Damaged(_("its content does not lie inside the file"));
        return false;
    }
    if (!PrepareKey()) {
        failure = {kExitUsage, _("the password phrase is empty")};
        return false;
    }
    output.Progress(0, trailer.payloadLength);
    return CopyPayload(output, failure);
}

}  // namespace zub
