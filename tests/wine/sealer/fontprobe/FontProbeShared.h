// What zubfontprobe.exe and zubfonthook.dll share: the message that asks,
// and the block of memory the answer comes back in.
#pragma once

#include <windows.h>

const wchar_t kProbeMessage[] = L"ZubFontProbe";
const wchar_t kProbeMapping[] = L"ZubFontProbeAnswer";

enum AnswerState : LONG { kAnswerNone, kAnswerFont, kAnswerSystemFont, kAnswerNoControl };

struct FontAnswer {
    volatile LONG state;
    LONG charset;
    wchar_t face[LF_FACESIZE];
};
