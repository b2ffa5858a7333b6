// clang-format off
#include <windows.h>  // before the dialog library's header, which needs its types
#include <commdlg.h>
// clang-format on
#include <string.h>

#include "DecryptDialog.h"
#include "StubContext.h"
#include "opener/StubLimits.h"

namespace zub {

// The structure size without the Windows 2000 additions, which every
// version of the dialog accepts.
const DWORD kOpenFileNameSize = 76;

bool BrowseSavePath(HWND owner) {
    StubContext& stub = Stub();
    wchar_t chosen[kPathBuffer];
    lstrcpynW(chosen, stub.savePath, kPathBuffer);
    OPENFILENAMEW request;
    memset(&request, 0, sizeof request);
    request.lStructSize = kOpenFileNameSize;
    request.hwndOwner = owner;
    request.lpstrFile = chosen;
    request.nMaxFile = kPathBuffer;
    request.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN | OFN_EXPLORER |
                    OFN_LONGNAMES | OFN_ENABLESIZING;
    if (!GetSaveFileNameW(&request))
        return false;
    lstrcpynW(stub.savePath, chosen, kPathBuffer);
    return true;
}

}  // namespace zub
