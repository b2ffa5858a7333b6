#include "StubDriver.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "driver/LineEscape.h"

namespace zubtest {

using zubline::Escape;
using zubline::Unescape;

static std::string Field(const std::string& text, size_t index) {
    std::istringstream in(text);
    std::string field;
    for (size_t i = 0; i <= index; ++i) {
        if (!std::getline(in, field, '\t'))
            return "";
    }
    return field;
}

StubDriver::StubDriver(const std::string& log) {
    LaunchOptions options;
    options.log = log;
    options.pipes = true;
    process_ = std::make_unique<WineProcess>(ZUB_DRIVER_PATH, options);
    std::optional<std::string> ready = process_->ReadLine(std::chrono::seconds(60));
    if (!ready || *ready != "ready")
        throw std::runtime_error("zubdriver.exe did not start (see " + log + ")");
}

std::string StubDriver::Ask(const std::string& command) {
    process_->WriteLine(command);
    std::optional<std::string> answer = process_->ReadLine(std::chrono::seconds(90));
    if (!answer)
        throw std::runtime_error("zubdriver.exe gave no answer to: " + command);
    return *answer;
}

bool StubDriver::Find(const std::string& title, int milliseconds) {
    return Ask("find " + std::to_string(milliseconds) + " " + title) == "ok";
}

MessageBoxSeen StubDriver::MessageBox(int milliseconds) {
    std::string answer = Ask("msgbox " + std::to_string(milliseconds));
    MessageBoxSeen seen;
    if (answer.rfind("ok ", 0) != 0)
        return seen;
    std::string fields = answer.substr(3);
    seen.found = true;
    seen.caption = Unescape(Field(fields, 0));
    seen.text = Unescape(Field(fields, 1));
    seen.buttons = Field(fields, 2);
    seen.owner = Unescape(Field(fields, 3));
    return seen;
}

bool StubDriver::Gone(int milliseconds) {
    return Ask("gone " + std::to_string(milliseconds)) == "ok";
}

std::string StubDriver::Text(int id) {
    std::string answer = Ask("text " + std::to_string(id));
    if (answer.rfind("ok", 0) != 0)
        throw std::runtime_error("cannot read control " + std::to_string(id) + ": " + answer);
    return answer.size() > 3 ? Unescape(answer.substr(3)) : "";
}

void StubDriver::SetText(int id, const std::string& text) {
    std::string answer = Ask("settext " + std::to_string(id) + " " + Escape(text));
    if (answer != "ok")
        throw std::runtime_error("cannot set control " + std::to_string(id) + ": " + answer);
}

void StubDriver::Press(int id) {
    std::string answer = Ask("press " + std::to_string(id));
    if (answer != "ok")
        throw std::runtime_error("cannot press " + std::to_string(id) + ": " + answer);
}

Rect StubDriver::ControlRect(int id) {
    std::istringstream in(Ask("rect " + std::to_string(id)));
    std::string ok;
    Rect r;
    int visible = 0;
    in >> ok >> r.left >> r.top >> r.right >> r.bottom >> visible;
    r.visible = visible != 0;
    return r;
}

Rect StubDriver::Client() {
    std::istringstream in(Ask("client"));
    std::string ok;
    int width = 0, height = 0;
    Rect r;
    in >> ok >> width >> height >> r.left >> r.top;
    r.right = r.left + width;
    r.bottom = r.top + height;
    r.visible = true;
    return r;
}

Rect StubDriver::Screen() {
    std::istringstream in(Ask("screen"));
    std::string ok;
    Rect r;
    in >> ok >> r.right >> r.bottom;
    r.visible = true;
    return r;
}

::testing::AssertionResult StubDriver::CentredOnScreen() {
    const int kSlack = 3;
    Rect window = ControlRect(0);
    Rect screen = Screen();
    int dx = (window.left + window.right) / 2 - screen.Width() / 2;
    int dy = (window.top + window.bottom) / 2 - screen.Height() / 2;
    if (window.Width() > 0 && std::abs(dx) <= kSlack && std::abs(dy) <= kSlack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "window at " << window.left << "," << window.top << " " << window.Width() << "x"
           << window.Height() << ", its centre " << dx << "," << dy << " from the centre of the "
           << screen.Width() << "x" << screen.Height() << " screen";
}

::testing::AssertionResult ClientShowsText(StubDriver& driver, WineProcess& program) {
    const size_t kTextPixels = 20;
    size_t dark = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        program.Pause();
        Rect client = driver.Client();
        dark = DarkPixels(CaptureRgb(client.left, client.top, client.Width(), client.Height()));
        program.Resume();
        if (dark >= kTextPixels)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the client area shows " << dark << " dark pixels, no text";
}

}  // namespace zubtest
