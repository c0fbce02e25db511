// Calls on windows and menus of other processes (foreign_calls.h).
//
// One table says, for each call, how many arguments it has, which of them is a handle,
// what it gives back and what it gives when it fails; both sides work from it. The owner
// makes the very call of the public API on its own window or menu.
#include "x11/foreign_calls.h"

#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel/handles.h"
#include "kernel/module.h"
#include "user/window.h"
#include "x11/foreign_proxies.h"
#include "x11/params_translate.h"
#include "zq/bounded.h"

namespace zq::x11 {
namespace {

using user::ForeignOp;

enum class Result : uint8_t { Plain, Window, Menu, Rect, Text, Instance };
enum class HandleArg : uint8_t { None, ZOrder, MenuIfPopup };

struct OpInfo {
    bool menu;       // a call on a menu (else on a window)
    int args;        // arguments after the target
    HandleArg handle;
    int handleAt;    // the handle argument's place; for MenuIfPopup the flags are the one before
    Result result;
    LONG failure;    // what the call gives when the target or its process is gone
};

constexpr OpInfo kOps[] = {
    /* IsWindow */ {false, 0, HandleArg::None, 0, Result::Plain, 0},
    /* IsWindowVisible */ {false, 0, HandleArg::None, 0, Result::Plain, 0},
    /* IsWindowEnabled */ {false, 0, HandleArg::None, 0, Result::Plain, 0},
    /* IsIconic */ {false, 0, HandleArg::None, 0, Result::Plain, 0},
    /* GetWindowRect */ {false, 0, HandleArg::None, 0, Result::Rect, 0},
    /* GetClientRect */ {false, 0, HandleArg::None, 0, Result::Rect, 0},
    /* GetWindowWord */ {false, 1, HandleArg::None, 0, Result::Plain, 0},
    /* GetWindowLong */ {false, 1, HandleArg::None, 0, Result::Plain, 0},
    /* GetClassName */ {false, 0, HandleArg::None, 0, Result::Text, 0},
    /* GetParent */ {false, 0, HandleArg::None, 0, Result::Window, 0},
    /* GetDlgItem */ {false, 1, HandleArg::None, 0, Result::Window, 0},
    /* GetDlgCtrlID */ {false, 0, HandleArg::None, 0, Result::Plain, 0},
    /* GetWindow */ {false, 1, HandleArg::None, 0, Result::Window, 0},
    /* GetLastActivePopup */ {false, 0, HandleArg::None, 0, Result::Window, 0},
    /* BringWindowToTop */ {false, 0, HandleArg::None, 0, Result::Plain, 0},
    /* SetActiveWindow */ {false, 0, HandleArg::None, 0, Result::Window, 0},
    /* SetWindowPos */ {false, 6, HandleArg::ZOrder, 0, Result::Plain, 0},
    /* MoveWindow */ {false, 5, HandleArg::None, 0, Result::Plain, 0},
    /* ShowWindow */ {false, 1, HandleArg::None, 0, Result::Plain, 0},
    /* EnableWindow */ {false, 1, HandleArg::None, 0, Result::Plain, 0},
    /* InvalidateRect */ {false, 1, HandleArg::None, 0, Result::Plain, 0},
    /* UpdateWindow */ {false, 0, HandleArg::None, 0, Result::Plain, 0},
    /* DrawMenuBar */ {false, 0, HandleArg::None, 0, Result::Plain, 0},
    /* ClientOriginOnScreen */ {false, 0, HandleArg::None, 0, Result::Rect, 0},
    /* IsMenu */ {true, 0, HandleArg::None, 0, Result::Plain, 0},
    /* CheckMenuItem */ {true, 2, HandleArg::None, 0, Result::Plain, -1},
    /* EnableMenuItem */ {true, 2, HandleArg::None, 0, Result::Plain, -1},
    /* DeleteMenu */ {true, 2, HandleArg::None, 0, Result::Plain, 0},
    /* RemoveMenu */ {true, 2, HandleArg::None, 0, Result::Plain, 0},
    /* AppendMenu */ {true, 2, HandleArg::MenuIfPopup, 1, Result::Plain, 0},
    /* InsertMenu */ {true, 3, HandleArg::MenuIfPopup, 2, Result::Plain, 0},
    /* ModifyMenu */ {true, 3, HandleArg::MenuIfPopup, 2, Result::Plain, 0},
    /* GetSubMenu */ {true, 1, HandleArg::None, 0, Result::Menu, 0},
    /* GetMenuItemCount */ {true, 0, HandleArg::None, 0, Result::Plain, -1},
    /* GetMenuItemID */ {true, 1, HandleArg::None, 0, Result::Plain, -1},
    /* GetMenuState */ {true, 2, HandleArg::None, 0, Result::Plain, -1},
    /* GetMenuString */ {true, 2, HandleArg::None, 0, Result::Text, 0},
};
static_assert(std::size(kOps) == static_cast<size_t>(ForeignOp::Last), "one entry per call");

const OpInfo& Info(ForeignOp op) { return kOps[static_cast<size_t>(op)]; }

// GetWindowWord gives a window for GWW_HWNDPARENT and a module for GWW_HINSTANCE.
Result ResultOf(ForeignOp op, const LONG* args) {
    if (op == ForeignOp::GetWindowWord) {
        if (args[0] == GWW_HWNDPARENT) return Result::Window;
        if (args[0] == GWW_HINSTANCE) return Result::Instance;
    }
    return Info(op).result;
}

// Whether the call's handle argument holds a handle this time (and of which kind).
bool HandleArgPresent(ForeignOp op, const LONG* args, bool& menu) {
    const OpInfo& info = Info(op);
    menu = info.handle == HandleArg::MenuIfPopup;
    if (info.handle == HandleArg::None) return false;
    if (info.handle == HandleArg::MenuIfPopup) return (args[info.handleAt - 1] & MF_POPUP) != 0;
    // HWND_TOP, HWND_BOTTOM, HWND_TOPMOST and HWND_NOTOPMOST are places, not windows.
    const auto value = static_cast<uint16_t>(args[info.handleAt]);
    return value >= kernel::kFirstHandle && value <= kernel::kLastHandle;
}

// Local modules for other processes' instances, loaded from their program files.
HINSTANCE InstanceFor(BusId owner, uint32_t remote, const std::string& path) {
    static std::map<std::pair<BusId, uint32_t>, HINSTANCE> loaded;
    auto key = std::make_pair(owner, remote);
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    if (path.empty()) return HINSTANCE();
    // Only resource data is read from the file: no code of it runs here.
    const HINSTANCE module = kernel::LoadResourceModule(path);
    if (static_cast<uint16_t>(module) < 32) return HINSTANCE();
    loaded.emplace(key, module);
    return module;
}

LONG Decode(const user::ForeignCall& call, const ProxyTarget& target, const Outcome& got) {
    const Reply& r = got.reply;
    switch (ResultOf(call.op, call.args)) {
    case Result::Plain: return static_cast<LONG>(r.result);
    case Result::Window:
    case Result::Menu: {
        WireHandle h;
        h.origin = static_cast<Origin>(r.status & kReplyOriginMask);
        h.menu = (r.status & kReplyMenu) != 0;
        h.value = static_cast<uint16_t>(r.result);
        h.thirdBus = r.extra[1];
        return FromWire(h, target.owner);
    }
    case Result::Rect: {
        if (!call.rectOut || !r.result) return 0;
        int left, top, right, bottom;
        UnpackPoint(r.extra[0], left, top);
        UnpackPoint(r.extra[1], right, bottom);
        *call.rectOut = {left, top, right, bottom};
        return 1;
    }
    case Result::Text: {
        if (!call.textOut || call.textOutSize <= 0) return 0;
        return static_cast<LONG>(CopyString(call.textOut, static_cast<size_t>(call.textOutSize), got.payload.value_or("")));
    }
    case Result::Instance:
        return static_cast<WORD>(InstanceFor(target.owner, r.result, got.payload.value_or("")));
    }
    return 0;
}

}  // namespace

LONG CallOnForeign(const user::ForeignCall& call) {
    if (call.op >= ForeignOp::Last) return 0;
    const OpInfo& info = Info(call.op);
    std::optional<ProxyTarget> target = TargetOf(call.target);
    if (!target || target->menu != info.menu) return info.failure;
    // Bitmap and owner-drawn items hold objects of this process: they cannot go into
    // another's menu.
    if (info.handle == HandleArg::MenuIfPopup && (call.args[info.handleAt - 1] & (MF_BITMAP | MF_OWNERDRAW)))
        return info.failure;

    RequestPayload payload;
    bool needsPayload = info.args > 2 || call.textIn || call.rectIn;
    WireHandle handle;
    LONG args[6];
    std::copy(std::begin(call.args), std::end(call.args), args);
    bool menuArg = false;
    if (HandleArgPresent(call.op, args, menuArg)) {
        handle = ToWire(static_cast<uint16_t>(args[info.handleAt]), menuArg, target->owner);
        args[info.handleAt] = handle.origin == Origin::Third ? 0 : handle.value;
        if (handle.origin == Origin::Third) {
            payload.thirdBus[0] = handle.thirdBus;
            payload.thirdHandle[0] = handle.value;
            needsPayload = true;
        }
    }
    std::copy(std::begin(args), std::end(args), payload.args);
    if (call.textIn) {
        payload.hasText = true;
        payload.text.assign(call.textIn, strnlen(call.textIn, kMaxPayload - 256));
    }
    if (call.rectIn) {
        payload.hasRect = true;
        const RECT& rc = *call.rectIn;
        const LONG corners[4] = {rc.left, rc.top, rc.right, rc.bottom};
        for (int i = 0; i < 4; ++i) payload.rect[i] = static_cast<int16_t>(std::clamp<LONG>(corners[i], -32768, 32767));
    }

    Request r;
    r.op = BusOp::Call;
    r.words[0] = target->handle | (static_cast<uint32_t>(call.op) << 16) |
                 (static_cast<uint32_t>(handle.origin) << 24) | (handle.menu ? 1u << 26 : 0u);
    r.words[1] = static_cast<uint32_t>(args[0]);
    r.words[2] = static_cast<uint32_t>(args[1]);
    std::optional<Outcome> got = Transact(target->owner, r, needsPayload ? &payload : nullptr);
    if (!got || (got->reply.status & kReplyGone)) {
        if (call.textOut && call.textOutSize > 0) call.textOut[0] = '\0';
        return info.failure;
    }
    return Decode(call, *target, *got);
}

Answer ServeCall(const Request& request, const RequestPayload* payload) {
    const uint32_t op = (request.words[0] >> 16) & 0xFF;
    if (op >= static_cast<uint32_t>(ForeignOp::Last)) return Gone();
    user::ForeignCall call;
    call.op = static_cast<ForeignOp>(op);
    const OpInfo& info = Info(call.op);
    const uint16_t target = static_cast<uint16_t>(request.words[0]);
    call.target = target;
    // The target must be this process's own window or menu, of the kind the call is for.
    if (info.menu ? kernel::KindOfHandle(target) != kernel::HandleKind::Menu : !user::FindWin(HWND(target)))
        return Gone();
    if (info.args > 2 && !payload) return Gone();
    if (payload) std::copy(std::begin(payload->args), std::end(payload->args), call.args);
    else call.args[0] = static_cast<LONG>(request.words[1]), call.args[1] = static_cast<LONG>(request.words[2]);

    bool menuArg = false;
    if (HandleArgPresent(call.op, call.args, menuArg) || ((request.words[0] >> 24) & 3u)) {
        WireHandle h;
        h.origin = static_cast<Origin>((request.words[0] >> 24) & 3u);
        h.menu = ((request.words[0] >> 26) & 1u) != 0;
        // The kind the sender says must be the kind the call takes there.
        if (h.origin != Origin::None && h.menu != menuArg) return Gone();
        h.value = static_cast<uint16_t>(call.args[info.handleAt]);
        if (h.origin == Origin::Third) {
            if (!payload) return Gone();
            h.thirdBus = payload->thirdBus[0];
            h.value = payload->thirdHandle[0];
        }
        if (h.origin != Origin::None) call.args[info.handleAt] = FromWire(h, request.sender);
    }
    std::string textIn;
    if (payload && payload->hasText) {
        textIn = payload->text;
        call.textIn = textIn.c_str();
    }
    RECT rectIn{};
    if (payload && payload->hasRect) {
        rectIn = {payload->rect[0], payload->rect[1], payload->rect[2], payload->rect[3]};
        call.rectIn = &rectIn;
    }
    if (info.handle == HandleArg::MenuIfPopup && (call.args[info.handleAt - 1] & (MF_BITMAP | MF_OWNERDRAW)))
        return Gone();
    RECT rectOut{};
    char text[256] = "";
    call.rectOut = &rectOut;
    call.textOut = text;
    call.textOutSize = sizeof text;

    const LONG value = ExecuteCall(call);
    Answer a;
    a.result = static_cast<uint32_t>(value);
    switch (ResultOf(call.op, call.args)) {
    case Result::Plain: break;
    case Result::Window:
    case Result::Menu: {
        const bool menu = ResultOf(call.op, call.args) == Result::Menu;
        const WireHandle h = ToWire(static_cast<uint16_t>(value), menu, request.sender);
        a.result = h.value;
        a.status = static_cast<uint8_t>(static_cast<uint8_t>(h.origin) | (menu ? kReplyMenu : 0));
        a.extra[1] = static_cast<uint32_t>(h.thirdBus);
        break;
    }
    case Result::Rect:
        a.extra[0] = PackPoint(rectOut.left, rectOut.top);
        a.extra[1] = PackPoint(rectOut.right, rectOut.bottom);
        a.result = 1;
        break;
    case Result::Text: a.payload.emplace(text, strnlen(text, sizeof text - 1)); break;
    case Result::Instance: a.payload = kernel::ModuleNativePath(HINSTANCE(static_cast<WORD>(value))); break;
    }
    return a;
}

}  // namespace zq::x11
