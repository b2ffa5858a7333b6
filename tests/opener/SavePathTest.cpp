#include <gtest/gtest.h>

#include <string>

#include "opener/SavePath.h"
#include "opener/StubLimits.h"

namespace zub {
namespace {

// The stub's path buffers hold 519 bytes and the terminator.
TEST(SavePath, AppendsOnlyWhatFits) {
    const std::string dir = "C:\\" + std::string(497, 'd');  // 500 bytes
    const struct {
        size_t nameBytes;
        bool fits;
    } cases[] = {{0, true}, {1, true}, {19, true}, {20, false}, {600, false}, {65534, false}};
    for (const auto& c : cases) {
        char path[kPathBuffer + 8];
        memset(path, 'X', sizeof path);
        strcpy(path, dir.c_str());
        std::string name(c.nameBytes, 'n');
        EXPECT_EQ(AppendName(path, kPathBuffer, name.c_str()), c.fits) << c.nameBytes;
        EXPECT_EQ(std::string(path), c.fits ? dir + name : dir) << c.nameBytes;
        // Nothing is written past the buffer.
        for (size_t i = kPathBuffer; i < sizeof path; ++i)
            EXPECT_EQ(path[i], 'X');
    }
}

}  // namespace
}  // namespace zub
