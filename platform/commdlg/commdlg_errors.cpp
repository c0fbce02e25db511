// CommDlgExtendedError and the messages the common dialogs register.
#include "commdlg/commdlg_internal.h"

namespace zq::commdlg {
namespace {

DWORD g_lastError = 0;

UINT Registered(UINT& number, LPCSTR name) {
    if (!number) number = RegisterWindowMessage(name);
    return number;
}

}  // namespace

void SetExtendedError(DWORD code) { g_lastError = code; }

UINT HelpMessage() {
    static UINT number = 0;
    return Registered(number, HELPMSGSTRING);
}
UINT FileOkMessage() {
    static UINT number = 0;
    return Registered(number, FILEOKSTRING);
}
UINT SelChangeMessage() {
    static UINT number = 0;
    return Registered(number, LBSELCHSTRING);
}
UINT ColorOkMessage() {
    static UINT number = 0;
    return Registered(number, COLOROKSTRING);
}
UINT SetRgbMessage() {
    static UINT number = 0;
    return Registered(number, SETRGBSTRING);
}

}  // namespace zq::commdlg

DWORD CommDlgExtendedError(void) { return zq::commdlg::g_lastError; }
