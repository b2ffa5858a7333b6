// Functions the stub uses where Windows has them, found at run time: the
// stub still starts on Windows XP, whose kernel32 has none of them, and
// there takes the older way each caller keeps.
#pragma once

#include <windows.h>

namespace zub {

struct LaterFunctions {
    decltype(&SetFileInformationByHandle) setFileInformation;    // Vista
    decltype(&GetVolumeInformationByHandleW) volumeInformation;  // Vista
};

// Looks them up once, first thing at entry, and takes the DLL search path
// down to the system folder where Windows allows it: no library a sealed
// file's folder holds is ever loaded in its place.
void PrepareSystemCalls();

// The functions found; a null member is missing on this system.
const LaterFunctions& Later();

}  // namespace zub
