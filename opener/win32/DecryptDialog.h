// The decryption dialog (template 101), the progress window (template 102)
// and the helpers they share.
#pragma once

#include <windows.h>

#include "resources/zubopen_ids.h"

namespace zub {

INT_PTR CALLBACK DecryptDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Centres window on its owner, or on the work area when owner is NULL, and
// keeps it inside the work area.
void CenterDialog(HWND window, HWND owner);

bool FileExists(const wchar_t* path);

// Save As browser starting from the stored save path; true when the user
// chose a file, which is then the stored save path.
bool BrowseSavePath(HWND owner);

}  // namespace zub
