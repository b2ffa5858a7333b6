#include "framework/FileDialog.h"

#include <string.h>

#include "framework/win32/AfxWin32.h"

namespace zub {

static_assert(kOfnReadOnly == OFN_READONLY && kOfnOverwritePrompt == OFN_OVERWRITEPROMPT &&
                  kOfnNoReadOnlyReturn == OFN_NOREADONLYRETURN && kOfnFileMustExist == OFN_FILEMUSTEXIST &&
                  kOfnLongNames == OFN_LONGNAMES && kOfnEnableSizing == OFN_ENABLESIZING,
              "file dialog flags are the system's");

// Room for a path chosen in the dialog, as for any path the program resolves.
static const int kFileBufferSize = 520;

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, UINT flags)
    : m_bOpenFileDialog(openFileDialog), m_nFlags(flags) {
    // The system wants the extension without its dot.
    if (defaultExtension && *defaultExtension == '.')
        ++defaultExtension;
    m_strDefaultExtension.Assign(defaultExtension ? defaultExtension : "");
    m_strPathName.Assign(fileName ? fileName : "");
}

int CFileDialog::DoModal() {
    char file[kFileBufferSize] = "";
    // A name the buffer cannot take is not proposed at all.
    if (m_strPathName.GetLength() < kFileBufferSize)
        memcpy(file, m_strPathName.GetText(), (size_t)m_strPathName.GetLength() + 1);
    OPENFILENAMEA dialog;
    memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = sizeof dialog;
    dialog.hInstance = AfxGetInstanceHandle();
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrDefExt = m_strDefaultExtension.GetLength() ? m_strDefaultExtension.GetText() : 0;
    dialog.Flags = m_nFlags | OFN_EXPLORER;
    BOOL chosen = m_bOpenFileDialog ? GetOpenFileNameA(&dialog) : GetSaveFileNameA(&dialog);
    if (!chosen)
        return kIdCancel;
    m_strPathName.Assign(file);
    return kIdOk;
}

}  // namespace zub
