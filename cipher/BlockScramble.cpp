// Name and hint blocks, writing side: the text XORed with one random key
// byte, followed by that byte. This only keeps the text from being read at a
// glance; it is no encryption.
#include <stdlib.h>
#include <string.h>

#include "CipherEngine.h"

namespace zub {

static uint16_t ScrambleInto(uint8_t*& block, uint16_t oldLength, const char* text, uint32_t t) {
    if (block) {
        SecureZero(block, oldLength);
        free(block);
    }
    block = (uint8_t*)malloc(t + 1);
    if (!block)
        return 0;
    uint8_t key = (uint8_t)rand();
    for (uint32_t i = 0; i < t; ++i)
        block[i] = (uint8_t)text[i] ^ key;
    block[t] = key;
    return (uint16_t)(t + 1);
}

// Longest text whose block length (text + key byte) fits the 16-bit field.
static const uint32_t kMaxBlockText = 0xFFFE;

void CipherEngine::SetNameBlock(const char* name) {
    uint32_t t = (uint32_t)strlen(name);
    if (t > kMaxBlockText)  // file names are far shorter; never wrap the length
        t = kMaxBlockText;
    trailer.nameLength = ScrambleInto(nameBlock, trailer.nameLength, name, t);
}

bool CipherEngine::SetHintBlock(const char* hint) {
    uint32_t t = (uint32_t)strlen(hint);
    if (t > kMaxBlockText)
        return false;
    trailer.hintLength = ScrambleInto(hintBlock, trailer.hintLength, hint, t);
    return true;
}

}  // namespace zub
