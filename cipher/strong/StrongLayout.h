// Where the regions of a strong file lie, how its content is cut into
// pieces, and whether a trailer describes a layout that fits the real file.
//
//   stub image | payload (P) | name (N) | hint (H) | check (16) | trailer (80)
//
// The payload is the plaintext (L bytes) cut into pieces of 65536 bytes, the
// last (the final piece) holding the remaining 0 to 65535 bytes, each piece
// followed by its 16-byte tag. Every length is 64-bit, on 32-bit Windows too.
#pragma once

#include <stdint.h>

#include "StrongTrailer.h"

namespace zub {

const uint32_t kStrongPiece = 65536;
const uint32_t kStrongSealedPiece = kStrongPiece + kStrongTagSize;
// The check and the trailer: what follows the hint.
const uint32_t kStrongFixedTail = kStrongCheckSize + kStrongTrailerSize;
// Far beyond any real file, and low enough that the payload, the texts and
// the tail can never wrap a 64-bit sum.
const uint64_t kStrongMaxPlain = 1ull << 62;

// Why a trailer is refused. Every verdict but the first means a damaged
// file to the user; the detail serves tests and diagnostics.
enum StrongLayoutVerdict {
    kStrongLayoutSound = 0,
    kStrongFileTooShort,     // not even a trailer
    kStrongMagicMissing,     // not a strong file
    kStrongFormatWordWrong,  // another version of the format
    kStrongReservedNotZero,  // a field a later version may use
    kStrongIterationsOutOfRange,
    kStrongTextTooLong,         // N or H over 65534
    kStrongRegionsOutsideFile,  // the regions need more than the file holds
    kStrongPayloadMismatch,     // P is not what L cuts into
};

// Checks, in 64-bit arithmetic that cannot wrap, everything the trailer says
// against the file size E: nothing is read or allocated before this passes.
StrongLayoutVerdict CheckStrongLayout(const StrongTrailer& trailer, uint64_t fileSize);

// File offsets of the regions of a file whose layout is sound.
struct StrongRegions {
    uint64_t payload;
    uint64_t name;
    uint64_t hint;
    uint64_t check;
    uint64_t trailer;
};
void LocateStrongRegions(const StrongTrailer& trailer, uint64_t fileSize, StrongRegions& regions);

// Piece arithmetic. There is always at least one piece: an empty plaintext
// has one empty final piece.
inline uint64_t StrongPieceCount(uint64_t plainLength) {
    return plainLength / kStrongPiece + 1;
}
inline bool IsFinalStrongPiece(uint64_t plainLength, uint64_t index) {
    return index == plainLength / kStrongPiece;
}
inline uint32_t StrongPiecePlainLength(uint64_t plainLength, uint64_t index) {
    return IsFinalStrongPiece(plainLength, index) ? (uint32_t)(plainLength % kStrongPiece) : kStrongPiece;
}
inline uint32_t StrongPieceSealedLength(uint64_t plainLength, uint64_t index) {
    return StrongPiecePlainLength(plainLength, index) + kStrongTagSize;
}
// Where a piece starts, counted from the start of the payload.
inline uint64_t StrongPieceOffset(uint64_t index) {
    return index * kStrongSealedPiece;
}
// Only for L up to kStrongMaxPlain, where it cannot wrap.
inline uint64_t StrongPayloadLength(uint64_t plainLength) {
    return plainLength + kStrongTagSize * StrongPieceCount(plainLength);
}

// Nonces: the piece index as a big-endian 64-bit number, three zero bytes,
// and the kind of message. No two messages under one key share a nonce.
enum StrongNonceKind {
    kStrongNoncePiece = 0,
    kStrongNonceFinalPiece = 1,
    kStrongNonceCheck = 2,
};
void MakeStrongNonce(uint64_t index, StrongNonceKind kind, uint8_t nonce[kStrongNonceSize]);
void MakeStrongPieceNonce(uint64_t plainLength, uint64_t index, uint8_t nonce[kStrongNonceSize]);

}  // namespace zub
