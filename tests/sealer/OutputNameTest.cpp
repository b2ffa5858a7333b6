// The sealed file's name: the extension becomes ".EXE", an ".EXE" in any
// case becomes "(ZUB).EXE", and names too long for the 260-byte buffer are
// refused. Without the program in front the same rule gives ".zub" and
// "(ZUB).zub".
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "sealer/OutputName.h"

namespace zub {
namespace {

struct NameCase {
    std::string input;
    const char* output;
};

const NameCase kNameCases[] = {
    {"setup.exe", "setup(ZUB).EXE"},
    {"SETUP.EXE", "SETUP(ZUB).EXE"},
    {"Setup.Exe", "Setup(ZUB).EXE"},
    {"report.txt", "report.EXE"},
    {"archive.tar.gz", "archive.tar.EXE"},
    {"README", "README.EXE"},
    {".profile", ".EXE"},
    {"", ".EXE"},
    {"name.", "name.EXE"},
    {"a.exe.txt", "a.exe.EXE"},
    {"a.txt.exe", "a.txt(ZUB).EXE"},
    {"prog.exec", "prog.EXE"},
    {"prog.ex", "prog.EXE"},
    // Shift-JIS: 0x95 0x5C is one character; the dot search is not misled.
    {"\x95\x5C\x8E\xA6.doc", "\x95\x5C\x8E\xA6.EXE"},
    {"\x83\x74\x83\x40\x83\x43\x83\x8B.EXE", "\x83\x74\x83\x40\x83\x43\x83\x8B(ZUB).EXE"},
};

TEST(MakeOutputName, ReplacesTheExtension) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.input);
        char out[kOutputNameSize];
        ASSERT_TRUE(MakeOutputName(c.input.c_str(), out));
        EXPECT_STREQ(c.output, out);
    }
}

const NameCase kDataOnlyCases[] = {
    {"report.txt", "report.zub"},
    {"setup.exe", "setup.zub"},
    {"README", "README.zub"},
    {"", ".zub"},
    {"report.zub", "report(ZUB).zub"},  // never the input's own name
    {"Report.ZUB", "Report(ZUB).zub"},
    {"report.zub.txt", "report.zub.zub"},
    {"report.zu", "report.zub"},
    {"report.zubx", "report.zub"},
    {"\x83\x74\x83\x40\x83\x43\x83\x8B.zub", "\x83\x74\x83\x40\x83\x43\x83\x8B(ZUB).zub"},
};

TEST(MakeOutputName, DataOnlyFilesEndInZub) {
    for (const NameCase& c : kDataOnlyCases) {
        SCOPED_TRACE(c.input);
        char out[kOutputNameSize];
        ASSERT_TRUE(MakeOutputName(c.input.c_str(), out, kSealedDataOnly));
        EXPECT_STREQ(c.output, out);
    }
    char out[kOutputNameSize];
    EXPECT_TRUE(MakeOutputName((std::string(250, 'a') + ".zub").c_str(), out, kSealedDataOnly));
    EXPECT_FALSE(MakeOutputName((std::string(251, 'a') + ".zub").c_str(), out, kSealedDataOnly));
}

// The buffer takes 259 bytes and the NUL.
TEST(MakeOutputName, RefusesWhatDoesNotFitTheBuffer) {
    struct LimitCase {
        std::string input;
        bool fits;
    } cases[] = {
        {std::string(255, 'a'), true},           // + ".EXE" = 259
        {std::string(256, 'a'), false},          // 260
        {std::string(255, 'a') + ".txt", true},  // stem 255 + ".EXE"
        {std::string(256, 'a') + ".txt", false},
        {std::string(250, 'a') + ".exe", true},  // 250 + "(ZUB).EXE" = 259
        {std::string(251, 'a') + ".exe", false},
        {std::string(255, 'a') + "." + std::string(200, 'x'), true},  // the extension goes
        {std::string(600, 'a'), false},                               // as long as a resolved name can be
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.input.size());
        char out[kOutputNameSize + 8];
        memset(out, 0x7F, sizeof out);
        char(&buffer)[kOutputNameSize] = *reinterpret_cast<char(*)[kOutputNameSize]>(out);
        EXPECT_EQ(c.fits, MakeOutputName(c.input.c_str(), buffer));
        if (c.fits)
            EXPECT_LT(strlen(out), (size_t)kOutputNameSize);
        else
            EXPECT_EQ(0x7F, out[0]);  // untouched
        for (size_t i = kOutputNameSize; i < sizeof out; ++i)
            EXPECT_EQ(0x7F, out[i]);  // nothing written past the buffer
    }
}

}  // namespace
}  // namespace zub
