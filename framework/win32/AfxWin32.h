// What the Windows implementation of the framework shares among its files
// and with the program's own windows.
#pragma once

#include <windows.h>

namespace zub {

HINSTANCE AfxGetInstanceHandle();

// The modal dialog of ours that is currently on top, or null: the owner of
// message boxes and of dialogs opened from it.
HWND AfxGetModalOwner();
void AfxSetModalOwner(HWND window);

// Centres a top-level window on its visible owner, or on the work area of
// its monitor, and keeps it inside that work area.
void AfxCenterWindow(HWND window);

}  // namespace zub
