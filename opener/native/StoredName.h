// The name a sealed file stores, whatever its format, as the native opener
// may use it: a name someone else chose, made safe before it becomes a path
// or reaches a terminal.
#pragma once

#include <string>

namespace zub {

// `revealed`: the stored name in CP932 up to its first NUL. Keeps only the
// last path component (CP932-aware), turns "." and ".." into the empty
// name, and replaces control characters, which no Windows file name holds.
std::string SafeStoredName(const char* revealed);

}  // namespace zub
