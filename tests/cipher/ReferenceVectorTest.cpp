// Checks the core against the byte-exact vectors of an independent
// implementation of the format (tests/vectors).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "TestSupport.h"
#include "cipher/CipherEngine.h"
#include "cipher/SealedLayout.h"

using namespace zub;
using namespace zubtest;
using nlohmann::json;

namespace {

json LoadVectors(const char* name) {
    std::ifstream in(std::string(ZUB_VECTOR_DIR) + "/" + name);
    EXPECT_TRUE(in) << name;
    return json::parse(in);
}

uint32_t HexWord(const json& v) {
    return (uint32_t)std::stoul(v.get<std::string>(), nullptr, 16);
}

std::string Phrase(const json& entry) {
    if (entry.contains("phrase_hex") && !entry["phrase_hex"].is_null()) {
        Bytes b = FromHex(entry["phrase_hex"].get<std::string>());
        return std::string(b.begin(), b.end());
    }
    std::string described = entry["phrase"];
    if (described.rfind("4096 bytes", 0) == 0) {  // byte i = ((i*31+7) mod 251) + 1
        std::string p(4096, '\0');
        for (int i = 0; i < 4096; ++i)
            p[i] = (char)((i * 31 + 7) % 251 + 1);
        return p;
    }
    return described;
}

// "byte i of the whole stream = (A*i + B) mod 256"
Bytes Stream(const json& entry, size_t n) {
    std::smatch m;
    std::string text = entry["plaintext"];
    EXPECT_TRUE(std::regex_search(text, m, std::regex(R"(\((\d+)\*i \+ (\d+)\) mod 256)"))) << text;
    return LinearStream(n, std::stoul(m[1]), std::stoul(m[2]));
}

struct Engine : CipherEngine {
    explicit Engine(const std::string& phrase) {
        EXPECT_TRUE(Initialize());
        SetPassword(phrase.c_str());
        EXPECT_TRUE(PrepareKey());
    }
};

TEST(ReferenceVectors, ConstantsInForce) {
    json c = LoadVectors("cipher.json")["constants"];
    EXPECT_EQ(kScheduleAdd, HexWord(c["schedule_add"]));
    EXPECT_EQ(kChainAdd, HexWord(c["chain_add"]));
    EXPECT_EQ(kUnchainAdd, HexWord(c["unchain_add"]));
    EXPECT_EQ(kStreamAdd, HexWord(c["stream_add"]));
    EXPECT_EQ(kLcgMultiplier, HexWord(c["lcg_mul"]));
}

TEST(ReferenceVectors, ChecksumExample) {
    json c = LoadVectors("cipher.json")["checksum_example"];
    Bytes body = FromHex(c["body_hex"]);
    EXPECT_EQ(HexWord(c["checksum"]), CipherEngine::ChunkChecksum(body.data(), (int32_t)body.size() / 4));
}

TEST(ReferenceVectors, KeySchedule) {
    json vectors = LoadVectors("cipher.json");
    for (const json& v : vectors["key_schedule"]) {
        Engine e(Phrase(v));
        SCOPED_TRACE(v["phrase"].get<std::string>());
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(HexWord(v["K_first8"][i]), e.keyTable.words[i]) << "K[" << i << "]";
        EXPECT_EQ(HexWord(v["K_4095"]), e.keyTable.words[4095]);
        EXPECT_EQ(HexWord(v["scheduleState"]), e.keyTable.scheduleState);
        EXPECT_EQ(HexWord(v["shuffleState"]), e.keyTable.shuffleState);
        EXPECT_EQ(v["table_sha256"].get<std::string>(), Sha256(KeyTableBytes(e)));
    }
}

TEST(ReferenceVectors, EncryptPieceSequences) {
    json vectors = LoadVectors("cipher.json");
    for (const json& v : vectors["encrypt"]) {
        SCOPED_TRACE(v["phrase"].get<std::string>());
        size_t total = 0;
        for (auto& n : v["pieces"])
            total += n.get<size_t>();
        Bytes plain = Stream(v, total);
        Engine e(v["phrase"].get<std::string>());
        size_t at = 0;
        for (const json& c : v["chunks"]) {
            uint32_t n = c["n"];
            std::copy(plain.begin() + at, plain.begin() + at + n, e.plainView + 8);
            uint32_t L = e.EncryptChunkWithPad(n);
            ASSERT_EQ(c["L"].get<uint32_t>(), L);
            EXPECT_EQ(c["first32_hex"].get<std::string>(), Hex(e.cipherView, std::min<uint32_t>(L, 32)));
            EXPECT_EQ(c["sha256"].get<std::string>(), Sha256(e.cipherView, L)) << "chunk at " << at;
            at += n;
        }
        EXPECT_EQ(v["payloadLength"].get<uint32_t>(), e.trailer.payloadLength);
    }
}

TEST(ReferenceVectors, DecryptChunksWithPadBytes) {
    json vectors = LoadVectors("cipher.json");
    for (const json& v : vectors["decrypt"]) {
        SCOPED_TRACE(v["phrase"].get<std::string>());
        size_t total = 0;
        for (auto& n : v["pieces"])
            total += n.get<size_t>();
        Bytes plain = Stream(v, total);
        Engine writer(v["phrase"].get<std::string>());
        Engine reader(v["phrase"].get<std::string>());
        size_t at = 0;
        for (const json& c : v["chunks"]) {
            uint32_t n = c["n"];
            Bytes pad = FromHex(c["pad_hex"]);
            std::copy(plain.begin() + at, plain.begin() + at + n, writer.plainView + 8);
            std::copy(pad.begin(), pad.end(), writer.plainView + 8 + n);
            uint32_t L = writer.EncryptChunkWithPad(n);
            ASSERT_EQ(c["L"].get<uint32_t>(), L);
            EXPECT_EQ(c["cipher_sha256"].get<std::string>(), Sha256(writer.cipherView, L));
            if (!c["cipher_hex"].is_null()) {
                EXPECT_EQ(c["cipher_hex"].get<std::string>(), Hex(writer.cipherView, L));
            }

            memcpy(reader.cipherView, writer.cipherView, L);
            ASSERT_EQ(n, reader.DecryptChunk(L)) << "chunk at " << at;
            EXPECT_EQ(Hex(&plain[at], n), Hex(reader.plainView + 8, n));
            at += n;
        }
    }
}

// Reads a sealed file from its end, as the opener does, using only the core.
TEST(ReferenceVectors, SealedFilesOpen) {
    json all = LoadVectors("sealed.json");
    for (const json& v : all["files"]) {
        std::string name = v["file"];
        SCOPED_TRACE(name);
        Bytes file = ReadFile(std::string(ZUB_VECTOR_DIR) + "/" + name);
        ASSERT_GE(file.size(), kTrailerSize);
        uint64_t E = file.size();

        Engine e(Phrase(v));
        LoadTrailer(&file[E - kTrailerSize], e.trailer);
        EXPECT_EQ(kTrailerMagic, e.trailer.magic);
        EXPECT_EQ(kFormatWord, e.trailer.formatWord);
        EXPECT_EQ(v["flags"].get<int>(), e.trailer.flags);
        EXPECT_EQ(std::stoull(v["creationTime"].get<std::string>(), nullptr, 16), e.trailer.creationTime);
        EXPECT_EQ(std::stoull(v["lastWriteTime"].get<std::string>(), nullptr, 16), e.trailer.lastWriteTime);
        ASSERT_TRUE(NameRegionFits(e.trailer, E));
        ASSERT_TRUE(HintRegionFits(e.trailer, E));
        ASSERT_TRUE(PayloadRegionValid(e.trailer, E));
        EXPECT_EQ(v["stub_bytes"].get<uint64_t>(), E - PayloadDistance(e.trailer));

        e.nameBlock = (uint8_t*)malloc(e.trailer.nameLength);
        memcpy(e.nameBlock, &file[E - NameDistance(e.trailer)], e.trailer.nameLength);
        e.RevealNameBlock();
        EXPECT_EQ(v["name_hex"].get<std::string>(), Hex(e.nameBlock, strlen((char*)e.nameBlock)));

        if (v["hint_hex"].is_null()) {
            EXPECT_EQ(0, e.trailer.hintLength);
        } else {
            e.hintBlock = (uint8_t*)malloc(e.trailer.hintLength);
            memcpy(e.hintBlock, &file[E - HintDistance(e.trailer)], e.trailer.hintLength);
            e.RevealHintBlock();
            EXPECT_EQ(v["hint_hex"].get<std::string>(), Hex(e.hintBlock, strlen((char*)e.hintBlock)));
        }

        Bytes plain;
        ASSERT_TRUE(DecryptPayload(e, &file[E - PayloadDistance(e.trailer)], e.trailer.payloadLength, plain));
        EXPECT_EQ(v["content"]["length"].get<size_t>(), plain.size());
        EXPECT_EQ(v["content"]["sha256"].get<std::string>(), Sha256(plain));
    }
}

}  // namespace
