// Paths are CP932: plain literals here are CP932 bytes (the build's execution
// character set). 表 is 95 5C and ソ is 83 5C: their second byte is the
// backslash, which must never count as a separator.
#include <gtest/gtest.h>

#include "opener/PathParts.h"
#include "opener/RevealedName.h"

namespace zub {
namespace {

struct NameCase {
    const char* path;
    const char* expected;
};

TEST(PathParts, DisplayNameIsAfterTheLastSeparatorCharacter) {
    const NameCase cases[] = {
        // A byte search from the end would stop inside 表 and show ".doc".
        {"C:\\dir\\予定表.doc", "予定表.doc"},
        {"C:\\dir\\表", "表"},
        {"C:\\ソース\\x.txt", "x.txt"},
        {"C:\\表\\ソ.txt", "ソ.txt"},
        // '/' counts only when there is no '\'.
        {"C:/dir/a.txt", "a.txt"},
        {"C:\\dir/a.txt", "dir/a.txt"},
        {"a.txt", "a.txt"},
        {"Z:\\data.old\\readme", "readme"},
        // Half-width katakana are single bytes: the '\' after one is real.
        {"\xB1\\x.txt", "x.txt"},
        {"", ""},
    };
    for (const NameCase& c : cases)
        EXPECT_STREQ(DisplayNameOf(c.path), c.expected) << c.path;
}

TEST(PathParts, DirectoryLengthIncludesItsLastSeparator) {
    const struct {
        const char* path;
        uint32_t expected;
    } cases[] = {
        {"C:\\dir\\a.txt", 7}, {"a.txt", 0}, {"C:a.txt", 2}, {"C:\\表.txt", 3},
        {"dir/表", 4},         {"表\\x", 3}, {"C:\\", 3},    {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectoryLength(c.path), c.expected) << c.path;
}

// The Windows stub's paths are UTF-16, where every unit stands for itself.
TEST(PathParts, WidePathsFindTheSameParts) {
    EXPECT_STREQ(DisplayNameOf(L"C:\\dir\\予定表.doc"), L"予定表.doc");
    EXPECT_STREQ(DisplayNameOf(L"C:\\表\\ソ.txt"), L"ソ.txt");
    EXPECT_STREQ(DisplayNameOf(L"C:/dir/a.txt"), L"a.txt");
    EXPECT_STREQ(DisplayNameOf(L"C:\\dir/a.txt"), L"dir/a.txt");
    EXPECT_EQ(DirectoryLength(L"C:\\表\\x"), 5u);
    EXPECT_EQ(DirectoryLength(L"表.txt"), 0u);
}

// The name revealed from a sealed file may come from anyone: whatever it
// says, it names a file in the stub's own directory.
TEST(RevealedName, KeepsOnlyAPlainFileName) {
    const NameCase cases[] = {
        {"report.doc", "report.doc"},
        {"予定表.doc", "予定表.doc"},
        {"表", "表"},
        {"ソース\\表.txt", "表.txt"},
        {"..\\..\\evil.txt", "evil.txt"},
        {"../../evil.txt", "evil.txt"},
        {"C:\\Windows\\system32\\x.dll", "x.dll"},
        {"C:evil.txt", "evil.txt"},
        {"\\\\server\\share\\f", "f"},
        {"dir\\", ""},
        {".", ""},
        {"..", ""},
        {"a\\..", ""},
        {"...", "..."},
        {".profile", ".profile"},
        {"", ""},
        // A lead byte at the very end takes no terminator with it.
        {"a\x95", "a\x95"},
        {"\xB1\\x.txt", "x.txt"},
    };
    for (const NameCase& c : cases) {
        char name[64];
        strcpy(name, c.path);
        SanitizeRevealedName(name);
        EXPECT_STREQ(name, c.expected) << c.path;
    }
}

}  // namespace
}  // namespace zub
