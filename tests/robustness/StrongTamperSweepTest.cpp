// A file of the strong format, damaged or forged in every way the classic
// sweep tries and more: cut and extended at every region boundary, every
// trailer byte flipped, sampled bytes of every piece, of the name, the hint
// and the check, pieces dropped, swapped and repeated, the check moved. The
// native opener must refuse each with a wrong phrase (status 2) or damage
// (status 3), in one line, and leave nothing behind. Unlike the classic
// format there is no blind spot: the only change that may still restore the
// content is one to the program part in front, which the format does not
// cover.
#include <gtest/gtest.h>

#include <set>

#include "DamageSweep.h"
#include "SealedFixture.h"
#include "cipher/strong/StrongTrailer.h"

using namespace zubtest;

namespace {

const size_t kSealedPiece = 65552, kCheck = 16, kTrailer = 80;

// The regions of the sample, from its trailer.
struct Region {
    std::string name;
    size_t start, end;
};

class StrongTamperSweep : public DamageSweep {
protected:
    static void SetUpTestSuite() {
        content = new Bytes(PatternBytes(2 * 65536 + 777, 7));  // three pieces, the last one short
        SealRecipe recipe;
        recipe.strong = true;
        recipe.phrase = kSweepPhrase;
        recipe.name = Cp932(u8"報告書.doc");
        recipe.hint = Cp932(u8"パスワード文のヒント：\r\nいつもの山");
        recipe.flags = 3;
        file = new Bytes(Seal(BuildStub(), *content, recipe));
        const size_t E = file->size(), N = recipe.name.size(), H = recipe.hint->size();
        const size_t payload = BuildStub().size();
        regions = new std::vector<Region>;
        for (size_t i = 0, at = payload; at < E - kTrailer - kCheck - H - N; ++i, at += kSealedPiece)
            regions->push_back(
                {"piece " + std::to_string(i), at, std::min(at + kSealedPiece, E - 96 - H - N)});
        regions->insert(regions->begin(), {"program part", 0, payload});
        regions->push_back({"name", E - 96 - H - N, E - 96 - H});
        regions->push_back({"hint", E - 96 - H, E - 96});
        regions->push_back({"check", E - 96, E - 80});
        regions->push_back({"trailer", E - 80, E});
    }
    static void TearDownTestSuite() {
        delete content;
        delete file;
        delete regions;
    }

    static const Region& Find(const std::string& name) {
        for (const Region& r : *regions)
            if (r.name == name)
                return r;
        abort();
    }
    static Bytes Part(const Region& r) {
        return Bytes(file->begin() + (long)r.start, file->begin() + (long)r.end);
    }

    // Each case must be refused as it should, or be a change to the program
    // part alone (every byte after it as it was) that restores the content.
    Finding Judge(const Damage& d, const OpenedDamage& opened) override {
        const ChildOutcome& r = opened.run;
        if (r.status == 0) {
            bool same = opened.left.size() == 1 && opened.restored == *content;
            std::string detail =
                same ? "program part changed, content restored" : "succeeded with other content";
            if (d.touched != Touched::ProgramPartOnly)
                return {Finding::Fault, "a change after the program part went undetected (" + detail + ")"};
            return {same ? Finding::Tallied : Finding::Fault, detail};
        }
        // The last line says why; a changed program part may add a warning
        // before it.
        std::string last;
        if (r.err.size() >= 2 && r.err.back() == '\n') {
            size_t before = r.err.rfind('\n', r.err.size() - 2);
            last = r.err.substr(before == std::string::npos ? 0 : before + 1);
        }
        const char* kinds[] = {"wrong password phrase", " is damaged: ", " is damaged or not a sealed file",
                               " is not a sealed file"};
        std::string kind;
        for (const char* k : kinds)
            if (last.find(k) != std::string::npos && kind.empty())
                kind = k;
        if ((r.status != 2 && r.status != 3) || kind.empty())
            return {Finding::Fault, "status " + std::to_string(r.status) + ": " + r.err};
        if (!opened.left.empty())
            return {Finding::Fault, "refused and left " + opened.left[0]};
        return {Finding::Tallied, "refused (" + std::to_string(r.status) + "):" + kind};
    }

    static Bytes* content;
    static Bytes* file;
    static std::vector<Region>* regions;
};

Bytes* StrongTamperSweep::content;
Bytes* StrongTamperSweep::file;
std::vector<Region>* StrongTamperSweep::regions;

// Damage to the program part alone leaves every byte after it as it was.
Touched ProgramPartOnlyIf(bool onlyThere) {
    return onlyThere ? Touched::ProgramPartOnly : Touched::Other;
}

Bytes Spliced(const Bytes& b, size_t from, size_t to, const Bytes& instead = Bytes()) {
    Bytes out(b.begin(), b.begin() + (long)from);
    out.insert(out.end(), instead.begin(), instead.end());
    out.insert(out.end(), b.begin() + (long)to, b.end());
    return out;
}

TEST_F(StrongTamperSweep, CutAndExtendedAtEveryRegionBoundary) {
    const size_t E = file->size();
    const size_t programEnd = Find("program part").end;
    std::vector<Damage> cases;
    std::set<size_t> cuts = {1, 31, 32, 33, 79, 80, 81};  // trailers cut to nothing
    for (const Region& r : *regions)
        for (size_t b : {r.start, r.end})
            for (long delta : {-1L, 0L, 1L})
                if ((long)b + delta > 0 && (size_t)((long)b + delta) < E)
                    cuts.insert(b + delta);
    for (size_t at : cuts)
        cases.push_back(
            {"cut to " + std::to_string(at) + " bytes", Bytes(file->begin(), file->begin() + (long)at)});
    for (size_t extra : {1, 16, 80, 65552})
        cases.push_back(
            {"extended by " + std::to_string(extra) + " zero bytes", Spliced(*file, E, E, Bytes(extra, 0))});
    for (const Region& r : *regions)
        for (size_t extra : {1, 16})
            cases.push_back({std::to_string(extra) + " bytes inserted before " + r.name,
                             Spliced(*file, r.start, r.start, PatternBytes(extra, (uint32_t)r.start)),
                             ProgramPartOnlyIf(r.start <= programEnd)});
    cases.push_back({"trailer repeated", Spliced(*file, E, E, Part(Find("trailer")))});
    for (const Region& r : *regions)
        if (r.name != "trailer")
            cases.push_back({r.name + " taken out", Spliced(*file, r.start, r.end),
                             ProgramPartOnlyIf(r.name == "program part")});
    Sweep(cases);
}

TEST_F(StrongTamperSweep, EveryTrailerByteFlipped) {
    std::vector<Damage> cases;
    for (size_t i = 0; i < kTrailer; ++i)
        for (uint8_t mask : {0x01, 0x80}) {
            Bytes f = *file;
            f[f.size() - kTrailer + i] ^= mask;
            cases.push_back({"trailer byte " + std::to_string(i) + " ^ " + std::to_string(mask), f});
        }
    Sweep(cases);
}

// Bytes at the edges and inside every region: in a piece the first and last
// bytes of its ciphertext and of its tag.
TEST_F(StrongTamperSweep, SampledBytesOfEveryRegion) {
    std::vector<Damage> cases;
    for (const Region& region : *regions) {
        if (region.name == "trailer")
            continue;  // every byte of it has its own case
        size_t n = region.end - region.start;
        std::set<size_t> at = {0, 1, n / 3, n / 2, n - 1};
        if (region.name.rfind("piece", 0) == 0)
            at.insert({n - 17, n - 16});
        for (size_t offset : at)
            for (uint8_t mask : {0x01, 0x80}) {
                Bytes f = *file;
                f[region.start + offset] ^= mask;
                cases.push_back(
                    {region.name + " byte " + std::to_string(offset) + " ^ " + std::to_string(mask), f,
                     ProgramPartOnlyIf(region.name == "program part")});
            }
    }
    Sweep(cases);
}

// Whole pieces and the check in other places, each with a layout that still
// fits the file: only the tags and the nonces can tell.
TEST_F(StrongTamperSweep, PiecesAndTheCheckRearranged) {
    const Region &p0 = Find("piece 0"), &p1 = Find("piece 1"), &p2 = Find("piece 2");
    const Region &name = Find("name"), &check = Find("check"), &trailer = Find("trailer");
    Bytes swapped = Spliced(*file, p0.start, p1.end, Part(p1));
    swapped = Spliced(swapped, p0.start + (p1.end - p1.start), p0.start + (p1.end - p1.start), Part(p0));
    // The check before the name: the tail is as long as before.
    Bytes moved = Spliced(*file, name.start, check.end, Part(check));
    moved = Spliced(moved, name.start + kCheck, name.start + kCheck,
                    Bytes(file->begin() + (long)name.start, file->begin() + (long)check.start));
    // The file cut after a whole piece, its trailer made to say so: the
    // trailer is authenticated, so the check fails.
    Bytes cutToOne = Spliced(*file, p1.start, p2.end);
    const size_t t = cutToOne.size() - kTrailer;
    auto put64 = [](Bytes& b, size_t at, uint64_t v) {
        for (int i = 0; i < 8; ++i)
            b[at + i] = (uint8_t)(v >> (8 * i));
    };
    put64(cutToOne, t + 16, 65536 + 2 * 16);  // P: a full piece and an empty final one
    put64(cutToOne, t + 24, 65536);           // L
    cutToOne = Spliced(cutToOne, p1.start, p1.start, Bytes(16, 0));
    std::vector<Damage> cases = {
        {"pieces 0 and 1 swapped", swapped},
        {"piece 1 repeated in place of piece 0", Spliced(*file, p0.start, p0.end, Part(p1))},
        {"the last piece in place of the second", Spliced(*file, p1.start, p2.end, Part(p2))},
        {"cut after piece 0, tail kept", Spliced(*file, p1.start, p2.end)},
        {"cut after piece 1, tail kept", Spliced(*file, p2.start, p2.end)},
        {"cut after piece 0, trailer rewritten to match", cutToOne},
        {"the check moved before the name", moved},
        {"the check of another file", Spliced(*file, check.start, check.end, Bytes(16, 0x5A))},
        {"the trailer's salt from the check", Spliced(*file, trailer.start, trailer.start + 16, Part(check))},
    };
    Sweep(cases);
}

}  // namespace
