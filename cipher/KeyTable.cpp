/*
 * Builds and wipes the key table: Schedule fills it with the phrase reversed and repeated, then
 * chains every word into the next; its end state seeds the shuffle.
 */
#include "KeyTable.h"

#include <stdlib.h>
#include <string.h>

#include "CipherConstants.h"
#include "CipherEngine.h"

namespace zub {

KeyTable::KeyTable() : shuffleState(0), scheduleState(0) {
    words = (uint32_t*)malloc(kKeyBytes);
}

KeyTable::~KeyTable() {
    if (words) {
        // The table is derived from the phrase, so it is wiped before the heap reuses it.
        SecureZero(words, kKeyBytes);
        free(words);
    }
}

bool KeyTable::Schedule(const char* text) {
    uint32_t n = text ? (uint32_t)strlen(text) : 0;
    if (n == 0 || !words)
        return false;

    // The phrase, byte-reversed and repeated, fills the table; the last
    // copy is cut where the table ends.
    uint8_t* bytes = (uint8_t*)words;
    for (uint32_t k = 0, i = 0; k < kKeyBytes; ++k) {
        // For "abc" the bytes run c, b, a, c, b, a, and so on.
        bytes[k] = (uint8_t)text[n - 1 - i];
        if (++i == n)
            i = 0;
    }
    // Words are read little-endian, so the table comes out the same on any host.
    for (uint32_t i = 0; i < kKeyWords; ++i)
        words[i] = LoadLE32(bytes + 4 * i);

    // The chain starts from the last word, so every word depends on the table's end.
    uint32_t s = words[kKeyWords - 1] * kLcgMultiplier + 1u;
    scheduleState = s;
    for (uint32_t i = 0; i < kKeyWords; ++i) {
        words[i] ^= scheduleState;
        scheduleState = RotateLeft(words[i], 1) + kScheduleAdd;
    }
    shuffleState = scheduleState;
    return true;
}

}  // namespace zub
