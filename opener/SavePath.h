// The default save path: the stub's own directory followed by the name from
// the sealed file, in a fixed buffer.
#pragma once

#include <stdint.h>

namespace zub {

// Appends name to the zero-terminated path held in a buffer of `capacity`
// bytes. False, and the path unchanged, when the result would not fit.
bool AppendName(char* path, uint32_t capacity, const char* name);

}  // namespace zub
