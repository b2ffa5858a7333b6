#include "PathParts.h"

#include <string.h>

#include "Cp932.h"

namespace zub {

const char* AfterLastSeparator(const char* path, const char* separators) {
    const char* after = path;
    for (const char* p = path; *p; p = NextCp932Char(p)) {
        if (strchr(separators, *p))
            after = p + 1;
    }
    return after;
}

const char* DisplayNameOf(const char* path) {
    const char* name = AfterLastSeparator(path, "\\");
    if (name == path)
        name = AfterLastSeparator(path, "/");
    return name;
}

uint32_t DirectoryLength(const char* path) {
    return (uint32_t)(AfterLastSeparator(path, "\\/:") - path);
}

}  // namespace zub
