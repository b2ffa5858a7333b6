// The program part's SHA-256 over exactly the bytes before the payload, and
// its origin told from this build's stub and the released ones, or none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "opener/native/ProgramPart.h"

namespace zub {
namespace {

const char kAbc[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const char kEmpty[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// A file holding `content`, open for reading; removed at once.
int FileWith(const std::string& content) {
    char path[] = "/tmp/zub-program-part-XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    unlink(path);
    EXPECT_EQ((ssize_t)content.size(), write(fd, content.data(), content.size()));
    return fd;
}

TEST(ProgramPart, HashCoversTheGivenLengthOnly) {
    int fd = FileWith("abcdef");
    std::string sha256;
    ASSERT_TRUE(HashProgramPart(fd, 3, sha256));
    EXPECT_EQ(kAbc, sha256);
    ASSERT_TRUE(HashProgramPart(fd, 0, sha256));
    EXPECT_EQ(kEmpty, sha256);
    EXPECT_FALSE(HashProgramPart(fd, 7, sha256)) << "a part longer than the file";
    close(fd);
}

TEST(ProgramPart, HashOfAPartLongerThanOneRead) {
    int fd = FileWith(std::string(200000, 'a'));
    std::string sha256;
    ASSERT_TRUE(HashProgramPart(fd, 200000, sha256));
    EXPECT_EQ("2287d207f24a941ff3b56c04c8a25ad56b63e3023207b3bb5b4ac0c9869d74be", sha256);
    close(fd);
}

TEST(ProgramPart, OriginByTheKnownStubs) {
    const KnownStub released[] = {{"4.0.0.1", "aa"}, {"4.0.0.2", "bb"}, {"4.0.0.3", "bb"}, {"4.0.0.4", "cc"}};
    struct Case {
        const char* sha256;
        const char* thisBuild;
        ProgramOrigin origin;
        const char* release;
    } cases[] = {
        {"cc", "cc", kProgramOfThisBuild, "4.0.0.4"},  // a release build
        {"dd", "dd", kProgramOfThisBuild, ""},         // built after the last release
        {"aa", "dd", kProgramReleased, "4.0.0.1"},
        {"bb", "dd", kProgramReleased, "4.0.0.3"},  // the newest release of the same bytes
        {"ee", "dd", kProgramUnknown, ""},
        {"ee", "", kProgramUnknown, ""},  // built without a stub
        {"", "", kProgramUnknown, ""},
    };
    for (const Case& c : cases) {
        ProgramPart part = IdentifyProgramPart(c.sha256, c.thisBuild, released, 4);
        EXPECT_EQ(c.origin, part.origin) << c.sha256 << " with " << c.thisBuild;
        EXPECT_EQ(c.release, part.release) << c.sha256 << " with " << c.thisBuild;
        EXPECT_EQ(c.sha256, part.sha256);
    }
}

// A file without a program part (NAME.zub) has nothing to run and nothing
// to hash: it is neither a stub nor unknown.
TEST(ProgramPart, NoBytesAreNoProgram) {
    int fd = FileWith("sealed data");
    ProgramPart part;
    ASSERT_TRUE(CheckProgramPart(fd, 0, part));
    EXPECT_EQ(kProgramNone, part.origin);
    EXPECT_EQ("", part.sha256);
    EXPECT_EQ(0u, part.length);
    ASSERT_TRUE(CheckProgramPart(fd, 6, part));
    EXPECT_NE(kProgramNone, part.origin) << "any bytes in front are a program part";
    EXPECT_NE("", part.sha256);
    close(fd);
}

}  // namespace
}  // namespace zub
