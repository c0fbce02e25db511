// The atoms the display backend uses, interned together in one round trip.
#pragma once

#include <X11/Xlib.h>

namespace zq::x11 {

// X-macro list: each name is an atom of the same spelling (text_uri_list aside).
#define ZQ_X11_ATOMS(X)                                                                              \
    X(WM_PROTOCOLS) X(WM_DELETE_WINDOW) X(WM_STATE) X(WM_CHANGE_STATE) X(UTF8_STRING) X(_NET_WM_NAME) \
    X(_NET_WM_ICON_NAME) X(_NET_WM_PID) X(_NET_WM_ICON) X(_NET_WM_PING) X(_NET_WM_STATE)             \
    X(_NET_WM_STATE_ABOVE) X(_NET_WM_STATE_HIDDEN) X(_NET_ACTIVE_WINDOW) X(_NET_WM_MOVERESIZE)        \
    X(_NET_WM_WINDOW_TYPE) X(_NET_WM_WINDOW_TYPE_NORMAL) X(_NET_WM_WINDOW_TYPE_DIALOG)              \
    X(_NET_WM_WINDOW_TYPE_POPUP_MENU) X(_NET_WM_WINDOW_TYPE_COMBO) X(_NET_SUPPORTING_WM_CHECK)       \
    X(_NET_SUPPORTED) X(_NET_REQUEST_FRAME_EXTENTS) X(_NET_FRAME_EXTENTS)                              \
    X(_MOTIF_WM_HINTS) X(XdndAware) X(XdndEnter) X(XdndPosition) X(XdndStatus) X(XdndLeave)          \
    X(XdndDrop) X(XdndFinished) X(XdndSelection) X(XdndTypeList) X(XdndActionCopy) X(_ZQ_DROP)

struct Atoms {
#define ZQ_X11_ATOM_FIELD(name) Atom name = 0;
    ZQ_X11_ATOMS(ZQ_X11_ATOM_FIELD)
#undef ZQ_X11_ATOM_FIELD
    Atom text_uri_list = 0;  // "text/uri-list"
};

// Interned on first use; all zero without a connection.
const Atoms& A();

}  // namespace zq::x11
