#include "RevealedName.h"

#include <string.h>

#include "PathParts.h"

namespace zub {

void SanitizeRevealedName(char* name) {
    const char* last = AfterLastSeparator(name, "\\/:");
    memmove(name, last, strlen(last) + 1);
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        name[0] = 0;
}

}  // namespace zub
