// The hooks through which the window system reaches windows and menus of other processes
// (foreign.h); the transport sets them.
#include "user/foreign.h"

namespace zq::user {

LONG (*g_foreignCall)(const ForeignCall& call) = nullptr;
HWND (*g_findForeignWindow)(LPCSTR className, LPCSTR windowName) = nullptr;
HWND (*g_foreignChild)(HWND parent, int id) = nullptr;
HWND (*g_setForeignParent)(Window* w, HWND proxyParent) = nullptr;
void (*g_windowFreed)(Window* w) = nullptr;
void (*g_menuFreed)(HMENU menu) = nullptr;
void (*g_queueIdle)() = nullptr;
UINT (*g_registeredMessageNumber)(std::string_view lowerName) = nullptr;

LONG CallForeign(ForeignOp op, uint16_t target, std::initializer_list<LONG> args) {
    if (!g_foreignCall) return 0;
    ForeignCall call;
    call.op = op;
    call.target = target;
    size_t i = 0;
    for (LONG a : args)
        if (i < std::size(call.args)) call.args[i++] = a;
    return g_foreignCall(call);
}

}  // namespace zq::user
