// What the stub does with the restored file before it ends, as the sealing
// side chose: report it, ask whether to run or open it, or run it at once.
#pragma once

#include <stdint.h>

namespace zub {

void AfterDecryption(const char* path, uint16_t flags);

void RunFile(const char* path);
void ShowSavedMessage(const char* displayName);
void AskRun(const char* displayName, const char* path);
void AskOpenWith(const char* displayName, const char* appName, const char* path);

}  // namespace zub
