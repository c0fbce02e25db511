// MM_MCINOTIFY: the message a command given MCI_NOTIFY posts when it ends.
#include "mmsystem/mci_device.h"

namespace zq::mm {

HWND MciCallbackWindow(DWORD flags, DWORD_PTR parms) {
    if (!(flags & MCI_NOTIFY) || parms == 0) return HWND();
    const auto* generic = reinterpret_cast<const MCI_GENERIC_PARMS*>(parms);
    return HWND(LOWORD(generic->dwCallback));
}

void PostMciNotify(HWND hwnd, WORD flag, MCIDEVICEID id) {
    if (!hwnd) return;
    PostMessage(hwnd, MM_MCINOTIFY, flag, static_cast<LPARAM>(static_cast<WORD>(id)));
}

}  // namespace zq::mm
