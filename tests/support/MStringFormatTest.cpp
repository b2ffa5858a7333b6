#include <gtest/gtest.h>

#include <string>

#include "SupportTestKit.h"
#include "support/MString.h"

using namespace zub;
using namespace zubtest;

namespace {

const char kOverflow[] = "MString::Format() Buffer Overflow.\n";
const char kError[] = "MString::Format() Error.\n";

// Texts around the 4095 bytes the scratch block holds.
TEST(MStringFormat, CutsTextsBeyond4095Bytes) {
    struct Case {
        size_t length;
        size_t kept;
        const char* message;
    };
    const Case cases[] = {
        {0, 0, ""},
        {4094, 4094, ""},
        {4095, 4095, ""},  // whole, and no message
        {4096, 4095, kOverflow},
        {5000, 4095, kOverflow},
    };
    for (const Case& c : cases) {
        std::string text;
        for (size_t i = 0; i < c.length; ++i)
            text += (char)('A' + i % 23);
        MString s;
        DebugOutputCapture debug;
        s.Format("%s", text.c_str());
        EXPECT_EQ(c.message, debug.Take()) << c.length;
        EXPECT_EQ(text.substr(0, c.kept), s.GetText()) << c.length;
        EXPECT_EQ((int)c.kept, s.GetLength()) << c.length;
        EXPECT_EQ((int)c.kept, s.GetCapacity()) << c.length;
    }
}

TEST(MStringFormat, MayUseItsOwnTextAsAnArgument) {
    MString s;
    s.Assign("old content");
    s.Format("[%s] %d", s.GetText(), 42);
    EXPECT_STREQ("[old content] 42", s.GetText());
}

// A wide character the C locale cannot convert makes the formatter fail.
TEST(MStringFormat, AFormattingErrorGivesTheEmptyText) {
    MString s;
    s.Assign("old");
    DebugOutputCapture debug;
    s.Format("x%lsy", L"\x100");
    EXPECT_EQ(kError, debug.Take());
    EXPECT_TRUE(s.HasBuffer());
    EXPECT_STREQ("", s.GetText());
}

TEST(MStringFormat, DebugOutputIsSilentUnlessAsked) {
    MString s;
    ::testing::internal::CaptureStderr();
    s.Format("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
}

}  // namespace
