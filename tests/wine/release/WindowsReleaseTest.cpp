// The Windows release as a user takes it: zub-VERSION-windows.zip written
// from the built programs and unpacked; its zubseal.exe seals a file from
// the command line, and the sealed program restores it under Wine when given
// the phrase in its dialog.
#include <filesystem>

#include "ProgramRun.h"
#include "SealerScenario.h"

namespace zubtest {
namespace {

const std::string kPhrase = u8"ひらけ、ごま 123";

class WindowsRelease : public SealerScenario {
protected:
    // The zip written afresh and unpacked where ZUB_SEALER_PATH points.
    void UnpackRelease() {
        std::string dir = ZUB_ZIP_DIR;
        std::filesystem::remove_all(dir);
        ProgramResult zipped = RunProgram({ZUB_ZIP_SCRIPT, ZUB_WIN_DIR, ZUB_VERSION, dir});
        ASSERT_EQ(0, zipped.status) << zipped.err;
        std::string zip = dir + "/zub-" ZUB_VERSION "-windows.zip";
        ProgramResult unpacked = RunProgram({"/usr/bin/env", "unzip", "-q", zip, "-d", dir + "/unpacked"});
        ASSERT_EQ(0, unpacked.status) << unpacked.err;
        ASSERT_TRUE(FileExists(ZUB_SEALER_PATH)) << "no zubseal.exe in " << zip;
    }
};

TEST_F(WindowsRelease, UnpackedSealerSealsAFileThatOpensAgain) {
    ASSERT_NO_FATAL_FAILURE(UnpackRelease());
    Bytes content = PatternBytes(90000, 3);
    WriteInput(u8"見積書.txt", content);
    StartSealer({u8"見積書.txt", kPhrase, "EXEC=OFF"});
    ExpectSealerEnds();
    SealedContents sealed = Sealed(u8"見積書.EXE", kPhrase);
    ASSERT_TRUE(sealed.valid) << "no sealed file from the unpacked zubseal.exe";
    EXPECT_TRUE(sealed.stub == ReadFileBytes(ZUB_STUB_PATH))
        << "the sealed file begins with this build's stub";

    std::optional<Bytes> restored = OpenInStub(u8"見積書.EXE", kPhrase, u8"復元.txt");
    EXPECT_TRUE(restored && *restored == content);
}

}  // namespace
}  // namespace zubtest
