// The strong format's layout and length checks, without a key: a trailer and
// the end of a file of any size. The input is a 64-bit little-endian count
// of bytes that stand before it (a file of up to 2^64 - 1 bytes without the
// memory), followed by the end of the file, whose last 80 bytes are the
// trailer. Besides the sanitizers it checks what an accepted layout
// promises: every region and every piece lies inside the file, and the
// pieces fill the payload exactly.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cipher/SealedFormat.h"
#include "cipher/strong/StrongReader.h"

using namespace zub;

namespace {

[[noreturn]] void Broken(const char* what) {
    fprintf(stderr, "broken promise: %s\n", what);
    abort();
}

void CheckAcceptedLayout(const StrongReader& reader, uint64_t fileSize) {
    const StrongTrailer& t = reader.Trailer();
    StrongRegions r;
    LocateStrongRegions(t, fileSize, r);
    if (!(r.payload <= r.name && r.name <= r.hint && r.hint <= r.check && r.check <= r.trailer &&
          r.trailer + kStrongTrailerSize == fileSize))
        Broken("regions out of order or outside the file");
    if (r.name - r.payload != t.payloadLength || r.hint - r.name != t.nameLength ||
        r.check - r.hint != t.hintLength || r.trailer - r.check != kStrongCheckSize)
        Broken("a region's length differs from the trailer's");
    if (t.plainLength >= t.payloadLength || t.nameLength > kStrongMaxText || t.hintLength > kStrongMaxText)
        Broken("accepted lengths out of bounds");
    const uint64_t last = reader.PieceCount() - 1;
    if (reader.PieceOffset(last) + reader.PieceSealedLength(last) != r.name)
        Broken("the pieces do not fill the payload");
    if (reader.PiecePlainLength(last) >= kStrongPiece ||
        (last > 0 && reader.PiecePlainLength(0) != kStrongPiece))
        Broken("a piece of the wrong length");
    if (reader.TailOffset() != r.name ||
        reader.TailLength() != t.nameLength + t.hintLength + kStrongCheckSize)
        Broken("the tail is not name, hint and check");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    const uint64_t before = LoadLE64(data);
    const uint8_t* end = data + 8;
    const uint64_t endLength = size - 8;
    if (before > ~0ull - endLength)
        return 0;
    const uint64_t fileSize = before + endLength;

    const uint32_t tailLength = endLength < kStrongTrailerSize ? (uint32_t)endLength : kStrongTrailerSize;
    const uint8_t* tail = end + endLength - tailLength;
    SealedFormat format = IdentifySealedFormat(tail, tailLength);
    if (format != kSealedFormatStrong)
        return 0;

    StrongTrailer loaded;
    LoadStrongTrailer(tail, loaded);
    uint8_t stored[kStrongTrailerSize];
    StoreStrongTrailer(loaded, stored);
    if (memcmp(stored, tail, kStrongTrailerSize) != 0)
        Broken("the trailer does not store back to its bytes");

    StrongReader reader;
    StrongStatus status = reader.Load(tail, fileSize);
    if ((status == kStrongOk) != (reader.LayoutVerdict() == kStrongLayoutSound))
        Broken("status and verdict disagree");
    if (status != kStrongOk)
        return 0;
    CheckAcceptedLayout(reader, fileSize);
    // Read the name, hint and check where the input holds them: the texts
    // shown are exactly the bytes of their regions.
    if (reader.TailOffset() >= before) {
        const uint8_t* tailBytes = end + (reader.TailOffset() - before);
        memcpy(reader.TailSpace(), tailBytes, reader.TailLength());
        if (memcmp(reader.Name(), tailBytes, reader.NameLength()) != 0 ||
            memcmp(reader.Hint(), tailBytes + reader.NameLength(), reader.HintLength()) != 0)
            Broken("name or hint is not what the file holds");
    }
    return 0;
}
