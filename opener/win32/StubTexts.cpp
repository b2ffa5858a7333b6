#include "StubTexts.h"

#include <stdarg.h>

#include "opener/StubLimits.h"

namespace zub {

StubLanguage UserLanguage() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? kJapanese : kEnglish;
}

bool WidenCp932(const char* bytes, wchar_t* out, int room) {
    if (MultiByteToWideChar(kCp932, 0, bytes, -1, out, room) > 0)
        return true;
    out[0] = 0;
    return false;
}

void LoadStubText(StubText text, wchar_t* out, int room) {
    WidenCp932(StubTextIn(text, UserLanguage()), out, room);
}

// The system's dialog font for English texts, at the template font's size:
// the Japanese template font draws Latin letters wide and in Japanese style.
// Made once; it lives as long as the stub.
static HFONT EnglishFont(HWND dialog) {
    static HFONT font;
    LOGFONTW shape;
    if (!font && GetObjectW((HFONT)SendMessageW(dialog, WM_GETFONT, 0, 0), sizeof shape, &shape)) {
        lstrcpyW(shape.lfFaceName, L"MS Shell Dlg");
        shape.lfCharSet = DEFAULT_CHARSET;
        font = CreateFontIndirectW(&shape);
    }
    return font;
}

void UseUserLanguage(HWND window, StubText caption, const StubText* controls, int count) {
    if (UserLanguage() == kJapanese)
        return;
    wchar_t text[kPathBuffer];
    LoadStubText(caption, text, kPathBuffer);
    SetWindowTextW(window, text);
    HFONT font = EnglishFont(window);
    HWND child = GetWindow(window, GW_CHILD);
    for (int i = 0; i < count && child; ++i, child = GetWindow(child, GW_HWNDNEXT)) {
        // Edit boxes show what the sealed file stores or the user types,
        // Japanese as often as not: they keep the template's font.
        if (font && !(SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
            SendMessageW(child, WM_SETFONT, (WPARAM)font, FALSE);
        if (controls[i] == kNoText)
            continue;
        LoadStubText(controls[i], text, kPathBuffer);
        SetWindowTextW(child, text);
    }
}

int ShowStubMessage(HWND owner, UINT type, StubText caption, StubText format, ...) {
    // Static: no stack frame of this size without the run-time's stack probe.
    static wchar_t pattern[kMessageBuffer];
    static wchar_t text[kMessageBuffer];
    static wchar_t title[kMessageBuffer];
    LoadStubText(format, pattern, kMessageBuffer);
    va_list arguments;
    va_start(arguments, format);
    wvsprintfW(text, pattern, arguments);
    va_end(arguments);
    if (caption != kNoText)
        LoadStubText(caption, title, kMessageBuffer);
    return MessageBoxW(owner, text, caption != kNoText ? title : NULL, type);
}

}  // namespace zub
