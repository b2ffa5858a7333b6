#include <stdarg.h>
#include <stdlib.h>

#include "BoundedFormat.h"
#include "MString.h"
#include "platform/DebugOutput.h"

namespace zub {

void MString::Format(const char* format, ...) {
    char* scratch = (char*)malloc(kFormatScratchSize);
    if (!scratch) {
        Clear();
        return;
    }
    scratch[kFormatScratchSize - 1] = 0;
    // Formatting ends before the old text goes, so arguments may point into it.
    va_list args;
    va_start(args, format);
    FormatOutcome outcome = FormatBounded(scratch, format, args);
    va_end(args);
    if (outcome == FormatOutcome::Cut) {
        platform::DebugOutput("MString::Format() Buffer Overflow.\n");
    } else if (outcome == FormatOutcome::Failed) {
        platform::DebugOutput("MString::Format() Error.\n");
        scratch[0] = 0;
    }
    Clear();
    Append(scratch);
    free(scratch);
}

}  // namespace zub
