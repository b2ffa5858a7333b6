#include "sealer/RunMode.h"

namespace zub {

RunMode DecideRunMode(const char* phrase) {
    return phrase && phrase[0] ? kRunFromCommandLine : kRunFromDialog;
}

}  // namespace zub
