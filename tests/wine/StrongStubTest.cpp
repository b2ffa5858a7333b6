// The stub opening files in the strong format: the same dialog and messages
// as for the classic format, the key derived while the progress window
// answers, a wrong phrase refused before any file is created, damage after
// the check refused with nothing kept, and a layout refused before the
// dialog. The files are written by the core library's writer.
#include <sys/stat.h>

#include <fstream>

#include "StubScenario.h"
#include "cipher/Trailer.h"
#include "cipher/strong/StrongLayout.h"

namespace zubtest {
namespace {

const char kPhrase[] = u8"強い馬 battery";
const char kWrongPhrase[] = u8"弱い馬 battery";
const char kWrongPhraseText[] = u8"パスワード文が違います。";
const char kDamagedText[] = u8"ファイルが壊れています。";

int64_t LastWriteSeconds(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (int64_t)st.st_mtime : -1;
}

class StrongStub : public StubScenario {
protected:
    SealRecipe StrongRecipe(const std::string& name = u8"報告書.txt") {
        SealRecipe recipe = Recipe(kPhrase, name);
        recipe.hint = Cp932(u8"パスワード文のヒント：\r\nいつもの馬");
        recipe.strong = true;
        return recipe;
    }
    std::string WriteFile(const Bytes& bytes) {
        std::string path = WorkPath("sealed.exe");
        WriteFileBytes(path, bytes);
        return path;
    }
};

// An empty file (one empty final piece), one full piece and its empty final
// piece, and several pieces.
class StrongRestored : public StrongStub, public ::testing::WithParamInterface<size_t> {};

TEST_P(StrongRestored, WithNameHintAndTime) {
    Bytes content = PatternBytes(GetParam(), 9);
    SealRecipe recipe = StrongRecipe();
    Launch(WriteSealed(content, recipe));
    ExpectDialog();
    EXPECT_EQ(driver->Text(1001), WinPath(u8"報告書.txt"));
    EXPECT_EQ(driver->Text(1003), u8"パスワード文のヒント：\r\nいつもの馬");
    Submit(kPhrase);
    EXPECT_EQ(ExpectBox("saved").text, Saved(u8"報告書.txt"));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath(u8"報告書.txt")) == content);
    EXPECT_EQ(LastWriteSeconds(WorkPath(u8"報告書.txt")),
              (int64_t)(recipe.lastWriteTime / 10000000ull) - 11644473600ll);
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"sealed.exe", u8"報告書.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, StrongRestored, ::testing::Values(0, 65536, 3 * 65536 + 100));

// Before any output exists, also for an empty file, whose check is the
// only thing the phrase is tested against. The dialog comes back holding the
// phrase without its trailing line breaks, and the right phrase then opens
// the file.
class StrongWrongPhrase : public StrongStub, public ::testing::WithParamInterface<size_t> {};

TEST_P(StrongWrongPhrase, NothingCreatedAndTheDialogComesBack) {
    Bytes content = PatternBytes(GetParam());
    Launch(WriteSealed(content, StrongRecipe("out.bin")));
    ExpectDialog();
    Submit(std::string(kWrongPhrase) + "\r\n");
    EXPECT_EQ(ExpectRunFailure(kWrongPhraseText).owner, "-");
    EXPECT_EQ(driver->Text(1000), kWrongPhrase);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});
    Submit(kPhrase);
    EXPECT_EQ(ExpectBox("saved").text, Saved("out.bin"));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath("out.bin")) == content);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StrongWrongPhrase, ::testing::Values(0, 70000));

struct Change {
    const char* label;
    // The offset of the byte to flip, from the sealed file's regions.
    uint64_t (*offset)(const zub::StrongRegions& regions);
    const char* message;
};

// The name, hint, check and trailer are what the check covers: a change
// there reads as a wrong phrase. A piece that fails after the check passed
// is damage.
const Change kChanges[] = {
    {"Piece", [](const zub::StrongRegions& r) { return r.payload + zub::kStrongSealedPiece + 7; },
     kDamagedText},
    {"LastPieceTag", [](const zub::StrongRegions& r) { return r.name - 1; }, kDamagedText},
    {"Name", [](const zub::StrongRegions& r) { return r.name + 2; }, kWrongPhraseText},
    {"Hint", [](const zub::StrongRegions& r) { return r.hint + 1; }, kWrongPhraseText},
    {"Check", [](const zub::StrongRegions& r) { return r.check; }, kWrongPhraseText},
    {"Flags", [](const zub::StrongRegions& r) { return r.trailer + 44; }, kWrongPhraseText},
};

class StrongChanged : public StrongStub, public ::testing::WithParamInterface<Change> {};

TEST_P(StrongChanged, RefusedWithNothingLeft) {
    Bytes file = Seal(StubImage(), PatternBytes(2 * 65536 + 10), StrongRecipe("report.bin"));
    zub::StrongTrailer trailer;
    zub::LoadStrongTrailer(&file[file.size() - zub::kStrongTrailerSize], trailer);
    zub::StrongRegions regions;
    zub::LocateStrongRegions(trailer, file.size(), regions);
    file[GetParam().offset(regions)] ^= 0x20;
    Launch(WriteFile(file));
    ExpectDialog();
    Submit(kPhrase);
    ExpectRunFailure(GetParam().message);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});
    driver->Press(2);
    ExpectStubEnds();
}

INSTANTIATE_TEST_SUITE_P(Regions, StrongChanged, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return info.param.label; });

struct Refusal {
    const char* label;
    void (*change)(Bytes& file);
};

void SetTrailerWord(Bytes& file, uint32_t at, uint32_t value) {
    zub::StoreLE32(&file[file.size() - zub::kStrongTrailerSize + at], value);
}

// Told at start-up, before the dialog, as for a classic file without its
// magic. The forged file's lengths wrap a careless 64-bit check, and its
// check is valid for its phrase.
const Refusal kRefusals[] = {
    {"IterationsBelowRange", [](Bytes& f) { SetTrailerWord(f, 32, 99999); }},
    {"FormatWord", [](Bytes& f) { SetTrailerWord(f, 44, 0x02010000); }},
    {"ReservedField", [](Bytes& f) { SetTrailerWord(f, 52, 1); }},
    {"NameTooLong", [](Bytes& f) { SetTrailerWord(f, 36, 65535); }},
    {"PayloadBeyondTheFile", [](Bytes& f) { SetTrailerWord(f, 20, 1); }},
    {"WholePieceTakenOut",
     [](Bytes& f) {
         auto payload = f.begin() + (long)StubImage().size();
         f.erase(payload, payload + zub::kStrongSealedPiece);
     }},
    {"ForgedOverflow",
     [](Bytes& f) {
         Bytes forged = ReadFileBytes(ZUB_VECTOR_DIR "/strong-forged-overflow.bin");
         f.assign(StubImage().begin(), StubImage().end());
         f.insert(f.end(), forged.begin() + 64, forged.end());  // past its stand-in stub
     }},
};

class StrongLayoutRefused : public StrongStub, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StrongLayoutRefused, DamagedBeforeTheDialog) {
    Bytes file = Seal(StubImage(), PatternBytes(2 * 65536), StrongRecipe());
    GetParam().change(file);
    Launch(WriteFile(file));
    MessageBoxSeen box = ExpectBox("refused");
    EXPECT_EQ(box.text, kDamagedText);
    EXPECT_EQ(box.caption, kErrorCaption);
    Answer(1);
    ExpectStubEnds();
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});
}

INSTANTIATE_TEST_SUITE_P(Trailers, StrongLayoutRefused, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.label; });

// At the iterations the sealer uses the derivation takes a second or two
// under Wine: the progress window is up, drawn and answering meanwhile.
TEST_F(StrongStub, ProgressWindowAnswersWhileTheKeyIsDerived) {
    SealRecipe recipe = StrongRecipe("small.txt");
    recipe.iterations = zub::kStrongDefaultIterations;
    Launch(WriteSealed(PatternBytes(100), recipe));
    ExpectDialog();
    Submit(kPhrase);
    ASSERT_TRUE(driver->Find(u8"暗号解除中"));
    EXPECT_EQ("ok", driver->Ask("answers 300"));
    EXPECT_TRUE(ClientShowsText(*driver, *stub));
    Snap("deriving");
    EXPECT_EQ(ExpectBox("saved").text, Saved("small.txt"));
    Answer(1);
    ExpectStubEnds();
}

// The after-decryption bits are the strong trailer's own, whichever they
// are: a program is only reported, or asked about before it would run.
struct AfterCase {
    const char* label;
    uint16_t flags;
    std::string message;
    const char* buttons;
    int answer;  // never runs the restored file
};

const AfterCase kAfterCases[] = {
    {"ReportOnly", 0, Saved(u8"表示.exe"), "1", 1},
    {"AskBeforeRunning", zub::kRunAfterDecrypt | zub::kAskBeforeRun,
     Saved(u8"表示.exe") + u8"\nこのファイルを実行しますか?", "6,7", 7},
};

class StrongAfterDecryption : public StrongStub, public ::testing::WithParamInterface<AfterCase> {};

TEST_P(StrongAfterDecryption, ActsAsItsFlagsSay) {
    SealRecipe recipe = Recipe(kPhrase, u8"表示.exe", GetParam().flags);
    recipe.strong = true;
    Launch(WriteSealed(PatternBytes(3000), recipe));
    ExpectDialog();
    Submit(kPhrase);
    MessageBoxSeen box = ExpectBox("after");
    EXPECT_EQ(box.text, GetParam().message);
    EXPECT_EQ(box.buttons, GetParam().buttons);
    Answer(GetParam().answer);
    ExpectStubEnds();
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"sealed.exe", u8"表示.exe"}));
}

INSTANTIATE_TEST_SUITE_P(Flags, StrongAfterDecryption, ::testing::ValuesIn(kAfterCases),
                         [](const ::testing::TestParamInfo<AfterCase>& info) { return info.param.label; });

// A system without CNG's functions (bcrypt.dll switched off for the stub):
// a strong file says what it needs before the dialog, a classic one opens
// as it always did.
TEST_F(StrongStub, WithoutCngOnlyTheStrongFormatIsRefused) {
    LaunchOptions withoutCng;
    withoutCng.environment = {"WINEDLLOVERRIDES=mscoree,mshtml=;bcrypt=d"};
    Launch(WriteSealed(PatternBytes(100), StrongRecipe()), withoutCng);
    MessageBoxSeen box = ExpectBox("no-cng");
    EXPECT_EQ(box.text,
              u8"このファイルは強力な暗号化 (AES-256) で守られているため、開くには Windows 7 "
              u8"以降が必要です。");
    Answer(1);
    ExpectStubEnds();
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});

    Launch(WriteSealed(PatternBytes(100), Recipe(kPhrase, "classic.txt"), "classic.exe"), withoutCng);
    ExpectDialog();
    Submit(kPhrase);
    EXPECT_EQ(ExpectBox("saved").text, Saved("classic.txt"));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath("classic.txt")) == PatternBytes(100));
}

}  // namespace
}  // namespace zubtest
