#include <gtest/gtest.h>

#include "support/OpenMode.h"

using namespace zub;

namespace {

TEST(OpenMode, DerivesModeAndSharingFromTheFlagWord) {
    struct Case {
        int flags;
        const char* mode;
        int shareMode;
    };
    // clang-format off
    const Case cases[] = {
        {0x10024, "rb", 32},    // the sealer's input: ReadFully | DenyWrite | OpenRead
        {0x1011, "wb", 16},     // the sealer's output: OpenCreate | DenyReadWrite | OpenWrite
        {0, "rb", 64},
        {0x4000, "rt", 64},
        {0x4005, "r+t", 64},    // OpenText | OpenRead | OpenWrite
        {0x0001, "r+b", 64},    // writing without OpenCreate updates in place
        {0x1001, "wb", 64},
        {0x1005, "w+b", 64},    // OpenRead matters only here
        {0x5005, "w+t", 64},
        {0x5001, "wt", 64},
        {0x3001, "r+b", 64},    // OpenKeepExisting keeps the file
        {0x3005, "r+b", 64},
        {0x1004, "rb", 64},     // OpenCreate without OpenWrite reads
        {0x0030, "rb", 16},     // DenyReadWrite wins over DenyWrite
        {0x0020, "rb", 32},
        {~0x17035, "rb", 64},   // every bit without a meaning, and none with one
    };
    // clang-format on
    for (const Case& c : cases) {
        OpenMode mode = DeriveOpenMode(c.flags);
        EXPECT_STREQ(c.mode, mode.text) << std::hex << c.flags;
        EXPECT_EQ(c.shareMode, mode.shareMode) << std::hex << c.flags;
    }
}

}  // namespace
