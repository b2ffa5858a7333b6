// zubfonthook.dll: the part of zubfontprobe that runs inside the program
// whose control it asks about. A font handle means something only in the
// process that made it (the system does not even answer WM_GETFONT across
// processes under Wine), so the probe hooks that program's message loop with
// this DLL, which asks the control there and writes the answer to a shared
// block of memory.
#include <windows.h>

#include "FontProbeShared.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeHook(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = (const MSG*)lParam;
    if (code == HC_ACTION && wParam == PM_REMOVE &&
        message->message == RegisterWindowMessageW(kProbeMessage)) {
        HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, kProbeMapping);
        FontAnswer* answer =
            mapping ? (FontAnswer*)MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof *answer) : 0;
        if (answer) {
            HWND control = GetDlgItem(message->hwnd, (int)message->wParam);
            HFONT font = control ? (HFONT)SendMessageW(control, WM_GETFONT, 0, 0) : 0;
            LOGFONTW description;
            if (font && GetObjectW(font, sizeof description, &description) == sizeof description) {
                lstrcpynW(answer->face, description.lfFaceName, LF_FACESIZE);
                answer->charset = description.lfCharSet;
                answer->state = kAnswerFont;
            } else {
                answer->state = control ? kAnswerSystemFont : kAnswerNoControl;
            }
            UnmapViewOfFile(answer);
        }
        if (mapping)
            CloseHandle(mapping);
    }
    return CallNextHookEx(0, code, wParam, lParam);
}
