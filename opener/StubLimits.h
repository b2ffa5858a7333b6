// Fixed sizes of the opener's buffers and its one input rule.
#pragma once

#include <stdint.h>

namespace zub {

const uint32_t kPathBuffer = 520;           // save path, module path, browse buffer, application
const uint32_t kPhraseControlLimit = 4096;  // bytes read from the phrase control, terminator included
const uint32_t kMinPhraseBytes = 8;
const uint32_t kErrorNumberBuffer = 256;
const uint32_t kMessageBuffer = 1024;

}  // namespace zub
