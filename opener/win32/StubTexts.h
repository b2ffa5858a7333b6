// The stub's texts in the user's language, as UTF-16: Japanese when the
// user's interface language is Japanese, English otherwise. Whatever the
// system's ANSI code page, the stub works in UTF-16 and reads the CP932 of
// its texts, names and hints as CP932.
#pragma once

#include <windows.h>

#include "opener/StubMessages.h"

namespace zub {

const UINT kCp932 = 932;

StubLanguage UserLanguage();

// The text in the user's language into out, `room` characters with the
// terminator.
void LoadStubText(StubText text, wchar_t* out, int room);

// CP932 bytes (zero-terminated) into out; false, and out empty, when they do
// not fit.
bool WidenCp932(const char* bytes, wchar_t* out, int room);

// The dialog templates hold the Japanese texts; for other users this puts in
// the English caption and control texts, `controls` naming the text of each
// control in template order (kNoText: the control keeps its own).
void UseUserLanguage(HWND window, StubText caption, const StubText* controls, int count);

// A message box with a text in the user's language, formatted with the
// arguments that follow (%d numbers, %s UTF-16 strings); kNoText as caption
// leaves the system's default caption. Returns the answer.
int ShowStubMessage(HWND owner, UINT type, StubText caption, StubText format, ...);

}  // namespace zub
