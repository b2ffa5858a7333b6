// The Windows stub image, zubopen.exe as the Windows build made it, embedded
// when the native sealer is built.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zub {

extern const uint8_t kStubImageBytes[];
extern const size_t kStubImageSize;

}  // namespace zub
