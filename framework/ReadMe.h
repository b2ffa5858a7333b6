// Opening the program's read-me, which each platform does its own way.
#pragma once

#include "support/MString.h"

namespace zub {

enum ReadMeOpen {
    kReadMeOpened,   // handed to the system's viewer (which says so itself when it fails)
    kReadMeMissing,  // no such file beside the program
};

// Opens the read-me beside the program in the user interface's language:
// japanese when it is Japanese, english otherwise. path: the read-me's full
// path, for a message when it is missing.
ReadMeOpen AfxOpenReadMe(const char* japanese, const char* english, MString& path);

}  // namespace zub
