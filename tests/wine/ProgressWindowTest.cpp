// The progress window of a long decryption run: it appears centred, answers
// the driver while the run goes on, and its text is drawn.
#include <stdio.h>

#include "StubScenario.h"

namespace zubtest {
namespace {

const char kPhrase[] = "correct horse";
const char kProgressTitle[] = u8"暗号解除中";
// Enough chunks for the run to outlast finding its window.
const size_t kLargeContent = 96u << 20;

class ProgressWindow : public StubScenario {};

TEST_F(ProgressWindow, DrawsItsTextWhileTheRunGoesOn) {
    Bytes content = PatternBytes(kLargeContent);
    Launch(WriteSealed(content, Spec(kPhrase, "large.bin")));
    ExpectDialog();
    Submit(kPhrase);
    ASSERT_TRUE(driver->Find(kProgressTitle));
    EXPECT_TRUE(driver->CentredOnScreen());
    EXPECT_TRUE(ClientShowsText(*driver, *stub));
    Snap("progress");
    EXPECT_EQ(ExpectBox("saved").text, Saved("large.bin"));
    Answer(1);
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath("large.bin")) == content);
    remove(WorkPath("large.bin").c_str());
    remove(WorkPath("sealed.exe").c_str());
}

}  // namespace
}  // namespace zubtest
