/*
 * Runs a program with its standard streams tied to files in a scratch folder, waits for it, then
 * reads those files back as the result. LocaleFreeEnvironment builds the child's environment,
 * ScratchDir gives each run and each test a folder that is removed afterwards, and ListDir and
 * FileExists inspect what a run left behind.
 */
#include "ProgramRun.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace zubtest {

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Removes LANG, LANGUAGE and every LC_ variable, so the child falls back to the C locale; `extra`
// is appended after the filter, so a LANG the caller passes in survives.
std::vector<std::string> LocaleFreeEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        std::string variable = *e;
        if (variable.compare(0, 5, "LANG=") != 0 && variable.compare(0, 9, "LANGUAGE=") != 0 &&
            variable.compare(0, 3, "LC_") != 0)
            variables.push_back(variable);
    }
    variables.insert(variables.end(), extra.begin(), extra.end());
    return variables;
}

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input,
                         const std::vector<std::string>& environment) {
    // Input, output and error go through files, not pipes, so a child that writes a lot never
    // blocks on a full pipe before it is waited for.
    ScratchDir io;
    std::ofstream(io / "in", std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (io / "in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A new session has no controlling terminal, so the program under test cannot open /dev/tty to
    // ask a question.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);  // no controlling terminal

    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> variables = LocaleFreeEnvironment(environment);
    std::vector<char*> env;
    for (const std::string& v : variables)
        env.push_back(const_cast<char*>(v.c_str()));
    env.push_back(nullptr);
    pid_t child;
    ProgramResult result = {-1, "", ""};
    // args[0] is used as a path; posix_spawn does not search PATH. If spawning fails, status stays
    // -1 and out and err usually read as empty.
    if (posix_spawn(&child, args[0], &actions, &attributes, args.data(), env.data()) == 0) {
        int wstatus = 0;
        waitpid(child, &wstatus, 0);
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // Read only after waitpid, so the files hold all the child wrote.
    result.out = Slurp(io / "out");
    result.err = Slurp(io / "err");
    return result;
}

ScratchDir::ScratchDir() {
    char pattern[] = "/tmp/zub-test-XXXXXX";
    path_ = mkdtemp(pattern);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool FileExists(const std::string& path) {
    struct stat st;
    // lstat, so a link that leads to nothing still counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListDir(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    // Sorted, because readdir returns entries in no fixed order and tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zubtest
