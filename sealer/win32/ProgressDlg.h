// The small window shown while a file is sealed (template 131), with the
// wait cursor for as long as it exists.
#pragma once

#include "framework/win32/Dialog.h"

namespace zub {

class CProgressDlg : public CDialog {
public:
    CProgressDlg();
    BOOL DestroyWindow() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

private:
    HCURSOR m_hPrevCursor;
};

}  // namespace zub
