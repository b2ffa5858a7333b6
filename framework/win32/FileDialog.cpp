#include "framework/FileDialog.h"

#include <string.h>

#include <string>

#include "framework/FrameworkStrings.h"
#include "framework/win32/AfxWin32.h"
#include "platform/win32/Utf16Text.h"

namespace zub {

static_assert(kOfnReadOnly == OFN_READONLY && kOfnOverwritePrompt == OFN_OVERWRITEPROMPT &&
                  kOfnNoReadOnlyReturn == OFN_NOREADONLYRETURN && kOfnFileMustExist == OFN_FILEMUSTEXIST &&
                  kOfnLongNames == OFN_LONGNAMES && kOfnEnableSizing == OFN_ENABLESIZING,
              "file dialog flags are the system's");

// Room for a path chosen in the dialog, in characters.
static const int kFileBufferSize = 520;

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, UINT flags)
    : m_bOpenFileDialog(openFileDialog), m_nFlags(flags) {
    // The system wants the extension without its dot.
    if (defaultExtension && *defaultExtension == '.')
        ++defaultExtension;
    m_strDefaultExtension.Assign(defaultExtension ? defaultExtension : "");
    m_strPathName.Assign(fileName ? fileName : "");
}

// In UTF-16 both ways: a chosen path the system's code page lacks characters
// for is the path chosen, not a look-alike of it.
int CFileDialog::DoModal() {
    wchar_t file[kFileBufferSize] = L"";
    std::wstring proposed = platform::Utf16(m_strPathName.GetText());
    // A name the buffer cannot take is not proposed at all.
    if (proposed.size() < (size_t)kFileBufferSize)
        memcpy(file, proposed.c_str(), (proposed.size() + 1) * sizeof(wchar_t));
    std::wstring extension = platform::Utf16(m_strDefaultExtension.GetText());
    OPENFILENAMEW dialog;
    memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = sizeof dialog;
    dialog.hInstance = AfxGetInstanceHandle();
    dialog.lpstrFile = file;
    dialog.nMaxFile = kFileBufferSize;
    dialog.lpstrDefExt = extension.empty() ? 0 : extension.c_str();
    dialog.Flags = m_nFlags | OFN_EXPLORER;
    BOOL chosen = m_bOpenFileDialog ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
    if (!chosen)
        return kIdCancel;
    std::string path;
    if (!platform::Utf8(file, wcslen(file), path)) {
        AfxMessageBox(AFX_IDP_INVALID_TEXT, kMbIconExclamation);
        return kIdCancel;
    }
    m_strPathName.Assign(path.c_str());
    return kIdOk;
}

}  // namespace zub
