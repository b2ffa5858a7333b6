#include "BoundedFormat.h"

#include <stdio.h>

namespace zub {

FormatOutcome ClassifyFormatResult(int result, FormatConvention convention) {
    if (convention == FormatConvention::Msvcrt && result == -1)
        return FormatOutcome::Cut;
    if (result < 0)
        return FormatOutcome::Failed;
    return result < kFormatScratchSize ? FormatOutcome::Whole : FormatOutcome::Cut;
}

// mingw-w64 gives C99 behaviour once __USE_MINGW_ANSI_STDIO is set, as our
// build does; without it the run-time library's _vsnprintf is called directly,
// told to write at most 4095 bytes, and the preset last byte terminates a
// text it cut or filled to the brim.
#if defined(_WIN32) && !(defined(__USE_MINGW_ANSI_STDIO) && __USE_MINGW_ANSI_STDIO)
FormatOutcome FormatBounded(char* scratch, const char* format, va_list args) {
    int result = _vsnprintf(scratch, kFormatScratchSize - 1, format, args);
    return ClassifyFormatResult(result, FormatConvention::Msvcrt);
}
#else
FormatOutcome FormatBounded(char* scratch, const char* format, va_list args) {
    int result = vsnprintf(scratch, kFormatScratchSize, format, args);
    return ClassifyFormatResult(result, FormatConvention::C99);
}
#endif

}  // namespace zub
