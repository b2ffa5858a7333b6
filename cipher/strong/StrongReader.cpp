/*
 * Opens a strong file from bytes the front end reads: Load checks the trailer and allocates the
 * tail buffer, the first Unlock settles that buffer into the associated data name | hint |
 * trailer, the check message proves the key, and OpenPiece then decrypts pieces against the same
 * data.
 */
#include "StrongReader.h"

#include <stdlib.h>
#include <string.h>

#include "StrongKey.h"

namespace zub {

StrongReader::StrongReader() : verdict_(kStrongFileTooShort), tail_(0), settled_(false), unlocked_(false) {
    memset(&trailer_, 0, sizeof trailer_);
    memset(&regions_, 0, sizeof regions_);
}

StrongReader::~StrongReader() {
    Release();
}

void StrongReader::Release() {
    cipher_.Close();
    unlocked_ = false;
    free(tail_);
    tail_ = 0;
    settled_ = false;
}

StrongStatus StrongReader::Load(const uint8_t trailer[kStrongTrailerSize], uint64_t fileSize) {
    // A failure below leaves tail_ null, so Unlock and OpenPiece then refuse with a bad request.
    Release();
    memcpy(trailerBytes_, trailer, kStrongTrailerSize);
    LoadStrongTrailer(trailer, trailer_);
    verdict_ = CheckStrongLayout(trailer_, fileSize);
    if (verdict_ != kStrongLayoutSound) {
        // Nothing of a refused trailer may be used for lengths.
        memset(&trailer_, 0, sizeof trailer_);
        return kStrongDamaged;
    }
    LocateStrongRegions(trailer_, fileSize, regions_);
    // With N = 3 and H = 5 this is 3 + 5 + 16 + 80 = 104 bytes, with the trailer copied in at
    // offset 24.
    tail_ = (uint8_t*)malloc(TailLength() + kStrongTrailerSize);
    if (!tail_)
        return kStrongNoMemory;
    memset(tail_, 0, TailLength());
    memcpy(tail_ + TailLength(), trailerBytes_, kStrongTrailerSize);
    return kStrongOk;
}

void StrongReader::SettleTail() {
    if (settled_)
        return;
    const uint32_t texts = trailer_.nameLength + trailer_.hintLength;
    // The check leaves the buffer and the trailer slides 16 bytes down over it; the ranges
    // overlap, hence memmove. settled_ keeps a retry after a wrong phrase from shifting them
    // again.
    memcpy(check_, tail_ + texts, kStrongCheckSize);
    memmove(tail_ + texts, tail_ + texts + kStrongCheckSize, kStrongTrailerSize);
    settled_ = true;
}

// The check is the tag of an empty message: only the right key and the
// unchanged name, hint and trailer reproduce it.
StrongStatus StrongReader::VerifyCheck(StrongStatus keyStatus) {
    if (keyStatus != kStrongOk)
        return keyStatus;
    uint8_t nonce[kStrongNonceSize];
    uint8_t empty[1] = {0};
    MakeStrongNonce(0, kStrongNonceCheck, nonce);
    // Index 0 with the check kind gives a nonce that no piece uses.
    platform::CryptoResult result =
        cipher_.Unseal(nonce, tail_, trailer_.nameLength + trailer_.hintLength + kStrongTrailerSize, empty, 0,
                       empty, check_);
    if (result == platform::kCryptoTagMismatch) {
        // Closing drops the rejected key; unlocked_ stays false.
        cipher_.Close();
        return kStrongWrongPhrase;
    }
    if (result != platform::kCryptoDone) {
        cipher_.Close();
        return StrongStatusOf(result);
    }
    unlocked_ = true;
    return kStrongOk;
}

StrongStatus StrongReader::Unlock(const uint8_t* phrase, uint32_t length) {
    if (!tail_)
        return kStrongBadRequest;
    SettleTail();
    // Cleared first, so OpenPiece refuses until this key's check passes.
    unlocked_ = false;
    StrongStatus status = OpenStrongKey(phrase, length, trailer_, cipher_);
    // The writer never takes such a phrase: no file opens with it.
    if (status == kStrongPhraseTooShort)
        return kStrongWrongPhrase;
    return VerifyCheck(status);
}

StrongStatus StrongReader::UnlockWithKey(const uint8_t key[kStrongKeySize]) {
    if (!tail_)
        return kStrongBadRequest;
    SettleTail();
    unlocked_ = false;
    return VerifyCheck(OpenStrongKey(key, cipher_));
}

StrongStatus StrongReader::OpenPiece(uint64_t index, const uint8_t* sealed, uint8_t* plain) {
    // For L = 131072 there are 3 pieces, indices 0 to 2, and the last one is empty.
    if (!unlocked_ || index >= PieceCount())
        return kStrongBadRequest;
    const uint32_t length = PiecePlainLength(index);
    uint8_t nonce[kStrongNonceSize];
    MakeStrongPieceNonce(trailer_.plainLength, index, nonce);
    // An empty piece still gets a real output buffer, or one CNG skips its tag.
    uint8_t empty[1] = {0};
    platform::CryptoResult result =
        cipher_.Unseal(nonce, tail_, trailer_.nameLength + trailer_.hintLength + kStrongTrailerSize, sealed,
                       length, length ? plain : empty, sealed + length);
    // The check already proved the key, so a failing tag here means changed content.
    if (result == platform::kCryptoTagMismatch)
        return kStrongDamaged;
    return StrongStatusOf(result);
}

}  // namespace zub
