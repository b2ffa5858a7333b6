#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <string>

#include "SupportTestKit.h"
#include "support/MFileStream.h"
#include "support/MFileTimes.h"

using namespace zub;
using namespace zubtest;

namespace {

uint64_t FileTimeOf(const struct timespec& t) {
    return ((uint64_t)t.tv_sec + 11644473600ull) * 10000000ull + (uint64_t)t.tv_nsec / 100;
}

class MFileTimesTest : public TempFolder {};

TEST_F(MFileTimesTest, CapturesTheTimesOfAFile) {
    std::string name = MakeFile("report.doc", "content");
    struct stat status;
    ASSERT_EQ(0, stat(name.c_str(), &status));
    MFileTimes times;
    EXPECT_EQ(0, times.valid);
    EXPECT_EQ(1, times.Capture(name.c_str()));
    EXPECT_EQ(1, times.valid);
    EXPECT_EQ(FileTimeOf(status.st_mtim), times.lastWriteTime);
    EXPECT_EQ(FileTimeOf(status.st_atim), times.lastAccessTime);
    // Birth time where the file system keeps one, else the last-write time:
    // either way no later than the last write, and from this minute.
    EXPECT_LE(times.creationTime, times.lastWriteTime);
    EXPECT_GT(times.creationTime + 60ull * 10000000ull, FileTimeOf({time(nullptr), 0}));
    EXPECT_STREQ("", times.errorText.GetText());
}

TEST_F(MFileTimesTest, CapturesAFileOpenForWriting) {
    std::string name = MakeFile("busy.doc", "content");
    MFileStream writer;
    writer.Open(name.c_str(), 0x0001);
    MFileTimes times;
    EXPECT_EQ(1, times.Capture(name.c_str()));
}

TEST_F(MFileTimesTest, FailuresDescribeTheErrorAndName) {
    struct Case {
        const char* what;
        std::string name;
        int error;
    };
    const Case cases[] = {
        {"missing file", PathOf("missing.doc"), ENOENT},
        {"directory", folder, EISDIR},
    };
    for (const Case& c : cases) {
        MFileTimes times;
        EXPECT_EQ(0, times.Capture(c.name.c_str())) << c.what;
        EXPECT_EQ(0, times.valid) << c.what;
        EXPECT_EQ(std::string(strerror(c.error)) + " : " + c.name, times.errorText.GetText()) << c.what;
    }
}

TEST_F(MFileTimesTest, AFailedCaptureKeepsTheEarlierSnapshot) {
    std::string name = MakeFile("report.doc", "content");
    MFileTimes times;
    ASSERT_EQ(1, times.Capture(name.c_str()));
    uint64_t creation = times.creationTime;
    uint64_t lastAccess = times.lastAccessTime;
    uint64_t lastWrite = times.lastWriteTime;

    EXPECT_EQ(0, times.Capture(PathOf("first.doc").c_str()));
    EXPECT_EQ(0, times.Capture(PathOf("second.doc").c_str()));
    EXPECT_EQ(1, times.valid);
    EXPECT_EQ(creation, times.creationTime);
    EXPECT_EQ(lastAccess, times.lastAccessTime);
    EXPECT_EQ(lastWrite, times.lastWriteTime);
    std::string text = times.errorText.GetText();
    EXPECT_EQ(" : " + PathOf("second.doc"), text.substr(text.find(" : ")));
}

}  // namespace
