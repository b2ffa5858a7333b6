// The decrypting program's image that the sealer carries and copies, byte for
// byte, to the front of every sealed file.
#pragma once

#include <stdint.h>

namespace zub {

struct StubImage {
    // The four steps of locating it, in order; a value not reached is 0. On
    // failure they make up the internal resource error message.
    uintptr_t resource;
    uint32_t size;
    uintptr_t loaded;
    const void* data;
};

// Fills image; false when any step yields nothing.
bool LocateStubImage(StubImage& image);

}  // namespace zub
