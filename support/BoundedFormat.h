// printf-style formatting into MString::Format's fixed scratch block, with
// the three outcomes it tells apart.
#pragma once

#include <stdarg.h>

namespace zub {

const int kFormatScratchSize = 4096;  // at most 4095 text bytes and the terminator

enum class FormatOutcome { Whole, Cut, Failed };

// How a formatter reports a text that does not fit: C99 vsnprintf returns
// the length the whole text needs; the Windows run-time library's own
// _vsnprintf returns -1. Any other negative result is an error in both.
enum class FormatConvention { C99, Msvcrt };

FormatOutcome ClassifyFormatResult(int result, FormatConvention convention);

// Formats into scratch, kFormatScratchSize bytes whose last byte the caller
// has set to zero. A text that is cut keeps its first 4095 bytes; after a
// failure the scratch content is undefined.
FormatOutcome FormatBounded(char* scratch, const char* format, va_list args);

}  // namespace zub
