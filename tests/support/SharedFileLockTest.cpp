#include <gtest/gtest.h>

#include <string>

#include "SupportTestKit.h"
#include "support/MFileStream.h"

using namespace zub;
using namespace zubtest;

namespace {

class SharingModes : public TempFolder {};

// Openers that ask for a sharing mode exclude each other as on Windows; an
// opener that denies nothing is not stopped (the locks are advisory).
TEST_F(SharingModes, HeldModeDecidesWhetherASecondOpenSucceeds) {
    struct Case {
        int held;
        int second;
        bool opens;
    };
    const Case cases[] = {
        {0x1011, 0x10024, false},  // output being written: the input open fails
        {0x0011, 0x0020, false},   // DenyReadWrite blocks DenyWrite
        {0x0011, 0x0010, false},   // and DenyReadWrite
        {0x0020, 0x0020, true},    // two readers that both deny writing
        {0x0020, 0x1011, false},   // a reader denying writes blocks the output
        {0x0000, 0x0011, true},    // a holder that denies nothing takes no lock
        {0x0011, 0x0000, true},    // nor is such an opener stopped
    };
    std::string name = MakeFile("shared.bin", "content");
    for (const Case& c : cases) {
        MFileStream held;
        held.Open(name.c_str(), c.held);
        MFileStream second;
        if (c.opens) {
            EXPECT_EQ(1, second.Open(name.c_str(), c.second)) << std::hex << c.held << " " << c.second;
            continue;
        }
        auto e = CatchFileException([&] { second.Open(name.c_str(), c.second); });
        ASSERT_TRUE(e) << std::hex << c.held << " " << c.second;
        EXPECT_EQ(CauseOpen, e->cause);
        EXPECT_EQ("open Error : " + name, e->message);
    }
}

// The output open truncates; it must not do so to a file it may not have.
TEST_F(SharingModes, ABlockedOutputOpenLeavesTheFileAlone) {
    std::string name = MakeFile("input.doc", "precious");
    MFileStream input;
    input.Open(name.c_str(), 0x10024);
    MFileStream output;
    auto e = CatchFileException([&] { output.Open(name.c_str(), 0x1011); });
    ASSERT_TRUE(e);
    EXPECT_EQ("precious", ContentOf(name));
}

}  // namespace
