// What the stub does with the restored file before it ends, as the sealing
// side chose: report it, ask whether to run or open it, or run it at once.
#pragma once

#include <stdint.h>

namespace zub {

void AfterDecryption(const wchar_t* path, uint16_t flags);

// Opens or runs the file as the shell would; a start that fails says the
// file was saved, and where.
void RunFile(const wchar_t* displayName, const wchar_t* path);
void ShowSavedMessage(const wchar_t* displayName);
void AskRun(const wchar_t* displayName, const wchar_t* path);
void AskOpenWith(const wchar_t* displayName, const wchar_t* appName, const wchar_t* path);

}  // namespace zub
