/*
 * Reports what becomes of a restored file on this system and starts xdg-open when allowed. A
 * program is never run here, whatever the flags ask; a document opens only when the plan finds an
 * application and openDocument is set.
 */
#include "NativeAfterDecryption.h"

#include <spawn.h>
#include <sys/wait.h>

#include "SealedFileOpener.h"
#include "opener/AfterDecryptionPlan.h"
#include "opener/StubMessages.h"

extern char** environ;

namespace zub {

std::string AfterDecryptionReport(uint16_t flags, const std::string& savedPath, bool openDocument,
                                  bool& launch) {
    launch = false;
    size_t slash = savedPath.rfind('/');
    // Only the last path component is shown, and the plan is chosen from it too.
    std::string display = slash == std::string::npos ? savedPath : savedPath.substr(slash + 1);
    std::string report = MessageText(kSaved, display);
    switch (PlanAfterDecryption(flags, display.c_str())) {
        case kAskRun:
        case kRunAtOnce:
            return report + "\nNot started: a restored Windows program is never run here.";
        case kFindApplication:
            if (openDocument) {
                launch = true;
                return report + "\nOpening it with xdg-open.";
            }
            return report + "\nNot opened: the sealed file asks to open it; run with --open to do so.";
        default:
            return report;
    }
}

bool OpenWithDesktop(const std::string& path) {
    pid_t child;
    const char* argv[] = {"xdg-open", path.c_str(), 0};
    // Returns once xdg-open has started, without waiting for it or checking how it exits.
    return posix_spawnp(&child, "xdg-open", 0, 0, const_cast<char* const*>(argv), environ) == 0;
}

}  // namespace zub
