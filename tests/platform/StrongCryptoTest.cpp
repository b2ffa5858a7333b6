// The platform's primitives against published known answers, and the
// behaviour the strong format relies on: an empty message still has its tag
// checked, a refused message leaves no plaintext, messages may be opened in
// place and in any order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../cipher/TestSupport.h"
#include "platform/StrongCrypto.h"

using namespace zub::platform;

namespace {

using zubtest::Bytes;
using zubtest::Hex;

TEST(StrongCrypto, Available) {
    EXPECT_TRUE(StrongCryptoAvailable());
}

// PBKDF2-HMAC-SHA256 of "passwd" with the salt "salt" and one iteration: the
// first 32 bytes of the 64-byte output in RFC 7914, section 11.
TEST(StrongCrypto, Pbkdf2KnownAnswer) {
    uint8_t key[kGcmKeySize];
    ASSERT_EQ(DerivePbkdf2Sha256((const uint8_t*)"passwd", 6, (const uint8_t*)"salt", 4, 1, key),
              kCryptoDone);
    EXPECT_EQ(Hex(key, sizeof key), "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
}

// AES-256-GCM with the all-zero key and nonce (test cases 13 and 14 of the
// test vectors published with GCM): the empty message, and one block of zeros.
TEST(StrongCrypto, GcmKnownAnswers) {
    const uint8_t key[kGcmKeySize] = {}, nonce[kGcmNonceSize] = {};
    GcmCipher cipher;
    ASSERT_EQ(cipher.Open(key), kCryptoDone);
    uint8_t none[1] = {0}, tag[kGcmTagSize];
    ASSERT_EQ(cipher.Seal(nonce, none, 0, none, 0, none, tag), kCryptoDone);
    EXPECT_EQ(Hex(tag, sizeof tag), "530f8afbc74536b9a963b4f1c4cb738b");
    uint8_t block[16] = {};
    ASSERT_EQ(cipher.Seal(nonce, none, 0, block, sizeof block, block, tag), kCryptoDone);
    EXPECT_EQ(Hex(block, sizeof block), "cea7403d4d606b6e074ec5d3baf39d18");
    EXPECT_EQ(Hex(tag, sizeof tag), "d0d1c8a799996bf0265b98b5d48ab919");
    ASSERT_EQ(cipher.Unseal(nonce, none, 0, block, sizeof block, block, tag), kCryptoDone);
    EXPECT_EQ(Hex(block, sizeof block), std::string(32, '0'));
}

class GcmMessages : public ::testing::Test {
protected:
    void SetUp() override {
        uint8_t key[kGcmKeySize];
        for (uint32_t i = 0; i < kGcmKeySize; ++i)
            key[i] = (uint8_t)(i * 7 + 1);
        ASSERT_EQ(cipher.Open(key), kCryptoDone);
    }
    static void Nonce(uint8_t index, uint8_t nonce[kGcmNonceSize]) {
        memset(nonce, 0, kGcmNonceSize);
        nonce[7] = index;
    }
    GcmCipher cipher;
    const Bytes associated = Bytes(100, 0xAD);
};

// The check of the strong format is the tag of an empty message: a changed
// tag, nonce or associated data must each fail, as a wrong key does.
TEST_F(GcmMessages, EmptyMessageTagIsChecked) {
    uint8_t nonce[kGcmNonceSize], tag[kGcmTagSize], none[1] = {0};
    Nonce(0, nonce);
    ASSERT_EQ(cipher.Seal(nonce, associated.data(), (uint32_t)associated.size(), none, 0, none, tag),
              kCryptoDone);
    EXPECT_EQ(cipher.Unseal(nonce, associated.data(), (uint32_t)associated.size(), none, 0, none, tag),
              kCryptoDone);

    uint8_t changedTag[kGcmTagSize];
    memcpy(changedTag, tag, sizeof tag);
    changedTag[15] ^= 1;
    EXPECT_EQ(cipher.Unseal(nonce, associated.data(), (uint32_t)associated.size(), none, 0, none, changedTag),
              kCryptoTagMismatch);
    Bytes changedData = associated;
    changedData[99] ^= 1;
    EXPECT_EQ(cipher.Unseal(nonce, changedData.data(), (uint32_t)changedData.size(), none, 0, none, tag),
              kCryptoTagMismatch);
    uint8_t otherNonce[kGcmNonceSize];
    Nonce(1, otherNonce);
    EXPECT_EQ(cipher.Unseal(otherNonce, associated.data(), (uint32_t)associated.size(), none, 0, none, tag),
              kCryptoTagMismatch);
    GcmCipher other;
    uint8_t otherKey[kGcmKeySize] = {};
    ASSERT_EQ(other.Open(otherKey), kCryptoDone);
    EXPECT_EQ(other.Unseal(nonce, associated.data(), (uint32_t)associated.size(), none, 0, none, tag),
              kCryptoTagMismatch);
}

// Sealed messages open in another order than they were sealed, in place; a
// refused one leaves its output wiped, not half-decrypted.
TEST_F(GcmMessages, AnyOrderInPlaceAndWipedOnMismatch) {
    const uint32_t length = 1000;
    Bytes messages[3];
    uint8_t tags[3][kGcmTagSize];
    for (uint8_t i = 0; i < 3; ++i) {
        messages[i] = Bytes(length, (uint8_t)(0x41 + i));
        uint8_t nonce[kGcmNonceSize];
        Nonce(i, nonce);
        ASSERT_EQ(cipher.Seal(nonce, associated.data(), (uint32_t)associated.size(), messages[i].data(),
                              length, messages[i].data(), tags[i]),
                  kCryptoDone);
        EXPECT_NE(messages[i], Bytes(length, (uint8_t)(0x41 + i)));
    }
    for (uint8_t i : {2, 0, 1}) {
        uint8_t nonce[kGcmNonceSize];
        Nonce(i, nonce);
        ASSERT_EQ(cipher.Unseal(nonce, associated.data(), (uint32_t)associated.size(), messages[i].data(),
                                length, messages[i].data(), tags[i]),
                  kCryptoDone);
        EXPECT_EQ(messages[i], Bytes(length, (uint8_t)(0x41 + i)));
    }

    uint8_t nonce[kGcmNonceSize];
    Nonce(0, nonce);
    Bytes sealed(length, 0x41);
    ASSERT_EQ(cipher.Seal(nonce, associated.data(), (uint32_t)associated.size(), sealed.data(), length,
                          sealed.data(), tags[0]),
              kCryptoDone);
    sealed[500] ^= 1;
    Bytes out(length, 0x55);
    EXPECT_EQ(cipher.Unseal(nonce, associated.data(), (uint32_t)associated.size(), sealed.data(), length,
                            out.data(), tags[0]),
              kCryptoTagMismatch);
    EXPECT_EQ(out, Bytes(length, 0));
}

TEST(StrongCrypto, RandomBytesDiffer) {
    uint8_t a[16], b[16];
    ASSERT_EQ(RandomBytes(a, sizeof a), kCryptoDone);
    ASSERT_EQ(RandomBytes(b, sizeof b), kCryptoDone);
    EXPECT_NE(Hex(a, sizeof a), Hex(b, sizeof b));
}

TEST(StrongCrypto, ClosedCipherRefuses) {
    GcmCipher cipher;
    uint8_t nonce[kGcmNonceSize] = {}, tag[kGcmTagSize] = {}, none[1] = {0};
    EXPECT_FALSE(cipher.IsOpen());
    EXPECT_EQ(cipher.Seal(nonce, none, 0, none, 0, none, tag), kCryptoFailed);
    EXPECT_EQ(cipher.Unseal(nonce, none, 0, none, 0, none, tag), kCryptoFailed);
}

}  // namespace
