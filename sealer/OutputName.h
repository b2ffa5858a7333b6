// The name of the sealed file written next to the input file.
#pragma once

#include "sealer/SealerLimits.h"

namespace zub {

// What the sealed file is: a Windows program that opens itself, or the same
// data without the program in front, which only a reader opens.
enum SealedFileKind {
    kSealedProgram,  // NAME.EXE
    kSealedDataOnly  // NAME.zub
};

// inputName's extension (from its last ".") replaced by the kind's: ".EXE",
// or "(ZUB).EXE" when it already is ".EXE" in any letter case; ".zub", or
// "(ZUB).zub" when it already is ".zub". The extension is appended to a name
// without a dot. False, and out untouched, when the result with its NUL does
// not fit kOutputNameSize bytes.
bool MakeOutputName(const char* inputName, char (&out)[kOutputNameSize],
                    SealedFileKind kind = kSealedProgram);

}  // namespace zub
