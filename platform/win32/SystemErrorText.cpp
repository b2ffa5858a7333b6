#include "platform/SystemErrorText.h"

#include <string.h>
#include <windows.h>

#include <string>

#include "platform/win32/Utf16Text.h"

namespace zub::platform {

int SystemErrorText(uint32_t code, char* buffer, int size) {
    if (size <= 0)
        return 0;
    buffer[0] = 0;
    // Language 0x0400: neutral language, default sublanguage, which is the
    // user's own language. The text keeps the line break the system ends it
    // with. Asked for in UTF-16 and kept in UTF-8, as every text of the
    // program is.
    wchar_t wide[512];
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code,
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), wide, sizeof wide / sizeof *wide, NULL);
    std::string text;
    if (length == 0 || !Utf8(wide, length, text))
        return 0;
    // Cut at a character's start, never inside one.
    size_t cut = text.size() < (size_t)size ? text.size() : (size_t)size - 1;
    while (cut > 0 && cut < text.size() && ((unsigned char)text[cut] & 0xC0) == 0x80)
        --cut;
    memcpy(buffer, text.data(), cut);
    buffer[cut] = 0;
    return (int)cut;
}

}  // namespace zub::platform
