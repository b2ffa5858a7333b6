#include "LaterFunctions.h"

namespace zub {

// Plain data: no start-up code runs constructors in the stub.
static LaterFunctions found;

// A function of kernel32 with its own type, or null where it is missing.
#define KernelFunction(kernel, function) ((decltype(&function))(void*)GetProcAddress(kernel, #function))

void PrepareSystemCalls() {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    // Windows 8, and 7 with its update: the sealed file's folder, the
    // current folder and PATH leave the search for DLLs loaded later.
    decltype(&SetDefaultDllDirectories) restrict = KernelFunction(kernel, SetDefaultDllDirectories);
    if (restrict)
        restrict(LOAD_LIBRARY_SEARCH_SYSTEM32);
    found.setFileInformation = KernelFunction(kernel, SetFileInformationByHandle);
    found.volumeInformation = KernelFunction(kernel, GetVolumeInformationByHandleW);
}

const LaterFunctions& Later() {
    return found;
}

}  // namespace zub
