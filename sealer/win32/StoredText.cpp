#include "sealer/StoredText.h"

#include <windows.h>

#include <string>

#include "platform/win32/Utf16Text.h"
#include "sealer/AppMessages.h"
#include "sealer/SealerStrings.h"
#include "sealer/win32/Cp932Form.h"

namespace zub {

namespace {

// The text in CP932 (sealer/win32/Cp932Form.h: no look-alikes, a base
// and its marks composed where they have no form as typed). False when a
// character has no form.
bool ToCp932(const std::wstring& wide, MString& stored) {
    std::string bytes;
    bool converted = ConvertToCp932(wide, bytes);
    if (converted)
        stored.Assign(bytes.c_str());
    platform::Wipe(bytes);  // it may be the phrase
    return converted;
}

}  // namespace

bool MakeStoredText(const char* text, StoredTextKind kind, MString& stored) {
    if (ToCp932(platform::Utf16(text), stored))
        return true;
    ShowMessageWith(kind == kStoredName ? IDS_NAME_WITHOUT_CP932 : IDS_HINT_WITHOUT_CP932, kMbIconExclamation,
                    text);
    return false;
}

bool LoadStoredText(UINT textId, MString& stored) {
    MString text;
    return AfxLoadString(textId, text) && ToCp932(platform::Utf16(text.GetText()), stored);
}

bool MakeStoredPhrase(const char* phrase, MString& stored) {
    std::wstring wide = platform::Utf16(phrase);
    bool converted = ToCp932(wide, stored);
    platform::Wipe(wide);
    if (!converted)
        AfxMessageBox(IDS_PHRASE_WITHOUT_CP932, kMbIconExclamation);
    return converted;
}

}  // namespace zub
