// The default save path: the stub's own directory followed by the name from
// the sealed file, in a fixed buffer.
#pragma once

#include <stdint.h>

namespace zub {

// Appends name to the zero-terminated path held in a buffer of `capacity`
// characters. False, and the path unchanged, when the result would not fit.
template <typename Char>
bool AppendName(Char* path, uint32_t capacity, const Char* name) {
    uint32_t have = 0, add = 0;
    while (path[have])
        ++have;
    while (name[add])
        ++add;
    if ((uint64_t)have + add >= capacity)
        return false;
    for (uint32_t i = 0; i <= add; ++i)
        path[have + i] = name[i];
    return true;
}

}  // namespace zub
