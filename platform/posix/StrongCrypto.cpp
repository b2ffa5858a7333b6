// The strong format's primitives from OpenSSL's libcrypto.
#include "platform/StrongCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace zub::platform {

bool StrongCryptoAvailable() {
    return EVP_aes_256_gcm() != nullptr && EVP_sha256() != nullptr;
}

CryptoResult DerivePbkdf2Sha256(const uint8_t* phrase, uint32_t phraseLength, const uint8_t* salt,
                                uint32_t saltLength, uint32_t iterations, uint8_t key[kGcmKeySize]) {
    if (phraseLength > INT_MAX || saltLength > INT_MAX || iterations == 0 || iterations > INT_MAX)
        return kCryptoFailed;
    if (PKCS5_PBKDF2_HMAC((const char*)phrase, (int)phraseLength, salt, (int)saltLength, (int)iterations,
                          EVP_sha256(), (int)kGcmKeySize, key) != 1) {
        OPENSSL_cleanse(key, kGcmKeySize);
        return kCryptoFailed;
    }
    return kCryptoDone;
}

CryptoResult RandomBytes(uint8_t* out, uint32_t length) {
    if (length > INT_MAX)
        return kCryptoFailed;
    return RAND_bytes(out, (int)length) == 1 ? kCryptoDone : kCryptoFailed;
}

GcmCipher::GcmCipher() : handle_(nullptr), provider_(nullptr) {}

GcmCipher::~GcmCipher() {
    Close();
}

CryptoResult GcmCipher::Open(const uint8_t key[kGcmKeySize]) {
    Close();
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (!context)
        return kCryptoFailed;
    // The key schedule is made once here; each message only sets its nonce.
    if (EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, key, nullptr, 1) != 1) {
        EVP_CIPHER_CTX_free(context);
        return kCryptoFailed;
    }
    handle_ = context;
    return kCryptoDone;
}

void GcmCipher::Close() {
    // Freeing the context cleanses the key schedule it holds.
    EVP_CIPHER_CTX_free((EVP_CIPHER_CTX*)handle_);
    handle_ = nullptr;
    provider_ = nullptr;  // Windows only
}

namespace {

// The nonce and the associated data of one message, in either direction.
bool Begin(EVP_CIPHER_CTX* context, int encrypt, const uint8_t* nonce, const uint8_t* associated,
           uint32_t associatedLength) {
    int ignored = 0;
    if (associatedLength > INT_MAX)
        return false;
    if (EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, nonce, encrypt) != 1)
        return false;
    return associatedLength == 0 ||
           EVP_CipherUpdate(context, nullptr, &ignored, associated, (int)associatedLength) == 1;
}

bool Transform(EVP_CIPHER_CTX* context, const uint8_t* in, uint32_t length, uint8_t* out) {
    int written = 0;
    if (length > INT_MAX)
        return false;
    return length == 0 ||
           (EVP_CipherUpdate(context, out, &written, in, (int)length) == 1 && written == (int)length);
}

}  // namespace

CryptoResult GcmCipher::Seal(const uint8_t nonce[kGcmNonceSize], const uint8_t* associated,
                             uint32_t associatedLength, const uint8_t* in, uint32_t length, uint8_t* out,
                             uint8_t tag[kGcmTagSize]) {
    EVP_CIPHER_CTX* context = (EVP_CIPHER_CTX*)handle_;
    int written = 0;
    if (!context || !Begin(context, 1, nonce, associated, associatedLength) ||
        !Transform(context, in, length, out) || EVP_CipherFinal_ex(context, out + length, &written) != 1 ||
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, (int)kGcmTagSize, tag) != 1)
        return kCryptoFailed;
    return kCryptoDone;
}

CryptoResult GcmCipher::Unseal(const uint8_t nonce[kGcmNonceSize], const uint8_t* associated,
                               uint32_t associatedLength, const uint8_t* in, uint32_t length, uint8_t* out,
                               const uint8_t tag[kGcmTagSize]) {
    EVP_CIPHER_CTX* context = (EVP_CIPHER_CTX*)handle_;
    int written = 0;
    if (!context || !Begin(context, 0, nonce, associated, associatedLength) ||
        !Transform(context, in, length, out) ||
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, (int)kGcmTagSize, (void*)tag) != 1) {
        OPENSSL_cleanse(out, length);
        return kCryptoFailed;
    }
    if (EVP_CipherFinal_ex(context, out + length, &written) != 1) {
        OPENSSL_cleanse(out, length);
        return kCryptoTagMismatch;
    }
    return kCryptoDone;
}

}  // namespace zub::platform
