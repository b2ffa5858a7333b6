// Base of the Wine tests: each test gets a fresh work folder, writes sealed
// files into it, starts them in the Wine session and works their windows
// through the driver. Texts are UTF-8 here (u8 literals) and converted to
// CP932 where they enter a sealed file.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SealedFixture.h"
#include "StubDriver.h"
#include "WineSession.h"

namespace zubtest {

// What the stub shows, as the driver reads it back.
extern const char kDialogTitle[];
extern const char kErrorCaption[];  // the system's caption for a message box without one
extern const char kSavedCaption[];

class StubScenario : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string WorkPath(const std::string& name) const { return work_ + "/" + name; }
    std::string WinPath(const std::string& name) const { return WindowsPath(WorkPath(name)); }
    // Names of the files in the work folder, sorted.
    std::vector<std::string> WorkFiles() const;

    // A recipe with UTF-8 texts turned into the CP932 the file holds.
    static SealRecipe Recipe(const std::string& phrase, const std::string& name, uint16_t flags = 0);

    // Writes a sealed file into the work folder; returns its Linux path.
    std::string WriteSealed(const Bytes& content, const SealRecipe& recipe,
                            const std::string& fileName = "sealed.exe");
    void Launch(const std::string& path, const LaunchOptions& extra = LaunchOptions());

    // Waits for the decryption dialog (screenshot taken). This and the other
    // Expect steps stop the test when what they wait for does not come.
    void ExpectDialog(const std::string& state = "dialog");
    // Fills the phrase (and the save path, when given) and presses OK.
    void Submit(const std::string& phrase, const std::string* savePath = nullptr);
    // Waits for a message box (screenshot taken).
    MessageBoxSeen ExpectBox(const std::string& state);
    // Answers the current message box with a button and waits until it has gone.
    void Answer(int button);
    // A failed run: its error box with this text, answered, then the dialog
    // back. Returns the box as it was seen.
    MessageBoxSeen ExpectRunFailure(const std::string& message);
    void ExpectStubEnds();

    void Snap(const std::string& state);

    std::unique_ptr<StubDriver> driver;
    std::unique_ptr<WineProcess> stub;
    // What the stub shows in the user's language; a test of another
    // language sets them, and the environment its programs run with.
    std::string dialogTitle = kDialogTitle;
    std::string errorCaption = kErrorCaption;
    std::vector<std::string> language;

private:
    std::string work_;
    std::string name_;
    int shots_ = 0;
};

// The built stub, and the marker program the tests seal and run.
const Bytes& StubImage();
const Bytes& MarkerProgram();

// Text of a message box as it appears: the format with its arguments.
std::string Saved(const std::string& displayName);

}  // namespace zubtest
