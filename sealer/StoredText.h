// The texts a sealed file carries, its file name and its hint, are in code
// page 932, the one the decrypting program reads them in, and so is the
// phrase it keys with. The sealer's own texts are in the system's code page:
// that already is CP932 on a Japanese Windows, and UTF-8 on Linux, so each
// front end says how to get there.
#pragma once

#include "framework/Afx.h"
#include "support/MString.h"

namespace zub {

// text in the form a sealed file stores it. False when it has no such form;
// the user has then been told.
bool MakeStoredText(const char* text, MString& stored);

// A string-table text (the hint's first line) in that form.
bool LoadStoredText(UINT textId, MString& stored);

// The password phrase in the form the decrypting program keys with. False,
// after saying so without showing the phrase, when it has none.
bool MakeStoredPhrase(const char* phrase, MString& stored);

}  // namespace zub
