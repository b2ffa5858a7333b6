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

// The language the program speaks to the user: Japanese when the user's
// interface language is Japanese, English otherwise.
LANGID AfxUserLanguage();
bool AfxUserSpeaksJapanese();
// A resource of the program in that language, or in Japanese when it has no
// form in that language; null when it has none at all.
HRSRC AfxFindResource(LPCWSTR type, LPCWSTR name);
// The bytes of a found resource and their number; null when it cannot be
// loaded.
const void* AfxLoadResource(HRSRC found, DWORD* size);

// Centres a top-level window on its visible owner, or on the work area of
// its monitor, and keeps it inside that work area.
void AfxCenterWindow(HWND window);

}  // namespace zub
