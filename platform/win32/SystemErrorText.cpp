#include "platform/SystemErrorText.h"

#include <windows.h>

namespace zub::platform {

int SystemErrorText(uint32_t code, char* buffer, int size) {
    if (size <= 0)
        return 0;
    // Language 0x0400: neutral language, default sublanguage, which is the
    // user's own language. The text keeps the line break the system ends it with.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, NULL, code,
                                  MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, (DWORD)size, NULL);
    if (length >= (DWORD)size)
        length = 0;
    buffer[length] = 0;
    return (int)length;
}

}  // namespace zub::platform
