// The tests' side of zubdriver.exe: it runs in the Wine session and works
// the stub's windows; every answer comes back as UTF-8 text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WineSession.h"

namespace zubtest {

struct MessageBoxSeen {
    bool found = false;
    std::string caption;
    std::string text;
    std::string buttons;  // ids of its buttons: "1", "1,2", "6,7"
    std::string owner;    // the owner window's title, "-" without owner
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool visible = false;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

class StubDriver {
public:
    explicit StubDriver(const std::string& log);

    // Waits for a visible top-level window with this title; it becomes the
    // window the other calls work on.
    bool Find(const std::string& title, int milliseconds = 20000);
    MessageBoxSeen MessageBox(int milliseconds = 20000);
    bool Gone(int milliseconds = 20000);
    std::string Text(int id);
    void SetText(int id, const std::string& text);
    void Press(int id);
    Rect ControlRect(int id);  // 0: the window itself
    Rect Client();             // the client area, in screen coordinates
    Rect Screen();             // the whole screen
    // Whether the current window's centre lies within a few pixels of the
    // screen's; the message says where it is when not.
    ::testing::AssertionResult CentredOnScreen();

    std::string Ask(const std::string& command);

private:
    std::unique_ptr<WineProcess> process_;
};

// Whether text shows in the client area of the driver's current window. The
// display is read while program is paused, at most a few times over a second
// of its run, so that a window busy in a long run is seen as it stands.
::testing::AssertionResult ClientShowsText(StubDriver& driver, WineProcess& program);

}  // namespace zubtest
