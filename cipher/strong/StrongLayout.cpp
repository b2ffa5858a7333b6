#include "StrongLayout.h"

namespace zub {

static bool ReservedFieldsZero(const StrongTrailer& t) {
    return t.reserved1 == 0 && t.reserved2 == 0;
}

StrongLayoutVerdict CheckStrongLayout(const StrongTrailer& t, uint64_t fileSize) {
    if (fileSize < kStrongTrailerSize)
        return kStrongFileTooShort;
    if (t.magic != kStrongMagic)
        return kStrongMagicMissing;
    if (t.formatWord != kStrongFormatWord)
        return kStrongFormatWordWrong;
    if (!ReservedFieldsZero(t))
        return kStrongReservedNotZero;
    if (t.iterations < kStrongMinIterations || t.iterations > kStrongMaxIterations)
        return kStrongIterationsOutOfRange;
    if (t.nameLength > kStrongMaxText || t.hintLength > kStrongMaxText)
        return kStrongTextTooLong;
    // N and H are at most 65534 each: this sum cannot wrap.
    const uint64_t tail = (uint64_t)kStrongFixedTail + t.nameLength + t.hintLength;
    if (fileSize < tail)
        return kStrongRegionsOutsideFile;
    const uint64_t room = fileSize - tail;
    const uint64_t L = t.plainLength, P = t.payloadLength;
    if (L >= P)
        return kStrongPayloadMismatch;
    if (P > room)
        return kStrongRegionsOutsideFile;
    // Only now is L known to be below the file size. The tags are compared
    // with P - L rather than added to L: neither side can wrap whatever L is
    // (L / 65536 + 1 stays below 2^48).
    if (P - L != (uint64_t)kStrongTagSize * StrongPieceCount(L))
        return kStrongPayloadMismatch;
    return kStrongLayoutSound;
}

void LocateStrongRegions(const StrongTrailer& t, uint64_t fileSize, StrongRegions& r) {
    r.trailer = fileSize - kStrongTrailerSize;
    r.check = r.trailer - kStrongCheckSize;
    r.hint = r.check - t.hintLength;
    r.name = r.hint - t.nameLength;
    r.payload = r.name - t.payloadLength;
}

// Shifting by a constant keeps this short on a 32-bit target, where the
// stub carries it.
void MakeStrongNonce(uint64_t index, StrongNonceKind kind, uint8_t nonce[kStrongNonceSize]) {
    for (int i = 7; i >= 0; --i, index >>= 8)
        nonce[i] = (uint8_t)index;
    nonce[8] = nonce[9] = nonce[10] = 0;
    nonce[11] = (uint8_t)kind;
}

void MakeStrongPieceNonce(uint64_t plainLength, uint64_t index, uint8_t nonce[kStrongNonceSize]) {
    MakeStrongNonce(
        index, IsFinalStrongPiece(plainLength, index) ? kStrongNonceFinalPiece : kStrongNoncePiece, nonce);
}

}  // namespace zub
