// DecryptChunk on chunk bytes and lengths the writer never makes. Two kinds
// of input, told by the first byte:
//  - even: a run of chunks, each a 32-bit length (any value) followed by up
//    to that many bytes, decrypted in order as the reader does;
//  - odd: a chunk whose decrypted header is forged (any length field, a
//    checksum that matches), encrypted with the writer's own steps: the only
//    way to reach the checks made after the checksum passes.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "cipher/CipherEngine.h"

using namespace zub;

namespace {

const char kPhrase[] = "correct horse";

[[noreturn]] void Broken(const char* what) {
    fprintf(stderr, "broken promise: %s\n", what);
    abort();
}

// Reaches the writer's steps, which are not public, to build forged chunks.
class ForgingEngine : public CipherEngine {
public:
    void EncryptFramed(uint32_t L) {
        uint32_t seed = keyTable.words[0];
        PermuteBytes(L);
        ChainWords(L, seed);
        ApplyKeyStream(L);
    }
};

ForgingEngine& Engine() {
    static ForgingEngine* engine = [] {
        ForgingEngine* e = new ForgingEngine;
        if (!e->Initialize() || !e->SetPassword(kPhrase))
            Broken("engine set-up");
        return e;
    }();
    return *engine;
}

uint32_t Take32(const uint8_t*& data, size_t& size) {
    uint8_t bytes[4] = {0, 0, 0, 0};
    size_t n = std::min<size_t>(4, size);
    memcpy(bytes, data, n);
    data += n;
    size -= n;
    return LoadLE32(bytes);
}

bool Acceptable(uint32_t L) {
    return L >= kMinChunk && L <= kMaxChunk && L % 8 == 0;
}

void DecryptRun(ForgingEngine& e, const uint8_t* data, size_t size) {
    while (size > 0) {
        uint32_t L = Take32(data, size);
        size_t n = std::min<size_t>({L, size, kMaxChunk});
        memset(e.cipherView, 0, kMaxChunk);
        memcpy(e.cipherView, data, n);
        data += n;
        size -= n;
        uint32_t plain = e.DecryptChunk(L);
        if (plain != 0 && (!Acceptable(L) || plain > L - kChunkHeader))
            Broken("a chunk the reader must refuse was taken");
    }
}

void ForgedChunk(ForgingEngine& e, const uint8_t* data, size_t size) {
    uint32_t claimed = Take32(data, size);
    uint32_t body = std::min<size_t>(size, kMaxPiece);
    uint32_t L = FramedLength(body == 0 ? 1 : body);
    memset(e.plainView, 0, kMaxChunk);
    memcpy(e.plainView + kChunkHeader, data, body);
    StoreLE32(e.plainView, claimed);
    int32_t words = (int32_t)((L - 5) / 4);
    StoreLE32(e.plainView + 4, CipherEngine::ChunkChecksum(e.plainView + kChunkHeader, words));
    e.EncryptFramed(L);
    e.PrepareKey();
    uint32_t plain = e.DecryptChunk(L);
    bool honest = claimed != 0 && claimed <= L - kChunkHeader;
    if (plain != (honest ? claimed : 0))
        Broken("a forged header was judged wrongly");
    if (honest && memcmp(e.plainView + kChunkHeader, data, std::min(claimed, body)) != 0)
        Broken("the body did not survive the round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    ForgingEngine& e = Engine();
    if (!e.PrepareKey())
        Broken("key schedule");
    if (data[0] & 1)
        ForgedChunk(e, data + 1, size - 1);
    else
        DecryptRun(e, data + 1, size - 1);
    return 0;
}
