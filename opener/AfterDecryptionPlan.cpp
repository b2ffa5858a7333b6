#include "AfterDecryptionPlan.h"

#include <string.h>

#include "cipher/Trailer.h"

namespace zub {

const char* ExtensionOf(const char* displayName) {
    // '.' is below every CP932 trail byte, so a byte search cannot split a
    // double-byte character here.
    return strrchr(displayName, '.');
}

static char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

bool IsExeExtension(const char* extension) {
    static const char kExe[] = ".EXE";
    for (int i = 0; kExe[i]; ++i) {
        if (AsciiUpper(extension[i]) != kExe[i])
            return false;
    }
    return extension[sizeof kExe - 1] == 0;
}

AfterAction PlanAfterDecryption(uint16_t flags, const char* displayName) {
    if (!(flags & kRunAfterDecrypt))
        return kShowSaved;
    const char* extension = ExtensionOf(displayName);
    if (!extension)
        return kShowSaved;
    if (!IsExeExtension(extension))
        return kFindApplication;
    return (flags & kAskBeforeRun) ? kAskRun : kRunAtOnce;
}

AfterAction PlanForDocument(uint16_t flags, bool applicationFound) {
    if (!applicationFound || !(flags & kRunAfterDecrypt))
        return kShowSaved;
    return (flags & kAskBeforeRun) ? kAskOpenWith : kRunAtOnce;
}

}  // namespace zub
