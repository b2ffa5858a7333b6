// Name and hint blocks, reading side: undo the key-byte XOR in place and turn
// the key byte into the terminator.
#include "CipherEngine.h"

namespace zub {

static void RevealInPlace(uint8_t* block, uint16_t length) {
    // A length of 0 never comes from the writer; the block must then hold
    // at least one byte for the terminator (the reader allocates it so).
    if (!block)
        return;
    if (length == 0) {
        block[0] = 0;
        return;
    }
    uint32_t t = length - 1u;
    uint8_t key = block[t];
    for (uint32_t i = 0; i < t; ++i)
        block[i] ^= key;
    block[t] = 0;
}

void CipherEngine::RevealNameBlock() {
    RevealInPlace(nameBlock, trailer.nameLength);
}

void CipherEngine::RevealHintBlock() {
    RevealInPlace(hintBlock, trailer.hintLength);
}

}  // namespace zub
