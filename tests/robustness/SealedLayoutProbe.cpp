#include "SealedLayoutProbe.h"

#include <string.h>

#include "cipher/CipherEngine.h"
#include "cipher/SealedLayout.h"

namespace zubtest {

using namespace zub;

SealedSample::SealedSample(Bytes sealed) : file(std::move(sealed)) {
    LoadTrailer(file.data() + file.size() - kTrailerSize, trailer);
    size_t end = file.size();
    size_t trailerStart = end - kTrailerSize;
    size_t nameStart = trailerStart - trailer.nameLength;
    size_t hintStart = nameStart - trailer.hintLength;
    size_t payloadStart = hintStart - trailer.payloadLength;
    regions.push_back({"stub", 0, payloadStart});
    for (size_t at = payloadStart, k = 0; at < hintStart; at += kMaxChunk, ++k)
        regions.push_back({"chunk " + std::to_string(k), at, std::min<size_t>(at + kMaxChunk, hintStart)});
    if (trailer.hintLength)
        regions.push_back({"hint", hintStart, nameStart});
    regions.push_back({"name", nameStart, trailerStart});
    regions.push_back({"trailer", trailerStart, end});
}

std::vector<size_t> SealedSample::Boundaries() const {
    std::vector<size_t> at;
    for (const Region& r : regions)
        at.push_back(r.start);
    at.push_back(file.size());
    return at;
}

Bytes SealedSample::WithField(size_t offset, int width, uint64_t value) const {
    Bytes out = file;
    uint8_t* field = out.data() + out.size() - kTrailerSize + offset;
    for (int i = 0; i < width; ++i)
        field[i] = (uint8_t)(value >> (8 * i));
    return out;
}

Bytes SealedSample::Flipped(size_t at, uint8_t mask) const {
    Bytes out = file;
    out[at] ^= mask;
    return out;
}

namespace {

// Decrypts the whole payload of a file laid out like the sample; false as
// soon as a chunk fails its check.
bool DecryptsCleanly(CipherEngine& engine, const Bytes& f, size_t payloadStart, uint32_t payloadLength) {
    if (!engine.PrepareKey())
        return false;
    for (uint32_t done = 0; done < payloadLength;) {
        uint32_t L = std::min<uint32_t>(payloadLength - done, kMaxChunk);
        memcpy(engine.cipherView, f.data() + payloadStart + done, L);
        if (engine.DecryptChunk(L) == 0)
            return false;
        done += L;
    }
    return true;
}

}  // namespace

std::vector<size_t> SealedSample::ChecksumBlindFlips(const std::string& phrase) const {
    CipherEngine engine;
    std::vector<size_t> blind;
    if (!engine.Initialize() || !engine.SetPassword(phrase.c_str()))
        return blind;
    size_t payloadStart = regions[1].start;
    const Region* last = nullptr;
    for (const Region& r : regions)
        if (r.name.rfind("chunk", 0) == 0)
            last = &r;
    if (!last)
        return blind;
    // The top bit of a word survives the stream pass and the unchaining as
    // one bit in that word and one in the next: a pair the rotate-and-XOR sum
    // loses when the permutation puts them one bit position apart.
    for (size_t at = last->start + 3; at < last->end; at += 4) {
        Bytes f = Flipped(at, 0x80);
        if (DecryptsCleanly(engine, f, payloadStart, trailer.payloadLength))
            blind.push_back(at);
    }
    return blind;
}

}  // namespace zubtest
