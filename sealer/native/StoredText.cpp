#include "sealer/StoredText.h"

#include <string>

#include "framework/Afx.h"
#include "terminal/Cp932Text.h"
#include "terminal/Translation.h"

namespace zub {

// The terminal's UTF-8 becomes CP932; a character without a CP932 form
// cannot travel, and the text is refused rather than stored changed.
bool MakeStoredText(const char* text, StoredTextKind, MString& stored) {
    std::string cp932;
    if (!Utf8ToCp932(text, cp932)) {
        std::string message = Format(
            _("'%s' has characters without a Shift-JIS (CP932) form, in which sealed files keep it"), text);
        AfxMessageBox(message.c_str(), kMbIconExclamation);
        return false;
    }
    stored.Assign(cp932.c_str());
    return true;
}

}  // namespace zub

namespace zub {

bool LoadStoredText(UINT textId, MString& stored) {
    MString text;
    AfxLoadString(textId, text);
    return MakeStoredText(text.GetText(), kStoredHint, stored);
}

// The terminal front end hands the application a phrase already in CP932.
bool MakeStoredPhrase(const char* phrase, MString& stored) {
    stored.Assign(phrase);
    return true;
}

}  // namespace zub
