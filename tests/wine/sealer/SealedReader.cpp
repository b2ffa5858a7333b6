#include "SealedReader.h"

#include <string.h>

#include <algorithm>

#include "cipher/CipherEngine.h"
#include "cipher/SealedFormat.h"
#include "cipher/SealedLayout.h"
#include "cipher/strong/StrongReader.h"

namespace zubtest {

static std::string Reveal(const uint8_t* block, size_t length) {
    std::string text;
    uint8_t key = block[length - 1];
    for (size_t i = 0; i + 1 < length; ++i)
        text += (char)(block[i] ^ key);
    return text;
}

static std::optional<Bytes> Decrypt(const Bytes& file, size_t payloadStart, uint32_t payloadLength,
                                    const std::string& phrase) {
    zub::CipherEngine engine;
    if (!engine.Initialize())
        return std::nullopt;
    engine.SetPassword(phrase.c_str());
    if (!engine.PrepareKey())
        return std::nullopt;
    Bytes content;
    for (uint32_t done = 0; done < payloadLength;) {
        uint32_t framed = payloadLength - done < zub::kMaxChunk ? payloadLength - done : zub::kMaxChunk;
        memcpy(engine.cipherView, &file[payloadStart + done], framed);
        uint32_t n = engine.DecryptChunk(framed);
        if (n == 0)
            return std::nullopt;
        content.insert(content.end(), engine.plainView + 8, engine.plainView + 8 + n);
        done += framed;
    }
    return content;
}

static std::optional<Bytes> OpenStrongPieces(const Bytes& file, zub::StrongReader& reader) {
    Bytes content, piece(zub::kStrongSealedPiece);
    for (uint64_t i = 0; i < reader.PieceCount(); ++i) {
        if (reader.OpenPiece(i, &file[reader.PieceOffset(i)], piece.data()) != zub::kStrongOk)
            return std::nullopt;
        content.insert(content.end(), piece.begin(), piece.begin() + reader.PiecePlainLength(i));
    }
    return content;
}

static SealedContents ReadStrong(const Bytes& file, const std::string& phrase) {
    SealedContents sealed;
    zub::StrongReader reader;
    if (reader.Load(&file[file.size() - zub::kStrongTrailerSize], file.size()) != zub::kStrongOk)
        return sealed;
    memcpy(reader.TailSpace(), &file[reader.TailOffset()], reader.TailLength());
    sealed.strong = reader.Trailer();
    sealed.name.assign((const char*)reader.Name(), reader.NameLength());
    if (reader.HintLength())
        sealed.hint = std::string((const char*)reader.Hint(), reader.HintLength());
    sealed.stub.assign(file.begin(), file.begin() + (long)reader.PieceOffset(0));
    if (reader.Unlock((const uint8_t*)phrase.data(), (uint32_t)phrase.size()) == zub::kStrongOk)
        sealed.content = OpenStrongPieces(file, reader);
    sealed.valid = true;
    return sealed;
}

SealedContents ReadSealed(const Bytes& file, const std::string& phrase) {
    SealedContents sealed;
    if (file.size() < zub::kTrailerSize)
        return sealed;
    const uint32_t tail = (uint32_t)std::min<size_t>(file.size(), zub::kStrongTrailerSize);
    if (zub::IdentifySealedFormat(&file[file.size() - tail], tail) == zub::kSealedFormatStrong)
        return ReadStrong(file, phrase);
    zub::LoadTrailer(&file[file.size() - zub::kTrailerSize], sealed.trailer);
    const zub::Trailer& t = sealed.trailer;
    if (t.magic != zub::kTrailerMagic || t.nameLength == 0 || !zub::PayloadRegionValid(t, file.size()))
        return sealed;
    size_t nameStart = file.size() - zub::NameDistance(t);
    size_t hintStart = file.size() - zub::HintDistance(t);
    size_t payloadStart = file.size() - zub::PayloadDistance(t);
    sealed.name = Reveal(&file[nameStart], t.nameLength);
    if (t.hintLength)
        sealed.hint = Reveal(&file[hintStart], t.hintLength);
    sealed.stub.assign(file.begin(), file.begin() + (long)payloadStart);
    sealed.content = Decrypt(file, payloadStart, t.payloadLength, phrase);
    sealed.valid = true;
    return sealed;
}

}  // namespace zubtest
