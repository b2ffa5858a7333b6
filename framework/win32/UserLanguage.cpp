// The program speaks Japanese to a user whose interface language is Japanese
// and English to everyone else. Its resources exist in both languages; they
// are looked up in that language explicitly, as the system's own choice
// among languages depends on settings the program does not control.
#include "framework/win32/AfxWin32.h"

namespace zub {

LANGID AfxUserLanguage() {
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE)
        return MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

bool AfxUserSpeaksJapanese() {
    return AfxUserLanguage() == MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
}

// Japanese is the language every resource has.
HRSRC AfxFindResource(LPCWSTR type, LPCWSTR name) {
    HINSTANCE instance = AfxGetInstanceHandle();
    HRSRC found = FindResourceExW(instance, type, name, AfxUserLanguage());
    if (!found)
        found = FindResourceExW(instance, type, name, MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    return found;
}

const void* AfxLoadResource(HRSRC found, DWORD* size) {
    HINSTANCE instance = AfxGetInstanceHandle();
    HGLOBAL loaded = found ? LoadResource(instance, found) : 0;
    if (!loaded)
        return 0;
    if (size)
        *size = SizeofResource(instance, found);
    return LockResource(loaded);
}

}  // namespace zub
