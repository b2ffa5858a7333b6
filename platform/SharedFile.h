// Opening a buffered file with a sharing mode: what other openers of the same
// file may do while it is open.
#pragma once

#include <stdio.h>

namespace zub::platform {

// The values are those of the Windows run-time library's _SH_DENYRW,
// _SH_DENYWR and _SH_DENYNO.
enum ShareMode {
    ShareDenyReadWrite = 16,
    ShareDenyWrite = 32,
    ShareDenyNone = 64,
};

// mode is one of "r", "r+", "w", "w+", followed by "b" or "t". Returns null
// when the file cannot be opened, also when the sharing mode conflicts with
// another opener of the file, and for a directory.
FILE* OpenSharedFile(const char* name, const char* mode, int shareMode);

}  // namespace zub::platform
