// Small helpers shared by the cipher tests: hex, SHA-256, the reference
// vector files and a sealed-file reader built only from the core.
#pragma once

#ifdef _WIN32
// The Windows build of these tests (run under Wine) has no libcrypto.
#include <windows.h>
// windows.h first: bcrypt.h builds on its types.
#include <bcrypt.h>
#else
#include <openssl/sha.h>
#endif

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cipher/CipherEngine.h"

namespace zubtest {

typedef std::vector<uint8_t> Bytes;

inline std::string Hex(const uint8_t* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}
inline std::string Hex(const Bytes& b) {
    return Hex(b.data(), b.size());
}

inline Bytes FromHex(const std::string& h) {
    Bytes b;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        b.push_back((uint8_t)std::stoul(h.substr(i, 2), nullptr, 16));
    return b;
}

#ifdef _WIN32
inline std::string Sha256(const uint8_t* p, size_t n) {
    uint8_t d[32] = {};
    BCRYPT_ALG_HANDLE algorithm = 0;
    BCRYPT_HASH_HANDLE hash = 0;
    if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, 0, 0) != 0)
        return "no SHA-256";
    bool done = BCryptCreateHash(algorithm, &hash, 0, 0, 0, 0, 0) == 0 &&
                BCryptHashData(hash, (PUCHAR)p, (ULONG)n, 0) == 0 &&
                BCryptFinishHash(hash, d, sizeof d, 0) == 0;
    if (hash)
        BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return done ? Hex(d, sizeof d) : "SHA-256 failed";
}
#else
inline std::string Sha256(const uint8_t* p, size_t n) {
    uint8_t d[SHA256_DIGEST_LENGTH];
    SHA256(p, n, d);
    return Hex(d, sizeof d);
}
#endif
inline std::string Sha256(const Bytes& b) {
    return Sha256(b.data(), b.size());
}

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stream of bytes following "byte i = (a*i + b) mod 256".
inline Bytes LinearStream(size_t n, unsigned a, unsigned b) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = (uint8_t)((a * i + b) & 0xFF);
    return out;
}

// The engine's key table as the 16384 little-endian bytes the format means.
inline Bytes KeyTableBytes(const zub::CipherEngine& e) {
    Bytes out(zub::kKeyBytes);
    for (uint32_t i = 0; i < zub::kKeyWords; ++i)
        zub::StoreLE32(&out[4 * i], e.keyTable.words[i]);
    return out;
}

// Seals plaintext the way the writer does: pieces of 65536 bytes, one chunk each.
inline Bytes EncryptPieces(zub::CipherEngine& e, const Bytes& plain) {
    Bytes out;
    for (size_t at = 0; at < plain.size();) {
        uint32_t n = (uint32_t)std::min<size_t>(zub::kMaxPiece, plain.size() - at);
        std::copy(plain.begin() + at, plain.begin() + at + n, e.plainView + 8);
        uint32_t L = e.EncryptChunk(n);
        out.insert(out.end(), e.cipherView, e.cipherView + L);
        at += n;
    }
    return out;
}

// Opens a payload the way the reader does: 65544-byte steps, the rest last.
// Returns false at the first chunk that fails its check.
inline bool DecryptPayload(zub::CipherEngine& e, const uint8_t* payload, size_t P, Bytes& plain) {
    plain.clear();
    for (size_t at = 0; at < P;) {
        uint32_t L = (uint32_t)std::min<size_t>(zub::kMaxChunk, P - at);
        std::copy(payload + at, payload + at + L, e.cipherView);
        uint32_t n = e.DecryptChunk(L);
        if (n == 0)
            return false;
        plain.insert(plain.end(), e.plainView + 8, e.plainView + 8 + n);
        at += L;
    }
    return true;
}

}  // namespace zubtest
