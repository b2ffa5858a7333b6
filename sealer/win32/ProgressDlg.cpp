#include "sealer/win32/ProgressDlg.h"

#include "resources/SealerResources.h"
#include "sealer/ProgressIndicator.h"

namespace zub {

CProgressDlg::CProgressDlg() : CDialog(IDD_PROGRESS), m_hPrevCursor(0) {}

BOOL CProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_hPrevCursor = SetCursor(LoadCursorA(0, MAKEINTRESOURCEA(32514)));  // IDC_WAIT
    return TRUE;
}

BOOL CProgressDlg::DestroyWindow() {
    SetCursor(m_hPrevCursor);
    return CDialog::DestroyWindow();
}

ProgressIndicator::ProgressIndicator() : m_window(0) {}

ProgressIndicator::~ProgressIndicator() {
    Close();
}

void ProgressIndicator::Show() {
    if (m_window)
        return;
    CProgressDlg* dialog = new CProgressDlg;
    dialog->Create();
    m_window = dialog;
}

// The run pumps no messages between pieces: the window and the cursor are the
// only sign of activity.
void ProgressIndicator::Advance(uint64_t, uint64_t) {}

void ProgressIndicator::Close() {
    CProgressDlg* dialog = (CProgressDlg*)m_window;
    if (!dialog)
        return;
    dialog->DestroyWindow();
    delete dialog;
    m_window = 0;
}

}  // namespace zub
