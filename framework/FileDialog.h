// The system's Open and Save As dialogs, without owner and without filter.
#pragma once

#include "framework/Afx.h"
#include "support/MString.h"

namespace zub {

// Flags of the file dialogs; the values are those of the Windows dialogs.
enum : UINT {
    kOfnReadOnly = 0x00000001,
    kOfnOverwritePrompt = 0x00000002,
    kOfnNoReadOnlyReturn = 0x00008000,
    kOfnFileMustExist = 0x00001000,
    kOfnLongNames = 0x00200000,
    kOfnEnableSizing = 0x00800000,
};

class CFileDialog {
public:
    // openFileDialog: TRUE for Open, FALSE for Save As. defaultExtension is
    // added to a name typed without one (a leading "." is allowed);
    // fileName is the initial name. Either may be null.
    CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, UINT flags);

    // kIdOk when the user chose a file, kIdCancel otherwise.
    int DoModal();
    // The full path chosen.
    const char* GetPathName() const { return m_strPathName.GetText(); }

    BOOL m_bOpenFileDialog;
    MString m_strDefaultExtension;
    MString m_strPathName;
    UINT m_nFlags;

    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
};

}  // namespace zub
