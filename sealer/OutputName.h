// The name of the sealed file written next to the input file.
#pragma once

#include "sealer/SealerLimits.h"

namespace zub {

// inputName's extension (from its last ".") replaced by ".EXE", or by
// "(ZUB).EXE" when it already is ".EXE" in any letter case; ".EXE" appended
// to a name without a dot. False, and out untouched, when the result with its
// NUL does not fit kOutputNameSize bytes.
bool MakeOutputName(const char* inputName, char (&out)[kOutputNameSize]);

}  // namespace zub
