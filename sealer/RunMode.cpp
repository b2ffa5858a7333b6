#include "sealer/RunMode.h"

namespace zub {

RunMode DecideRunMode(const char* passwordRecord) {
    return passwordRecord && passwordRecord[0] ? kRunFromCommandLine : kRunFromDialog;
}

}  // namespace zub
