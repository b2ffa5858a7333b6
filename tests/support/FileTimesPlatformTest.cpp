#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "SupportTestKit.h"
#include "platform/FileTimes.h"
#include "platform/SystemErrorText.h"

using namespace zub::platform;
using namespace zubtest;

namespace {

class FileTimesPlatform : public zubtest::TempFolder {};

// FILETIME values in 100 ns units; the file system keeps nanoseconds, so
// they come back exactly.
TEST_F(FileTimesPlatform, WrittenLastWriteTimeReadsBack) {
    const uint64_t values[] = {
        125911584000000000ull + 1234567,  // 2000-01-01 00:00:00.1234567 UTC
        116444736000000000ull,            // 1970-01-01, the POSIX epoch
        133500000000000001ull,            // 2024, one tick past a whole second
    };
    std::string name = MakeFile("restored.doc", "content");
    for (uint64_t value : values) {
        FileTimeSet before;
        uint32_t error = 99;
        ASSERT_TRUE(ReadFileTimes(name.c_str(), before, error));
        ASSERT_TRUE(WriteFileTimes(name.c_str(), value - 5, value, error)) << value;
        EXPECT_EQ(0u, error);
        FileTimeSet after;
        ASSERT_TRUE(ReadFileTimes(name.c_str(), after, error));
        EXPECT_EQ(value, after.lastWrite);
        EXPECT_EQ(before.lastAccess, after.lastAccess);
    }
}

TEST_F(FileTimesPlatform, MissingFileReportsItsError) {
    FileTimeSet times;
    uint32_t error = 0;
    EXPECT_FALSE(ReadFileTimes(PathOf("missing").c_str(), times, error));
    EXPECT_EQ((uint32_t)ENOENT, error);
    error = 0;
    EXPECT_FALSE(WriteFileTimes(PathOf("missing").c_str(), 1, 1, error));
    EXPECT_EQ((uint32_t)ENOENT, error);
}

TEST(SystemErrorText, CutsToTheBufferAndTerminates) {
    std::string full = strerror(ENOENT);
    struct Case {
        int size;
        std::string text;
    };
    const Case cases[] = {{256, full}, {(int)full.size() + 1, full}, {5, full.substr(0, 4)}, {1, ""}};
    for (const Case& c : cases) {
        char buffer[256];
        memset(buffer, 'z', sizeof buffer);
        EXPECT_EQ((int)c.text.size(), SystemErrorText(ENOENT, buffer, c.size)) << c.size;
        EXPECT_EQ(c.text, buffer) << c.size;
    }
}

}  // namespace
