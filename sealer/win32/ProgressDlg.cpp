#include "sealer/win32/ProgressDlg.h"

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
    MSG message;
    while (PeekMessageW(&message, 0, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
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

// The main thread only waits and dispatches: the step shares nothing with
// the window, and nothing dispatched here can start another run (see
// Advance). Without a second thread the step runs here, as it would have.
void ProgressIndicator::RunWhileShown(void (*step)(void* context), void* context) {
    BlockingStep blocking = {step, context};
    HANDLE thread = CreateThread(0, 0, RunStep, &blocking, 0, 0);
    if (!thread) {
        step(context);
        return;
    }
    for (;;) {
        DWORD woken = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT);
        if (woken != WAIT_OBJECT_0 + 1) {
            if (woken != WAIT_OBJECT_0)  // waiting failed: the step still ends
                WaitForSingleObject(thread, INFINITE);
            break;
        }
        MSG message;
        while (PeekMessageW(&message, 0, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    CloseHandle(thread);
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
