// Start-up failures: each shows its one message, with its code where it has
// one, and the stub ends without a dialog and without writing anything.
#include "StubScenario.h"

namespace zubtest {
namespace {

struct StartupCase {
    const char* label;
    Bytes (*file)();
    const char* message;
};

Bytes Sealed(const SealRecipe& recipe) {
    return Seal(StubImage(), PatternBytes(1000), recipe);
}

SealRecipe Plain() {
    SealRecipe recipe;
    recipe.phrase = "correct horse";
    recipe.name = "report.doc";
    recipe.hint = "hint";
    return recipe;
}

const StartupCase kCases[] = {
    // Its own last 32 bytes are no trailer.
    {"StubAlone", [] { return StubImage(); }, u8"ファイルが壊れています。"},
    {"CutShort",
     [] {
         Bytes b = Sealed(Plain());
         b.pop_back();
         return b;
     },
     u8"ファイルが壊れています。"},
    {"Extended",
     [] {
         Bytes b = Sealed(Plain());
         b.push_back(0);
         return b;
     },
     u8"ファイルが壊れています。"},
    // Regions reaching before the start of the file fail as their seek would.
    {"NameBeforeFileStart",
     [] {
         SealRecipe s = Plain();
         s.nameLength = 0xFFFF;
         return Sealed(s);
     },
     u8"初期化に失敗しました : 51"},
    {"HintBeforeFileStart",
     [] {
         SealRecipe s = Plain();
         s.hintLength = 0xFFFF;
         return Sealed(s);
     },
     u8"初期化に失敗しました : 61"},
    // Directory and name together would overrun the 520-byte path buffer.
    {"SavePathTooLong",
     [] {
         SealRecipe s = Plain();
         s.name = std::string(600, 'a') + ".txt";
         return Sealed(s);
     },
     u8"保存ファイル名が長すぎます。"},
};

class StubStartup : public StubScenario, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StubStartup, ShowsOneMessageAndEnds) {
    std::string path = WorkPath("sealed.exe");
    WriteFileBytes(path, GetParam().file());
    Launch(path);
    MessageBoxSeen box = ExpectBox("message");
    EXPECT_EQ(box.text, GetParam().message);
    EXPECT_EQ(box.caption, kErrorCaption);
    EXPECT_EQ(box.buttons, "1");
    EXPECT_EQ(box.owner, "-");
    Answer(1);
    ExpectStubEnds();
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"sealed.exe"});
}

INSTANTIATE_TEST_SUITE_P(Files, StubStartup, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StartupCase>& info) { return info.param.label; });

// A name Windows' installer detection takes for a setup program: the
// manifest's execution level keeps Windows from asking for elevation. Wine
// has no such detection; the stub opening shows the manifest loads.
TEST_F(StubScenario, InstallerLikeNameOpens) {
    Launch(WriteSealed(PatternBytes(100), Recipe("correct horse", "notes.txt"), "Update_2024.EXE"));
    ExpectDialog();
    Submit("correct horse");
    EXPECT_EQ(ExpectBox("saved").text, Saved("notes.txt"));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath("notes.txt")) == PatternBytes(100));
}

}  // namespace
}  // namespace zubtest
