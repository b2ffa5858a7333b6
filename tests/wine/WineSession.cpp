#include "WineSession.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zubtest {

static std::string currentSession = ZUB_WINE_SESSION_DIR;

void UseSession(const std::string& sessionDir) {
    currentSession = sessionDir.empty() ? ZUB_WINE_SESSION_DIR : sessionDir;
}

static std::map<std::string, std::string> ReadSessionFile() {
    std::map<std::string, std::string> values;
    std::ifstream in(currentSession + "/session.env");
    if (!in)
        throw std::runtime_error("no Wine session: " + currentSession +
                                 "/session.env is missing (its fixture starts it)");
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

const std::vector<std::string>& SessionEnvironment() {
    static std::map<std::string, std::vector<std::string>> environments;
    std::vector<std::string>& list = environments[currentSession];
    if (!list.empty())
        return list;
    std::map<std::string, std::string> values;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        size_t eq = entry.find('=');
        if (eq != std::string::npos)
            values[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : ReadSessionFile())
        values[key] = value;
    for (const auto& [key, value] : values)
        list.push_back(key + "=" + value);
    return list;
}

std::optional<SessionUser> SessionRunsAs() {
    std::ifstream in(currentSession + "/user");
    SessionUser user;
    if (in >> user.uid >> user.gid)
        return user;
    return std::nullopt;
}

std::string SessionDisplay() {
    return ReadSessionFile()["DISPLAY"];
}

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

static std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(&s[0]);
    pointers.push_back(nullptr);
    return pointers;
}

WineProcess::WineProcess(const std::string& program, const LaunchOptions& options) {
    std::vector<std::string> args = {"wine", program};
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> env = SessionEnvironment();
    for (const std::string& entry : options.environment) {
        std::string name = entry.substr(0, entry.find('=') + 1);
        env.erase(std::remove_if(env.begin(), env.end(),
                                 [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; }),
                  env.end());
        env.push_back(entry);
    }
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    std::optional<SessionUser> user = SessionRunsAs();
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    if (options.pipes && (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0))
        throw std::runtime_error("pipe failed");
    int log = open(options.log.empty() ? "/dev/null" : options.log.c_str(),
                   O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // fork rather than posix_spawn: the child may need a file size limit.
    pid_ = fork();
    if (pid_ == 0) {
        setpgid(0, 0);
        if (!options.directory.empty() && chdir(options.directory.c_str()) != 0)
            _exit(126);
        if (user && (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0))
            _exit(126);
        if (options.fileSizeLimit) {
            // Writes past the limit come back short or fail instead of
            // killing the program.
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {*options.fileSizeLimit, *options.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        dup2(options.pipes ? toChild[0] : open("/dev/null", O_RDONLY), 0);
        dup2(options.pipes ? fromChild[1] : log, 1);
        dup2(log, 2);
        execvpe("wine", argv.data(), envp.data());
        _exit(127);
    }
    close(log);
    if (options.pipes) {
        close(toChild[0]);
        close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
    }
}

WineProcess::~WineProcess() {
    if (in_ >= 0)
        close(in_);
    if (out_ >= 0)
        close(out_);
    Kill();
}

std::optional<int> WineProcess::WaitExit(std::chrono::milliseconds limit) {
    Clock::time_point deadline = Clock::now() + limit;
    while (!status_) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

bool WineProcess::Running() {
    return !WaitExit(std::chrono::milliseconds(0));
}

void WineProcess::Kill() {
    if (pid_ > 0 && Running()) {
        kill(-pid_, SIGKILL);  // with whatever it started
        kill(pid_, SIGKILL);
        WaitExit(std::chrono::seconds(10));
    }
}

void WineProcess::Pause() {
    if (pid_ > 0 && Running())
        kill(-pid_, SIGSTOP);
}

void WineProcess::Resume() {
    if (pid_ > 0)
        kill(-pid_, SIGCONT);
}

void WineProcess::WriteLine(const std::string& line) {
    std::string text = line + "\n";
    if (write(in_, text.data(), text.size()) != (ssize_t)text.size())
        throw std::runtime_error("cannot write to " + line);
}

std::optional<std::string> WineProcess::ReadLine(std::chrono::milliseconds limit) {
    Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        struct pollfd p = {out_, POLLIN, 0};
        if (poll(&p, 1, (int)left) <= 0)
            continue;
        char chunk[4096];
        ssize_t got = read(out_, chunk, sizeof chunk);
        if (got <= 0)
            return std::nullopt;
        buffered_.append(chunk, (size_t)got);
    }
}

void SaveScreenshot(const std::string& path) {
    std::string display = SessionDisplay();
    std::vector<std::string> args = {"import", "-display", display, "-window", "root", path};
    std::vector<char*> argv = Pointers(args);
    pid_t pid;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, "import", &actions, nullptr, argv.data(), environ) == 0) {
        int status;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

std::vector<unsigned char> CaptureRgb(int left, int top, int width, int height) {
    std::string path = currentSession + "/capture.rgb";
    char geometry[64];
    snprintf(geometry, sizeof geometry, "%dx%d+%d+%d", width, height, left, top);
    std::string command = "import -display '" + SessionDisplay() + "' -window root -crop " + geometry +
                          " -depth 8 'rgb:" + path + "' 2>/dev/null";
    std::vector<unsigned char> rgb;
    if (width <= 0 || height <= 0 || system(command.c_str()) != 0)
        return rgb;
    std::ifstream in(path, std::ios::binary);
    rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    remove(path.c_str());
    return rgb;
}

size_t DarkPixels(const std::vector<unsigned char>& rgb) {
    size_t dark = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        if (rgb[i] < 100 && rgb[i + 1] < 100 && rgb[i + 2] < 100)
            ++dark;
    }
    return dark;
}

std::vector<std::string> WorkFolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            bool log = name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0;
            if (name != "." && name != ".." && !log)
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool WaitForFile(const std::string& path, std::chrono::seconds limit) {
    Clock::time_point deadline = Clock::now() + limit;
    struct stat st;
    while (stat(path.c_str(), &st) != 0 || st.st_size == 0) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace zubtest
