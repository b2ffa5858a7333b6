#include "DecryptDialog.h"

#include "StubContext.h"
#include "StubTexts.h"
#include "cipher/strong/StrongKey.h"
#include "opener/StubLimits.h"
#include "support/Cp932.h"
#include "support/PhraseRules.h"

namespace zub {

// Taken literally: a name with wildcards is no pattern to match.
bool FileExists(const wchar_t* path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// The phrase as typed (UTF-16). Static: no stack frame of this size without
// the run-time's stack probe. Wiped as soon as it has served.
static wchar_t typedPhrase[kPhraseControlLimit];

static void SetTextsInUserLanguage(HWND dialog) {
    // In template order; the edit boxes and OK keep theirs.
    static const StubText kControls[] = {kNoText,           kNoText,          kTextCancelButton, kNoText,
                                         kTextBrowseButton, kTextPhraseLabel, kTextSaveLabel};
    UseUserLanguage(dialog, kTextDecryptCaption, kControls, sizeof kControls / sizeof kControls[0]);
}

// A file with a hint shows it below the save path: the dialog grows by the
// hint control's height, which the template places just out of sight.
static void ShowHint(HWND dialog, const StubContext& stub) {
    RECT window;
    RECT hint;
    GetWindowRect(dialog, &window);
    GetWindowRect(GetDlgItem(dialog, IDC_HINT), &hint);
    SetWindowPos(dialog, NULL, 0, 0, window.right - window.left + 1,
                 window.bottom - window.top + (hint.bottom - hint.top) + 10, SWP_NOZORDER | SWP_NOMOVE);
    SetDlgItemTextW(dialog, IDC_HINT, stub.hintText);
}

static void InitDialog(HWND dialog) {
    StubContext& stub = Stub();
    ShowWindow(dialog, SW_HIDE);
    SetTextsInUserLanguage(dialog);
    if (stub.hintText)
        ShowHint(dialog, stub);
    CenterDialog(dialog, GetWindow(dialog, GW_OWNER));
    WidenCp932(stub.phrase, typedPhrase, kPhraseControlLimit);
    SetDlgItemTextW(dialog, IDC_PHRASE, typedPhrase);
    SecureZero(typedPhrase, sizeof typedPhrase);
    SetDlgItemTextW(dialog, IDC_SAVE_PATH, stub.savePath);
    ShowWindow(dialog, SW_SHOW);
}

// The typed phrase into the context's phrase as CP932, whatever the system's
// code page: a sealed file keeps the CP932 phrase it was made with. At most
// kPhraseControlLimit - 1 bytes are kept, cut between characters; whatever
// lies behind them is wiped. False when a character has no CP932 form, which
// no sealed file's phrase has.
static bool ReadPhrase(HWND dialog, StubContext& stub, uint32_t& bytes) {
    char* phrase = stub.phrase;
    int typed = GetDlgItemTextW(dialog, IDC_PHRASE, typedPhrase, kPhraseControlLimit);
    BOOL unmapped = FALSE;
    int converted = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, typedPhrase, typed, phrase,
                                        sizeof stub.phrase - 1, NULL, &unmapped);
    phrase[converted > 0 ? converted : 0] = 0;
    const char* end = phrase;
    while (*end && NextCp932Char(end) - phrase < (int)kPhraseControlLimit)
        end = NextCp932Char(end);
    bytes = (uint32_t)(end - phrase);
    SecureZero(phrase + bytes, sizeof stub.phrase - bytes);
    SecureZero(typedPhrase, sizeof typedPhrase);
    return !unmapped;
}

// Reads and checks both fields; the dialog ends only when they will do.
static void Confirm(HWND dialog) {
    StubContext& stub = Stub();
    // The length rule counts the bytes as typed, line breaks included; they
    // are trimmed only afterwards.
    uint32_t bytes = 0;
    if (!ReadPhrase(dialog, stub, bytes)) {
        ShowStubMessage(dialog, MB_OK, kNoText, kTextPhraseWithoutCp932);
        return;
    }
    if (bytes < kPhraseMinBytes) {
        ShowStubMessage(dialog, MB_OK, kNoText, kTextPhraseTooShort);
        return;
    }
    stub.phrase[KeyedPhraseLength((const uint8_t*)stub.phrase, bytes)] = 0;
    if (GetDlgItemTextW(dialog, IDC_SAVE_PATH, stub.savePath, kPathBuffer) == 0) {
        ShowStubMessage(dialog, MB_OK, kNoText, kTextNoSavePath);
        return;
    }
    if (FileExists(stub.savePath) &&
        ShowStubMessage(dialog, MB_OKCANCEL | MB_ICONQUESTION, kNoText, kTextAskOverwrite) != IDOK)
        return;
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK DecryptDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        InitDialog(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
        case IDOK:
            Confirm(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_BROWSE:
            if (BrowseSavePath(dialog))
                SetDlgItemTextW(dialog, IDC_SAVE_PATH, Stub().savePath);
            return TRUE;
    }
    return FALSE;
}

}  // namespace zub
