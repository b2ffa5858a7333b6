// What happens once a file has been restored, decided from the trailer's
// flags and the file's display name alone. The front end carries the plan
// out with its own message boxes and shell calls. Names are CP932 byte
// strings (the native opener) or UTF-16 (the Windows stub).
#pragma once

#include <stdint.h>

#include "cipher/Trailer.h"

namespace zub {

enum AfterAction {
    kShowSaved,        // report the saved file, nothing more
    kAskRun,           // ask, then run the program
    kAskOpenWith,      // ask, then open the document with its application
    kRunAtOnce,        // run or open without any message
    kFindApplication,  // a document: ask the shell for its application first
};

// The extension of a display name: from its last '.' on; null without one.
// '.' is below every CP932 trail byte, so a search by units cannot split a
// double-byte character here.
template <typename Char>
const Char* ExtensionOf(const Char* displayName) {
    const Char* dot = 0;
    for (const Char* p = displayName; *p; ++p) {
        if (*p == '.')
            dot = p;
    }
    return dot;
}

// ".EXE" in any letter case, as a whole.
template <typename Char>
bool IsExeExtension(const Char* extension) {
    static const char kExe[] = ".EXE";
    for (int i = 0; kExe[i]; ++i) {
        Char c = extension[i];
        if (c >= 'a' && c <= 'z')
            c = (Char)(c - 'a' + 'A');
        if (c != kExe[i])
            return false;
    }
    return extension[sizeof kExe - 1] == 0;
}

// First step: kShowSaved, kAskRun, kRunAtOnce or kFindApplication.
template <typename Char>
AfterAction PlanAfterDecryption(uint16_t flags, const Char* displayName) {
    if (!(flags & kRunAfterDecrypt))
        return kShowSaved;
    const Char* extension = ExtensionOf(displayName);
    if (!extension)
        return kShowSaved;
    if (!IsExeExtension(extension))
        return kFindApplication;
    return (flags & kAskBeforeRun) ? kAskRun : kRunAtOnce;
}

// Second step for a document: kShowSaved when no application is known,
// otherwise kAskOpenWith or kRunAtOnce.
AfterAction PlanForDocument(uint16_t flags, bool applicationFound);

}  // namespace zub
