#include "SavePath.h"

#include <string.h>

namespace zub {

bool AppendName(char* path, uint32_t capacity, const char* name) {
    size_t have = strlen(path);
    size_t add = strlen(name);
    if (have + add >= capacity)
        return false;
    memcpy(path + have, name, add + 1);
    return true;
}

}  // namespace zub
