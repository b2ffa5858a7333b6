/*
 * Builds the non-plain targets that tests send output to: a FIFO whose reader thread collects
 * everything written until the writer closes, a listening Unix socket held open by its object, and
 * a block device node. FifoReader's thread and destructor share done_, and Take joins the thread
 * before returning received_, so the bytes are read only after the thread has ended.
 */
#include "SpecialTargets.h"

#include <fcntl.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>

namespace zubtest {

FifoReader::FifoReader(const std::string& path) : path_(path) {
    mkfifo(path.c_str(), 0600);
    thread_ = std::thread([this] {
        int fd = open(path_.c_str(), O_RDONLY);  // waits for the writer
        if (fd < 0) {
            done_ = true;
            return;
        }
        uint8_t buffer[65536];
        ssize_t n;
        // The loop ends when read returns 0, once the last writer has closed, or on an error;
        // either way done_ is then set.
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            received_.insert(received_.end(), buffer, buffer + n);
        close(fd);
        done_ = true;
    });
}

FifoReader::~FifoReader() {
    if (!thread_.joinable())
        return;
    // No writer came: an empty open releases the reader, once it waits.
    while (!done_) {
        // A non-blocking write open of a FIFO fails while no reader has it open, so this retries
        // every 10 ms until the thread is blocked in its open; that open then returns, the reader
        // sees end of stream at once, and the join below can finish.
        int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            close(fd);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    thread_.join();
}

Bytes FifoReader::Take() {
    if (thread_.joinable())
        thread_.join();
    return received_;
}

SocketFile::SocketFile(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The zeroed address plus a copy of at most size minus one bytes keeps sun_path
    // NUL-terminated; longer paths are cut.
    strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bind(fd_, (sockaddr*)&address, sizeof address);
    listen(fd_, 1);
}

SocketFile::~SocketFile() {
    close(fd_);
}

bool MakeBlockDevice(const std::string& path) {
    return mknod(path.c_str(), S_IFBLK | 0600, makedev(240, 77)) == 0;
}

}  // namespace zubtest
