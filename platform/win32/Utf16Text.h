// The Windows programs keep their texts in UTF-8 and speak UTF-16 to the
// system: every call that takes or gives text converts here, so nothing
// passes through the system's ANSI code page, which would change what it
// cannot hold.
#pragma once

#include <windows.h>

#include <string>

namespace zub::platform {

// UTF-8 into UTF-16 for a system call.
std::wstring Utf16(const char* utf8);

// UTF-16 from the system into UTF-8. False, and out empty, for text UTF-8
// cannot carry (an unpaired surrogate): such a text is refused, never
// changed into another one.
bool Utf8(const wchar_t* text, size_t length, std::string& out);
bool Utf8(const std::wstring& text, std::string& out);

// Overwrites a string that held a phrase before it goes.
void Wipe(std::string& text);
void Wipe(std::wstring& text);

}  // namespace zub::platform
