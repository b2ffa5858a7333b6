#include "AfterDecryption.h"

// clang-format off
#include <windows.h>  // before the shell's header, which needs its types
#include <shellapi.h>
// clang-format on

#include "StubTexts.h"
#include "opener/AfterDecryptionPlan.h"
#include "opener/PathParts.h"
#include "opener/StubLimits.h"

namespace zub {

void RunFile(const wchar_t* path) {
    ShellExecuteW(NULL, NULL, path, NULL, L"", SW_SHOWNORMAL);
}

void ShowSavedMessage(const wchar_t* displayName) {
    ShowStubMessage(NULL, MB_ICONINFORMATION, kTextSavedCaption, kTextSaved, displayName);
}

void AskRun(const wchar_t* displayName, const wchar_t* path) {
    if (ShowStubMessage(NULL, MB_YESNO | MB_ICONQUESTION, kTextSavedCaption, kTextSavedAskRun, displayName) ==
        IDYES)
        RunFile(path);
}

void AskOpenWith(const wchar_t* displayName, const wchar_t* appName, const wchar_t* path) {
    if (ShowStubMessage(NULL, MB_YESNO | MB_ICONQUESTION, kTextSavedCaption, kTextSavedAskOpenWith,
                        displayName, appName) == IDYES)
        RunFile(path);
}

// A document opens with the application the shell associates with it; when
// there is none, the file is only reported.
static void OpenDocument(const wchar_t* displayName, const wchar_t* path, uint16_t flags) {
    wchar_t application[kPathBuffer];
    bool found = (INT_PTR)FindExecutableW(path, L"", application) > 32;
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

void AfterDecryption(const wchar_t* path, uint16_t flags) {
    const wchar_t* displayName = DisplayNameOf(path);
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
