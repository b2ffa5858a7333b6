#include "SealerScenario.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace zubtest {

const char kSealerCaption[] = "zubseal";
const char kEncryptDialogTitle[] = u8"暗号化 - zub";

// Wine's message box keeps its icon in a static control of this id.
static const int kBoxIconControl = 1088;

const char* IconName(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::None:
            return "none";
        case BoxIcon::Error:
            return "error";
        case BoxIcon::Exclamation:
            return "exclamation";
        case BoxIcon::Information:
            return "information";
    }
    return "?";
}

std::string FileNotFoundText(const std::string& path) {
    return u8"指定されたファイル\n" + path + u8"\nが見つかりません。";
}
std::string CannotReadText(const std::string& path) {
    return u8"ファイル\n" + path + u8"\nを読みこめません。";
}
std::string OverwriteText(const std::string& path) {
    return u8"作成するファイル\n" + path + u8"\nは既に存在します。上書きしてよろしいですか？";
}
std::string SealedText(const std::string& path) {
    return u8"暗号ファイル\n" + path + u8"\nを作成しました。";
}

static void Require(bool condition, const std::string& what) {
    if (!condition)
        throw std::runtime_error(what);
}

void SealerScenario::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    name_ = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name_.begin(), name_.end(), '/', '_');
    work_ = std::string(ZUB_SEALER_WORK_DIR) + "/" + name_;
    std::string reset = "chattr -R -i '" + work_ + "' 2>/dev/null; chmod -R u+w '" + work_ +
                        "' 2>/dev/null; rm -rf '" + work_ + "' && mkdir -p '" + work_ +
                        "' '" ZUB_SEALER_SCREENSHOT_DIR "' && rm -f '" ZUB_SEALER_SCREENSHOT_DIR "/" + name_ +
                        "'-*.png";
    ASSERT_EQ(system(reset.c_str()), 0);
    driver = std::make_unique<StubDriver>(WorkPath("driver.log"));
}

void SealerScenario::TearDown() {
    if (HasFailure())
        Snap("failure");
    sealer.reset();
    driver.reset();
}

std::vector<std::string> SealerScenario::WorkFiles() const {
    return WorkFolderFiles(work_);
}

void SealerScenario::WriteInput(const std::string& name, const Bytes& content, long long lastWrite) {
    WriteFileBytes(WorkPath(name), content);
    struct timeval times[2] = {{(time_t)lastWrite, 0}, {(time_t)lastWrite, 0}};
    utimes(WorkPath(name).c_str(), times);
}

SealedContents SealerScenario::Sealed(const std::string& name, const std::string& phraseUtf8) const {
    return ReadSealed(ReadFileBytes(WorkPath(name)), Cp932(phraseUtf8));
}

void SealerScenario::StartSealer(const std::vector<std::string>& arguments, const LaunchOptions& extra) {
    LaunchOptions options = extra;
    options.log = WorkPath("sealer.log");
    options.arguments = arguments;
    options.directory = work_;
    options.environment.insert(options.environment.end(), language.begin(), language.end());
    sealer = std::make_unique<WineProcess>(ZUB_SEALER_PATH, options);
}

std::optional<Bytes> SealerScenario::OpenInStub(const std::string& sealed, const std::string& phrase,
                                                const std::string& saveAs) {
    LaunchOptions options;
    options.log = WorkPath("stub.log");
    WineProcess stub(WorkPath(sealed), options);
    if (!driver->Find(u8"暗号解除")) {
        ADD_FAILURE() << "no decryption dialog";
        return std::nullopt;
    }
    driver->SetText(1000, phrase);
    driver->SetText(1001, WinPath(saveAs));
    driver->Press(1);
    MessageBoxSeen saved = driver->MessageBox();
    Snap("saved");
    if (!saved.found || saved.text.find(saveAs) == std::string::npos) {
        ADD_FAILURE() << "the stub said: " << saved.text;
        return std::nullopt;
    }
    driver->Press(1);
    EXPECT_TRUE(stub.WaitExit(std::chrono::seconds(30)).has_value());
    return ReadWork(saveAs);
}

void SealerScenario::ExpectSealerEnds() {
    Require(sealer != nullptr, "no sealer was started");
    std::optional<int> status = sealer->WaitExit(std::chrono::seconds(30));
    if (!status)
        Snap("still-running");
    Require(status.has_value(), "the sealer did not end");
}

void SealerScenario::ExpectEncryptDialog() {
    Require(driver->Find(kEncryptDialogTitle), "no encryption dialog");
    Snap("dialog");
}

void SealerScenario::ExpectEncryptDialogInAnyLanguage() {
    const int kFileField = 1001;
    Require(driver->Ask("findwith 20000 " + std::to_string(kFileField)) == "ok", "no encryption dialog");
}

void SealerScenario::ExpectRefusals(const std::vector<CommandLineRefusal>& rows,
                                    const std::vector<std::string>& inputs) {
    for (const CommandLineRefusal& row : rows) {
        SCOPED_TRACE(row.label);
        StartSealer(row.arguments);
        ExpectBox(row.message, BoxIcon::Exclamation);
        Answer(1);
        if (row.dialogFollows) {
            if (language.empty())
                ExpectEncryptDialog();  // by its Japanese title
            else
                ExpectEncryptDialogInAnyLanguage();
            EXPECT_EQ("", driver->Text(1000)) << "no phrase was taken";
            driver->Press(2);
        }
        ExpectSealerEnds();
        EXPECT_EQ(inputs, WorkFiles());
    }
}

void SealerScenario::FillDialog(const std::string& phrase, const std::string& file, const std::string& hint) {
    driver->SetText(1000, phrase);
    driver->SetText(1001, file);
    driver->SetText(1004, hint);
}

void SealerScenario::ExpectBox(const std::string& text, BoxIcon icon, const std::string& buttons) {
    MessageBoxSeen box = driver->MessageBox();
    Require(box.found, "no message box; expected: " + text);
    Snap("box");
    EXPECT_EQ(kSealerCaption, box.caption);
    EXPECT_EQ(text, box.text);
    EXPECT_EQ(buttons, box.buttons);
    EXPECT_STREQ(IconName(icon), IconName(CurrentBoxIcon())) << text;
}

void SealerScenario::ExpectWideBox(const std::string& text) {
    MessageBoxSeen box = driver->MessageBox();
    Require(box.found, "no message box; expected: " + text);
    Snap("box");
    EXPECT_EQ(kSealerCaption, box.caption);
    EXPECT_EQ(text, box.text);
    EXPECT_EQ("1", box.buttons);
}

void SealerScenario::Answer(int button) {
    driver->Press(button);
    EXPECT_TRUE(driver->Gone()) << "window stayed after button " << button;
}

void SealerScenario::ExpectNoBox(int milliseconds) {
    MessageBoxSeen box = driver->MessageBox(milliseconds);
    EXPECT_FALSE(box.found) << "unexpected message box: " << box.text;
}

void SealerScenario::Snap(const std::string& state) {
    char number[16];
    snprintf(number, sizeof number, "%02d", ++shots_);
    SaveScreenshot(std::string(ZUB_SEALER_SCREENSHOT_DIR) + "/" + name_ + "-" + number + "-" + state +
                   ".png");
}

// The message box icons differ in colour: red for errors, yellow or orange
// for the exclamation, blue for information. The picture is read from the
// display, as the icon handle means nothing outside its process.
static BoxIcon ClassifyPixels(const Bytes& rgb) {
    int red = 0, yellow = 0, blue = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
        int high = std::max(r, std::max(g, b)), low = std::min(r, std::min(g, b));
        if (high - low < 80)
            continue;  // grey, white, black: outline and background
        if (b == high)
            ++blue;
        else if (g > low + (high - low) / 3)
            ++yellow;
        else
            ++red;
    }
    int most = std::max(red, std::max(yellow, blue));
    if (most < 30)
        return BoxIcon::None;
    return most == red ? BoxIcon::Error : most == yellow ? BoxIcon::Exclamation : BoxIcon::Information;
}

BoxIcon SealerScenario::CurrentBoxIcon() {
    Rect rect = driver->ControlRect(kBoxIconControl);
    if (!rect.visible || rect.Width() <= 0)
        return BoxIcon::None;
    // The box may still be painting: look again for a moment.
    BoxIcon icon = BoxIcon::None;
    for (int attempt = 0; attempt < 20 && icon == BoxIcon::None; ++attempt) {
        if (attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        icon = ClassifyPixels(CaptureRgb(rect.left, rect.top, rect.Width(), rect.Height()));
    }
    return icon;
}

}  // namespace zubtest
