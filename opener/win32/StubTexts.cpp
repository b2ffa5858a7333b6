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

void UseUserLanguage(HWND window, StubText caption, const StubText* controls, int count) {
    if (UserLanguage() == kJapanese)
        return;
    wchar_t text[kPathBuffer];
    LoadStubText(caption, text, kPathBuffer);
    SetWindowTextW(window, text);
    HWND child = GetWindow(window, GW_CHILD);
    for (int i = 0; i < count && child; ++i, child = GetWindow(child, GW_HWNDNEXT)) {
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
