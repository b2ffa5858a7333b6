// Files sealed on Linux open on Windows, and files sealed on Windows open on
// Linux: the native zubseal and zubopen against zubseal.exe and the stub in
// the Wine session, with a Japanese phrase, file name and hint both ways.
// (Sealed and opened natively is in the native tests.)
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProgramRun.h"
#include "SealerScenario.h"
#include "cipher/Trailer.h"
#include "cipher/strong/StrongTrailer.h"

namespace zubtest {
namespace {

const std::string kNativeSealer = ZUB_NATIVE_SEALER;
const std::string kNativeOpener = ZUB_NATIVE_OPENER;
const long long kInputTime = 1588748889;  // 2020-05-06 07:08:09 UTC
// ～ and ① are where CP932 differs from plain Shift_JIS.
const std::string kPhrase = u8"ひらけ、ごま ～123";
const std::string kHint = u8"机の引き出し①";
const std::string kStoredHint = u8"パスワード文のヒント：\r\n" + kHint;

class Interop : public SealerScenario {
protected:
    std::string PhraseFile() {
        WriteFileBytes(WorkPath("pw"), Bytes(kPhrase.begin(), kPhrase.end()));
        return WorkPath("pw");
    }
    ProgramResult SealNatively(const std::string& input, const std::vector<std::string>& options) {
        std::vector<std::string> argv = {kNativeSealer, "--password-file", PhraseFile(), WorkPath(input)};
        argv.insert(argv.end(), options.begin(), options.end());
        return RunProgram(argv);
    }
    void ExpectLastWriteTime(const std::string& name) {
        struct stat status;
        ASSERT_EQ(0, stat(WorkPath(name).c_str(), &status)) << name;
        EXPECT_EQ(kInputTime, (long long)status.st_mtime) << name;
    }
};

// Both formats: the strong one, the native sealer's default, and the classic
// one.
TEST_F(Interop, SealedNativelyOpensUnderWine) {
    for (const char* format : {"--classic", "--kdf-iterations=600000"}) {
        Bytes content = PatternBytes(150000, 11);
        WriteInput(u8"報告書①.txt", content, kInputTime);
        ProgramResult sealed = SealNatively(u8"報告書①.txt", {format, "EXEC=OFF", "HINT=" + kHint});
        ASSERT_EQ(0, sealed.status) << format << ": " << sealed.err;

        LaunchOptions options;
        options.log = WorkPath("stub.log");
        WineProcess stub(WorkPath(u8"報告書①.EXE"), options);
        ASSERT_TRUE(driver->Find(u8"暗号解除")) << format;
        Snap("dialog");
        EXPECT_EQ(kStoredHint, driver->Text(1003)) << format;
        EXPECT_EQ(WinPath(u8"報告書①.txt"), driver->Text(1001)) << "the stored name, beside the sealed file";
        driver->SetText(1000, kPhrase);
        driver->SetText(1001, WinPath(u8"復元①.txt"));
        driver->Press(1);
        MessageBoxSeen saved = driver->MessageBox();
        ASSERT_TRUE(saved.found) << format;
        Snap("saved");
        EXPECT_NE(std::string::npos, saved.text.find(u8"復元①.txt")) << saved.text;
        driver->Press(1);
        ASSERT_TRUE(stub.WaitExit(std::chrono::seconds(30)).has_value()) << format;

        EXPECT_TRUE(ReadWork(u8"復元①.txt") == content) << format;
        ExpectLastWriteTime(u8"復元①.txt");
        ASSERT_EQ(0, unlink(WorkPath(u8"復元①.txt").c_str()));
        ASSERT_EQ(0, unlink(WorkPath(u8"報告書①.EXE").c_str()));
    }
}

TEST_F(Interop, SealedUnderWineOpensNatively) {
    struct {
        std::vector<std::string> options;
        const char* format;
    } rows[] = {{{"STRONG=OFF"}, "classic"}, {{}, "strong"}};
    for (auto& row : rows) {
        Bytes content = PatternBytes(70000, 5);
        WriteInput(u8"予定表～.doc", content, kInputTime);
        std::vector<std::string> args = {u8"予定表～.doc", kPhrase, "HINT=" + kHint};
        args.insert(args.end(), row.options.begin(), row.options.end());
        StartSealer(args);
        ExpectSealerEnds();
        ASSERT_EQ(0, unlink(WorkPath(u8"予定表～.doc").c_str()));  // restored under its stored name

        ProgramResult info = RunProgram({kNativeOpener, "--info", WorkPath(u8"予定表～.EXE")});
        EXPECT_NE(std::string::npos, info.out.find(std::string("format: ") + row.format + "\n")) << info.out;
        EXPECT_NE(std::string::npos, info.out.find(u8"name: 予定表～.doc\n")) << info.out;
        EXPECT_NE(std::string::npos, info.out.find(u8"hint: Hint:\n    " + kHint + "\n")) << info.out;
        ProgramResult opened =
            RunProgram({kNativeOpener, "--password-file", PhraseFile(), WorkPath(u8"予定表～.EXE")});
        ASSERT_EQ(0, opened.status) << row.format << ": " << opened.err;
        EXPECT_TRUE(ReadWork(u8"予定表～.doc") == content) << row.format;
        ExpectLastWriteTime(u8"予定表～.doc");
        ASSERT_EQ(0, unlink(WorkPath(u8"予定表～.EXE").c_str()));
    }
}

// The same input, phrase and options give the same file apart from what is
// random: the key bytes of the name and hint blocks and the chunks' content
// in the classic format, the salt and so all that is encrypted in the strong
// one (the default of both).
TEST_F(Interop, BothSealersWriteTheSameStubTextsAndTrailer) {
    struct {
        bool strong;
        std::vector<std::string> windows, native;
    } rows[] = {
        {false,
         {"EXECMSG=OFF", "HINT=" + kHint, "STRONG=OFF"},
         {"--classic", "EXECMSG=OFF", "HINT=" + kHint}},
        {true, {"EXECMSG=OFF", "HINT=" + kHint}, {"EXECMSG=OFF", "HINT=" + kHint}},
    };
    for (auto& row : rows) {
        const char* label = row.strong ? "strong" : "classic";
        WriteInput(u8"見積①.xls", PatternBytes(100000, 9), kInputTime);
        std::vector<std::string> windowsArgs = {u8"見積①.xls", kPhrase};
        windowsArgs.insert(windowsArgs.end(), row.windows.begin(), row.windows.end());
        StartSealer(windowsArgs);
        ExpectSealerEnds();
        ASSERT_EQ(0, rename(WorkPath(u8"見積①.EXE").c_str(), WorkPath("windows.EXE").c_str()));
        ProgramResult native = SealNatively(u8"見積①.xls", row.native);
        ASSERT_EQ(0, native.status) << label << ": " << native.err;

        SealedContents fromWindows = Sealed("windows.EXE", kPhrase);
        SealedContents fromLinux = Sealed(u8"見積①.EXE", kPhrase);
        ASSERT_TRUE(fromWindows.valid && fromLinux.valid) << label;
        ASSERT_EQ(row.strong, fromWindows.strong.has_value()) << label;
        ASSERT_EQ(row.strong, fromLinux.strong.has_value()) << label;
        EXPECT_TRUE(fromWindows.stub == fromLinux.stub) << "both carry the same zubopen.exe";
        EXPECT_TRUE(fromLinux.stub == ReadFileBytes(ZUB_STUB_PATH));
        EXPECT_EQ(Cp932(u8"見積①.xls"), fromLinux.name) << label;
        EXPECT_EQ(fromWindows.name, fromLinux.name) << label;
        EXPECT_EQ(fromWindows.hint, fromLinux.hint) << label;
        if (row.strong) {
            const zub::StrongTrailer &w = *fromWindows.strong, &n = *fromLinux.strong;
            EXPECT_EQ(zub::kRunAfterDecrypt, n.flags);
            EXPECT_EQ(w.flags, n.flags);
            EXPECT_EQ(w.iterations, n.iterations);
            EXPECT_EQ(w.plainLength, n.plainLength);
            EXPECT_EQ(w.payloadLength, n.payloadLength);
            EXPECT_EQ(w.lastWriteTime, n.lastWriteTime);
            EXPECT_NE(0, memcmp(w.salt, n.salt, sizeof w.salt)) << "a fresh salt per file";
        } else {
            EXPECT_EQ(zub::kRunAfterDecrypt, fromLinux.trailer.flags);
            EXPECT_EQ(fromWindows.trailer.flags, fromLinux.trailer.flags);
            EXPECT_EQ(fromWindows.trailer.payloadLength, fromLinux.trailer.payloadLength);
            EXPECT_EQ(fromWindows.trailer.lastWriteTime, fromLinux.trailer.lastWriteTime);
        }
        ASSERT_TRUE(fromWindows.content.has_value() && fromLinux.content.has_value())
            << "the same CP932 phrase";
        EXPECT_TRUE(*fromWindows.content == *fromLinux.content) << label;
        ASSERT_EQ(0, unlink(WorkPath("windows.EXE").c_str()));
        ASSERT_EQ(0, unlink(WorkPath(u8"見積①.EXE").c_str()));
    }
}

}  // namespace
}  // namespace zubtest
