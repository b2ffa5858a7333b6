// The password phrase of one sealing run: the bytes the file is keyed with,
// in code page 932 and without the line breaks at its end, in one buffer of
// its own. The buffer never moves or grows, so no copy is left behind in
// memory given back; it is wiped whenever the phrase is replaced or given up.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "support/PhraseRules.h"

namespace zub {

class PassPhrase {
public:
    PassPhrase();
    ~PassPhrase();

    // Keeps the bytes phrase (CP932, as typed) is keyed with. False, and
    // the phrase empty, when they do not fit the rules' longest phrase.
    bool Assign(const char* phrase, uint32_t length);
    void Clear();

    // Zero-terminated.
    const char* Text() const { return m_bytes; }
    uint32_t Length() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }

    // The buffer itself, for keeping its pages out of swap.
    const void* Storage() const { return m_bytes; }
    static size_t StorageSize() { return kPhraseMaxBytes + 1; }

    PassPhrase(const PassPhrase&) = delete;
    PassPhrase& operator=(const PassPhrase&) = delete;

private:
    char m_bytes[kPhraseMaxBytes + 1];
    uint32_t m_length;
};

}  // namespace zub
