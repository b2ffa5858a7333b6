// The strong reader over a whole file, unlocked with one fixed key so that
// inputs derived from the seeds (all sealed under that key) get past the
// check and the pieces' tags. The key is derived once: a derivation per
// input would leave the fuzzer a few dozen runs a second. Besides the
// sanitizers it checks that a file opens to exactly its plaintext length,
// and that a refused piece leaves no plaintext behind.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "cipher/SealedFormat.h"
#include "cipher/strong/StrongReader.h"
#include "platform/StrongCrypto.h"

using namespace zub;

namespace {

// The seeds' phrase, salt and iteration count (fuzz/make-seeds.sh).
const char kPhrase[] = "correct horse battery";
const uint8_t kSaltByte = 0x10;
const uint32_t kIterations = 100000;

[[noreturn]] void Broken(const char* what) {
    fprintf(stderr, "broken promise: %s\n", what);
    abort();
}

const uint8_t* FixedKey() {
    static uint8_t key[kStrongKeySize];
    static bool derived = [] {
        uint8_t salt[kStrongSaltSize];
        memset(salt, kSaltByte, sizeof salt);
        return platform::DerivePbkdf2Sha256((const uint8_t*)kPhrase, sizeof kPhrase - 1, salt, sizeof salt,
                                            kIterations, key) == platform::kCryptoDone;
    }();
    if (!derived)
        Broken("no key");
    return key;
}

bool AllZero(const uint8_t* p, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* key = FixedKey();
    const uint32_t tailLength = size < kStrongTrailerSize ? (uint32_t)size : kStrongTrailerSize;
    if (IdentifySealedFormat(data + size - tailLength, tailLength) != kSealedFormatStrong)
        return 0;
    StrongReader reader;
    if (reader.Load(data + size - kStrongTrailerSize, size) != kStrongOk)
        return 0;
    memcpy(reader.TailSpace(), data + reader.TailOffset(), reader.TailLength());
    if (reader.UnlockWithKey(key) != kStrongOk)
        return 0;

    std::vector<uint8_t> plain(kStrongPiece);
    uint64_t opened = 0;
    for (uint64_t i = 0; i < reader.PieceCount(); ++i) {
        const uint32_t length = reader.PiecePlainLength(i);
        if (reader.PieceOffset(i) + reader.PieceSealedLength(i) > size)
            Broken("a piece reaches past the file");
        memset(plain.data(), 0xEE, length);
        StrongStatus status = reader.OpenPiece(i, data + reader.PieceOffset(i), plain.data());
        if (status != kStrongOk) {
            if (status != kStrongDamaged)
                Broken("a piece neither opens nor is damaged");
            if (!AllZero(plain.data(), length))
                Broken("a refused piece left plaintext");
            return 0;
        }
        opened += length;
    }
    if (opened != reader.Trailer().plainLength)
        Broken("opened other than the plaintext length");
    return 0;
}
