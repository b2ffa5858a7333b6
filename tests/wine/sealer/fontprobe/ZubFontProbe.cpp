// zubfontprobe: tells the font a control of another program's window draws
// with, as that program sees it (WM_GETFONT, then GetObject on the font),
// through zubfonthook.dll, which it hooks into that program's message loop.
//
//   zubfontprobe <hook dll> <window title> <control id>
//
// Prints "<face name>\t<character set>" in UTF-8, "system" for a control
// that draws with the system font, or "error ..." (exit status 1).
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <string>

#include "FontProbeShared.h"

static int Fail(const char* what) {
    printf("error %s\n", what);
    return 1;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 4)
        return Fail("usage: zubfontprobe <hook dll> <window title> <control id>");
    HMODULE hook = LoadLibraryW(argv[1]);
    HOOKPROC probe = hook ? (HOOKPROC)(void*)GetProcAddress(hook, "ProbeHook") : 0;
    HWND window = FindWindowW(NULL, argv[2]);
    if (!probe)
        return Fail("no hook");
    if (!window)
        return Fail("no window");
    HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, sizeof(FontAnswer), kProbeMapping);
    FontAnswer* answer =
        mapping ? (FontAnswer*)MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof *answer) : 0;
    if (!answer)
        return Fail("no shared memory");
    ZeroMemory(answer, sizeof *answer);
    HHOOK hooked = SetWindowsHookExW(WH_GETMESSAGE, probe, hook, GetWindowThreadProcessId(window, NULL));
    if (!hooked)
        return Fail("cannot hook the window's thread");
    // Asked again until the answer comes: the first message may arrive before
    // the hook is in place in the other process.
    for (int attempt = 0; attempt < 200 && answer->state == kAnswerNone; ++attempt) {
        PostMessageW(window, RegisterWindowMessageW(kProbeMessage), (WPARAM)_wtoi(argv[3]), 0);
        Sleep(50);
    }
    UnhookWindowsHookEx(hooked);
    switch (answer->state) {
        case kAnswerFont: {
            char face[LF_FACESIZE * 3];
            WideCharToMultiByte(CP_UTF8, 0, answer->face, -1, face, sizeof face, NULL, NULL);
            printf("%s\t%ld\n", face, answer->charset);
            return 0;
        }
        case kAnswerSystemFont:
            printf("system\n");
            return 0;
        case kAnswerNoControl:
            return Fail("no control");
        default:
            return Fail("no answer");
    }
}
