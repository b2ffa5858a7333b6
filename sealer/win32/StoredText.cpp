#include "sealer/StoredText.h"

#include <windows.h>

#include <string>
#include <vector>

#include "framework/WinApp.h"
#include "framework/win32/AfxWin32.h"

namespace zub {

namespace {

const UINT kCp932 = 932;

// On a system whose code page is not CP932 the string table's Japanese would
// not survive the ANSI message box: these messages are shown in UTF-16, in
// Japanese or English as the user's interface language is.
struct Refusal {
    const wchar_t* japanese;
    const wchar_t* english;
};
const Refusal kTextRefused = {
    L"「%s」には、シフトJISで表せない文字が含まれているため、暗号ファイルに記録できません。",
    L"\"%s\" contains a character without a Shift-JIS form, so a sealed file cannot keep it."};
const Refusal kPhraseRefused = {
    L"パスワード文に、シフトJISで表せない文字が含まれています。",
    L"The password phrase contains a character without a Shift-JIS form, so no sealed file can use it."};

std::wstring Widen(const char* text, UINT codePage) {
    int length = MultiByteToWideChar(codePage, 0, text, -1, NULL, 0);
    if (length <= 0)
        return std::wstring();
    std::vector<wchar_t> wide((size_t)length);
    MultiByteToWideChar(codePage, 0, text, -1, wide.data(), length);
    std::wstring result(wide.data());
    SecureZeroMemory(wide.data(), wide.size() * sizeof(wchar_t));  // it may be the phrase
    return result;
}

void ShowRefusal(const Refusal& refusal, const std::wstring& text) {
    bool japanese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
    const wchar_t* pattern = japanese ? refusal.japanese : refusal.english;
    std::wstring message;
    for (const wchar_t* p = pattern; *p; ++p) {
        if (p[0] == L'%' && p[1] == L's') {
            message += text;
            ++p;
        } else {
            message += *p;
        }
    }
    CWinApp* app = AfxGetApp();
    std::wstring caption = Widen(app && app->m_pszAppName ? app->m_pszAppName : "", CP_ACP);
    MessageBoxW(AfxGetModalOwner(), message.c_str(), caption.c_str(), MB_ICONEXCLAMATION);
}

// UTF-16 into CP932 without look-alikes: a character CP932 lacks is not
// stored as another one. False when there is such a character.
bool ToCp932(const std::wstring& wide, MString& stored) {
    BOOL unmapped = FALSE;
    int length =
        WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, NULL, 0, NULL, &unmapped);
    if (length <= 0 || unmapped)
        return false;
    std::vector<char> bytes((size_t)length);
    WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, bytes.data(), length, NULL, NULL);
    stored.Assign(bytes.data());
    SecureZeroMemory(bytes.data(), bytes.size());
    return true;
}

bool SystemIsCp932() {
    return GetACP() == kCp932;
}

}  // namespace

// On a Japanese Windows the system's code page is the stored one: texts go
// in as they are. Elsewhere they go through UTF-16 into CP932.
bool MakeStoredText(const char* text, MString& stored) {
    if (SystemIsCp932()) {
        stored.Assign(text);
        return true;
    }
    std::wstring wide = Widen(text, CP_ACP);
    if (ToCp932(wide, stored))
        return true;
    ShowRefusal(kTextRefused, wide);
    return false;
}

// The table holds UTF-16, so the Japanese first line reaches CP932 whole
// whatever the system's code page.
bool LoadStoredText(UINT textId, MString& stored) {
    if (SystemIsCp932())
        return AfxLoadString(textId, stored);
    const wchar_t* text = 0;
    int length = LoadStringW(AfxGetInstanceHandle(), textId, (LPWSTR)&text, 0);
    return length > 0 && ToCp932(std::wstring(text, (size_t)length), stored);
}

bool MakeStoredPhrase(const char* phrase, MString& stored) {
    if (SystemIsCp932()) {
        stored.Assign(phrase);
        return true;
    }
    std::wstring wide = Widen(phrase, CP_ACP);
    bool converted = ToCp932(wide, stored);
    SecureZeroMemory(&wide[0], wide.size() * sizeof(wchar_t));
    if (!converted)
        ShowRefusal(kPhraseRefused, std::wstring());
    return converted;
}

}  // namespace zub
