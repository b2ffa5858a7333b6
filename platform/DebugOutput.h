// A channel for developers' diagnostics that users never see.
#pragma once

namespace zub::platform {

// Windows: the debugger output. Elsewhere: standard error, and only while the
// environment variable ZUB_DEBUG_OUTPUT is set and not empty; silent otherwise.
void DebugOutput(const char* text);

}  // namespace zub::platform
