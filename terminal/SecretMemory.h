// Keeping the password phrase, and what is derived from it, to this process:
// out of core files, out of other processes' reach, out of swap, and out of
// the argument list every user can read.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace zub {

// For the whole run: no core file is written, and no other process of the
// same user may attach to this one or read its memory (the process is made
// non-dumpable). Called first thing in main.
void KeepProcessPrivate();

// Keeps the pages holding the bytes in memory, never written to swap. Best
// effort: the limit on locked memory may refuse, and the run goes on.
void KeepInMemory(void* bytes, size_t size);

// A buffer for plaintext: kept in memory (as above) while it lives, wiped
// before it is freed.
class SecretBuffer {
public:
    SecretBuffer() = default;
    ~SecretBuffer();

    bool Allocate(size_t size);  // false when there is no memory for it
    uint8_t* Data() const { return bytes_; }

    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;

private:
    uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
};

// Overwrites every byte text holds, in a way the compiler keeps, and empties
// it: for copies of the phrase on their way to the one buffer that keeps it.
void WipeSecret(std::string& text);

// Overwrites, in the process's own argument memory, every argument equal to
// `secret`, so that ps and /proc/PID/cmdline no longer show it. The caller
// has taken its copy.
void WipeArgument(int argc, char** argv, const char* secret);

}  // namespace zub
