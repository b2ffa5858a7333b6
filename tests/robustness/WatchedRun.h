// A native program watched in the middle of its run, for the cases about
// what it keeps from others and what it leaves behind when cut short.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "native/ProgramRun.h"

namespace zubtest {

// The command for an input of the given size; it writes that input first.
using CommandForSize = std::function<std::vector<std::string>(size_t inputSize)>;

// Root only: a run is watched through /proc/PID/fd of a process that keeps
// others out of it, and cases run as another user. The scratch folder
// `work` may be written by every user and holds the phrase in `work / "pw"`.
class WatchedRun : public ::testing::Test {
protected:
    explicit WatchedRun(std::string phrase) : phrase_(std::move(phrase)) {}
    void SetUp() override;

    // Runs the command on inputs of growing size until the program can be
    // stopped in the middle of writing into `work`; null when it never could.
    // `named` says whether the file it writes has a name there.
    std::unique_ptr<Child> CaughtMidWrite(const CommandForSize& command, const ChildOptions& options,
                                          bool& named);

    ScratchDir work;

private:
    std::string phrase_;
};

}  // namespace zubtest
