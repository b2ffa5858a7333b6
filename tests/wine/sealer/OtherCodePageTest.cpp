// zubseal.exe on a Windows whose ANSI code page is not CP932: an English
// locale, code page 1252. What a sealed file keeps, its name, its hint with
// the Japanese first line, and the phrase it is keyed with, goes in as CP932,
// so the file opens with the same phrase and restores under the same name
// anywhere. What CP932 cannot hold is refused with a message the user can
// read, and nothing is written.
#include <stdio.h>

#include "SealerScenario.h"

namespace zubtest {
namespace {

const std::vector<std::string> kEnglish = {"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8"};
const std::string kHintPrefix = u8"パスワード文のヒント：\r\n";

class OtherCodePage : public SealerScenario {
protected:
    void SetUp() override {
        SealerScenario::SetUp();
        language = kEnglish;
    }
};

// × and ° are in both code pages, as one byte in 1252 and two in CP932.
TEST_F(OtherCodePage, StoresNameHintAndPhraseAsCp932) {
    const std::string name = u8"a×b.txt", phrase = u8"pass×word", hint = u8"25°C";
    Bytes content = PatternBytes(5000);
    WriteInput(name, content);
    StartSealer({name, phrase, "EXEC=OFF", "HINT=" + hint});
    ExpectSealerEnds();
    SealedContents sealed = Sealed(u8"a×b.EXE", phrase);
    ASSERT_TRUE(sealed.valid);
    EXPECT_EQ(Cp932(name), sealed.name);
    ASSERT_TRUE(sealed.hint.has_value());
    EXPECT_EQ(Cp932(kHintPrefix + hint), *sealed.hint);
    ASSERT_TRUE(sealed.content.has_value());
    EXPECT_TRUE(*sealed.content == content);

    // Opened on the same kind of system, it restores under its name.
    remove(WorkPath(name).c_str());
    LaunchOptions options;
    options.log = WorkPath("stub.log");
    options.environment = kEnglish;
    WineProcess stub(WorkPath(u8"a×b.EXE"), options);
    ASSERT_TRUE(driver->Find("Decrypt"));
    EXPECT_EQ(WinPath(name), driver->Text(1001));
    driver->SetText(1000, phrase);
    driver->Press(1);
    MessageBoxSeen saved = driver->MessageBox();
    ASSERT_TRUE(saved.found);
    EXPECT_EQ("The file [" + name + "] has been saved.", saved.text);
    Answer(1);
    ASSERT_TRUE(stub.WaitExit(std::chrono::seconds(30)).has_value());
    EXPECT_TRUE(ReadWork(name) == content);
}

TEST_F(OtherCodePage, RefusesWhatCp932CannotHold) {
    const std::string kNoForm =
        "\" contains a character without a Shift-JIS form, so a sealed file cannot keep it.";
    const std::vector<CommandLineRefusal> rows = {
        {"name", {u8"café.txt", "password"}, u8"The file name \"café.txt" + kNoForm, false},
        {"hint", {"plain.txt", "password", u8"HINT=crème"}, u8"The hint \"crème" + kNoForm, false},
        {"phrase",
         {"plain.txt", u8"crème brûlée"},
         "The password phrase contains a character without a Shift-JIS form, so no sealed file can use it.",
         true},
    };
    // Named outside the checks: their text is quoted into a CP932 literal.
    const std::vector<std::string> inputs = {u8"café.txt", "plain.txt"};
    WriteInput(inputs[0], PatternBytes(10));
    WriteInput(inputs[1], PatternBytes(10));
    ExpectRefusals(rows, inputs);
}

}  // namespace
}  // namespace zubtest
