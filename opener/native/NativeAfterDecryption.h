// What the native opener does once a file is restored. Unlike the Windows
// stub it never starts the restored file: that is a Windows program or a
// document for Windows. It reports the file and, where the sealed file asks
// to run or open it, says that this was skipped; with --open a document of a
// known type (never a program, a script or a file marked executable) goes to
// xdg-open.
#pragma once

#include <stdint.h>

#include <string>

namespace zub {

// Returns the lines to show (UTF-8). `launch` is set to true when the
// document should be handed to xdg-open.
std::string AfterDecryptionReport(uint16_t flags, const std::string& savedPath, bool openDocument,
                                  bool& launch);

// Whether the file may go to xdg-open: its name ends in the extension of a
// known document type (any letter case, after the trailing dots and spaces
// Windows drops from a name), and it is a regular file with no execute bit.
// Whatever xdg-open would make of anything else (a .desktop entry, a script,
// an installer, a shortcut) is not for a file that came in a sealed file.
bool IsOpenableDocument(const std::string& path);

// Starts xdg-open on the path, made absolute (so that no name is ever taken
// for an option), without waiting for it; false when it cannot be started.
bool OpenWithDesktop(const std::string& path);

}  // namespace zub
