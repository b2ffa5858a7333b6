// Changes to a strong file after its stub: each must give a wrong phrase or
// damage, never content. The sweeps unlock with the file's true key, so even
// the right key must refuse a changed file; a few cases go through the
// phrase as a user's would.
#include <gtest/gtest.h>

#include "../TestSupport.h"
#include "StrongTestKit.h"
#include "platform/StrongCrypto.h"

using namespace zub;
using namespace zubtest;

namespace {

// Every test shares one sealed file, its content, its true key, its parsed trailer and its region
// offsets, all built once in SetUpTestSuite. Each test changes only a copy of file_, so the cases
// never affect one another.
class StrongTamper : public ::testing::Test {
protected:
    // The content is long enough that the boundary cases below find a second and a final piece.
    // The two-line hint puts CR and LF bytes into the hint region.
    static void SetUpTestSuite() {
        StrongRecipe recipe;
        recipe.hint = ToBytes("a hint\r\nof two lines");
        content_ = new Bytes(LinearStream(2 * 65536 + 500, 11, 7));
        file_ = new Bytes(SealStrong(ToBytes("MZ stand-in stub"), *content_, recipe));
        // This is the same salt SealStrong builds from the recipe: kStrongSaltSize copies of
        // saltByte. Deriving the key here lets every sweep skip the phrase and go straight to the
        // pieces.
        uint8_t salt[kStrongSaltSize];
        memset(salt, recipe.saltByte, sizeof salt);
        ASSERT_EQ(
            platform::DerivePbkdf2Sha256((const uint8_t*)recipe.phrase.data(), (uint32_t)recipe.phrase.size(),
                                         salt, kStrongSaltSize, recipe.iterations, key_),
            platform::kCryptoDone);
        // The untouched file must open with this key and give back the exact content. Any later
        // refusal is then caused by the change alone.
        ASSERT_EQ(OpenStrongWithKey(*file_, key_).content, *content_);
        StrongReader reader;
        // layout_ keeps the trailer for TruncatedAfterAWholePiece. regions_ gives the offsets at
        // which payload, name, hint, check and trailer begin, and every test indexes by them.
        ASSERT_EQ(LoadStrong(*file_, reader, layout_), kStrongOk);
        LocateStrongRegions(layout_.trailer, file_->size(), regions_);
    }
    // The file and content were allocated with new in SetUpTestSuite and are freed once, after the
    // last test of the suite.
    static void TearDownTestSuite() {
        delete file_;
        delete content_;
    }

    // A refusal must be either a wrong phrase or damage, and must carry no content. OpenPieces
    // stores content only after every piece passes, so an empty result also means no partial
    // output came back.
    static void ExpectRefused(const Bytes& changed, const std::string& what) {
        OpenedStrong opened = OpenStrongWithKey(changed, key_);
        EXPECT_TRUE(opened.status == kStrongWrongPhrase || opened.status == kStrongDamaged)
            << what << ": status " << opened.status;
        EXPECT_TRUE(opened.content.empty()) << what;
    }
    // Each offset is flipped once in its lowest bit and once in its highest. Each flip starts from
    // a fresh copy, so the two flips never combine into one.
    static void ExpectFlipRefused(uint64_t at, const std::string& what) {
        for (uint8_t mask : {0x01, 0x80}) {
            Bytes changed = *file_;
            changed[at] ^= mask;
            ExpectRefused(changed, what + " byte " + std::to_string(at) + " mask " + std::to_string(mask));
        }
    }

    static Bytes* file_;
    static Bytes* content_;
    // This is the true key, so any refusal comes from the changed bytes and never from the key.
    static uint8_t key_[kStrongKeySize];
    static OpenedStrong layout_;
    static StrongRegions regions_;
};
Bytes* StrongTamper::file_;
Bytes* StrongTamper::content_;
uint8_t StrongTamper::key_[kStrongKeySize];
OpenedStrong StrongTamper::layout_;
StrongRegions StrongTamper::regions_;

// This sweeps every byte from the start of the trailer to the end of the file, two flips each.
TEST_F(StrongTamper, EveryTrailerByte) {
    for (uint64_t at = regions_.trailer; at < file_->size(); ++at)
        ExpectFlipRefused(at, "trailer");
}

TEST_F(StrongTamper, EachRegionBoundary) {
    // A sealed piece is kStrongPiece bytes of text followed by a tag. So payload + kStrongPiece -
    // 1 is the last text byte, and payload + kStrongPiece is the first tag byte.
    const uint64_t firstPiece = kStrongSealedPiece;
    const struct {
        const char* what;
        uint64_t at;
    } cases[] = {
        {"first payload byte", regions_.payload},
        {"last byte of the first piece's text", regions_.payload + kStrongPiece - 1},
        {"first byte of the first piece's tag", regions_.payload + kStrongPiece},
        {"last byte of the first piece's tag", regions_.payload + firstPiece - 1},
        {"first byte of the second piece", regions_.payload + firstPiece},
        {"first byte of the final piece", regions_.payload + 2 * firstPiece},
        {"last payload byte", regions_.name - 1},
        {"first name byte", regions_.name},
        {"last name byte", regions_.hint - 1},
        {"first hint byte", regions_.hint},
        {"last hint byte", regions_.check - 1},
        {"first check byte", regions_.check},
        {"last check byte", regions_.trailer - 1},
    };
    for (const auto& c : cases)
        ExpectFlipRefused(c.at, c.what);
}

TEST_F(StrongTamper, SampledBytesOfEveryPiece) {
    // This samples every 4099th payload byte, starting at the first payload byte, rather than
    // flipping them all.
    for (uint64_t at = regions_.payload; at < regions_.name; at += 4099)
        ExpectFlipRefused(at, "payload");
}

TEST_F(StrongTamper, CutAndExtended) {
    // Cutting or appending one byte changes only the file length. Erasing the first payload byte
    // shifts everything after it by one. Dropping the trailer makes LoadStrong read the last
    // kStrongTrailerSize bytes that remain as a trailer.
    Bytes cut(file_->begin(), file_->end() - 1);
    ExpectRefused(cut, "last byte cut");
    Bytes extended = *file_;
    extended.push_back(0);
    ExpectRefused(extended, "one byte appended");
    Bytes afterStub = *file_;
    afterStub.erase(afterStub.begin() + regions_.payload);
    ExpectRefused(afterStub, "first payload byte removed");
    Bytes noTrailer(file_->begin(), file_->end() - kStrongTrailerSize);
    ExpectRefused(noTrailer, "trailer cut off");
}

TEST_F(StrongTamper, SwappedPieces) {
    Bytes swapped = *file_;
    auto first = swapped.begin() + regions_.payload;
    // Each piece moves whole, with its own tag, so each tag still matches its bytes. The refusal
    // has to come from where the piece now sits.
    std::swap_ranges(first, first + kStrongSealedPiece, first + kStrongSealedPiece);
    ExpectRefused(swapped, "first two pieces swapped");
}

// The file cut after its first whole piece: with the trailer kept, its
// lengths no longer fit; with a trailer rewritten for one piece of content,
// the check no longer matches; and the first piece cannot pass for a final
// one, whose nonce differs.
TEST_F(StrongTamper, TruncatedAfterAWholePiece) {
    const auto piece = file_->begin() + regions_.payload;
    // tail holds the name, hint, check and trailer, everything after the payload.
    const Bytes tail(file_->begin() + regions_.name, file_->end());
    Bytes kept(file_->begin(), piece + kStrongSealedPiece);
    kept.insert(kept.end(), tail.begin(), tail.end());
    ExpectRefused(kept, "later pieces removed");

    // 65536 claims exactly one whole piece, so an empty final piece of tag size only is appended.
    // 65535 keeps claimed + kStrongTagSize bytes of the first piece as its final piece.
    for (uint64_t claimed : {65536ull, 65535ull}) {
        StrongTrailer t = layout_.trailer;
        t.plainLength = claimed;
        t.payloadLength = StrongPayloadLength(claimed);
        Bytes forged(file_->begin(),
                     piece + (claimed == 65536 ? kStrongSealedPiece : claimed + kStrongTagSize));
        if (claimed == 65536)
            forged.insert(forged.end(), kStrongTagSize, 0);  // an empty final piece
        // This appends everything after the payload except the old trailer. The trailer is then
        // replaced by one stored from t, which keeps every field of the original except the two
        // lengths.
        forged.insert(forged.end(), tail.begin(), tail.end() - kStrongTrailerSize);
        uint8_t bytes[kStrongTrailerSize];
        StoreStrongTrailer(t, bytes);
        forged.insert(forged.end(), bytes, bytes + sizeof bytes);
        ExpectRefused(forged, "trailer rewritten for " + std::to_string(claimed) + " bytes");
    }
}

TEST_F(StrongTamper, MovedCheck) {
    const Bytes check(file_->begin() + regions_.check, file_->begin() + regions_.trailer);
    Bytes moved(file_->begin(), file_->begin() + regions_.name);
    moved.insert(moved.end(), check.begin(), check.end());  // before the name
    moved.insert(moved.end(), file_->begin() + regions_.name, file_->begin() + regions_.check);
    moved.insert(moved.end(), file_->begin() + regions_.trailer, file_->end());
    // The length is unchanged, so the trailer's lengths still fit and only the order of the
    // regions differs.
    ASSERT_EQ(moved.size(), file_->size());
    ExpectRefused(moved, "check before the name");
}

// Through the phrase: a changed name or hint reads as a wrong phrase, and a
// changed piece after a good check as damage.
TEST_F(StrongTamper, AsAUserSeesIt) {
    // SetUpTestSuite sealed with a default recipe whose only change was the hint, so this default
    // phrase is the true one.
    const std::string phrase = StrongRecipe().phrase;
    const struct {
        const char* what;
        uint64_t at;
        StrongStatus expected;
    } cases[] = {
        {"name", regions_.name, kStrongWrongPhrase},
        {"hint", regions_.hint, kStrongWrongPhrase},
        {"flags", regions_.trailer + 44, kStrongWrongPhrase},
        {"last-write time", regions_.trailer + 64, kStrongWrongPhrase},
        {"salt", regions_.trailer, kStrongWrongPhrase},
        {"second piece", regions_.payload + kStrongSealedPiece + 5, kStrongDamaged},
    };
    for (const auto& c : cases) {
        Bytes changed = *file_;
        // Flipping 0x20 changes one bit at each listed offset. The phrase goes through OpenStrong,
        // the full path a user takes.
        changed[c.at] ^= 0x20;
        OpenedStrong opened = OpenStrong(changed, phrase);
        EXPECT_EQ(opened.status, c.expected) << c.what;
        EXPECT_TRUE(opened.content.empty()) << c.what;
    }
}

}  // namespace
