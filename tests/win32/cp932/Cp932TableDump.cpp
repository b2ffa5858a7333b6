// Prints Windows' own code page 932 conversions, one line each, so the
// table the web page carries can be checked against the system's, entry by
// entry:
//   E uuuu bytes   UTF-16 code unit uuuu encodes to bytes (hex)
//   E uuuu -       it has no form without best fit
//   D bytes uuuu   one byte or a lead and trail byte decode to uuuu
//   D bytes -      the bytes are no character
// Best fit is turned off and the used-default flag checked: a character
// that Windows would only approximate counts as having no form.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

namespace {

const UINT kCodePage = 932;

void PrintEncoding(unsigned unit) {
    WCHAR wide = (WCHAR)unit;
    char bytes[4];
    BOOL usedDefault = FALSE;
    int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, sizeof bytes, NULL,
                                &usedDefault);
    printf("E %04x ", unit);
    if (n <= 0 || usedDefault) {
        printf("-\n");
        return;
    }
    for (int i = 0; i < n; ++i)
        printf("%02x", (unsigned char)bytes[i]);
    printf("\n");
}

void PrintDecoding(const unsigned char* bytes, int count) {
    WCHAR wide[4];
    int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, (const char*)bytes, count, wide, 4);
    printf("D ");
    for (int i = 0; i < count; ++i)
        printf("%02x", bytes[i]);
    if (n == 1)
        printf(" %04x\n", (unsigned)wide[0]);
    else
        printf(" -\n");
}

}  // namespace

int main() {
    // Lines end in LF alone, whatever the C runtime's text mode would make of them.
    _setmode(_fileno(stdout), _O_BINARY);
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit)
        PrintEncoding(unit);
    for (unsigned b = 0; b <= 0xFF; ++b) {
        unsigned char bytes[2] = {(unsigned char)b, 0};
        if (!IsDBCSLeadByteEx(kCodePage, (BYTE)b)) {
            PrintDecoding(bytes, 1);
            continue;
        }
        for (unsigned t = 0; t <= 0xFF; ++t) {
            bytes[1] = (unsigned char)t;
            PrintDecoding(bytes, 2);
        }
    }
    return fflush(stdout) == 0 ? 0 : 1;
}
