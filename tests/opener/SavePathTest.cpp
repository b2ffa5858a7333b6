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

// Capacities count UTF-16 units: "C:\表.txt" and its terminator take nine.
TEST(SavePath, WidePathsCountCharacters) {
    wchar_t path[9] = L"C:\\";
    EXPECT_TRUE(AppendName(path, 9, L"表.txt"));
    EXPECT_STREQ(path, L"C:\\表.txt");
    wchar_t full[9] = L"C:\\";
    EXPECT_FALSE(AppendName(full, 8, L"表.txt"));
    EXPECT_STREQ(full, L"C:\\");
}

}  // namespace
}  // namespace zub
