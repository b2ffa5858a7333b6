// Places a sealed or restored file may be sent to that are no plain files:
// a named pipe with a reader on the other end, a socket, a block device.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "SealedFixture.h"

namespace zubtest {

// A FIFO at `path` and a thread that reads it to its end once a writer came.
class FifoReader {
public:
    explicit FifoReader(const std::string& path);
    ~FifoReader();
    // Waits for the end of the stream; what came through.
    Bytes Take();

private:
    std::string path_;
    Bytes received_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// A listening Unix socket at `path`, for as long as the object lives.
class SocketFile {
public:
    explicit SocketFile(const std::string& path);
    ~SocketFile();

private:
    int fd_;
};

// A block device node at `path` for a device no driver serves, so that even
// a program that wrongly opened it could not write a byte. False where
// device nodes may not be made (an unprivileged user).
bool MakeBlockDevice(const std::string& path);

}  // namespace zubtest
