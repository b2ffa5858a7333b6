// The texts a sealed file carries, its file name and its hint, are in code
// page 932, the one the decrypting program reads them in, and so is the
// phrase it keys with. The sealer's own texts are UTF-8 (the Windows program
// talks UTF-16 to the system, the native one UTF-8 to the terminal), so
// each front end converts here, and only here.
#pragma once

#include "framework/Afx.h"
#include "support/MString.h"

namespace zub {

// Which text a sealed file is to keep; a refusal names it.
enum StoredTextKind { kStoredName, kStoredHint };

// text in the form a sealed file stores it. False when it has no such form
// (a character CP932 lacks is never stored as a look-alike); the user has
// then been told.
bool MakeStoredText(const char* text, StoredTextKind kind, MString& stored);

// A string-table text (the hint's first line) in that form.
bool LoadStoredText(UINT textId, MString& stored);

// The password phrase, as the front end hands it to the application, in the
// form the decrypting program keys with. False, after saying so without
// showing the phrase, when it has none.
bool MakeStoredPhrase(const char* phrase, MString& stored);

}  // namespace zub
