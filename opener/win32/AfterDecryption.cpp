#include "AfterDecryption.h"

// clang-format off
#include <windows.h>  // before the shell's headers, which need its types
#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>
// clang-format on
#include <string.h>

#include "StubTexts.h"
#include "opener/AfterDecryptionPlan.h"
#include "opener/PathParts.h"
#include "opener/StubLimits.h"

namespace zub {

// The call returns only once the start is done, as the stub ends right
// after it. A start that fails is reported here, once, rather than by the
// shell.
void RunFile(const wchar_t* displayName, const wchar_t* path) {
    SHELLEXECUTEINFOW start;
    memset(&start, 0, sizeof start);
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    start.lpFile = path;
    start.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&start))
        ShowStubMessage(NULL, MB_ICONWARNING, kTextSavedCaption, kTextStartFailed, displayName, path);
}

void ShowSavedMessage(const wchar_t* displayName) {
    ShowStubMessage(NULL, MB_ICONINFORMATION, kTextSavedCaption, kTextSaved, displayName);
}

void AskRun(const wchar_t* displayName, const wchar_t* path) {
    if (ShowStubMessage(NULL, MB_YESNO | MB_ICONQUESTION, kTextSavedCaption, kTextSavedAskRun, displayName) ==
        IDYES)
        RunFile(displayName, path);
}

void AskOpenWith(const wchar_t* displayName, const wchar_t* appName, const wchar_t* path) {
    if (ShowStubMessage(NULL, MB_YESNO | MB_ICONQUESTION, kTextSavedCaption, kTextSavedAskOpenWith,
                        displayName, appName) == IDYES)
        RunFile(displayName, path);
}

// The name Windows shows for the program that opens this type, store apps
// included. Types nobody registered have none: the system's "open with"
// choice is no program to name. The flag that says so came with Windows 7;
// a system that refuses it as an invalid argument is asked again without
// it, as systems before it named no such choice anyway.
static bool FriendlyProgramName(const wchar_t* extension, wchar_t* name) {
    ASSOCF flags = ASSOCF_INIT_IGNOREUNKNOWN | ASSOCF_NOTRUNCATE;
    for (;;) {
        DWORD room = kPathBuffer;
        HRESULT result = AssocQueryStringW(flags, ASSOCSTR_FRIENDLYAPPNAME, extension, NULL, name, &room);
        if (result == S_OK)
            return name[0] != 0;
        if (result != E_INVALIDARG || !(flags & ASSOCF_INIT_IGNOREUNKNOWN))
            return false;
        flags = ASSOCF_NOTRUNCATE;
    }
}

// A document opens with the application the shell associates with it; when
// there is none, the file is only reported.
static void OpenDocument(const wchar_t* displayName, const wchar_t* path, uint16_t flags) {
    wchar_t application[kPathBuffer];
    bool found = FriendlyProgramName(ExtensionOf(displayName), application);
    switch (PlanForDocument(flags, found)) {
        case kAskOpenWith:
            AskOpenWith(displayName, application, path);
            break;
        case kRunAtOnce:
            RunFile(displayName, path);
            break;
        default:
            ShowSavedMessage(displayName);
            break;
    }
}

void AfterDecryption(const wchar_t* path, uint16_t flags) {
    // As the shell's documentation asks: the handlers it may load, to name
    // a program or to start one, run in a single-threaded apartment.
    CoInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const wchar_t* displayName = DisplayNameOf(path);
    switch (PlanAfterDecryption(flags, displayName)) {
        case kAskRun:
            AskRun(displayName, path);
            break;
        case kRunAtOnce:
            RunFile(displayName, path);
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
