// The manifests of the built Windows programs, read from their RT_MANIFEST
// resource as Windows reads it before the program starts. Both run with the
// rights of whoever starts them: without requestedExecutionLevel, Windows'
// installer detection asks a 32-bit program for administrator rights when
// its name holds "setup", "install", "update" or "patch" (a sealed
// setup.exe becomes setup(ZUB).EXE). The sealer's also names the Windows
// versions it was written for and the common controls that draw its dialogs.
#include <gtest/gtest.h>

#include <set>

#include "BuiltProgram.h"
#include "ManifestXml.h"

namespace zubtest {
namespace {

const uint32_t RT_MANIFEST = 24;
const uint32_t kProcessManifestId = 1;  // CREATEPROCESS_MANIFEST_RESOURCE_ID

std::string ManifestOf(const Program& program) {
    PeImage image = ImageOf(program);
    std::string manifest;
    int count = 0;
    for (const PeResource& r : image.resources) {
        if (r.type != RT_MANIFEST)
            continue;
        ++count;
        EXPECT_EQ(kProcessManifestId, r.name) << program.name << ": the loader reads manifest 1 of a program";
        manifest.assign(r.data.begin(), r.data.end());
    }
    EXPECT_EQ(1, count) << program.name << " carries " << count << " manifests";
    return manifest;
}

std::vector<XmlElement> ManifestElements(const Program& program) {
    std::vector<XmlElement> elements;
    std::string manifest = ManifestOf(program);
    if (manifest.empty())
        return elements;
    std::string error;
    EXPECT_TRUE(ReadXmlElements(manifest, elements, error))
        << program.name << "'s manifest is not well-formed, and Windows would refuse to start it: " << error;
    return elements;
}

class ProgramManifest : public ::testing::TestWithParam<Program> {};

TEST_P(ProgramManifest, AsksToRunAsInvoker) {
    std::vector<XmlElement> levels =
        ElementsAt(ManifestElements(GetParam()),
                   "assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel");
    ASSERT_EQ(1u, levels.size()) << GetParam().name << " has no requestedExecutionLevel where Windows looks";
    EXPECT_EQ("asInvoker", levels[0].attributes["level"]);
    EXPECT_TRUE(levels[0].attributes.count("uiAccess") == 0 || levels[0].attributes["uiAccess"] == "false");
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProgramManifest, ::testing::Values(kSealer, kStub),
                         [](const auto& info) { return std::string(info.param.name).substr(0, 7); });

// The supportedOS ids of the versions from Vista to Windows 10 (which stands
// for 11 too), from Microsoft's page "Targeting your application for
// Windows".
TEST(SealerManifest, NamesEveryWindowsFromVistaToTen) {
    std::set<std::string> ids;
    for (const XmlElement& os :
         ElementsAt(ManifestElements(kSealer), "assembly/compatibility/application/supportedOS"))
        ids.insert(os.attributes.at("Id"));
    std::set<std::string> expected = {
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
    };
    EXPECT_EQ(expected, ids);
}

// Version 6 of the common controls draws the dialogs in the system's look.
// It comes through this dependency, not the import table (comctl32.dll is no
// KnownDLL), and a wrong token or architecture makes Windows refuse to start
// the program ("side-by-side configuration is incorrect").
TEST(SealerManifest, DependsOnVersionSixOfTheCommonControls) {
    std::vector<XmlElement> elements = ManifestElements(kSealer);
    std::vector<XmlElement> self = ElementsAt(elements, "assembly/assemblyIdentity");
    ASSERT_EQ(1u, self.size());
    EXPECT_EQ("x86", self[0].attributes["processorArchitecture"]);
    EXPECT_EQ("win32", self[0].attributes["type"]);

    std::vector<XmlElement> dependencies =
        ElementsAt(elements, "assembly/dependency/dependentAssembly/assemblyIdentity");
    ASSERT_EQ(1u, dependencies.size());
    std::map<std::string, std::string> controls = dependencies[0].attributes;
    EXPECT_EQ("win32", controls["type"]);
    EXPECT_EQ("Microsoft.Windows.Common-Controls", controls["name"]);
    EXPECT_EQ("6.0.0.0", controls["version"]);
    EXPECT_EQ("6595b64144ccf1df", controls["publicKeyToken"]);
    EXPECT_TRUE(controls["processorArchitecture"] == "x86" || controls["processorArchitecture"] == "*")
        << controls["processorArchitecture"];
}

// The reader refuses what Windows would refuse, so a broken manifest fails
// the tests above instead of passing them by accident.
TEST(ManifestXml, RefusesWhatIsNotWellFormed) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"an element never closed", "<assembly><trustInfo></assembly>"},
        {"a root never closed", "<assembly>"},
        {"closed in the wrong order", "<a><b><c></b></c></a>"},
        {"a comment never ended", "<a><!-- <b/> </a>"},
        {"an unquoted attribute", "<a level=asInvoker/>"},
        {"an attribute twice", "<a level='x' level='y'/>"},
        {"two roots", "<a/><b/>"},
        {"text outside the root", "<a/>text"},
        {"no root at all", "<?xml version='1.0'?><!-- <a/> -->"},
    };
    for (const Case& c : cases) {
        std::vector<XmlElement> elements;
        std::string error;
        EXPECT_FALSE(ReadXmlElements(c.text, elements, error)) << c.what;
    }
}

TEST(ManifestXml, SkipsCommentsAndPrefixesAndGivesPaths) {
    std::vector<XmlElement> elements;
    std::string error;
    ASSERT_TRUE(
        ReadXmlElements("\xEF\xBB\xBF<?xml version='1.0'?>\n<asm:a xmlns:asm='urn:x'>"
                        "<!-- <b level='requireAdministrator'/> -->"
                        "<asm:b level=\"asInvoker\" asm:ui='false'>t</asm:b><c/></asm:a>",
                        elements, error))
        << error;
    std::vector<XmlElement> b = ElementsAt(elements, "a/b");
    ASSERT_EQ(1u, b.size());
    EXPECT_EQ("asInvoker", b[0].attributes["level"]);
    EXPECT_EQ("false", b[0].attributes["ui"]);
    EXPECT_EQ(1u, ElementsAt(elements, "a/c").size());
    EXPECT_EQ(3u, elements.size());
}

}  // namespace
}  // namespace zubtest
