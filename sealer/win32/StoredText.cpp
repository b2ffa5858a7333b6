#include "sealer/StoredText.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/Utf16Text.h"
#include "sealer/AppMessages.h"
#include "sealer/SealerStrings.h"

namespace zub {

namespace {

const UINT kCp932 = 932;

// UTF-16 into CP932 without look-alikes, on every system, the Japanese one
// included: a character CP932 lacks is neither stored as another one (best
// fit would make "é" an "e") nor as the default character. False when there
// is such a character.
bool ToCp932(const std::wstring& wide, MString& stored) {
    if (wide.empty()) {
        stored.Assign("");
        return true;
    }
    BOOL usedDefault = FALSE;
    int length = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), (int)wide.size(), NULL, 0,
                                     NULL, &usedDefault);
    if (length <= 0 || usedDefault)
        return false;
    std::vector<char> bytes((size_t)length + 1, '\0');
    WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), (int)wide.size(), bytes.data(), length,
                        NULL, &usedDefault);
    bool converted = !usedDefault;
    if (converted)
        stored.Assign(bytes.data());
    SecureZeroMemory(bytes.data(), bytes.size());  // it may be the phrase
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
