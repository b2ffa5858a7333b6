// Fixed sizes of the opener's buffers; the phrase's rules are support/PhraseRules.h.
#pragma once

#include <stdint.h>

#include "support/PhraseRules.h"

namespace zub {

const uint32_t kPathBuffer = 520;  // save path, module path, browse buffer, application
// CP932 bytes of the typed phrase, terminator included.
const uint32_t kPhraseControlLimit = kPhraseOpenableBytes + 1;
const uint32_t kMessageBuffer = 1024;  // characters of a message box's text

}  // namespace zub
