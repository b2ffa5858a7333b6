#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <fstream>

#include "terminal/PasswordFile.h"

using namespace zub;

namespace {

std::string WriteTemp(const std::string& content) {
    char path[] = "/tmp/zub-pwfile-XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ((ssize_t)content.size(), write(fd, content.data(), content.size()));
    close(fd);
    return path;
}

TEST(PasswordFile, LineBreaksAreThoseOfTheWindowsDialog) {
    struct {
        std::string content, phrase;
    } rows[] = {
        {"secret phrase\n", "secret phrase"},
        {"secret phrase\r\n\r\n", "secret phrase"},
        {"line one\nline two\n", "line one\r\nline two"},
        {"line one\r\nline two", "line one\r\nline two"},
        {"  blanks stay  \n", "  blanks stay  "},
        {"", ""},
    };
    for (auto& r : rows) {
        std::string path = WriteTemp(r.content), phrase, error;
        EXPECT_EQ(kPasswordRead, ReadPasswordFile(path, phrase, error)) << error;
        EXPECT_EQ(r.phrase, phrase);
        unlink(path.c_str());
    }
}

TEST(PasswordFile, UnreadableOversizedAndNulFilesAreErrors) {
    std::string phrase, error;
    // A name that leads nowhere may be the phrase itself: not repeated.
    EXPECT_EQ(kPasswordUnreadable, ReadPasswordFile("/nonexistent/zub-password", phrase, error));
    EXPECT_EQ(std::string::npos, error.find("zub-password")) << error;

    std::string path = WriteTemp(std::string(200 * 1024, 'x'));
    EXPECT_EQ(kPasswordUnreadable, ReadPasswordFile(path, phrase, error));
    EXPECT_NE(std::string::npos, error.find("too large"));
    unlink(path.c_str());

    // Cut at the NUL, the phrase would be less than the file says.
    path = WriteTemp(std::string("correct\0horse\n", 14));
    EXPECT_EQ(kPasswordInvalid, ReadPasswordFile(path, phrase, error));
    EXPECT_NE(std::string::npos, error.find("NUL")) << error;
    unlink(path.c_str());
}

}  // namespace
