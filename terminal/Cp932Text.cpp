#include "Cp932Text.h"

#include <errno.h>
#include <iconv.h>

#include "opener/Cp932.h"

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
    return ok;
}

}  // namespace

bool Utf8ToCp932(const std::string& utf8, std::string& out) {
    // iconv maps a few characters one way only (the yen sign becomes 0x5C,
    // the backslash, and the overline 0x7E): stored that way they would come
    // back as something else, so only text that survives the way back counts.
    std::string back;
    return Convert("CP932", "UTF-8", utf8, out, 0) && Convert("UTF-8", "CP932", out, back, 0) && back == utf8;
}

std::string Cp932ToUtf8(const std::string& cp932) {
    std::string out;
    Convert("UTF-8", "CP932", cp932, out, "\xEF\xBF\xBD");
    return out;
}

}  // namespace zub
