#include "Cp932Text.h"

#include <errno.h>
#include <iconv.h>

#include "support/Cp932.h"

namespace zub {

namespace {

// Bytes one unconvertible CP932 character covers: a lead byte takes the next
// byte along, as the opener's name checks walk a name, so a byte they took
// for a trail byte (a '/' after an unassigned lead byte) never comes out as
// a character of its own.
size_t Cp932CharacterLength(const char* at, size_t left) {
    return left >= 2 && IsCp932LeadByte((unsigned char)*at) ? 2 : 1;
}

// One conversion through iconv. `replacement` is emitted for each character
// that cannot be converted; without one the conversion fails there.
bool Convert(const char* to, const char* from, const std::string& in, std::string& out,
             const char* replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1)
        return false;
    out.clear();
    // The text may be a phrase: the result never grows (which would leave a
    // copy behind in the heap), and the buffer is wiped after.
    out.reserve(3 * in.size() + 4);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[256];
    bool ok = true;
    while (ok) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = srcLeft ? iconv(cd, &src, &srcLeft, &dst, &dstLeft) : iconv(cd, 0, 0, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (r != (size_t)-1) {
            if (srcLeft == 0)
                break;
            continue;
        }
        if (errno == E2BIG)
            continue;
        if ((errno == EILSEQ || errno == EINVAL) && replacement && srcLeft) {
            out += replacement;
            size_t skipped = Cp932CharacterLength(src, srcLeft);
            src += skipped;
            srcLeft -= skipped;
            continue;
        }
        ok = false;
    }
    iconv_close(cd);
    volatile char* wipe = buffer;
    for (size_t i = 0; i < sizeof buffer; ++i)
        wipe[i] = 0;
    return ok;
}

// Single-byte characters below 0x80, walking the text as CP932 (a trail
// byte of a double-byte character may lie in that range too).
size_t AsciiCharacters(const std::string& cp932) {
    size_t count = 0;
    for (size_t i = 0; i < cp932.size(); ++i) {
        unsigned char b = (unsigned char)cp932[i];
        if (IsCp932LeadByte(b))
            ++i;
        else if (b < 0x80)
            ++count;
    }
    return count;
}

}  // namespace

bool Utf8ToCp932(const std::string& utf8, std::string& out) {
    if (!Convert("CP932", "UTF-8", utf8, out, 0))
        return false;
    // iconv maps a few characters onto ASCII (the yen sign onto 0x5C, the
    // backslash, and the overline onto 0x7E): stored so they would be read
    // as path separators or other signs, so such text is refused. Other
    // many-to-one mappings (the wave dash and the full-width tilde share
    // 0x8160) are the usual CP932 readings and stay.
    size_t ascii = 0;
    for (char c : utf8)
        ascii += (unsigned char)c < 0x80;
    return AsciiCharacters(out) == ascii;
}

std::string Cp932ToUtf8(const std::string& cp932) {
    std::string out;
    Convert("UTF-8", "CP932", cp932, out, "\xEF\xBF\xBD");
    return out;
}

}  // namespace zub
