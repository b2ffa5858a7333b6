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
#include <vector>

namespace zub {

enum TargetKind {
    kTargetNew,
    kTargetExisting,
    kTargetStream,
    kTargetRefused,
};

// The files a run reads, each told by the descriptor it is read through
// (fstat), never by a name someone could change meanwhile: the input, and
// standard input when the input came from there (a spooled copy is read,
// but the file behind standard input is the user's). Only what holds
// content counts, plain files and pipes: a terminal or a socket on both
// sides is a conversation, not a file read and written over.
class FilesRead {
public:
    void Add(int fd);  // nothing when its status cannot be read
    bool Includes(const struct stat& file) const;
    bool IncludesDescriptor(int fd) const;

private:
    std::vector<struct stat> files_;
};

struct TargetCheck {
    TargetKind kind;
    std::string reason;    // for kTargetRefused, one line
    bool systemRefusal;    // the system would refuse it too (a directory), not only we
    bool isInput = false;  // it is, or leads to, one of the files read
};

// `reading`: the files the run reads, or null. "-" is told by standard
// output's descriptor, a path by what it leads to (stat, through links).
TargetCheck CheckTarget(const std::string& path, const FilesRead* reading = nullptr);

// Opens a stream target for writing ("-": standard output). A FIFO's open
// waits for its reader, as any writer's does. Refuses a terminal: sealed
// and restored bytes are never shown on a screen. False with `error` set.
bool OpenStreamTarget(const std::string& path, int& fd, std::string& error);

// How a stream target is named in messages.
std::string StreamName(const std::string& path);

}  // namespace zub
