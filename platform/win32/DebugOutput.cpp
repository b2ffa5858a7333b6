#include "platform/DebugOutput.h"

#include <windows.h>

namespace zub::platform {

void DebugOutput(const char* text) {
    OutputDebugStringA(text);
}

}  // namespace zub::platform
