/*
 * Builds the library's exceptions: each keeps its own malloc'd copy of the message, which the
 * destructor frees, and a file exception differs only in class tag 3 instead of 1.
 */
#include "VMException.h"

#include <stdlib.h>
#include <string.h>

namespace zub {

static char* CopyText(const char* text) {
    if (!text)
        return nullptr;
    size_t size = strlen(text) + 1;
    char* copy = (char*)malloc(size);
    // When malloc fails, message stays null, as it does for a null text.
    if (copy)
        memcpy(copy, text, size);
    return copy;
}

VMException::VMException(int cause, int streamSerial, const char* text, int systemError)
    : message(CopyText(text)),
      cause(cause),
      streamSerial(streamSerial),
      classTag(1),
      systemError(systemError) {}

VMException::~VMException() {
    free(message);
}

VMFileException::VMFileException(int cause, int streamSerial, const char* text, int systemError)
    : VMException(cause, streamSerial, text, systemError) {
    classTag = 3;
}

}  // namespace zub
