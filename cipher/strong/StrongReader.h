// Opens a file in the strong format, driven by a front end that does its own
// reading. In order:
//
//   1. Load(the last 80 bytes, file size): checks the layout before anything
//      else is read or allocated. Damaged means "the file is damaged".
//   2. Read TailLength() bytes at TailOffset() into TailSpace(): the name,
//      the hint and the check. Name() and Hint() are then there to show.
//   3. Unlock(phrase): derives the key (blocking: run it off a window's
//      thread) and verifies the check. WrongPhrase may be followed by
//      another Unlock with another phrase.
//   4. For each piece: read PieceSealedLength(i) bytes at PieceOffset(i),
//      then OpenPiece(i) gives PiecePlainLength(i) bytes. Pieces may be
//      opened in any order (a worker may take a batch), from one thread at a
//      time. Damaged means the file was changed after sealing.
#pragma once

#include <stdint.h>

#include "StrongLayout.h"
#include "StrongStatus.h"
#include "platform/StrongCrypto.h"

namespace zub {

class StrongReader {
public:
    StrongReader();
    ~StrongReader();

    StrongStatus Load(const uint8_t trailer[kStrongTrailerSize], uint64_t fileSize);
    // Why Load refused the layout; kStrongLayoutSound after it accepted it.
    StrongLayoutVerdict LayoutVerdict() const { return verdict_; }
    const StrongTrailer& Trailer() const { return trailer_; }

    uint64_t TailOffset() const { return regions_.name; }
    uint32_t TailLength() const { return trailer_.nameLength + trailer_.hintLength + kStrongCheckSize; }
    uint8_t* TailSpace() { return tail_; }

    // The stored texts, in code page 932, without a terminator. The name is
    // a name someone else chose: sanitise it before it becomes a path.
    const uint8_t* Name() const { return tail_; }
    uint32_t NameLength() const { return trailer_.nameLength; }
    const uint8_t* Hint() const { return tail_ + trailer_.nameLength; }
    uint32_t HintLength() const { return trailer_.hintLength; }

    StrongStatus Unlock(const uint8_t* phrase, uint32_t length);
    // The same with a key derived before: for tests and fuzzing, which must
    // not pay for a derivation per input.
    StrongStatus UnlockWithKey(const uint8_t key[kStrongKeySize]);

    uint64_t PieceCount() const { return StrongPieceCount(trailer_.plainLength); }
    uint64_t PieceOffset(uint64_t index) const { return regions_.payload + StrongPieceOffset(index); }
    uint32_t PieceSealedLength(uint64_t index) const {
        return StrongPieceSealedLength(trailer_.plainLength, index);
    }
    uint32_t PiecePlainLength(uint64_t index) const {
        return StrongPiecePlainLength(trailer_.plainLength, index);
    }
    // `plain` may be `sealed`. A piece that fails leaves `plain` wiped.
    StrongStatus OpenPiece(uint64_t index, const uint8_t* sealed, uint8_t* plain);

    StrongReader(const StrongReader&) = delete;
    StrongReader& operator=(const StrongReader&) = delete;

private:
    void Release();
    void SettleTail();
    StrongStatus VerifyCheck(StrongStatus keyStatus);

    StrongTrailer trailer_;
    uint8_t trailerBytes_[kStrongTrailerSize];
    StrongLayoutVerdict verdict_;
    StrongRegions regions_;
    // name | hint | check as read, then the trailer. Once settled, the check
    // moves to check_ and the trailer behind the hint: the associated data
    // of every message, name | hint | trailer.
    uint8_t* tail_;
    bool settled_;
    uint8_t check_[kStrongCheckSize];
    platform::GcmCipher cipher_;
    bool unlocked_;
};

}  // namespace zub
