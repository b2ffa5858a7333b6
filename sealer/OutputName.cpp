#include "sealer/OutputName.h"

#include <string.h>

namespace zub {

namespace {

bool IsExeExtension(const char* dot) {
    static const char kExe[] = ".EXE";
    for (int i = 0; i < 5; ++i) {
        char c = dot[i];
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
        if (c != kExe[i])
            return false;
    }
    return true;
}

}  // namespace

bool MakeOutputName(const char* inputName, char (&out)[kOutputNameSize]) {
    // A dot is never a Shift-JIS trail byte, so a byte search finds the real one.
    const char* dot = strrchr(inputName, '.');
    size_t stemLength = dot ? (size_t)(dot - inputName) : strlen(inputName);
    const char* suffix = dot && IsExeExtension(dot) ? "(ZUB).EXE" : ".EXE";
    size_t suffixLength = strlen(suffix);
    if (stemLength + suffixLength + 1 > (size_t)kOutputNameSize)
        return false;
    memcpy(out, inputName, stemLength);
    memcpy(out + stemLength, suffix, suffixLength + 1);
    return true;
}

}  // namespace zub
