#include "Cp932Text.h"

#include <stdint.h>

#include <algorithm>
#include <iterator>

#include "Utf8Sequence.h"
#include "support/Cp932.h"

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

}  // namespace

bool Utf8ToCp932(const std::string& utf8, std::string& out) {
    out.clear();
    // The text may be a phrase: reserved once, the result never moves (which
    // would leave a copy behind in the heap). No character takes more bytes
    // in CP932 than in UTF-8.
    out.reserve(utf8.size());
    const unsigned char* at = (const unsigned char*)utf8.data();
    size_t left = utf8.size();
    while (left > 0) {
        uint32_t code = 0;
        size_t length = Utf8SequenceLength(at, left, code);
        int32_t bytes = length ? FormOf(code) : -1;
        if (bytes < 0)
            return false;
        if (bytes > 0xFF)
            out += (char)(bytes >> 8);
        out += (char)(bytes & 0xFF);
        at += length;
        left -= length;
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
