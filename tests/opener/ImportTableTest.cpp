// The import tables of the built Windows programs, read as the loader reads
// them before any of the program's code runs.
// - Both import only KnownDLLs (known-dlls.txt): Windows looks for any other
//   DLL in the program's own folder first, so one planted beside a sealed
//   file in a Downloads folder would run as the recipient. The one exception
//   is comctl32.dll in a program whose manifest depends on the common
//   controls' assembly: the loader then maps it from that side-by-side
//   assembly, never from the program's folder.
// - The stub imports only functions that Windows XP has (xp-functions.txt):
//   an import the loader cannot resolve stops the program with the system's
//   message, before the stub can say anything.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "BuiltProgram.h"

namespace zubtest {
namespace {

// The lines of a checked-in list, each without its comment and surrounding
// blanks; empty lines dropped.
std::vector<std::string> ListLines(const char* path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        lines.push_back(line.substr(first, line.find_last_not_of(" \t\r") + 1 - first));
    }
    return lines;
}

std::set<std::string> KnownDlls() {
    std::vector<std::string> lines = ListLines(ZUB_KNOWN_DLLS_LIST);
    return std::set<std::string>(lines.begin(), lines.end());
}

// "dll function" pairs; a line of another shape fails the test.
std::set<std::pair<std::string, std::string>> XpFunctions() {
    std::set<std::pair<std::string, std::string>> functions;
    for (const std::string& line : ListLines(ZUB_XP_FUNCTIONS_LIST)) {
        std::istringstream fields(line);
        std::string dll, function, extra;
        fields >> dll >> function;
        EXPECT_FALSE(function.empty() || (fields >> extra)) << "not 'dll function': " << line;
        functions.insert({dll, function});
    }
    return functions;
}

const char kCommonControls[] = "comctl32.dll";

// Whether the program's manifest names the common controls' assembly, through
// which the loader maps comctl32.dll.
bool CommonControlsThroughManifest(const PeImage& image) {
    const uint32_t kManifestType = 24;  // RT_MANIFEST
    for (const PeResource& r : image.resources) {
        std::string text(r.data.begin(), r.data.end());
        if (r.type == kManifestType && text.find("Microsoft.Windows.Common-Controls") != std::string::npos)
            return true;
    }
    return false;
}

class ImportTable : public ::testing::TestWithParam<Program> {};

TEST_P(ImportTable, NamesOnlyKnownDlls) {
    PeImage image = ImageOf(GetParam());
    ASSERT_FALSE(image.imports.empty()) << GetParam().name << " imports nothing: the reader missed its table";
    std::set<std::string> known = KnownDlls();
    if (CommonControlsThroughManifest(image))
        known.insert(kCommonControls);
    for (const PeImport& import : image.imports) {
        EXPECT_TRUE(known.count(import.dll))
            << GetParam().name << (import.delayed ? " delay-loads " : " imports ") << import.dll
            << ", which is no KnownDLL: Windows would take a copy planted in the program's folder. "
            << (import.dll == kCommonControls ? "The common controls are safe only through the manifest's "
                                                "dependency on their assembly. "
                                              : "")
            << "Load it at run time from the system folder instead (LoadLibraryExW with "
               "LOAD_LIBRARY_SEARCH_SYSTEM32, or a full path), or link it statically.";
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ImportTable, ::testing::Values(kSealer, kStub),
                         [](const auto& info) { return std::string(info.param.name).substr(0, 7); });

TEST(StubImports, OnlyFunctionsOfWindowsXp) {
    PeImage image = ImageOf(kStub);
    ASSERT_FALSE(image.imports.empty());
    std::set<std::pair<std::string, std::string>> allowed = XpFunctions();
    for (const PeImport& import : image.imports) {
        for (const std::string& function : import.functions) {
            EXPECT_TRUE(allowed.count({import.dll, function}))
                << "the stub imports " << import.dll << " " << function
                << ", which is not in tests/opener/xp-functions.txt. If its page on learn.microsoft.com "
                   "gives "
                   "Windows XP or 2000 as the minimum client, add it there; if it came later, find it at run "
                   "time with GetProcAddress, or the stub will not start on older Windows.";
        }
    }
}

// The list itself names only DLLs the stub may import at all, so that a
// function allowed by it cannot bring in a DLL that could be planted.
TEST(StubImports, ListNamesOnlyKnownDlls) {
    std::set<std::string> known = KnownDlls();
    if (CommonControlsThroughManifest(ImageOf(kStub)))
        known.insert(kCommonControls);
    for (const auto& [dll, function] : XpFunctions())
        EXPECT_TRUE(known.count(dll)) << "xp-functions.txt: " << dll << " " << function;
}

}  // namespace
}  // namespace zubtest
