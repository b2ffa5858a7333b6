// The Wine session the tests run in (started by scripts/wine-session.sh as a
// CTest fixture): its environment, Windows programs started in it, and
// screenshots of its display.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zubtest {

using Clock = std::chrono::steady_clock;

// The session programs start in and screenshots show: the shared one
// (ZUB_WINE_SESSION_DIR) unless a test chose another folder; "" returns to it.
void UseSession(const std::string& sessionDir);

// The environment of every Wine program the tests start: the test's own,
// with the session's DISPLAY, WINEPREFIX, locale and the rest on top.
const std::vector<std::string>& SessionEnvironment();
std::string SessionDisplay();

// The user a session's programs run as, when it is not the test's own.
struct SessionUser {
    unsigned uid = 0, gid = 0;
};
std::optional<SessionUser> SessionRunsAs();

// Z:\ path of a Linux path, as Wine shows it to a program.
std::string WindowsPath(const std::string& unixPath);

struct LaunchOptions {
    std::string log;                             // stdout and stderr go here
    std::optional<unsigned long> fileSizeLimit;  // RLIMIT_FSIZE for the program
    bool pipes = false;                          // stdin/stdout as pipes to the test
    std::vector<std::string> arguments;          // the program's command line after its name
    std::string directory;                       // working folder; empty: the test's own
    std::vector<std::string> environment;        // NAME=value over the session's (LANG ...)
};

// One program started with `wine`, ended by its destructor if still running.
class WineProcess {
public:
    WineProcess(const std::string& program, const LaunchOptions& options);
    ~WineProcess();
    WineProcess(const WineProcess&) = delete;
    WineProcess& operator=(const WineProcess&) = delete;

    // Exit status once the process has ended, or nothing at the deadline.
    std::optional<int> WaitExit(std::chrono::milliseconds limit);
    bool Running();
    void Kill();
    // Stops and continues the program with what it started, so that the
    // display can be read at one moment of a run that goes on.
    void Pause();
    void Resume();

    // With pipes: one line out, one line in (nothing at the deadline).
    void WriteLine(const std::string& line);
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffered_;
    std::optional<int> status_;
};

// Saves the whole display as a PNG.
void SaveScreenshot(const std::string& path);

// The pixels of a part of the display, three bytes (red, green, blue) each,
// row by row; empty when the display cannot be read.
std::vector<unsigned char> CaptureRgb(int left, int top, int width, int height);

// Pixels dark enough to be text (every channel below 100).
size_t DarkPixels(const std::vector<unsigned char>& rgb);

// The names in a scenario's work folder, sorted, without the tests' own
// logs (*.log): what the programs left there.
std::vector<std::string> WorkFolderFiles(const std::string& folder);

// Waits until a file a program writes (a marker program's record, say)
// exists and is not empty. False when the limit passed first.
bool WaitForFile(const std::string& path, std::chrono::seconds limit);

}  // namespace zubtest
