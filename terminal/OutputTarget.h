// What kind of place a sealed or restored file is about to be written to,
// decided before anything is read:
// - nothing yet: the file is created;
// - a file, or a symbolic link to a file or to nothing: an existing entry,
//   replaced only after a question (or --yes), and then the link itself,
//   never what it points to;
// - "-" (standard output), a character device or a FIFO, also behind a link:
//   a stream, written to as it is and never replaced;
// - a directory, a socket or a block device: refused.
// Whether it is the very file the run reads is told apart from all that:
// the front ends refuse it at their own moment.
#pragma once

#include <sys/stat.h>

#include <string>

namespace zub {

enum TargetKind {
    kTargetNew,
    kTargetExisting,
    kTargetStream,
    kTargetRefused,
};

struct TargetCheck {
    TargetKind kind;
    std::string reason;    // for kTargetRefused, one line
    bool systemRefusal;    // the system would refuse it too (a directory), not only we
    bool isInput = false;  // it is, or leads to, the file `reading` describes
};

// `reading`: the file the run reads, or null.
TargetCheck CheckTarget(const std::string& path, const struct stat* reading = nullptr);

// Opens a stream target for writing ("-": standard output). A FIFO's open
// waits for its reader, as any writer's does. Refuses a terminal: sealed
// and restored bytes are never shown on a screen. False with `error` set.
bool OpenStreamTarget(const std::string& path, int& fd, std::string& error);

// How a stream target is named in messages.
std::string StreamName(const std::string& path);

}  // namespace zub
