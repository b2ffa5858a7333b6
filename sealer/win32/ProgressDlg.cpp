#include "sealer/win32/ProgressDlg.h"

#include "platform/win32/ProgressPump.h"
#include "resources/SealerResources.h"
#include "sealer/ProgressIndicator.h"

namespace zub {

CProgressDlg::CProgressDlg() : CDialog(IDD_PROGRESS), m_hPrevCursor(0) {}

BOOL CProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_hPrevCursor = SetCursor(LoadCursorW(0, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
    return TRUE;
}

// The wait cursor stays while the pointer is over the window, which the
// messages dispatched between pieces would otherwise turn into the arrow.
BOOL CProgressDlg::OnWndMsg(UINT message, WPARAM, LPARAM, INT_PTR* result) {
    if (message != WM_SETCURSOR)
        return FALSE;
    SetCursor(LoadCursorW(0, MAKEINTRESOURCEW(32514)));
    SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, TRUE);
    *result = TRUE;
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
    if (dialog->Create())
        UpdateWindow(dialog->GetSafeHwnd());  // its text is there before the run goes on
    m_window = dialog;
}

// Between pieces the window draws and answers the system. The encryption
// dialog has closed before a run starts and this window has no control, so
// nothing dispatched here can start another run.
void ProgressIndicator::Advance(uint64_t, uint64_t) {
    PumpMessages();
}

namespace {

struct BlockingStep {
    void (*step)(void* context);
    void* context;
};

DWORD WINAPI RunStep(void* parameter) {
    BlockingStep* blocking = (BlockingStep*)parameter;
    blocking->step(blocking->context);
    return 0;
}

}  // namespace

// The step shares nothing with the window (see Advance).
void ProgressIndicator::RunWhileShown(void (*step)(void* context), void* context) {
    BlockingStep blocking = {step, context};
    RunBesideWindows(RunStep, &blocking);
}

void ProgressIndicator::Close() {
    CProgressDlg* dialog = (CProgressDlg*)m_window;
    if (!dialog)
        return;
    dialog->DestroyWindow();
    delete dialog;
    m_window = 0;
}

}  // namespace zub
