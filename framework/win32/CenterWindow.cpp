#include "framework/win32/AfxWin32.h"

namespace zub {

// The position along one axis that centres size on [refLow, refHigh), moved
// back inside [low, high).
static int CentredWithin(int refLow, int refHigh, int size, int low, int high) {
    int at = refLow + (refHigh - refLow - size) / 2;
    if (at + size > high)
        at = high - size;
    return at < low ? low : at;
}

void AfxCenterWindow(HWND window) {
    MONITORINFO monitor;
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return;
    RECT area = monitor.rcWork;
    // A visible owner is the reference; a window without one, or with a
    // hidden or minimised one, centres on the work area.
    RECT ref = area;
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &ref);
    RECT self;
    GetWindowRect(window, &self);
    int width = self.right - self.left;
    int height = self.bottom - self.top;
    SetWindowPos(window, NULL, CentredWithin(ref.left, ref.right, width, area.left, area.right),
                 CentredWithin(ref.top, ref.bottom, height, area.top, area.bottom), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace zub
