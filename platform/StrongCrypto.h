// The vetted primitives the strong format is built from: PBKDF2-HMAC-SHA256,
// AES-256-GCM and a system random source. One implementation per platform:
// OpenSSL's libcrypto natively, the system's CNG (bcrypt.dll, loaded at run
// time) on Windows. Nothing here throws or allocates beyond what the
// platform's own objects need, so the stub can link it.
#pragma once

#include <stdint.h>

namespace zub::platform {

enum CryptoResult {
    kCryptoDone = 0,
    kCryptoTagMismatch,  // a message or its associated data was changed, or the key is another
    kCryptoUnavailable,  // the platform lacks the primitives (Windows before 7)
    kCryptoFailed,       // anything else the platform refused
};

const uint32_t kGcmKeySize = 32;
const uint32_t kGcmNonceSize = 12;
const uint32_t kGcmTagSize = 16;

// Whether this system has every primitive below. Windows asks only when a
// strong file is in hand, so a classic file opens wherever it did before.
bool StrongCryptoAvailable();

// PBKDF2-HMAC-SHA256 with a 32-byte output. Blocking: hundreds of
// milliseconds to seconds at the iteration counts in use, so a program with
// a window calls it from a second thread. `phrase` must not be null even
// when `phraseLength` is 0.
CryptoResult DerivePbkdf2Sha256(const uint8_t* phrase, uint32_t phraseLength, const uint8_t* salt,
                                uint32_t saltLength, uint32_t iterations, uint8_t key[kGcmKeySize]);

// Bytes from the system's cryptographic random source.
CryptoResult RandomBytes(uint8_t* out, uint32_t length);

// One AES-256 key made ready for GCM, set up once and used for every message
// of a file. Seal and Open may be called in any order and with any nonce,
// but from one thread at a time. Every pointer must be non-null, also for an
// empty message or empty associated data: one CNG (under Wine) skips the tag
// check of an empty message whose output buffer is null. `out` may be `in`.
class GcmCipher {
public:
    GcmCipher();
    ~GcmCipher();  // Close

    // Sets the key; the caller wipes its copy of `key` afterwards.
    CryptoResult Open(const uint8_t key[kGcmKeySize]);
    // Releases the key; the platform wipes the key schedule with it.
    void Close();
    bool IsOpen() const { return handle_ != 0; }

    CryptoResult Seal(const uint8_t nonce[kGcmNonceSize], const uint8_t* associated,
                      uint32_t associatedLength, const uint8_t* in, uint32_t length, uint8_t* out,
                      uint8_t tag[kGcmTagSize]);
    // On a mismatch `out` is wiped: no unauthenticated plaintext is left.
    CryptoResult Unseal(const uint8_t nonce[kGcmNonceSize], const uint8_t* associated,
                        uint32_t associatedLength, const uint8_t* in, uint32_t length, uint8_t* out,
                        const uint8_t tag[kGcmTagSize]);

    GcmCipher(const GcmCipher&) = delete;
    GcmCipher& operator=(const GcmCipher&) = delete;

private:
    // The platform's objects: natively an EVP_CIPHER_CTX; on Windows the key
    // handle (and `provider_`, the algorithm provider it was made from).
    void* handle_;
    void* provider_;
};

}  // namespace zub::platform
