// The system's own description of an error code, in the user's language.
#pragma once

#include <stdint.h>

namespace zub::platform {

// Writes the description of code (as ReadFileTimes reports it) into buffer,
// cut to size - 1 bytes and always terminated; the empty text when the
// system has none. Returns its length.
int SystemErrorText(uint32_t code, char* buffer, int size);

}  // namespace zub::platform
