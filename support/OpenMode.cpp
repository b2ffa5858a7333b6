#include "OpenMode.h"

#include <string.h>

#include "platform/SharedFile.h"

namespace zub {

static const char* AccessPart(int flags) {
    if (!(flags & OpenWrite))
        return "r";
    if (!(flags & OpenCreate) || (flags & OpenKeepExisting))
        return "r+";
    return (flags & OpenRead) ? "w+" : "w";
}

static int ShareModeOf(int flags) {
    if (flags & DenyReadWrite)
        return platform::ShareDenyReadWrite;
    if (flags & DenyWrite)
        return platform::ShareDenyWrite;
    return platform::ShareDenyNone;
}

OpenMode DeriveOpenMode(int flags) {
    OpenMode mode;
    strcpy(mode.text, AccessPart(flags));
    strcat(mode.text, (flags & OpenText) ? "t" : "b");
    mode.shareMode = ShareModeOf(flags);
    return mode;
}

}  // namespace zub
