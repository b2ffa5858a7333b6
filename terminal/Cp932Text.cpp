#include "Cp932Text.h"

#include <stdint.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "Utf8Sequence.h"
#include "support/Bytes.h"
#include "support/ComposedForms.h"
#include "support/Cp932.h"
#include "support/WipedBuffer.h"

namespace zub {

namespace {

struct Cp932Form {
    uint16_t character;
    uint16_t bytes;  // a pair as lead << 8 | trail
};

// The web page's table, which is Windows' own without best fit plus the
// forms Mac and Linux input methods type: kSingleByteCharacters,
// kLeadBytes, kTrailFirst, kTrailLast, kPairCharacters and kForms.
#include "terminal/Cp932TableData.inc"

const uint16_t kNoCharacter = 0xFFFD;

// The bytes of `code`, -1 when it has none (every character outside the BMP).
int32_t FormOf(uint32_t code) {
    const Cp932Form* end = std::end(kForms);
    const Cp932Form* at = std::lower_bound(std::begin(kForms), end, code,
                                           [](const Cp932Form& f, uint32_t c) { return f.character < c; });
    return at != end && at->character == code ? at->bytes : -1;
}

uint16_t PairCharacter(unsigned char lead, unsigned char trail) {
    const unsigned char* end = std::end(kLeadBytes);
    const unsigned char* row = std::lower_bound(std::begin(kLeadBytes), end, lead);
    if (row == end || *row != lead || trail < kTrailFirst || trail > kTrailLast)
        return kNoCharacter;
    return kPairCharacters[row - kLeadBytes][trail - kTrailFirst];
}

// The character at `at` and the bytes it covers: a lead byte takes the next
// byte along, as the opener's name checks walk a name, so a byte they took
// for a trail byte (a '/' after an unassigned lead byte) never comes out as
// a character of its own. A lead byte at the very end is no character.
uint16_t CharacterAt(const unsigned char* at, size_t left, size_t& length) {
    if (!IsCp932LeadByte(at[0])) {
        length = 1;
        return kSingleByteCharacters[at[0]];
    }
    length = left >= 2 ? 2 : 1;
    return length == 2 ? PairCharacter(at[0], at[1]) : kNoCharacter;
}

// The table's forms, and ICU's knowledge of marks and its composition
// (support/ComposedForms.h says when a sequence is composed).
struct Cp932Characters {
    bool HasForm(char32_t c) const { return FormOf(c) >= 0; }

    bool IsMark(char32_t c) const { return (U_GET_GC_MASK((UChar32)c) & U_GC_M_MASK) != 0; }

    size_t Compose(const char32_t* in, size_t count, char32_t* out) const {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
        if (U_FAILURE(status))
            return 0;
        // Two UTF-16 units at most per character, in and out.
        int32_t room = (int32_t)(2 * count), units = 0;
        WipedBuffer<UChar> typed((size_t)room), composed((size_t)room);
        for (size_t i = 0; i < count; ++i)
            U16_APPEND_UNSAFE(typed.Data(), units, (UChar32)in[i]);
        int32_t length = unorm2_normalize(nfc, typed.Data(), units, composed.Data(), room, &status);
        if (U_FAILURE(status))
            return 0;
        size_t n = 0;
        for (int32_t i = 0; i < length;) {
            if (n == count)
                return 0;
            UChar32 c = 0;
            U16_NEXT_UNSAFE(composed.Data(), i, c);
            out[n++] = (char32_t)c;
        }
        return n;
    }
};

}  // namespace

bool Utf8ToCp932(const std::string& utf8, std::string& out) {
    out.clear();
    // The text may be a phrase: reserved once, the result never moves (which
    // would leave a copy behind in the heap). No character takes more bytes
    // in CP932 than in UTF-8, nor does a composed sequence.
    out.reserve(utf8.size());
    WipedBuffer<char32_t> typed(utf8.size()), stored(utf8.size());
    const unsigned char* at = (const unsigned char*)utf8.data();
    size_t left = utf8.size(), count = 0;
    while (left > 0) {
        uint32_t code = 0;
        size_t length = Utf8SequenceLength(at, left, code);
        if (length == 0)
            return false;
        typed.Data()[count++] = code;
        at += length;
        left -= length;
    }
    size_t storedCount = 0;
    if (ComposeWhereNeeded(typed.Data(), count, Cp932Characters(), stored.Data(), storedCount) !=
        kAllHaveForms)
        return false;
    for (size_t i = 0; i < storedCount; ++i) {
        int32_t bytes = FormOf(stored.Data()[i]);
        if (bytes > 0xFF)
            out += (char)(bytes >> 8);
        out += (char)(bytes & 0xFF);
    }
    return true;
}

std::string Cp932ToUtf8(const std::string& cp932) {
    std::string out;
    // One byte may become three (half-width katakana, U+FFFD); reserved once
    // for the same reason as above.
    out.reserve(3 * cp932.size());
    const unsigned char* at = (const unsigned char*)cp932.data();
    size_t left = cp932.size();
    while (left > 0) {
        size_t length = 0;
        AppendUtf8(CharacterAt(at, left, length), out);
        at += length;
        left -= length;
    }
    return out;
}

}  // namespace zub
