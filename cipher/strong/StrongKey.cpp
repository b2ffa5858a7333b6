/*
 * Turns a phrase or a ready key into an opened cipher and maps platform results to statuses; the
 * phrase path derives the key with PBKDF2 from the trailer's salt and iterations, passes it to the
 * key path, and wipes it on every outcome.
 */
#include "StrongKey.h"

#include "support/Bytes.h"
#include "support/PhraseRules.h"

namespace zub {

StrongStatus StrongStatusOf(platform::CryptoResult result) {
    switch (result) {
        case platform::kCryptoDone:
            return kStrongOk;
        case platform::kCryptoUnavailable:
            return kStrongCryptoUnavailable;
        default:
            return kStrongCryptoFailed;
    }
}

StrongStatus OpenStrongKey(const uint8_t* phrase, uint32_t length, const StrongTrailer& trailer,
                           platform::GcmCipher& cipher) {
    // Trailing line breaks are cut before the length test: "abcdefg\r\n" keeps 7 bytes and is
    // refused.
    length = KeyedPhraseLength(phrase, length);
    if (length < kPhraseMinBytes)
        return kStrongPhraseTooShort;
    uint8_t key[kStrongKeySize];
    platform::CryptoResult result =
        platform::DerivePbkdf2Sha256(phrase, length, trailer.salt, kStrongSaltSize, trailer.iterations, key);
    StrongStatus status = StrongStatusOf(result);
    if (status == kStrongOk)
        status = OpenStrongKey(key, cipher);
    SecureZero(key, sizeof key);
    return status;
}

StrongStatus OpenStrongKey(const uint8_t key[kStrongKeySize], platform::GcmCipher& cipher) {
    return StrongStatusOf(cipher.Open(key));
}

}  // namespace zub
