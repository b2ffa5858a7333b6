// A sealed file with a hint and several chunks, damaged in every way a mail
// gateway, a failing USB stick or a forger could: cut and extended at every
// region boundary, every trailer byte flipped, a sample of bytes flipped in
// every region, every length field set to its edge values. The native opener
// must end each case in time and without a crash, with either the original
// restored byte for byte, or a message, a non-zero status and nothing left
// behind.
//
// Two kinds of damage the format cannot see are counted apart instead of
// failing: a payload change that keeps its chunk's checksum (a rotate-and-XOR
// sum, which some pairs of bit flips keep), and a payload length of 0, which
// the format uses for an empty file.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DamageSweep.h"
#include "SealedFixture.h"
#include "SealedLayoutProbe.h"
#include "native/ProgramRun.h"

using namespace zubtest;

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;

// The opener's messages, as a part of its one line on standard error (the
// ones about a file name it first).
const char* const kMessages[] = {
    "wrong password phrase",
    " is damaged: its stored name lies outside the file",
    " is damaged: its hint lies outside the file",
    " is damaged: its content does not lie inside the file",
    " is damaged: piece ",
    " is damaged or not a sealed file: no trailer at its end",
    " is not a sealed file",
    "cannot read ",
    "cannot create ",
    "cannot write ",
    "the password phrase is empty",
    "give a file name to save to",
};

// A damaged layout leaves another program part in front of the payload,
// which the opener warns about on a line of its own before the run.
std::string WithoutProgramWarning(const std::string& err) {
    const std::string warning = "zubopen: warning: ";
    if (err.rfind(warning, 0) != 0 || err.find("do not run it on Windows\n") == std::string::npos)
        return err;
    return err.substr(err.find('\n') + 1);
}

std::string MessageOf(const std::string& stderrText) {
    const std::string prefix = "zubopen: ";
    std::string err = WithoutProgramWarning(stderrText);
    if (err.rfind(prefix, 0) != 0 || std::count(err.begin(), err.end(), '\n') != 1)
        return std::string();
    for (const char* message : kMessages)
        if (err.find(message, prefix.size()) != std::string::npos)
            return message;
    return std::string();
}

class CorruptionSweep : public DamageSweep {
protected:
    static void SetUpTestSuite() {
        content = new Bytes(PatternBytes(2 * 65536 + 777, 7));  // three chunks, the last one short
        sealed = new SealedSample(MakeSample(*content));
    }
    static void TearDownTestSuite() {
        delete content;
        delete sealed;
    }

    static SealedSample MakeSample(const Bytes& plain) {
        SealRecipe recipe;
        recipe.phrase = kSweepPhrase;
        recipe.name = "report.doc";
        recipe.hint = Cp932(u8"パスワード文のヒント：\r\nいつもの山");
        return SealedSample(Seal(PatternBytes(4096, 99), plain, recipe));
    }

    Finding Judge(const Damage& d, const OpenedDamage& opened) override {
        const ChildOutcome& r = opened.run;
        if (r.status != 0) {
            std::string message = MessageOf(r.err);
            if (message.empty())
                return {Finding::Fault,
                        "status " + std::to_string(r.status) + " without a known message: " + r.err};
            if (!opened.left.empty())
                return {Finding::Fault, "failed (" + message + ") and left " + opened.left[0]};
            return {Finding::Tallied, "refused: " + message};
        }
        if (opened.left.size() != 1)
            return {Finding::Fault, "succeeded and left " + std::to_string(opened.left.size()) + " files"};
        if (opened.restored == *content)
            return {Finding::Tallied, "restored byte for byte"};
        if (d.touched == Touched::PayloadOnly)
            return {Finding::ListedApart, "blind spot: payload change that keeps its checksum"};
        if (d.touched == Touched::PayloadLengthZero && opened.restored.empty())
            return {Finding::ListedApart, "blind spot: payload length 0"};
        return {Finding::Fault,
                "succeeded with other content (" + std::to_string(opened.restored.size()) + " bytes)"};
    }

    static Bytes* content;
    static SealedSample* sealed;
};

Bytes* CorruptionSweep::content;
SealedSample* CorruptionSweep::sealed;

Bytes Cut(const Bytes& b, size_t from, size_t to) {
    Bytes out(b.begin(), b.begin() + from);
    out.insert(out.end(), b.begin() + to, b.end());
    return out;
}

Bytes Inserted(const Bytes& b, size_t at, const Bytes& extra) {
    Bytes out = b;
    out.insert(out.begin() + at, extra.begin(), extra.end());
    return out;
}

TEST_F(CorruptionSweep, CutAndExtendedAtEveryRegionBoundary) {
    const Bytes& file = sealed->file;
    std::vector<Damage> cases;
    std::set<size_t> cuts;
    for (size_t b : sealed->Boundaries())
        for (long delta : {-1L, 0L, 1L})
            if ((long)b + delta >= 0 && (size_t)((long)b + delta) < file.size())
                cuts.insert(b + delta);
    for (size_t at : {1, 31, 32, 33})  // trailers cut to nothing
        cuts.insert(at);
    for (size_t at : cuts)
        cases.push_back({"cut to " + std::to_string(at) + " bytes", Bytes(file.begin(), file.begin() + at)});
    for (size_t extra : {1, 7, 8, 32, 65544}) {
        cases.push_back({"extended by " + std::to_string(extra) + " zero bytes",
                         Inserted(file, file.size(), Bytes(extra, 0))});
        for (size_t b : sealed->Boundaries())
            if (b < file.size() && extra <= 8)
                cases.push_back({std::to_string(extra) + " bytes inserted at " + std::to_string(b),
                                 Inserted(file, b, PatternBytes(extra, (uint32_t)b))});
    }
    // A copy of the trailer after the trailer: a magic where it is looked for.
    cases.push_back({"trailer repeated", Inserted(file, file.size(), Bytes(file.end() - 32, file.end()))});
    // Whole regions taken out, the trailer kept.
    const auto& r = sealed->regions;
    for (size_t i = 0; i + 1 < r.size(); ++i)
        cases.push_back({"region " + r[i].name + " taken out", Cut(file, r[i].start, r[i].end)});
    Sweep(cases);
}

TEST_F(CorruptionSweep, EveryTrailerByteFlipped) {
    std::vector<Damage> cases;
    for (size_t i = 0; i < 32; ++i)
        for (uint8_t mask : {0x01, 0x80}) {
            Bytes f = sealed->file;
            f[f.size() - 32 + i] ^= mask;
            cases.push_back({"trailer byte " + std::to_string(i) + " ^ " + std::to_string(mask), f});
        }
    Sweep(cases);
}

TEST_F(CorruptionSweep, SampleOfBytesFlippedInEveryRegion) {
    std::vector<Damage> cases;
    for (const SealedSample::Region& region : sealed->regions) {
        if (region.name == "trailer")
            continue;  // every byte of it has its own case
        size_t n = region.end - region.start;
        std::set<size_t> at = {0, 1, 7, 8, n / 3, n / 2, 2 * n / 3, n - 2, n - 1};
        for (size_t offset : at)
            for (uint8_t mask : {0x01, 0x80}) {
                Bytes f = sealed->file;
                f[region.start + offset] ^= mask;
                bool payload = region.name.rfind("chunk", 0) == 0;
                cases.push_back(
                    {region.name + " byte " + std::to_string(offset) + " ^ " + std::to_string(mask), f,
                     payload ? Touched::PayloadOnly : Touched::Other});
            }
    }
    Sweep(cases);
}

TEST_F(CorruptionSweep, LengthFieldsAtTheirEdges) {
    const zub::Trailer& t = sealed->trailer;
    uint32_t P = t.payloadLength, N = t.nameLength, H = t.hintLength;
    uint32_t E = (uint32_t)sealed->file.size();
    uint32_t wholeFile = E - 32 - N - H;  // a payload that starts at the first byte
    std::vector<Damage> cases;
    auto add = [&](const char* field, size_t offset, int width, uint64_t value) {
        Damage d{std::string(field) + " = " + std::to_string(value), sealed->WithField(offset, width, value)};
        if (offset == 8 && value == 0)
            d.touched = Touched::PayloadLengthZero;
        cases.push_back(d);
    };
    for (uint64_t v :
         std::vector<uint64_t>{0, 1, 8, 16, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0x7FFFFFF8, P - 8, P + 8,
                               P - 65544, P + 65544, wholeFile, wholeFile - 8, wholeFile + 8, E})
        add("payloadLength", 8, 4, v);
    for (uint64_t v : std::vector<uint64_t>{0, 1, 2, 0xFFFF, N - 1, N + 1, N + 8})
        add("nameLength", 12, 2, v);
    for (uint64_t v : std::vector<uint64_t>{0, 1, 2, 0xFFFF, H - 1, H + 1, H + 8})
        add("hintLength", 14, 2, v);
    for (size_t offset : {16, 24})
        for (uint64_t v : {0ull, 1ull, 0x7FFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull})
            add(offset == 16 ? "creationTime" : "lastWriteTime", offset, 8, v);
    for (uint64_t v : {0ull, 0xFFFFull})
        add("flags", 6, 2, v);

    // A file too small for the largest name and hint lengths: they point
    // before its first byte.
    SealedSample small = MakeSample(Bytes(100, 'x'));
    uint32_t smallTail = (uint32_t)small.file.size() - 32;
    struct {
        const char* field;
        size_t offset;
        int width;
        uint64_t value;
    } outside[] = {{"nameLength", 12, 2, 0xFFFF},        {"hintLength", 14, 2, 0xFFFF},
                   {"nameLength", 12, 2, smallTail + 1}, {"hintLength", 14, 2, smallTail},
                   {"payloadLength", 8, 4, smallTail},   {"payloadLength", 8, 4, 0xFFFFFFF0}};
    for (auto& o : outside) {
        Bytes f = small.WithField(o.offset, o.width, o.value);
        cases.push_back({std::string("small file, ") + o.field + " = " + std::to_string(o.value), f});
    }
    // The small file's own content differs; only refusals are expected.
    Sweep(cases);
}

// Single flips in the last chunk that the checksum cannot see, found by
// decrypting every candidate in the test: they must come out as the blind
// spot they are, never as a crash or a wrong length.
TEST_F(CorruptionSweep, FlipsTheChecksumCannotSee) {
    std::vector<Damage> cases;
    for (size_t at : sealed->ChecksumBlindFlips(kSweepPhrase))
        cases.push_back({"last chunk bit flip at byte " + std::to_string(at), sealed->Flipped(at, 0x80),
                         Touched::PayloadOnly});
    std::cout << cases.size() << " single-bit changes in the last chunk keep its checksum\n";
    Sweep(cases);
}

// A forged name and hint carrying terminal escape sequences: shown and used
// as file name, they reach the terminal without a single control character.
TEST(ForgedTexts, NeverReachTheTerminalAsControlCharacters) {
    ScratchDir here;
    SealRecipe recipe;
    recipe.phrase = kSweepPhrase;
    recipe.name = "evil\x1b]0;owned\x07.txt";
    recipe.hint = "\x1b[2J\x1b[31mhint\r\nline\x7f";
    WriteFileBytes(here / "s.exe", Seal(Bytes(16, 'M'), PatternBytes(10), recipe));
    WriteFileBytes(here / "pw", Bytes(kSweepPhrase, kSweepPhrase + strlen(kSweepPhrase)));
    auto controls = [](const std::string& text) {
        return std::count_if(text.begin(), text.end(),
                             [](char c) { return ((unsigned char)c < 0x20 && c != '\n') || c == 0x7F; });
    };
    ChildOutcome info = RunChild({kOpener, "--info", here / "s.exe"});
    EXPECT_EQ(0, info.status) << info.err;
    EXPECT_EQ(0, controls(info.out)) << info.out;
    EXPECT_NE(std::string::npos, info.out.find("name: evil_]0;owned_.txt\n")) << info.out;
    ChildOutcome r = RunChild({kOpener, "--verbose", "--password-file", here / "pw", here / "s.exe"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("saved")) << r.err;
    EXPECT_EQ(0, controls(r.err)) << r.err;
    EXPECT_TRUE(FileExists(here / "evil_]0;owned_.txt"));
}

}  // namespace
