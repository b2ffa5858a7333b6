#include "TerminalText.h"

#include <stdint.h>

#include "Cp932Text.h"

namespace zub {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence at `at` (of `left` bytes), or 0.
// Overlong forms, surrogates and values past U+10FFFF are not valid.
size_t SequenceLength(const unsigned char* at, size_t left, uint32_t& code) {
    unsigned char lead = at[0];
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || length > left)
        return 0;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (at[i] & 0x3F);
    }
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool IsControl(uint32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

std::string ForTerminal(const std::string& utf8) {
    std::string out;
    const unsigned char* at = (const unsigned char*)utf8.data();
    size_t left = utf8.size();
    while (left > 0) {
        uint32_t code = 0;
        size_t length = SequenceLength(at, left, code);
        if (length == 0) {
            out += kReplacement;
            length = 1;
        } else if (IsControl(code) && code != '\n' && code != '\t') {
            if (code != '\r')
                out += kReplacement;
        } else {
            out.append((const char*)at, length);
        }
        at += length;
        left -= length;
    }
    return out;
}

std::string Cp932ForTerminal(const char* cp932) {
    return ForTerminal(Cp932ToUtf8(cp932 ? cp932 : ""));
}

}  // namespace zub
