// Paths are CP932: plain literals here are CP932 bytes (the build's execution
// character set). 表 is 95 5C and ソ is 83 5C: their second byte is the
// backslash, which must never count as a separator.
#include <gtest/gtest.h>
#include <string.h>
#include <wchar.h>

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

// Control characters become '_' in every name; the characters Windows
// refuses only where the caller names them (the stub does, the native opener
// keeps them). A byte string is walked as CP932: ポ is 83 7C and keeps its
// '|', but a byte no pair may end in stands for itself after a lead byte.
TEST(RevealedName, ReplacesWhatNoFileNameShouldHold) {
    const struct {
        const char* name;
        const char* alsoReplaced;
        const char* expected;
    } cases[] = {
        {"\x1B[2Jred\x07.txt", "", "_[2Jred_.txt"},
        {"\x01\x1F\x7F"
         "a\tb",
         "", "___a_b"},
        {"\x1F\\\x01.txt", "", "_.txt"},
        {".\x01", "", "._"},
        {"a<b>c\"d|e?f*g", "", "a<b>c\"d|e?f*g"},
        {"a<b>c\"d|e?f*g", kCharactersWindowsRefuses, "a_b_c_d_e_f_g"},
        {"ポ|.txt", kCharactersWindowsRefuses, "ポ_.txt"},
        {"表ソ\x1B", kCharactersWindowsRefuses, "表ソ_"},
        {"\x95\x1B"
         "a",
         "", "\x95_a"},
        {"\x95?\x95\x7F", kCharactersWindowsRefuses, "\x95_\x95_"},
        // Half-width katakana and bytes above 0x7F stay.
        {"\xB1\xA0\x80\xFD", kCharactersWindowsRefuses, "\xB1\xA0\x80\xFD"},
    };
    for (const auto& c : cases) {
        char name[64];
        strcpy(name, c.name);
        SanitizeRevealedName(name, c.alsoReplaced);
        EXPECT_STREQ(name, c.expected) << c.name;
    }
}

// The stub sanitises the name once widened: every unit stands for itself.
TEST(RevealedName, WideNamesFollowTheSameRules) {
    const struct {
        const wchar_t* name;
        const wchar_t* expected;
    } cases[] = {
        {L"ポ|\x1B<.txt", L"ポ___.txt"},
        {L"C:\\dir\\a?\x7F*", L"a___"},
        {L"ソース\\表.txt", L"表.txt"},
        {L"..\\..\\evil\"", L"evil_"},
        {L"a/..", L""},
        {L"C:.", L""},
        {L"\x07\x1B", L"__"},
    };
    for (const auto& c : cases) {
        wchar_t name[64];
        wcscpy(name, c.name);
        SanitizeRevealedName(name, kCharactersWindowsRefuses);
        EXPECT_STREQ(name, c.expected);
    }
}

}  // namespace
}  // namespace zub
