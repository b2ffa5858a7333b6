#include "TerminalText.h"

#include <stdint.h>

#include "Cp932Text.h"
#include "Utf8Sequence.h"

namespace zub {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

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
        size_t length = Utf8SequenceLength(at, left, code);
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
