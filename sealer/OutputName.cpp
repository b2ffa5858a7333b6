#include "sealer/OutputName.h"

#include <string.h>

namespace zub {

namespace {

// The extension, its dot included, compared in any letter case.
bool HasExtension(const char* dot, const char* extension) {
    for (;; ++dot, ++extension) {
        char c = *dot, e = *extension;
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
        if (e >= 'a' && e <= 'z')
            e = (char)(e - 'a' + 'A');
        if (c != e)
            return false;
        if (c == 0)
            return true;
    }
}

}  // namespace

bool MakeOutputName(const char* inputName, char (&out)[kOutputNameSize], SealedFileKind kind) {
    const char* extension = kind == kSealedDataOnly ? ".zub" : ".EXE";
    // The input's own extension already being the output's would give the
    // input's name back: the marker keeps the two apart.
    const char* marked = kind == kSealedDataOnly ? "(ZUB).zub" : "(ZUB).EXE";
    // A dot is never a Shift-JIS trail byte, so a byte search finds the real one.
    const char* dot = strrchr(inputName, '.');
    size_t stemLength = dot ? (size_t)(dot - inputName) : strlen(inputName);
    const char* suffix = dot && HasExtension(dot, extension) ? marked : extension;
    size_t suffixLength = strlen(suffix);
    if (stemLength + suffixLength + 1 > (size_t)kOutputNameSize)
        return false;
    memcpy(out, inputName, stemLength);
    memcpy(out + stemLength, suffix, suffixLength + 1);
    return true;
}

}  // namespace zub
