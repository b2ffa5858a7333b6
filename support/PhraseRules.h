// The rules of a password phrase, for every front end, both formats and the
// key derivation alike. A phrase is counted in the bytes of code page 932,
// the form it is keyed with (a Japanese character takes two), and the line
// breaks at its end are never keyed with: a phrase read from a file or typed
// into a multi-line box opens the file whether or not they were there.
#pragma once

#include <stdint.h>

namespace zub {

const uint32_t kPhraseMinBytes = 8;
// The longest phrase the sealer's checks let through (message 112 names it).
const uint32_t kPhraseMaxBytes = 4096;
// The decrypting program reads at most this much of a phrase: a longer one
// would seal a file nobody can open.
const uint32_t kPhraseOpenableBytes = 4095;
// The sealer dialog's phrase box refuses more before the checks run.
const uint32_t kPhraseBoxBytes = 1024;

// The phrase's length without the CR and LF bytes at its end: the bytes the
// key is made from.
inline uint32_t KeyedPhraseLength(const uint8_t* phrase, uint32_t length) {
    while (length > 0 && (phrase[length - 1] == '\r' || phrase[length - 1] == '\n'))
        --length;
    return length;
}

enum PhraseCheck { kPhraseFits, kPhraseShort, kPhraseLong };

// What is counted against the limits: the bytes as typed (the classic
// format's checks always counted line breaks at the end), or only the bytes
// keyed with (the strong format, and the native sealer for both).
enum PhraseCounting { kCountTyped, kCountKeyed };

// At least kPhraseMinBytes and at most maxBytes, counted as asked.
inline PhraseCheck CheckPhrase(const char* phrase, uint32_t length, PhraseCounting counting,
                               uint32_t maxBytes) {
    if (counting == kCountKeyed)
        length = KeyedPhraseLength((const uint8_t*)phrase, length);
    if (length < kPhraseMinBytes)
        return kPhraseShort;
    return length > maxBytes ? kPhraseLong : kPhraseFits;
}

}  // namespace zub
