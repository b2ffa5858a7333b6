// Reading and writing one UTF-8 sequence, strictly: the terminal's text is
// checked before it is shown or converted, so a forged byte sequence can
// neither hide a control character nor slip past the CP932 conversion.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace zub {

// The length of the valid UTF-8 sequence at `at` (of `left` bytes, at least
// one), with its code point in `code`; 0 when it is not valid there.
// Overlong forms, surrogates and values past U+10FFFF are not valid.
size_t Utf8SequenceLength(const unsigned char* at, size_t left, uint32_t& code);

// Appends the UTF-8 form of `code`, a code point that is no surrogate.
void AppendUtf8(uint32_t code, std::string& out);

}  // namespace zub
