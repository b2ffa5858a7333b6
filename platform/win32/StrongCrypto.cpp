// The strong format's primitives from the system's CNG. bcrypt.dll and its
// functions are looked up at run time, on the first call that needs them:
// a program that never touches a strong file runs wherever it ran before,
// and a system without them (before Windows 7) gets kCryptoUnavailable.
//
// Everything here is plain data without constructors, because the stub runs
// no C run-time start-up to construct static objects.
#include "platform/StrongCrypto.h"

#include <string.h>
#include <windows.h>
// windows.h first: bcrypt.h builds on its types.
#include <bcrypt.h>

namespace zub::platform {

namespace {

const NTSTATUS kStatusAuthTagMismatch = (NTSTATUS)0xC000A002L;

// The functions by their place in kCngNames, which lists them in this order.
enum CngFunction {
    kOpenAlgorithm,
    kCloseAlgorithm,
    kSetProperty,
    kGenerateKey,
    kDestroyKey,
    kEncrypt,
    kDecrypt,
    kDeriveKeyPbkdf2,
    kGenRandom,
    kCngFunctions
};
const char kCngNames[] =
    "BCryptOpenAlgorithmProvider\0BCryptCloseAlgorithmProvider\0BCryptSetProperty\0"
    "BCryptGenerateSymmetricKey\0BCryptDestroyKey\0BCryptEncrypt\0BCryptDecrypt\0"
    "BCryptDeriveKeyPBKDF2\0BCryptGenRandom\0";

enum CngState { kCngNotLoaded = 0, kCngLoaded, kCngMissing };

void* cng[kCngFunctions];
volatile LONG cngState;

// A function of the table with its own type, e.g. Cng(kDecrypt, BCryptDecrypt).
#define Cng(index, function) ((decltype(&function))cng[index])

// The library by its full path in the system folder: a bare name would be
// looked up in the folder of the sealed file first, where anyone who can
// leave a file next to it could plant their own.
HMODULE LoadSystemBcrypt() {
    static const WCHAR kName[] = L"\\bcrypt.dll";
    WCHAR path[MAX_PATH];
    UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + sizeof kName / sizeof kName[0] > MAX_PATH)
        return 0;
    return LoadLibraryW(lstrcatW(path, kName));
}

bool FindAll(HMODULE library, void** found) {
    const char* name = kCngNames;
    for (int i = 0; i < kCngFunctions; ++i, name += strlen(name) + 1) {
        found[i] = (void*)GetProcAddress(library, name);
        if (!found[i])
            return false;
    }
    return true;
}

// Two threads that both arrive here first load the same library and find
// the same addresses: the race is harmless, and the state is published
// only after the table is complete. The library stays loaded for the life
// of the process, also when it lacks a function.
bool CngReady() {
    if (cngState == kCngNotLoaded) {
        void* found[kCngFunctions];
        HMODULE library = LoadSystemBcrypt();
        bool complete = library && FindAll(library, found);
        if (complete)
            CopyMemory(cng, found, sizeof cng);
        InterlockedExchange(&cngState, complete ? kCngLoaded : kCngMissing);
    }
    return cngState == kCngLoaded;
}

void Wipe(void* bytes, uint32_t length) {
    SecureZeroMemory(bytes, length);
}

// The parameters of one GCM message, on a stack aligned to 4 bytes only
// (how the stub is built): the record's 64-bit counter would otherwise make
// every caller realign its frame, and x86 reads it unaligned as well.
#pragma pack(push, 4)
struct MessageInfo {
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
};
#pragma pack(pop)

// The parameters of one GCM message. CNG reads the nonce and associated
// data and fills or checks the tag; the pointers are passed on as given,
// never replaced by null for an empty message.
void DescribeMessage(MessageInfo& message, const uint8_t* nonce, const uint8_t* associated,
                     uint32_t associatedLength, const uint8_t* tag) {
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO& info = message.info;
    BCRYPT_INIT_AUTH_MODE_INFO(info);
    info.pbNonce = (PUCHAR)nonce;
    info.cbNonce = kGcmNonceSize;
    info.pbAuthData = (PUCHAR)associated;
    info.cbAuthData = associatedLength;
    info.pbTag = (PUCHAR)tag;
    info.cbTag = kGcmTagSize;
}

}  // namespace

bool StrongCryptoAvailable() {
    return CngReady();
}

CryptoResult DerivePbkdf2Sha256(const uint8_t* phrase, uint32_t phraseLength, const uint8_t* salt,
                                uint32_t saltLength, uint32_t iterations, uint8_t key[kGcmKeySize]) {
    if (!CngReady())
        return kCryptoUnavailable;
    if (iterations == 0)
        return kCryptoFailed;
    BCRYPT_ALG_HANDLE hmac = 0;
    if (Cng(kOpenAlgorithm, BCryptOpenAlgorithmProvider)(&hmac, BCRYPT_SHA256_ALGORITHM, 0,
                                                         BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0)
        return kCryptoFailed;
    NTSTATUS status = Cng(kDeriveKeyPbkdf2, BCryptDeriveKeyPBKDF2)(
        hmac, (PUCHAR)phrase, phraseLength, (PUCHAR)salt, saltLength, iterations, key, kGcmKeySize, 0);
    Cng(kCloseAlgorithm, BCryptCloseAlgorithmProvider)(hmac, 0);
    if (status != 0) {
        Wipe(key, kGcmKeySize);
        return kCryptoFailed;
    }
    return kCryptoDone;
}

CryptoResult RandomBytes(uint8_t* out, uint32_t length) {
    if (!CngReady())
        return kCryptoUnavailable;
    return Cng(kGenRandom, BCryptGenRandom)(0, out, length, BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0
               ? kCryptoDone
               : kCryptoFailed;
}

GcmCipher::GcmCipher() : handle_(0), provider_(0) {}

GcmCipher::~GcmCipher() {
    Close();
}

CryptoResult GcmCipher::Open(const uint8_t key[kGcmKeySize]) {
    Close();
    if (!CngReady())
        return kCryptoUnavailable;
    BCRYPT_ALG_HANDLE aes = 0;
    if (Cng(kOpenAlgorithm, BCryptOpenAlgorithmProvider)(&aes, BCRYPT_AES_ALGORITHM, 0, 0) != 0)
        return kCryptoFailed;
    BCRYPT_KEY_HANDLE keyHandle = 0;
    // CNG allocates the key object itself and copies the key into it.
    if (Cng(kSetProperty, BCryptSetProperty)(aes, BCRYPT_CHAINING_MODE, (PUCHAR)BCRYPT_CHAIN_MODE_GCM,
                                             sizeof BCRYPT_CHAIN_MODE_GCM, 0) != 0 ||
        Cng(kGenerateKey, BCryptGenerateSymmetricKey)(aes, &keyHandle, 0, 0, (PUCHAR)key, kGcmKeySize, 0) !=
            0) {
        Cng(kCloseAlgorithm, BCryptCloseAlgorithmProvider)(aes, 0);
        return kCryptoFailed;
    }
    provider_ = aes;
    handle_ = keyHandle;
    return kCryptoDone;
}

void GcmCipher::Close() {
    // Destroying the key wipes the key object CNG made for it.
    if (handle_)
        Cng(kDestroyKey, BCryptDestroyKey)(handle_);
    if (provider_)
        Cng(kCloseAlgorithm, BCryptCloseAlgorithmProvider)(provider_, 0);
    handle_ = 0;
    provider_ = 0;
}

CryptoResult GcmCipher::Seal(const uint8_t nonce[kGcmNonceSize], const uint8_t* associated,
                             uint32_t associatedLength, const uint8_t* in, uint32_t length, uint8_t* out,
                             uint8_t tag[kGcmTagSize]) {
    if (!handle_)
        return kCryptoFailed;
    MessageInfo info;
    DescribeMessage(info, nonce, associated, associatedLength, tag);
    ULONG written = 0;
    NTSTATUS status =
        Cng(kEncrypt, BCryptEncrypt)(handle_, (PUCHAR)in, length, &info.info, 0, 0, out, length, &written, 0);
    return status == 0 && written == length ? kCryptoDone : kCryptoFailed;
}

CryptoResult GcmCipher::Unseal(const uint8_t nonce[kGcmNonceSize], const uint8_t* associated,
                               uint32_t associatedLength, const uint8_t* in, uint32_t length, uint8_t* out,
                               const uint8_t tag[kGcmTagSize]) {
    MessageInfo info;
    DescribeMessage(info, nonce, associated, associatedLength, tag);
    ULONG written = 0;
    NTSTATUS status = handle_ ? Cng(kDecrypt, BCryptDecrypt)(handle_, (PUCHAR)in, length, &info.info, 0, 0,
                                                             out, length, &written, 0)
                              : kStatusAuthTagMismatch + 1;
    if (status == 0 && written == length)
        return kCryptoDone;
    Wipe(out, length);
    return status == kStatusAuthTagMismatch ? kCryptoTagMismatch : kCryptoFailed;
}

}  // namespace zub::platform
