// The about box (template 100), reached from the encryption dialog's system
// menu. Everything it shows is in its template.
#pragma once

#include "framework/win32/Dialog.h"
#include "resources/SealerResources.h"

namespace zub {

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};

}  // namespace zub
