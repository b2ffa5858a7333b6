// The Windows release as a user takes it: zub-VERSION-windows.zip written
// from the built programs and unpacked; its zubseal.exe seals a file from
// the command line, and the sealed program restores it under Wine when given
// the phrase in its dialog. So does the zubseal.exe of a release signed with
// a certificate (a throwaway one here): the signature appended to the
// program and the header fields it changes leave it working.
#include <filesystem>

#include "ProgramRun.h"
#include "SealerScenario.h"

namespace zubtest {
namespace {

const std::string kPhrase = u8"ひらけ、ごま 123";

class WindowsRelease : public SealerScenario {
protected:
    // The zip written afresh and unpacked where ZUB_SEALER_PATH points;
    // `signing` holds the ZUB_SIGN_* settings of a signed one.
    void UnpackRelease(const std::vector<std::string>& signing = {}) {
        std::string dir = ZUB_ZIP_DIR;
        std::filesystem::remove_all(dir);
        ProgramResult zipped = RunProgram({ZUB_ZIP_SCRIPT, ZUB_WIN_DIR, ZUB_VERSION, dir}, "", signing);
        ASSERT_EQ(0, zipped.status) << zipped.err;
        std::string zip = dir + "/zub-" ZUB_VERSION "-windows.zip";
        ProgramResult unpacked = RunProgram({"/usr/bin/env", "unzip", "-q", zip, "-d", dir + "/unpacked"});
        ASSERT_EQ(0, unpacked.status) << unpacked.err;
        ASSERT_TRUE(FileExists(ZUB_SEALER_PATH)) << "no zubseal.exe in " << zip;
    }

    // Seals a file with the unpacked zubseal.exe and opens it in the stub.
    void SealAndOpen() {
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
};

TEST_F(WindowsRelease, UnpackedSealerSealsAFileThatOpensAgain) {
    ASSERT_NO_FATAL_FAILURE(UnpackRelease());
    SealAndOpen();
}

TEST_F(WindowsRelease, SignedSealerSealsAFileThatOpensAgain) {
    ScratchDir keys;
    ProgramResult made =
        RunProgram({"/usr/bin/env", "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=zub test signer", "-addext", "extendedKeyUsage=codeSigning", "-keyout",
                    keys / "key.pem", "-out", keys / "cert.pem"});
    ASSERT_EQ(0, made.status) << made.err;
    ASSERT_NO_FATAL_FAILURE(
        UnpackRelease({"ZUB_SIGN_CERT=" + keys / "cert.pem", "ZUB_SIGN_KEY=" + keys / "key.pem"}));
    ProgramResult verified = RunProgram(
        {"/usr/bin/env", "osslsigncode", "verify", "-CAfile", keys / "cert.pem", "-in", ZUB_SEALER_PATH});
    ASSERT_EQ(0, verified.status) << "the unpacked zubseal.exe is not signed: " << verified.out
                                  << verified.err;
    SealAndOpen();
}

}  // namespace
}  // namespace zubtest
