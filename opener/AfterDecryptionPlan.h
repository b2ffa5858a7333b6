// What happens once a file has been restored, decided from the trailer's
// flags and the file's display name alone. The front end carries the plan
// out with its own message boxes and shell calls.
#pragma once

#include <stdint.h>

namespace zub {

enum AfterAction {
    kShowSaved,        // report the saved file, nothing more
    kAskRun,           // ask, then run the program
    kAskOpenWith,      // ask, then open the document with its application
    kRunAtOnce,        // run or open without any message
    kFindApplication,  // a document: ask the shell for its application first
};

// The extension of a display name: from its last '.' on; null without one.
const char* ExtensionOf(const char* displayName);

// ".EXE" in any letter case, as a whole.
bool IsExeExtension(const char* extension);

// First step: kShowSaved, kAskRun, kRunAtOnce or kFindApplication.
AfterAction PlanAfterDecryption(uint16_t flags, const char* displayName);

// Second step for a document: kShowSaved when no application is known,
// otherwise kAskOpenWith or kRunAtOnce.
AfterAction PlanForDocument(uint16_t flags, bool applicationFound);

}  // namespace zub
