#include "StubScenario.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>

namespace zubtest {

const char kDialogTitle[] = u8"暗号解除";
const char kErrorCaption[] = u8"エラー";
const char kSavedCaption[] = u8"暗号解除成功";

// Stops the test at a step the rest depends on; gtest reports the throw.
static void Require(bool condition, const std::string& what) {
    if (!condition)
        throw std::runtime_error(what);
}

static std::string SafeName(std::string name) {
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

void StubScenario::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    name_ = SafeName(std::string(info->test_suite_name()) + "." + info->name());
    work_ = std::string(ZUB_WINE_WORK_DIR) + "/" + name_;
    // A fresh work folder, and no screenshots left from an earlier run.
    std::string reset = "rm -rf '" + work_ + "' '" ZUB_WINE_SCREENSHOT_DIR "/" + name_ +
                        "'-*.png && mkdir -p '" + work_ + "' '" ZUB_WINE_SCREENSHOT_DIR "'";
    ASSERT_EQ(system(reset.c_str()), 0);
    driver = std::make_unique<StubDriver>(WorkPath("driver.log"));
}

void StubScenario::TearDown() {
    if (HasFailure())
        Snap("failure");
    stub.reset();  // ends a stub still running
    driver.reset();
}

std::vector<std::string> StubScenario::WorkFiles() const {
    return WorkFolderFiles(work_);
}

SealRecipe StubScenario::Recipe(const std::string& phrase, const std::string& name, uint16_t flags) {
    SealRecipe recipe;
    recipe.phrase = Cp932(phrase);
    recipe.name = Cp932(name);
    recipe.flags = flags;
    return recipe;
}

const Bytes& StubImage() {
    static const Bytes image = ReadFileBytes(ZUB_STUB_PATH);
    return image;
}

const Bytes& MarkerProgram() {
    static const Bytes program = ReadFileBytes(ZUB_MARKER_PATH);
    return program;
}

std::string StubScenario::WriteSealed(const Bytes& content, const SealRecipe& recipe,
                                      const std::string& fileName) {
    std::string path = WorkPath(fileName);
    WriteFileBytes(path, Seal(StubImage(), content, recipe));
    return path;
}

void StubScenario::Launch(const std::string& path, const LaunchOptions& extra) {
    LaunchOptions options = extra;
    options.log = WorkPath("stub.log");
    options.environment.insert(options.environment.end(), language.begin(), language.end());
    stub = std::make_unique<WineProcess>(path, options);
}

void StubScenario::Snap(const std::string& state) {
    char number[16];
    snprintf(number, sizeof number, "%02d", ++shots_);
    SaveScreenshot(std::string(ZUB_WINE_SCREENSHOT_DIR) + "/" + name_ + "-" + number + "-" + state + ".png");
}

void StubScenario::ExpectDialog(const std::string& state) {
    Require(driver->Find(dialogTitle), "no decryption dialog");
    Snap(state);
}

void StubScenario::Submit(const std::string& phrase, const std::string* savePath) {
    driver->SetText(1000, phrase);
    if (savePath)
        driver->SetText(1001, *savePath);
    driver->Press(1);
}

MessageBoxSeen StubScenario::ExpectBox(const std::string& state) {
    MessageBoxSeen box = driver->MessageBox();
    Require(box.found, "no message box for " + state);
    Snap(state);
    return box;
}

void StubScenario::Answer(int button) {
    driver->Press(button);
    EXPECT_TRUE(driver->Gone()) << "message box stayed after button " << button;
}

MessageBoxSeen StubScenario::ExpectRunFailure(const std::string& message) {
    MessageBoxSeen box = ExpectBox("failure");
    EXPECT_EQ(box.text, message);
    EXPECT_EQ(box.caption, errorCaption);
    Answer(1);
    ExpectDialog("again");
    return box;
}

void StubScenario::ExpectStubEnds() {
    Require(stub != nullptr, "no stub was started");
    std::optional<int> status = stub->WaitExit(std::chrono::seconds(30));
    Require(status.has_value(), "the stub did not end");
    EXPECT_EQ(*status, 0);
}

std::string Saved(const std::string& displayName) {
    return u8"ファイル [" + displayName + u8"] を保存しました。";
}

}  // namespace zubtest
