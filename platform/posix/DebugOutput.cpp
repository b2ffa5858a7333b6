#include "platform/DebugOutput.h"

#include <stdio.h>
#include <stdlib.h>

namespace zub::platform {

void DebugOutput(const char* text) {
    const char* wanted = getenv("ZUB_DEBUG_OUTPUT");
    if (wanted && *wanted)
        fputs(text, stderr);
}

}  // namespace zub::platform
