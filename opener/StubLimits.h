// Fixed sizes of the opener's buffers and its one input rule.
#pragma once

#include <stdint.h>

namespace zub {

const uint32_t kPathBuffer = 520;           // save path, module path, browse buffer, application
const uint32_t kPhraseControlLimit = 4096;  // CP932 bytes of the typed phrase, terminator included
const uint32_t kMinPhraseBytes = 8;
const uint32_t kMessageBuffer = 1024;  // characters of a message box's text

}  // namespace zub
