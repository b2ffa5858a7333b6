// The sealer's progress window during a long run: centred, drawn, and
// answering the driver while the run goes on.
#include <stdio.h>

#include "SealerScenario.h"

namespace zubtest {
namespace {

// Enough pieces for the run to outlast finding its window.
const size_t kLargeInput = 96u << 20;

class SealerProgress : public SealerScenario {};

TEST_F(SealerProgress, DrawsItsTextWhileTheRunGoesOn) {
    Bytes content = PatternBytes(kLargeInput);
    WriteInput("large.bin", content);
    StartSealer({"large.bin", "password"});
    ASSERT_TRUE(driver->Find("zub"));
    EXPECT_TRUE(driver->CentredOnScreen());
    EXPECT_TRUE(ClientShowsText(*driver, *sealer));
    Snap("progress");
    ExpectSealerEnds();
    SealedContents sealed = Sealed("large.EXE", "password");
    ASSERT_TRUE(sealed.valid);
    EXPECT_TRUE(sealed.content && *sealed.content == content);
    remove(WorkPath("large.bin").c_str());
    remove(WorkPath("large.EXE").c_str());
}

}  // namespace
}  // namespace zubtest
