// Whole strong files in memory for the tests, written and read through the
// writer and reader interfaces the way a front end drives them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cipher/SealedFormat.h"
#include "cipher/strong/StrongReader.h"
#include "cipher/strong/StrongWriter.h"

namespace zubtest {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

struct StrongRecipe {
    std::string phrase = "correct horse battery";
    Bytes name = ToBytes("report.txt");
    Bytes hint;
    uint16_t flags = 3;
    uint32_t iterations = zub::kStrongMinIterations;  // the cheapest a reader accepts
    uint64_t creationTime = 133000000000000000ull;
    uint64_t lastWriteTime = 133000000000001000ull;
    uint8_t saltByte = 0x5A;  // the salt is 16 times this byte
};

// stub | payload | name | hint | check | trailer. Fails the test and returns
// nothing when the writer refuses.
inline Bytes SealStrong(const Bytes& stub, const Bytes& content, const StrongRecipe& r) {
    zub::StrongSealRequest request = {};
    request.plainLength = content.size();
    request.iterations = r.iterations;
    request.name = r.name.data();
    request.nameLength = (uint32_t)r.name.size();
    request.hint = r.hint.data();
    request.hintLength = (uint32_t)r.hint.size();
    request.flags = r.flags;
    request.creationTime = r.creationTime;
    request.lastWriteTime = r.lastWriteTime;
    uint8_t salt[zub::kStrongSaltSize];
    memset(salt, r.saltByte, sizeof salt);

    zub::StrongWriter writer;
    zub::StrongStatus status = writer.PrepareWithSalt(request, salt);
    if (status == zub::kStrongOk)
        status = writer.DeriveKey((const uint8_t*)r.phrase.data(), (uint32_t)r.phrase.size());
    EXPECT_EQ(status, zub::kStrongOk);
    if (status != zub::kStrongOk)
        return Bytes();
    Bytes file = stub;
    Bytes sealed(zub::kStrongSealedPiece);
    uint64_t at = 0;
    for (uint64_t i = 0; i < writer.PieceCount(); ++i) {
        uint32_t n = writer.PiecePlainLength(i);
        EXPECT_EQ(writer.SealPiece(i, content.data() + at, sealed.data()), zub::kStrongOk);
        file.insert(file.end(), sealed.begin(), sealed.begin() + writer.PieceSealedLength(i));
        at += n;
    }
    EXPECT_EQ(at, content.size());
    const uint8_t* tail = writer.Finish();
    file.insert(file.end(), tail, tail + writer.TailLength());
    EXPECT_EQ(file.size(), stub.size() + writer.SealedLength());
    return file;
}

struct OpenedStrong {
    zub::StrongStatus status = zub::kStrongBadRequest;
    zub::StrongLayoutVerdict verdict = zub::kStrongFileTooShort;
    zub::StrongTrailer trailer = {};
    Bytes name, hint, check, content;
    uint64_t piecesOpened = 0;
};

// A reader that has loaded the file's trailer and tail, as a front end has
// them before it asks for the phrase.
inline zub::StrongStatus LoadStrong(const Bytes& file, zub::StrongReader& reader, OpenedStrong& out) {
    const uint32_t tailLength = (uint32_t)std::min<size_t>(file.size(), zub::kStrongTrailerSize);
    if (zub::IdentifySealedFormat(file.data() + file.size() - tailLength, tailLength) !=
        zub::kSealedFormatStrong)
        return zub::kStrongDamaged;
    zub::StrongStatus status = reader.Load(file.data() + file.size() - zub::kStrongTrailerSize, file.size());
    out.verdict = reader.LayoutVerdict();
    if (status != zub::kStrongOk)
        return status;
    out.trailer = reader.Trailer();
    memcpy(reader.TailSpace(), file.data() + reader.TailOffset(), reader.TailLength());
    out.name.assign(reader.Name(), reader.Name() + reader.NameLength());
    out.hint.assign(reader.Hint(), reader.Hint() + reader.HintLength());
    out.check.assign(reader.TailSpace() + reader.TailLength() - zub::kStrongCheckSize,
                     reader.TailSpace() + reader.TailLength());
    return zub::kStrongOk;
}

// Opens every piece in index order into `out.content`, stopping at the first
// that fails; the content is kept only when all of them passed.
inline zub::StrongStatus OpenPieces(const Bytes& file, zub::StrongReader& reader, OpenedStrong& out) {
    Bytes plain(zub::kStrongPiece + 1);
    Bytes content;
    for (uint64_t i = 0; i < reader.PieceCount(); ++i) {
        zub::StrongStatus status = reader.OpenPiece(i, file.data() + reader.PieceOffset(i), plain.data());
        if (status != zub::kStrongOk)
            return status;
        content.insert(content.end(), plain.begin(), plain.begin() + reader.PiecePlainLength(i));
        ++out.piecesOpened;
    }
    out.content = content;
    return zub::kStrongOk;
}

inline OpenedStrong OpenStrong(const Bytes& file, const std::string& phrase) {
    OpenedStrong out;
    zub::StrongReader reader;
    out.status = LoadStrong(file, reader, out);
    if (out.status == zub::kStrongOk)
        out.status = reader.Unlock((const uint8_t*)phrase.data(), (uint32_t)phrase.size());
    if (out.status == zub::kStrongOk)
        out.status = OpenPieces(file, reader, out);
    return out;
}

inline OpenedStrong OpenStrongWithKey(const Bytes& file, const uint8_t key[zub::kStrongKeySize]) {
    OpenedStrong out;
    zub::StrongReader reader;
    out.status = LoadStrong(file, reader, out);
    if (out.status == zub::kStrongOk)
        out.status = reader.UnlockWithKey(key);
    if (out.status == zub::kStrongOk)
        out.status = OpenPieces(file, reader, out);
    return out;
}

}  // namespace zubtest
