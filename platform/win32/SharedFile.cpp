#include "platform/SharedFile.h"

#include <share.h>

namespace zub::platform {

static_assert(ShareDenyReadWrite == _SH_DENYRW, "deny read and write");
static_assert(ShareDenyWrite == _SH_DENYWR, "deny write");
static_assert(ShareDenyNone == _SH_DENYNO, "deny nothing");

FILE* OpenSharedFile(const char* name, const char* mode, int shareMode) {
    return _fsopen(name, mode, shareMode);
}

}  // namespace zub::platform
