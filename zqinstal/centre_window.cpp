// Centring a dialog over its owner.
#include "prompts.h"

void CentreOverOwner(HWND hwnd) {
    RECT self, around;
    GetWindowRect(hwnd, &self);
    const HWND owner = GetWindow(hwnd, GW_OWNER);
    if (owner) {
        GetWindowRect(owner, &around);
    } else {
        around = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    const int width = self.right - self.left, height = self.bottom - self.top;
    const int x = (around.left + around.right) / 2 - width / 2;
    const int y = (around.top + around.bottom) / 2 - height / 2;
    SetWindowPos(hwnd, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
