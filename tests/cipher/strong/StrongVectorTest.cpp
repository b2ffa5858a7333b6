// The strong format against the byte-exact vectors of an independent
// implementation (tests/vectors/strong.json): our reader recovers every value
// listed, and our writer, given the same salt, writes the same bytes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../TestSupport.h"
#include "StrongTestKit.h"
#include "platform/StrongCrypto.h"

using namespace zub;
using namespace zubtest;
using nlohmann::json;

namespace {

// One list of strong.json; an unreadable or empty list fails the test.
json StrongVectors(const char* list) {
    // A missing file is recorded as a failure here but does not stop the test.
    std::ifstream in(std::string(ZUB_VECTOR_DIR) + "/strong.json");
    EXPECT_TRUE(in);
    // On a non-const json, operator[] with a missing key yields null. Null counts as empty, so a
    // misspelled list name fails the check below.
    json entries = json::parse(in)[list];
    EXPECT_FALSE(entries.empty()) << list;
    return entries;
}

Bytes VectorFile(const json& v) {
    return ReadFile(std::string(ZUB_VECTOR_DIR) + "/" + v["file"].get<std::string>());
}

// The phrase is stored as hex so any bytes survive the JSON. They are copied into the string byte
// for byte.
std::string Phrase(const json& v) {
    Bytes b = FromHex(v["phrase_hex"].get<std::string>());
    return std::string(b.begin(), b.end());
}

// Each file is opened through its phrase and every listed field is compared. The key is then
// derived separately and checked against key_hex, and the listed key alone must open the file to
// the same content.
TEST(StrongVectors, ReaderRecoversEveryListedValue) {
    for (const json& v : StrongVectors("files")) {
        SCOPED_TRACE(v["file"].get<std::string>());
        Bytes file = VectorFile(v);
        ASSERT_EQ(file.size(), v["file_length"].get<uint64_t>());
        OpenedStrong opened = OpenStrong(file, Phrase(v));
        ASSERT_EQ(opened.status, kStrongOk);
        EXPECT_EQ(opened.content.size(), v["content_length"].get<uint64_t>());
        EXPECT_EQ(Sha256(opened.content), v["content_sha256"].get<std::string>());
        EXPECT_EQ(Hex(opened.name), v["name_hex"].get<std::string>());
        EXPECT_EQ(Hex(opened.hint), v["hint_hex"].get<std::string>());
        EXPECT_EQ(Hex(opened.check), v["check_hex"].get<std::string>());
        EXPECT_EQ(Hex(opened.trailer.salt, kStrongSaltSize), v["salt_hex"].get<std::string>());
        EXPECT_EQ(opened.trailer.iterations, v["iterations"].get<uint32_t>());
        EXPECT_EQ(opened.trailer.flags, v["flags"].get<uint16_t>());
        EXPECT_EQ(opened.trailer.creationTime, v["creation_time"].get<uint64_t>());
        EXPECT_EQ(opened.trailer.lastWriteTime, v["last_write_time"].get<uint64_t>());
        // piecesOpened counts only the pieces that passed, so a match means every piece opened.
        EXPECT_EQ(opened.piecesOpened, v["pieces"].get<uint64_t>());
        // What lies before the payload is the stub, which the reader never needs.
        EXPECT_EQ(file.size() - opened.trailer.payloadLength - opened.name.size() - opened.hint.size() -
                      kStrongFixedTail,
                  v["stub_length"].get<uint64_t>());

        // The key is derived from the raw phrase bytes, using the salt and iteration count read
        // from the file's own trailer.
        Bytes phrase = FromHex(v["phrase_hex"].get<std::string>());
        uint8_t key[kStrongKeySize];
        ASSERT_EQ(platform::DerivePbkdf2Sha256(phrase.data(), (uint32_t)phrase.size(), opened.trailer.salt,
                                               kStrongSaltSize, opened.trailer.iterations, key),
                  platform::kCryptoDone);
        EXPECT_EQ(Hex(key, sizeof key), v["key_hex"].get<std::string>());
        Bytes listedKey = FromHex(v["key_hex"].get<std::string>());
        // The listed key goes through OpenStrongWithKey, so it must open the file with no
        // derivation of its own.
        EXPECT_EQ(OpenStrongWithKey(file, listedKey.data()).content, opened.content);
    }
}

// The content comes from opening the vector file. That content is sealed again with the same
// metadata, salt and stub, and the result must match the file byte for byte.
TEST(StrongVectors, WriterReproducesEachFile) {
    for (const json& v : StrongVectors("files")) {
        SCOPED_TRACE(v["file"].get<std::string>());
        Bytes file = VectorFile(v);
        OpenedStrong opened = OpenStrong(file, Phrase(v));
        ASSERT_EQ(opened.status, kStrongOk);
        Bytes salt = FromHex(v["salt_hex"].get<std::string>());
        ASSERT_EQ(salt.size(), kStrongSaltSize);
        // SealStrong builds its salt from one saltByte, so only a vector whose salt is one byte
        // repeated can be rewritten exactly.
        ASSERT_EQ(salt, Bytes(kStrongSaltSize, salt[0])) << "the kit's salt is one byte repeated";

        StrongRecipe recipe;
        recipe.phrase = Phrase(v);
        recipe.name = FromHex(v["name_hex"].get<std::string>());
        recipe.hint = FromHex(v["hint_hex"].get<std::string>());
        recipe.flags = v["flags"].get<uint16_t>();
        recipe.iterations = v["iterations"].get<uint32_t>();
        recipe.creationTime = v["creation_time"].get<uint64_t>();
        recipe.lastWriteTime = v["last_write_time"].get<uint64_t>();
        recipe.saltByte = salt[0];
        // The stub is copied unchanged from the vector file, so a difference can only lie in what
        // the writer produced.
        Bytes stub(file.begin(), file.begin() + v["stub_length"].get<size_t>());
        Bytes written = SealStrong(stub, opened.content, recipe);
        EXPECT_EQ(written.size(), file.size());
        // std::mismatch with both ranges stops at the shorter one. If the sizes differ, the
        // reported offset can be the end of the shorter file.
        EXPECT_TRUE(written == file)
            << "first difference at "
            << std::mismatch(written.begin(), written.end(), file.begin(), file.end()).first -
                   written.begin();
    }
}

// Each of these carries lengths that only a careful check refuses; its check
// tag may be valid, so the layout must refuse it before a key is derived.
TEST(StrongVectors, MustRefuseAsDamaged) {
    // LoadStrong stores the layout verdict before returning on failure. A verdict other than sound
    // therefore shows the refusal came from the layout check, and an empty content shows nothing
    // was opened.
    for (const json& v : StrongVectors("must_refuse")) {
        SCOPED_TRACE(v["file"].get<std::string>());
        ASSERT_EQ(v["verdict"].get<std::string>(), "damaged");
        OpenedStrong opened = OpenStrong(VectorFile(v), Phrase(v));
        EXPECT_EQ(opened.status, kStrongDamaged);
        EXPECT_NE(opened.verdict, kStrongLayoutSound);
        EXPECT_TRUE(opened.content.empty());
    }
}

}  // namespace
