#include "SealedFixture.h"

#include <openssl/evp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "cipher/CipherEngine.h"
#include "cipher/Trailer.h"
#include "cipher/strong/StrongWriter.h"
#include "terminal/Cp932Text.h"

namespace zubtest {

static void Fail(const std::string& what) {
    fprintf(stderr, "sealed fixture: %s\n", what.c_str());
    abort();
}

static void Append(Bytes& out, const uint8_t* data, size_t size) {
    out.insert(out.end(), data, data + size);
}

static Bytes SealStrong(const Bytes& stub, const Bytes& content, const SealRecipe& recipe) {
    zub::StrongSealRequest request = {};
    request.plainLength = content.size();
    request.iterations = recipe.iterations;
    request.name = (const uint8_t*)recipe.name.data();
    request.nameLength = (uint32_t)recipe.name.size();
    request.hint = (const uint8_t*)(recipe.hint ? recipe.hint->data() : "");
    request.hintLength = recipe.hint ? (uint32_t)recipe.hint->size() : 0;
    request.flags = recipe.flags;
    request.creationTime = recipe.creationTime;
    request.lastWriteTime = recipe.lastWriteTime;
    zub::StrongWriter writer;
    if (writer.Prepare(request) != zub::kStrongOk ||
        writer.DeriveKey((const uint8_t*)recipe.phrase.data(), (uint32_t)recipe.phrase.size()) !=
            zub::kStrongOk)
        Fail("cannot seal in the strong format");
    Bytes out = stub, piece(zub::kStrongSealedPiece);
    size_t done = 0;
    for (uint64_t i = 0; i < writer.PieceCount(); ++i) {
        uint32_t n = writer.PiecePlainLength(i);
        if (n > 0)  // an empty content may have no buffer at all
            memcpy(piece.data(), content.data() + done, n);
        if (writer.SealPiece(i, piece.data(), piece.data()) != zub::kStrongOk)
            Fail("cannot seal a piece");
        Append(out, piece.data(), writer.PieceSealedLength(i));
        done += n;
    }
    Append(out, writer.Finish(), writer.TailLength());
    return out;
}

Bytes Seal(const Bytes& stub, const Bytes& content, const SealRecipe& recipe) {
    if (recipe.strong)
        return SealStrong(stub, content, recipe);
    zub::CipherEngine engine;
    if (!engine.Initialize() || !engine.SetPassword(recipe.phrase.c_str()) || !engine.PrepareKey())
        Fail("cannot key the engine with the phrase");
    engine.SetNameBlock(recipe.name.c_str());
    if (recipe.hint && !engine.SetHintBlock(recipe.hint->c_str()))
        Fail("hint too long");

    Bytes out = stub;
    for (size_t done = 0; done < content.size();) {
        uint32_t n = (uint32_t)std::min<size_t>(content.size() - done, zub::kMaxPiece);
        memcpy(engine.plainView + zub::kChunkHeader, content.data() + done, n);
        uint32_t L = engine.EncryptChunk(n);
        Append(out, engine.cipherView, L);
        done += n;
    }
    if (engine.trailer.hintLength)
        Append(out, engine.hintBlock, engine.trailer.hintLength);
    Append(out, engine.nameBlock, engine.trailer.nameLength);

    zub::Trailer trailer = engine.trailer;
    trailer.flags = recipe.flags;
    trailer.creationTime = recipe.creationTime;
    trailer.lastWriteTime = recipe.lastWriteTime;
    if (recipe.magic)
        trailer.magic = *recipe.magic;
    if (recipe.payloadLength)
        trailer.payloadLength = *recipe.payloadLength;
    if (recipe.nameLength)
        trailer.nameLength = *recipe.nameLength;
    if (recipe.hintLength)
        trailer.hintLength = *recipe.hintLength;
    uint8_t raw[zub::kTrailerSize];
    zub::StoreTrailer(trailer, raw);
    Append(out, raw, sizeof raw);
    return out;
}

// The native tools' own conversion: a fixture stores a text as they would.
std::string Cp932(const std::string& utf8) {
    std::string cp932;
    if (!zub::Utf8ToCp932(utf8, cp932))
        Fail("text has no CP932 form: " + utf8);
    return cp932;
}
std::string Utf8(const std::string& cp932) {
    return zub::Cp932ToUtf8(cp932);
}

Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    if (!out)
        Fail("cannot write " + path);
}

Bytes PatternBytes(size_t size, uint32_t seed) {
    Bytes bytes(size);
    uint32_t s = seed;
    for (size_t i = 0; i < size; ++i) {
        s = s * 1103515245u + 12345u;
        bytes[i] = (uint8_t)(s >> 16);
    }
    return bytes;
}

}  // namespace zubtest

namespace zubtest {

const Bytes& BuildStub() {
    static const Bytes stub = [] {
        Bytes bytes = ReadFileBytes(ZUB_BUILD_STUB);
        if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z')
            Fail(std::string("no stub at ") + ZUB_BUILD_STUB + ": build the Windows programs first");
        return bytes;
    }();
    return stub;
}

}  // namespace zubtest

namespace zubtest {

std::string Sha256Hex(const Bytes& bytes) {
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        Fail("SHA-256 failed");
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::string BuildStubRelease() {
    std::ifstream list(ZUB_RELEASED_STUBS);
    if (!list)
        Fail(std::string("cannot read ") + ZUB_RELEASED_STUBS);
    std::string sha256 = Sha256Hex(BuildStub()), line, release;
    while (std::getline(list, line)) {
        size_t space = line.find(' ');
        if (!line.empty() && line[0] != '#' && space != std::string::npos && line.substr(space + 1) == sha256)
            release = line.substr(0, space);
    }
    return release;
}

}  // namespace zubtest
