// Base of the sealer's Wine tests: each test gets a fresh work folder with
// its input files, starts zubseal.exe there with a command line, and works
// its dialogs and message boxes through the driver. Texts are UTF-8 here
// and CP932 inside the files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SealedFixture.h"
#include "SealedReader.h"
#include "StubDriver.h"
#include "WineSession.h"

namespace zubtest {

extern const char kSealerCaption[];
extern const char kEncryptDialogTitle[];

// The icon a message box shows, told by the colour of its picture.
enum class BoxIcon { None, Error, Exclamation, Information };
const char* IconName(BoxIcon icon);

// A command line the sealer refuses: the message it shows first, and
// whether the dialog then asks (as it does for a refused phrase).
struct CommandLineRefusal {
    const char* label;
    std::vector<std::string> arguments;
    std::string message;
    bool dialogFollows;
};

class SealerScenario : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string WorkPath(const std::string& name) const { return work_ + "/" + name; }
    std::string WinPath(const std::string& name) const { return WindowsPath(WorkPath(name)); }
    std::vector<std::string> WorkFiles() const;

    // An input file in the work folder; lastWrite as seconds since 1970.
    void WriteInput(const std::string& name, const Bytes& content, long long lastWrite = 1588748889);
    Bytes ReadWork(const std::string& name) const { return ReadFileBytes(WorkPath(name)); }
    SealedContents Sealed(const std::string& name, const std::string& phraseUtf8) const;

    // Starts zubseal.exe in the work folder with these arguments (UTF-8).
    void StartSealer(const std::vector<std::string>& arguments, const LaunchOptions& extra = LaunchOptions());
    // The sealer must end by itself: no window may be left waiting.
    void ExpectSealerEnds();

    // Waits for the encryption dialog.
    void ExpectEncryptDialog();
    // The same, found by its file field whatever language its texts are in.
    void ExpectEncryptDialogInAnyLanguage();
    // Each command line shows its message (exclamation icon), then, where it
    // says so, the dialog with no phrase taken, which is cancelled; the work
    // folder still holds only `inputs`.
    void ExpectRefusals(const std::vector<CommandLineRefusal>& rows, const std::vector<std::string>& inputs);
    // Fills the dialog's phrase, file and hint.
    void FillDialog(const std::string& phrase, const std::string& file, const std::string& hint = "");
    // Waits for a message box of the sealer and checks it: caption, text,
    // icon and buttons ("1": OK, "6,7": Yes and No).
    void ExpectBox(const std::string& text, BoxIcon icon, const std::string& buttons = "1");
    // The same for a box wider than the display, whose icon lies out of sight.
    void ExpectWideBox(const std::string& text);
    // Presses a button of the current window and waits until it has gone.
    void Answer(int button);
    // No message box appears within the time.
    void ExpectNoBox(int milliseconds);

    // Runs a sealed file in the session and restores it as `saveAs` with the
    // phrase; its content, or nothing when the stub did not say it saved.
    std::optional<Bytes> OpenInStub(const std::string& sealed, const std::string& phrase,
                                    const std::string& saveAs);

    BoxIcon CurrentBoxIcon();
    void Snap(const std::string& state);

    std::unique_ptr<StubDriver> driver;
    std::unique_ptr<WineProcess> sealer;
    // NAME=value settings of the locale the sealer runs in; the session's
    // Japanese one when empty.
    std::vector<std::string> language;

private:
    std::string work_;
    std::string name_;
    int shots_ = 0;
};

// The text of a string-table message as the sealer shows it.
std::string FileNotFoundText(const std::string& path);
std::string CannotReadText(const std::string& path);
std::string OverwriteText(const std::string& path);
std::string SealedText(const std::string& path);

}  // namespace zubtest
