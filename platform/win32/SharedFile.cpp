#include "platform/SharedFile.h"

#include <share.h>
#include <wchar.h>

#include "platform/win32/Utf16Text.h"

namespace zub::platform {

static_assert(ShareDenyReadWrite == _SH_DENYRW, "deny read and write");
static_assert(ShareDenyWrite == _SH_DENYWR, "deny write");
static_assert(ShareDenyNone == _SH_DENYNO, "deny nothing");

// Names are UTF-8 and reach the system as UTF-16: the ANSI _fsopen would
// open a look-alike of a name its code page cannot hold.
FILE* OpenSharedFile(const char* name, const char* mode, int shareMode) {
    return _wfsopen(Utf16(name).c_str(), Utf16(mode).c_str(), shareMode);
}

}  // namespace zub::platform
