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

}  // namespace zub
