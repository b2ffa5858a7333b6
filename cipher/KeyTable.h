// The 16 KiB key table derived from the password phrase. The chunk transform
// keeps changing it, so it is rebuilt from the phrase for every file and
// every decryption attempt.
#pragma once

#include <stdint.h>

namespace zub {

class KeyTable {
public:
    KeyTable();
    ~KeyTable();

    // Fills the table from the phrase and runs the chained pass.
    // False (and nothing changed) for an empty phrase or a missing table.
    bool Schedule(const char* text);

    uint32_t shuffleState;
    uint32_t scheduleState;
    uint32_t* words;  // 4096 words K[0..4095], host order

private:
    KeyTable(const KeyTable&);
    KeyTable& operator=(const KeyTable&);
};

}  // namespace zub
