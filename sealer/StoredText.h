// The texts a sealed file carries, its file name and its hint, are in code
// page 932, the one the decrypting program reads them in. The sealer's own
// texts are in the system's code page: that already is CP932 on a Japanese
// Windows, and UTF-8 on Linux, so each front end says how to get there.
#pragma once

#include "support/MString.h"

namespace zub {

// text in the form a sealed file stores it. False when it has no such form;
// the user has then been told.
bool MakeStoredText(const char* text, MString& stored);

}  // namespace zub
