#include "DecryptDialog.h"

namespace zub {

static RECT WorkArea() {
    RECT area;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
        area.left = 0;
        area.top = 0;
        area.right = GetSystemMetrics(SM_CXSCREEN);
        area.bottom = GetSystemMetrics(SM_CYSCREEN);
    }
    return area;
}

// The centred position along one axis, moved back inside [low, high).
static int Centred(int refLow, int refHigh, int size, int low, int high) {
    int at = refLow + (refHigh - refLow - size) / 2;
    if (at < low)
        return low;
    if (at + size > high)
        return high - size;
    return at;
}

void CenterDialog(HWND window, HWND owner) {
    RECT area = WorkArea();
    RECT ref = area;
    if (owner)
        GetWindowRect(owner, &ref);
    RECT self;
    GetWindowRect(window, &self);
    int width = self.right - self.left;
    int height = self.bottom - self.top;
    int x = Centred(ref.left, ref.right, width, area.left, area.right);
    int y = Centred(ref.top, ref.bottom, height, area.top, area.bottom);
    SetWindowPos(window, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace zub
