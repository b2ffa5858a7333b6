#include "WatchedRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include "SealedFixture.h"

namespace zubtest {

void WatchedRun::SetUp() {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: a run is watched through /proc/PID/fd of a process that "
                        "keeps others out of it, and cases run as another user";
    // Writable for the unprivileged user, and without the sticky bit: as a
    // folder shared by several users may be.
    chmod(work.Path().c_str(), 0777);
    WriteFileBytes(work / "pw", Bytes(phrase_.begin(), phrase_.end()));
    chmod((work / "pw").c_str(), 0644);
}

std::unique_ptr<Child> WatchedRun::CaughtMidWrite(const CommandForSize& command, const ChildOptions& options,
                                                  bool& named) {
    // A program that finished before it was caught gets a larger input.
    for (size_t size = 16 << 20; size <= (256u << 20); size *= 4) {
        std::unique_ptr<Child> program(new Child(command(size), options));
        if (StopMidWrite(*program, work.Path(), named))
            return program;
        program->Finish();
    }
    return nullptr;
}

}  // namespace zubtest
