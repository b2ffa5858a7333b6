#include "sealer/win32/Cp932Form.h"

#include <windows.h>

#include <vector>

#include "support/ComposedForms.h"
#include "support/WipedBuffer.h"

namespace zub {

namespace {

const UINT kCp932 = 932;

// winnls.h declares it only for Vista and later, which the program does not
// require: it is looked up at run time.
typedef int(WINAPI* NormalizeStringFunction)(int form, LPCWSTR source, int sourceLength, LPWSTR target,
                                             int targetLength);
const int kNormalizationC = 1;

// Kernel32 has it on the later systems, normaliz.dll on Vista and on XP
// where an update installed it. That library by its full path in the system
// folder, never by a bare name a planted file of the same name could answer.
NormalizeStringFunction FindNormalizeString() {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    FARPROC found = kernel ? GetProcAddress(kernel, "NormalizeString") : 0;
    if (!found) {
        static const WCHAR kName[] = L"\\normaliz.dll";
        WCHAR path[MAX_PATH];
        UINT length = GetSystemDirectoryW(path, MAX_PATH);
        HMODULE library = length > 0 && length + sizeof kName / sizeof kName[0] <= MAX_PATH
                              ? LoadLibraryW(lstrcatW(path, kName))
                              : 0;
        found = library ? GetProcAddress(library, "NormalizeString") : 0;
    }
    return (NormalizeStringFunction)(void*)found;
}

NormalizeStringFunction NormalizeString() {
    static const NormalizeStringFunction normalize = FindNormalizeString();
    return normalize;
}

int Utf16Of(char32_t c, wchar_t* units) {
    if (c < 0x10000) {
        units[0] = (wchar_t)c;
        return 1;
    }
    c -= 0x10000;
    units[0] = (wchar_t)(0xD800 + (c >> 10));
    units[1] = (wchar_t)(0xDC00 + (c & 0x3FF));
    return 2;
}

// The code points of UTF-16 units into out, which holds `room` of them; their
// count, or 0 when they do not fit. An unpaired surrogate stays itself, a
// character without a form.
size_t CodePointsOf(const wchar_t* units, size_t count, char32_t* out, size_t room) {
    size_t n = 0;
    for (size_t i = 0; i < count; ++i, ++n) {
        if (n == room)
            return 0;
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        out[n] = c;
    }
    return n;
}

// The bytes of the units, without best fit; 0 when they have no form.
int Cp932Of(const wchar_t* units, int count, char* bytes, int room) {
    BOOL usedDefault = FALSE;
    int length =
        WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, units, count, bytes, room, NULL, &usedDefault);
    return usedDefault ? 0 : length;
}

// The system's code page 932, its character types and NormalizeString, for
// the rule of support/ComposedForms.h.
struct SystemCharacters {
    NormalizeStringFunction normalize;

    bool HasForm(char32_t c) const {
        wchar_t units[2];
        char bytes[4];
        return Cp932Of(units, Utf16Of(c, units), bytes, sizeof bytes) > 0;
    }

    // The system types each UTF-16 unit: a mark outside the BMP is taken for
    // a character of its own, which is refused just the same, as no such
    // mark composes into a character of code page 932.
    bool IsMark(char32_t c) const {
        WORD type = 0;
        wchar_t unit = (wchar_t)c;
        return c < 0x10000 && GetStringTypeW(CT_CTYPE3, &unit, 1, &type) &&
               (type & (C3_NONSPACING | C3_VOWELMARK)) != 0;
    }

    size_t Compose(const char32_t* in, size_t count, char32_t* out) const {
        if (!normalize)
            return 0;
        int room = (int)(2 * count), units = 0;
        WipedBuffer<wchar_t> typed((size_t)room), composed((size_t)room);
        for (size_t i = 0; i < count; ++i)
            units += Utf16Of(in[i], typed.Data() + units);
        int length = normalize(kNormalizationC, typed.Data(), units, composed.Data(), room);
        return length > 0 ? CodePointsOf(composed.Data(), (size_t)length, out, count) : 0;
    }
};

}  // namespace

bool SystemComposes() {
    return NormalizeString() != 0;
}

bool ConvertToCp932(const std::wstring& wide, std::string& cp932) {
    cp932.clear();
    if (wide.empty())
        return true;
    // The text as code points, the rule's result, and that again in UTF-16
    // for the system's conversion; never longer than the text.
    WipedBuffer<char32_t> typed(wide.size()), stored(wide.size());
    size_t count = CodePointsOf(wide.data(), wide.size(), typed.Data(), wide.size()), storedCount = 0;
    if (ComposeWhereNeeded(typed.Data(), count, SystemCharacters{NormalizeString()}, stored.Data(),
                           storedCount) != kAllHaveForms)
        return false;
    WipedBuffer<wchar_t> units(2 * storedCount);
    int unitCount = 0;
    for (size_t i = 0; i < storedCount; ++i)
        unitCount += Utf16Of(stored.Data()[i], units.Data() + unitCount);
    // Two bytes at most per unit; reserved once, so the result never moves.
    WipedBuffer<char> bytes(2 * (size_t)unitCount);
    int length = Cp932Of(units.Data(), unitCount, bytes.Data(), 2 * unitCount);
    if (length <= 0)
        return false;
    cp932.reserve((size_t)length + 1);
    cp932.assign(bytes.Data(), (size_t)length);
    return true;
}

}  // namespace zub
