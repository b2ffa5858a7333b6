// What the native opener does once a file is restored. Unlike the Windows
// stub it never starts the restored file: that is a Windows program or a
// document for Windows. It reports the file and, where the sealed file asks
// to run or open it, says that this was skipped; with --open a document
// (never a program) goes to xdg-open.
#pragma once

#include <stdint.h>

#include <string>

namespace zub {

// Returns the lines to show (UTF-8). `launch` is set to true when the
// document should be handed to xdg-open.
std::string AfterDecryptionReport(uint16_t flags, const std::string& savedPath, bool openDocument,
                                  bool& launch);

// Starts xdg-open on the path without waiting for it; false when it cannot
// be started.
bool OpenWithDesktop(const std::string& path);

}  // namespace zub
