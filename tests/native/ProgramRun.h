// Runs a native program as a script would: detached from any terminal (so
// it can never stop to ask), with its output and exit status captured.
#pragma once

#include <string>
#include <vector>

namespace zubtest {

struct ProgramResult {
    int status;  // exit status; 128 + n when killed by signal n
    std::string out, err;
};

// The program runs in the C locale, so that its messages are the English
// texts of its sources, unless `environment` ("NAME=value" each) says else.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input = std::string(),
                         const std::vector<std::string>& environment = {});

// This process's environment without the locale settings, then `extra`.
std::vector<std::string> LocaleFreeEnvironment(const std::vector<std::string>& extra);

// A fresh empty folder for one test, removed with its content afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

bool FileExists(const std::string& path);
std::vector<std::string> ListDir(const std::string& path);

}  // namespace zubtest
