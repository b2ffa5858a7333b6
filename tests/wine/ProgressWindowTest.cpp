// The progress window of a long decryption run: it appears centred, answers
// the driver while the run goes on, and its text is drawn.
#include <stdio.h>

#include "StubScenario.h"

namespace zubtest {
namespace {

const char kPhrase[] = "correct horse";
// Enough chunks for the run to outlast finding its window.
const size_t kLargeContent = 96u << 20;

struct Language {
    const char* label;
    std::vector<std::string> environment;
    const char* dialogTitle;
    const char* title;
    const char* text;
};

const Language kLanguages[] = {
    {"Japanese", {}, u8"暗号解除", u8"暗号解除中", u8"暗号解除中..."},
    {"English", {"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8"}, "Decrypt", "Decrypting", "Decrypting..."},
};

class ProgressWindow : public StubScenario, public ::testing::WithParamInterface<Language> {};

TEST_P(ProgressWindow, DrawsItsTextWhileTheRunGoesOn) {
    language = GetParam().environment;
    dialogTitle = GetParam().dialogTitle;
    Bytes content = PatternBytes(kLargeContent);
    Launch(WriteSealed(content, Recipe(kPhrase, "large.bin")));
    ExpectDialog();
    Submit(kPhrase);
    ASSERT_TRUE(driver->Find(GetParam().title));
    EXPECT_EQ(driver->Ask("children"), std::string("ok 65535:Static:") + GetParam().text);
    EXPECT_TRUE(driver->CentredOnScreen());
    EXPECT_TRUE(ClientShowsText(*driver, *stub));
    Snap("progress");
    MessageBoxSeen saved = ExpectBox("saved");
    EXPECT_NE(saved.text.find("large.bin"), std::string::npos);
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath("large.bin")) == content);
    remove(WorkPath("large.bin").c_str());
    remove(WorkPath("sealed.exe").c_str());
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgressWindow, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) { return info.param.label; });

}  // namespace
}  // namespace zubtest
