// Exit statuses of the native programs, so scripts can tell the failures
// apart. The help texts list them.
#pragma once

namespace zub {

enum ExitStatus {
    kExitSuccess = 0,
    kExitUsage = 1,        // bad arguments or input, a declined question, nothing done
    kExitWrongPhrase = 2,  // the first chunk fails its check
    kExitDamaged = 3,      // not a sealed file, regions outside it, or a later chunk fails
    kExitIoFailure = 4,    // a file could not be read, created or written
};

}  // namespace zub
