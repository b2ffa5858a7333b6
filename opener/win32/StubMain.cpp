// The opener's entry point. No C run-time start-up runs: the stub needs no
// argument vector or environment, and every byte of it is copied into each
// sealed file. So the entry builds the one context itself and ends the
// process itself.
// clang-format off
#include <windows.h>  // before the controls' header, which needs its types
#include <commctrl.h>
// clang-format on

#include "AfterDecryption.h"
#include "DecryptDialog.h"
#include "LaterFunctions.h"
#include "StubContext.h"

using namespace zub;

// Shows the decryption dialog until a run succeeds or the user gives up.
static void RunDialogLoop(StubContext& stub) {
    for (;;) {
        INT_PTR result =
            DialogBoxParamW(stub.instance, MAKEINTRESOURCEW(IDD_DECRYPT), NULL, DecryptDlgProc, 0);
        if (result != 1)
            return;
        if (stub.DecryptFile()) {
            AfterDecryption(stub.savePath, stub.Flags());
            return;
        }
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    ConstructStub();
    if (Stub().Startup(instance))
        RunDialogLoop(Stub());
    DestroyStub();
    return 0;
}

extern "C" void StubEntry() {
    PrepareSystemCalls();
    // The manifest asks for the common controls' version 6; Windows XP
    // creates no dialog with them unless the library was loaded first.
    InitCommonControls();
    ExitProcess((UINT)WinMain(GetModuleHandleW(NULL), NULL, NULL, SW_SHOWDEFAULT));
}
