// What both programs share: set-up and release, the password record, the key
// schedule entry point, the permutation build and the chunk checksum.
#include "CipherEngine.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

namespace zub {

CipherEngine::CipherEngine()
    : plainBuffer(0),
      cipherBuffer(0),
      permutation(0),
      inversePermutation(0),
      plainView(0),
      cipherView(0),
      password(0),
      permutationLength(0),
      nameBlock(0),
      hintBlock(0) {
    memset(&trailer, 0, sizeof trailer);
}

CipherEngine::~CipherEngine() {
    Release();
}

bool CipherEngine::Initialize() {
    if (!keyTable.words)
        return false;
    srand((unsigned)time(NULL));
    Release();
    trailer.flags = kRunAfterDecrypt | kAskBeforeRun;
    trailer.magic = kTrailerMagic;
    trailer.formatWord = kFormatWord;
    plainBuffer = (uint8_t*)malloc(kMaxChunk);
    cipherBuffer = (uint8_t*)malloc(kMaxChunk);
    permutation = (uint32_t*)malloc(kMaxChunk * sizeof(uint32_t));
    password = (char*)malloc(kPasswordRecord);
    inversePermutation = (uint32_t*)malloc(kMaxChunk * sizeof(uint32_t));
    if (!plainBuffer || !cipherBuffer || !permutation || !password || !inversePermutation)
        return false;
    plainView = plainBuffer;
    cipherView = cipherBuffer;
    password[0] = 0;
    password[kMaxPhrase] = 0;
    // A new set of buffers holds no permutation yet.
    permutationLength = 0;
    return true;
}

static void FreeWiped(uint8_t*& p, uint32_t n) {
    if (!p)
        return;
    SecureZero(p, n);
    free(p);
    p = 0;
}

void CipherEngine::Release() {
    // The plaintext buffer and the password record hold secrets: wipe them
    // before the heap can hand them to anyone else.
    FreeWiped(plainBuffer, kMaxChunk);
    free(cipherBuffer);
    cipherBuffer = 0;
    free(permutation);
    permutation = 0;
    free(inversePermutation);
    inversePermutation = 0;
    FreeWiped(nameBlock, trailer.nameLength);
    FreeWiped(hintBlock, trailer.hintLength);
    uint8_t* record = (uint8_t*)password;
    FreeWiped(record, kPasswordRecord);
    password = 0;
    memset(&trailer, 0, sizeof trailer);
}

bool CipherEngine::SetPassword(const char* text) {
    if (!password)
        return false;
    if (text) {
        size_t n = strlen(text);
        if (n > kMaxPhrase)  // callers hold phrases to 4096 bytes; never overrun
            n = kMaxPhrase;
        memcpy(password, text, n);
        password[n] = 0;
    }
    size_t n = strlen(password);
    while (n > 0 && (password[n - 1] == '\r' || password[n - 1] == '\n'))
        password[--n] = 0;
    return n > 0;
}

bool CipherEngine::PrepareKey() {
    permutationLength = 0;
    if (!password)
        return false;
    return keyTable.Schedule(password);
}

void CipherEngine::BuildPermutation(uint32_t L) {
    if (L == permutationLength)
        return;
    permutationLength = L;
    uint32_t* p = permutation;
    for (uint32_t i = 0; i < L; ++i)
        p[i] = i;
    uint32_t s = keyTable.shuffleState;
    for (uint32_t i = 0; i < L; ++i) {
        s = s * kLcgMultiplier + 1u;
        uint32_t j = s % L;  // drawn from the whole range every time
        uint32_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    keyTable.shuffleState = s;
    for (uint32_t i = 0; i < L; ++i)
        inversePermutation[p[i]] = i;
}

// r = rotate-left(r ^ w, 1) over the words unrolls to the XOR of
// rotate-left(w[i], count - i), and words whose index agrees modulo 32 share
// that rotation. So the words are XORed into 32 lanes first, which carries no
// value from word to word, and each lane is rotated once at the end.
uint32_t CipherEngine::ChunkChecksum(const uint8_t* words, int32_t count) {
    if (count <= 0)
        return 0;
    uint32_t lanes[32] = {0};
    int32_t i = 0;
    for (; count - i >= 32; i += 32)
        for (int32_t m = 0; m < 32; ++m)
            lanes[m] ^= LoadLE32(words + 4 * (i + m));
    for (int32_t m = 0; i + m < count; ++m)
        lanes[m] ^= LoadLE32(words + 4 * (i + m));
    uint32_t r = 0;
    for (int32_t m = 0; m < 32; ++m) {
        unsigned s = (unsigned)(count - m) & 31u;
        r ^= (lanes[m] << s) | (lanes[m] >> ((32u - s) & 31u));
    }
    return r;
}

}  // namespace zub
