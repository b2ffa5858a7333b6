#include "platform/SystemErrorText.h"

#include <stdio.h>
#include <string.h>

namespace zub::platform {

int SystemErrorText(uint32_t code, char* buffer, int size) {
    if (size <= 0)
        return 0;
    int length = snprintf(buffer, (size_t)size, "%s", strerror((int)code));
    if (length < 0) {
        buffer[0] = 0;
        return 0;
    }
    return length < size ? length : size - 1;
}

}  // namespace zub::platform
