// The classic format's engine: one object per program that holds everything
// a classic sealing or opening run needs: the work buffers, the permutation,
// the password record, the key table, the trailer and the scrambled name and
// hint blocks. The strong format has an engine of its own (cipher/strong/);
// the two share only the byte helpers of support/Bytes.h.
//
// The encrypting and decrypting halves live in separate source files so that
// the opener links no encrypting code and the sealer no decrypting code.
#pragma once

#include <stdint.h>

#include "CipherConstants.h"
#include "KeyTable.h"
#include "Trailer.h"
#include "support/Bytes.h"

namespace zub {

class CipherEngine {
public:
    CipherEngine();
    ~CipherEngine();

    bool Initialize();
    void Release();
    bool SetPassword(const char* text);
    bool PrepareKey();

    // Encrypting side. The caller has put n plaintext bytes (1..65536) at
    // plainView + 8; returns the framed length L, the chunk is at cipherView.
    uint32_t EncryptChunk(uint32_t n);
    // As EncryptChunk, with the L - 8 - n pad bytes after the body already
    // placed by the caller instead of drawn from the generator.
    uint32_t EncryptChunkWithPad(uint32_t n);
    void SetNameBlock(const char* name);
    // False, and the hint block unchanged, for a hint the 16-bit length
    // field cannot describe.
    bool SetHintBlock(const char* hint);

    // Decrypting side. The caller has put L encrypted bytes at cipherView;
    // returns n with the plaintext at plainView + 8, or 0 when the chunk is
    // malformed or fails its check.
    uint32_t DecryptChunk(uint32_t L);
    void RevealNameBlock();
    void RevealHintBlock();

    static uint32_t ChunkChecksum(const uint8_t* words, int32_t count);

    uint8_t* plainBuffer;
    uint8_t* cipherBuffer;
    uint32_t* permutation;
    // permutation's inverse, built with it: it lets the encrypting side
    // gather its output in order instead of scattering it.
    uint32_t* inversePermutation;
    uint8_t* plainView;
    uint8_t* cipherView;
    char* password;
    Trailer trailer;
    KeyTable keyTable;
    uint32_t permutationLength;
    uint8_t* nameBlock;
    uint8_t* hintBlock;

protected:
    // Builds the byte permutation for a chunk of length L, or keeps the one
    // built last when L is unchanged (the shuffle state then stays put).
    void BuildPermutation(uint32_t L);

    // The named steps of the transform, each over a framed chunk of L bytes.
    void PermuteBytes(uint32_t L);
    void ChainWords(uint32_t L, uint32_t seed);
    void ApplyKeyStream(uint32_t L);
    void UnpermuteBytes(uint32_t L);
    void UnchainWords(uint32_t L, uint32_t seed);
    void RemoveKeyStream(uint32_t L);

private:
    CipherEngine(const CipherEngine&);
    CipherEngine& operator=(const CipherEngine&);
};

}  // namespace zub
