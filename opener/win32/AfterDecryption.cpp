#include "AfterDecryption.h"

// clang-format off
#include <windows.h>  // before the shell's header, which needs its types
#include <shellapi.h>
// clang-format on

#include "opener/AfterDecryptionPlan.h"
#include "opener/PathParts.h"
#include "opener/StubLimits.h"
#include "opener/StubMessages.h"

namespace zub {

void RunFile(const char* path) {
    ShellExecuteA(NULL, NULL, path, NULL, "", SW_SHOWNORMAL);
}

void ShowSavedMessage(const char* displayName) {
    char text[kMessageBuffer];
    wsprintfA(text, kSaved, displayName);
    MessageBoxA(NULL, text, kSavedCaption, MB_ICONINFORMATION);
}

void AskRun(const char* displayName, const char* path) {
    char text[kMessageBuffer];
    wsprintfA(text, kSavedAskRun, displayName);
    if (MessageBoxA(NULL, text, kSavedCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
        RunFile(path);
}

void AskOpenWith(const char* displayName, const char* appName, const char* path) {
    char text[kMessageBuffer];
    wsprintfA(text, kSavedAskOpenWith, displayName, appName);
    if (MessageBoxA(NULL, text, kSavedCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
        RunFile(path);
}

// A document opens with the application the shell associates with it; when
// there is none, the file is only reported.
static void OpenDocument(const char* displayName, const char* path, uint16_t flags) {
    char application[kPathBuffer];
    bool found = (INT_PTR)FindExecutableA(path, "", application) > 32;
    switch (PlanForDocument(flags, found)) {
        case kAskOpenWith:
            AskOpenWith(displayName, DisplayNameOf(application), path);
            break;
        case kRunAtOnce:
            RunFile(path);
            break;
        default:
            ShowSavedMessage(displayName);
            break;
    }
}

void AfterDecryption(const char* path, uint16_t flags) {
    const char* displayName = DisplayNameOf(path);
    switch (PlanAfterDecryption(flags, displayName)) {
        case kAskRun:
            AskRun(displayName, path);
            break;
        case kRunAtOnce:
            RunFile(path);
            break;
        case kFindApplication:
            OpenDocument(displayName, path, flags);
            break;
        default:
            ShowSavedMessage(displayName);
            break;
    }
}

}  // namespace zub
