/*
 * Keeps secrets out of core files, swap and the argument list. KeepProcessPrivate marks the
 * process non-dumpable. SecretBuffer allocates with malloc, locks its pages through KeepInMemory,
 * and zeroes them before freeing.
 */
#include "SecretMemory.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "support/Bytes.h"

namespace zub {

void KeepProcessPrivate() {
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void KeepInMemory(void* bytes, size_t size) {
    if (!bytes || size == 0)
        return;
    // Whole pages: the ones the bytes begin and end in are locked entirely.
    uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    // Rounds down to the page start: with 4096-byte pages, bytes at 0x1010 of size 0x20 give start
    // 0x1000 and a length of 0x30.
    uintptr_t start = (uintptr_t)bytes & ~(page - 1);
    uintptr_t end = (uintptr_t)bytes + size;
    // The result is ignored: when locking fails, the bytes stay usable, only swappable.
    mlock((void*)start, end - start);
}

SecretBuffer::~SecretBuffer() {
    if (bytes_)
        SecureZero(bytes_, (uint32_t)size_);
    free(bytes_);
}

bool SecretBuffer::Allocate(size_t size) {
    bytes_ = (uint8_t*)malloc(size);
    if (!bytes_)
        return false;
    size_ = size;
    KeepInMemory(bytes_, size);
    return true;
}

void WipeSecret(std::string& text) {
    if (!text.empty())
        SecureZero(&text[0], (uint32_t)text.size());
    text.clear();
}

void WipeArgument(int argc, char** argv, const char* secret) {
    if (!secret || !*secret)
        return;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], secret) != 0)
            continue;
        volatile char* at = argv[i];
        while (*at)
            *at++ = 0;
    }
}

}  // namespace zub
