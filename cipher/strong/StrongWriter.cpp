/*
 * Seals a file's content and builds its tail: Prepare fills the trailer and a buffer holding name
 * | hint | trailer, DeriveKey opens the cipher and seals an empty message over that buffer to get
 * the check, SealPiece encrypts each piece against the same associated data, and Finish inserts
 * the check before the trailer.
 */
#include "StrongWriter.h"

#include <stdlib.h>
#include <string.h>

#include "StrongKey.h"

namespace zub {

StrongWriter::StrongWriter() : tail_(0), keyed_(false), finished_(false) {
    memset(&trailer_, 0, sizeof trailer_);
}

StrongWriter::~StrongWriter() {
    Release();
}

void StrongWriter::Release() {
    cipher_.Close();
    keyed_ = false;
    finished_ = false;
    free(tail_);
    tail_ = 0;
}

// A null name or hint passes only with zero length; capping L keeps StrongPayloadLength from
// wrapping.
static bool RequestInBounds(const StrongSealRequest& r) {
    return r.iterations >= kStrongMinIterations && r.iterations <= kStrongMaxIterations &&
           r.nameLength <= kStrongMaxText && r.hintLength <= kStrongMaxText &&
           r.plainLength <= kStrongMaxPlain && (r.name || r.nameLength == 0) && (r.hint || r.hintLength == 0);
}

StrongStatus StrongWriter::Prepare(const StrongSealRequest& request) {
    uint8_t salt[kStrongSaltSize];
    // A failed random source returns before Release, leaving any earlier preparation intact.
    StrongStatus status = StrongStatusOf(platform::RandomBytes(salt, kStrongSaltSize));
    if (status != kStrongOk)
        return status;
    return PrepareWithSalt(request, salt);
}

StrongStatus StrongWriter::PrepareWithSalt(const StrongSealRequest& request,
                                           const uint8_t salt[kStrongSaltSize]) {
    Release();
    memset(&trailer_, 0, sizeof trailer_);
    if (!RequestInBounds(request))
        return kStrongBadRequest;
    memcpy(trailer_.salt, salt, kStrongSaltSize);
    trailer_.plainLength = request.plainLength;
    // For L = 70000 there are 70000 / 65536 + 1 = 2 pieces, so P = 70000 + 2 × 16 = 70032.
    trailer_.payloadLength = StrongPayloadLength(request.plainLength);
    trailer_.iterations = request.iterations;
    trailer_.nameLength = request.nameLength;
    trailer_.hintLength = request.hintLength;
    trailer_.flags = request.flags;
    trailer_.formatWord = kStrongFormatWord;
    trailer_.magic = kStrongMagic;
    trailer_.creationTime = request.creationTime;
    trailer_.lastWriteTime = request.lastWriteTime;

    // Room for N + H + 96 bytes though only N + H + 80 are filled now: Finish uses the spare 16
    // for the check.
    tail_ = (uint8_t*)malloc(TailLength());
    if (!tail_) {
        memset(&trailer_, 0, sizeof trailer_);
        return kStrongNoMemory;
    }
    if (request.nameLength)
        memcpy(tail_, request.name, request.nameLength);
    if (request.hintLength)
        memcpy(tail_ + request.nameLength, request.hint, request.hintLength);
    StoreStrongTrailer(trailer_, tail_ + request.nameLength + request.hintLength);
    return kStrongOk;
}

StrongStatus StrongWriter::DeriveKey(const uint8_t* phrase, uint32_t length) {
    if (!tail_ || finished_)
        return kStrongBadRequest;
    // Cleared first, so a failed derivation leaves SealPiece refusing.
    keyed_ = false;
    StrongStatus status = OpenStrongKey(phrase, length, trailer_, cipher_);
    if (status != kStrongOk)
        return status;
    uint8_t nonce[kStrongNonceSize];
    uint8_t empty[1] = {0};
    MakeStrongNonce(0, kStrongNonceCheck, nonce);
    status = StrongStatusOf(cipher_.Seal(nonce, tail_, AssociatedLength(), empty, 0, empty, check_));
    if (status != kStrongOk) {
        cipher_.Close();
        return status;
    }
    keyed_ = true;
    return kStrongOk;
}

StrongStatus StrongWriter::SealPiece(uint64_t index, const uint8_t* plain, uint8_t* sealed) {
    if (!keyed_ || finished_ || index >= PieceCount())
        return kStrongBadRequest;
    const uint32_t length = PiecePlainLength(index);
    uint8_t nonce[kStrongNonceSize];
    uint8_t empty[1] = {0};
    MakeStrongPieceNonce(trailer_.plainLength, index, nonce);
    // The tag lands right behind the piece's bytes, so sealed needs length + 16 bytes; an empty
    // piece still gets a real buffer.
    return StrongStatusOf(cipher_.Seal(nonce, tail_, AssociatedLength(), length ? plain : empty, length,
                                       length ? sealed : empty, sealed + length));
}

const uint8_t* StrongWriter::Finish() {
    if (!keyed_)
        return 0;
    if (!finished_) {
        const uint32_t texts = trailer_.nameLength + trailer_.hintLength;
        // Runs once: the trailer slides 16 bytes up (the ranges overlap, hence memmove) and the
        // check fills the gap. The closed cipher and finished_ stop further sealing, and later
        // calls return the same tail.
        memmove(tail_ + texts + kStrongCheckSize, tail_ + texts, kStrongTrailerSize);
        memcpy(tail_ + texts, check_, kStrongCheckSize);
        cipher_.Close();
        finished_ = true;
    }
    return tail_;
}

}  // namespace zub
