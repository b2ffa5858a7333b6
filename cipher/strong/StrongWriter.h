// Writes a file in the strong format, driven by a front end that does its
// own reading and writing. In order:
//
//   1. Prepare(request): checks the request, draws a fresh salt, lays out
//      the trailer.
//   2. DeriveKey(phrase): derives the key (blocking: run it off a window's
//      thread) and computes the check.
//   3. Write the stub image, then for each piece i: PiecePlainLength(i)
//      bytes of the input through SealPiece(i) give PieceSealedLength(i)
//      bytes of payload, written in index order. Pieces may be sealed in any
//      order (a worker may take a batch), from one thread at a time.
//   4. Finish() gives the tail to write last: name, hint, check, trailer.
//
// The input must be exactly request.plainLength bytes long: a front end that
// finds it grew or shrank while reading gives up the file.
#pragma once

#include <stdint.h>

#include "StrongLayout.h"
#include "StrongStatus.h"
#include "platform/StrongCrypto.h"

namespace zub {

struct StrongSealRequest {
    uint64_t plainLength;
    uint32_t iterations;  // kStrongMinIterations to kStrongMaxIterations
    const uint8_t* name;  // code page 932, no terminator; at most 65534 bytes
    uint32_t nameLength;
    const uint8_t* hint;  // as the sealer composed it; at most 65534 bytes
    uint32_t hintLength;
    uint16_t flags;
    uint64_t creationTime;   // FILETIME
    uint64_t lastWriteTime;  // FILETIME
};

class StrongWriter {
public:
    StrongWriter();
    ~StrongWriter();

    StrongStatus Prepare(const StrongSealRequest& request);
    // Prepare with a given salt, for tests that reproduce a known file. A
    // salt used twice with one phrase repeats the key and every nonce: no
    // program offers this.
    StrongStatus PrepareWithSalt(const StrongSealRequest& request, const uint8_t salt[kStrongSaltSize]);

    StrongStatus DeriveKey(const uint8_t* phrase, uint32_t length);

    const StrongTrailer& Trailer() const { return trailer_; }
    uint64_t PieceCount() const { return StrongPieceCount(trailer_.plainLength); }
    uint32_t PiecePlainLength(uint64_t index) const {
        return StrongPiecePlainLength(trailer_.plainLength, index);
    }
    uint32_t PieceSealedLength(uint64_t index) const {
        return StrongPieceSealedLength(trailer_.plainLength, index);
    }
    // Everything the writer adds behind the stub image.
    uint64_t SealedLength() const { return trailer_.payloadLength + TailLength(); }

    // `sealed` may be `plain`; it takes the piece and its tag.
    StrongStatus SealPiece(uint64_t index, const uint8_t* plain, uint8_t* sealed);

    // The tail (TailLength() bytes), valid until the writer is prepared again
    // or destroyed. No piece can be sealed after it.
    const uint8_t* Finish();
    uint32_t TailLength() const { return trailer_.nameLength + trailer_.hintLength + kStrongFixedTail; }

    StrongWriter(const StrongWriter&) = delete;
    StrongWriter& operator=(const StrongWriter&) = delete;

private:
    void Release();
    uint32_t AssociatedLength() const {
        return trailer_.nameLength + trailer_.hintLength + kStrongTrailerSize;
    }

    StrongTrailer trailer_;
    // name | hint | trailer (the associated data of every message) and room
    // for the check, which Finish puts in before the trailer.
    uint8_t* tail_;
    uint8_t check_[kStrongCheckSize];
    platform::GcmCipher cipher_;
    bool keyed_;
    bool finished_;
};

}  // namespace zub
