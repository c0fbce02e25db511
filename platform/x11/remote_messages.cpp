// Sending, posting and serving window messages between processes (remote_messages.h).
//
// The parameters are translated by the table of parameter kinds (params_table.h): the
// sender turns handles into WireHandles and strings into payloads; the receiver checks
// what arrived against its own table before it makes local values of it, so that a number
// never becomes a pointer or a handle unless both sides agree it is one.
#include "x11/remote_messages.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/handles.h"
#include "user/queue.h"
#include "user/queue_internal.h"
#include "user/window.h"
#include "x11/bus.h"
#include "x11/foreign_proxies.h"
#include "x11/params_table.h"
#include "x11/params_translate.h"

namespace zq::x11 {
namespace {

constexpr UINT kSysTimer = 0x0118;  // WM_SYSTIMER: a timer message too
// The control messages of the platform's own controls hold pointers in their long
// parameter as often as not; none of them crosses.
constexpr UINT kLastControlMessage = 0x7FFF;

// What the handle positions of a message expect by the table: 0 none, 1 window, 2 menu.
struct Expected {
    int at[kPositions]{};
};

int HandleKindOf(UINT kind) {
    if (kind == ZQMP_HWND || kind == ZQMP_HWND_HIGH) return 1;
    if (kind == ZQMP_HMENU || kind == ZQMP_HMENU_HIGH) return 2;
    return 0;
}

Expected ExpectedHandles(const MessageParams& p, uint32_t lParam) {
    Expected e;
    if (p.wParam == kParamMenuIfPopup) e.at[0] = (LOWORD(lParam) & MF_POPUP) ? 2 : 0;
    else if (p.wParam == kParamDde) e.at[0] = 1;
    else e.at[0] = HandleKindOf(p.wParam);
    const int l = HandleKindOf(p.lParam);
    if (p.lParam == ZQMP_HWND || p.lParam == ZQMP_HMENU) e.at[1] = l;
    if (p.lParam == ZQMP_HWND_HIGH || p.lParam == ZQMP_HMENU_HIGH) e.at[2] = l;
    return e;
}

uint16_t PositionValue(int position, uint16_t wParam, uint32_t lParam) {
    return position == 0 ? wParam : position == 1 ? LOWORD(lParam) : HIWORD(lParam);
}

void SetPosition(int position, uint16_t value, uint16_t& wParam, uint32_t& lParam) {
    if (position == 0) wParam = value;
    else if (position == 1) lParam = MAKELONG(value, HIWORD(lParam));
    else lParam = MAKELONG(LOWORD(lParam), value);
}

// A message on its way out: the words that travel and what goes in the payload.
struct Outgoing {
    uint16_t wParam = 0;
    uint32_t lParam = 0;
    WireHandle positions[kPositions];
    RequestPayload payload;
    bool needsPayload = false;
    int thirdParties = 0;
    bool stringOut = false;
};

bool PrepareOutgoing(UINT message, WPARAM wParam, LPARAM lParam, BusId receiver, Outgoing& out) {
    const MessageParams p = ParamsOf(message);
    if (!p.Crosses()) return false;
    out.wParam = wParam;
    out.lParam = static_cast<uint32_t>(lParam);
    const Expected e = ExpectedHandles(p, out.lParam);
    for (int i = 0; i < kPositions; ++i) {
        if (!e.at[i]) continue;
        WireHandle& h = out.positions[i];
        h = ToWire(PositionValue(i, out.wParam, out.lParam), e.at[i] == 2, receiver);
        SetPosition(i, h.origin == Origin::Third ? 0 : h.value, out.wParam, out.lParam);
        if (h.origin == Origin::Third) {
            out.payload.thirdBus[i] = h.thirdBus;
            out.payload.thirdHandle[i] = h.value;
            out.needsPayload = true;
            ++out.thirdParties;
        }
    }
    if (p.lParam == ZQMP_STRING_IN) {
        const char* text = reinterpret_cast<const char*>(lParam);
        out.payload.hasText = text != nullptr;
        if (text) out.payload.text.assign(text, strnlen(text, kMaxPayload - 256));
        out.lParam = 0;
        out.needsPayload = true;
    } else if (p.lParam == ZQMP_STRING_OUT) {
        out.stringOut = true;
        out.lParam = 0;
    } else if (p.lParam == kParamDde && DdeParams().encode) {
        if (!DdeParams().encode(message, lParam, out.payload.text)) return false;
        out.payload.hasText = true;
        out.lParam = 0;
        out.needsPayload = true;
    }
    return true;
}

// A message that came in: its local parameters, and the storage its pointers point into.
struct Incoming {
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::string text;          // ZQMP_STRING_IN
    std::vector<char> buffer;  // ZQMP_STRING_OUT
};

bool PrepareIncoming(UINT message, uint16_t wParam, uint32_t lParam, uint16_t descriptor, BusId sender,
                     const RequestPayload* payload, BusId postedThird, bool posted, Incoming& in) {
    const MessageParams p = ParamsOf(message);
    if (!p.Crosses()) return false;
    const bool pointer = p.lParam == ZQMP_STRING_IN || p.lParam == ZQMP_STRING_OUT;
    if (posted && pointer) return false;
    WireHandle positions[kPositions];
    UnpackDescriptor(descriptor, positions);
    const Expected e = ExpectedHandles(p, lParam);
    uint16_t w = wParam;
    uint32_t l = lParam;
    for (int i = 0; i < kPositions; ++i) {
        WireHandle& h = positions[i];
        const uint16_t value = PositionValue(i, wParam, lParam);
        // Both sides must agree on where handles are, and of which kind.
        if (!e.at[i]) {
            if (h.origin != Origin::None) return false;
            continue;
        }
        if (h.origin == Origin::None) {
            if (value != 0) return false;
            continue;
        }
        if (h.menu != (e.at[i] == 2)) return false;
        h.value = value;
        if (h.origin == Origin::Third) {
            if (posted) h.thirdBus = postedThird;
            else if (payload) h.thirdBus = payload->thirdBus[i], h.value = payload->thirdHandle[i];
            else return false;
        }
        SetPosition(i, FromWire(h, sender), w, l);
    }
    in.wParam = w;
    in.lParam = static_cast<LPARAM>(static_cast<int32_t>(l));
    if (p.lParam == ZQMP_STRING_IN) {
        if (!payload) return false;
        in.text = payload->text;
        in.lParam = reinterpret_cast<LPARAM>(in.text.c_str());
    } else if (p.lParam == ZQMP_STRING_OUT) {
        // The word parameter is the buffer's size; a 16-bit value bounds it.
        in.buffer.assign(static_cast<size_t>(w) + 1, '\0');
        in.lParam = reinterpret_cast<LPARAM>(in.buffer.data());
    } else if (p.lParam == kParamDde && DdeParams().decode && payload && payload->hasText) {
        if (!DdeParams().decode(message, payload->text, in.lParam)) return false;
    }
    return true;
}

bool IsPlatformControl(const user::Window* w) {
    static const char* const kControls[] = {"BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX", "ComboLBox", "SCROLLBAR"};
    if (!w->windowClass) return false;
    for (const char* name : kControls)
        if (strcasecmp(w->windowClass->name.c_str(), name) == 0) return true;
    return false;
}

user::Window* LiveTarget(uint16_t hwnd, UINT message) {
    user::Window* w = user::FindWin(HWND(hwnd));
    if (!w || w->destroying || w == user::Desktop()) return nullptr;
    if (message >= WM_USER && message <= kLastControlMessage && IsPlatformControl(w)) return nullptr;
    return w;
}

// Posts made on platform threads, sent from the program's thread.
struct Outbox {
    std::mutex lock;
    std::deque<MSG> posts;
};
Outbox& TheOutbox() {
    static Outbox o;
    return o;
}

BOOL PostNow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::optional<ProxyTarget> target = TargetOf(static_cast<uint16_t>(hwnd));
    if (!target || target->menu || message > 0xFFFF) return FALSE;
    Outgoing out;
    if (!PrepareOutgoing(message, wParam, lParam, target->owner, out)) return FALSE;
    // A post carries no payload: strings cannot go, and one third party's handle at most.
    if (out.stringOut || out.payload.hasText || out.thirdParties > 1) return FALSE;
    Post post;
    post.sender = OwnBus();
    post.hwnd = target->handle;
    post.message = static_cast<uint16_t>(message);
    post.wParam = out.wParam;
    post.descriptor = PackDescriptor(out.positions, false);
    post.lParam = out.lParam;
    for (int i = 0; i < kPositions; ++i)
        if (out.payload.thirdBus[i]) post.thirdBus = out.payload.thirdBus[i], SetPosition(i, out.payload.thirdHandle[i], post.wParam, post.lParam);
    return SendPost(target->owner, post) ? TRUE : FALSE;
}

}  // namespace

std::optional<LRESULT> SendToForeignWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::optional<ProxyTarget> target = TargetOf(static_cast<uint16_t>(hwnd));
    if (!target || target->menu) return std::nullopt;
    if (message > 0xFFFF) return 0;
    Outgoing out;
    if (!PrepareOutgoing(message, wParam, lParam, target->owner, out)) return 0;
    Request r;
    r.op = BusOp::Message;
    r.words[0] = target->handle | (static_cast<uint32_t>(message) << 16);
    r.words[1] = out.wParam | (static_cast<uint32_t>(PackDescriptor(out.positions, out.needsPayload)) << 16);
    r.words[2] = out.lParam;
    std::optional<Outcome> got = Transact(target->owner, r, out.needsPayload ? &out.payload : nullptr);
    if (!got || (got->reply.status & kReplyGone)) {
        if (out.stringOut && wParam > 0 && lParam) reinterpret_cast<char*>(lParam)[0] = '\0';
        return 0;
    }
    LRESULT result = static_cast<LRESULT>(static_cast<int32_t>(got->reply.result));
    if (out.stringOut) {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0) return 0;
        const std::string text = got->payload.value_or("");
        const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        result = std::clamp<LRESULT>(result, 0, static_cast<LRESULT>(n));
    }
    return result;
}

std::optional<BOOL> PostToForeignWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (kernel::KindOfHandle(static_cast<uint16_t>(hwnd)) != kernel::HandleKind::ForeignWindow) return std::nullopt;
    if (!user::OnProgramThread()) {
        Outbox& o = TheOutbox();
        {
            std::lock_guard guard(o.lock);
            o.posts.push_back(MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
        }
        user::WakeQueue();
        return TRUE;
    }
    FlushOutbox();
    return PostNow(hwnd, message, wParam, lParam);
}

void FlushOutbox() {
    std::deque<MSG> posts;
    {
        Outbox& o = TheOutbox();
        std::lock_guard guard(o.lock);
        posts.swap(o.posts);
    }
    for (const MSG& m : posts) PostNow(m.hwnd, m.message, m.wParam, m.lParam);
}

Answer ServeMessage(const Request& request, const RequestPayload* payload) {
    const uint16_t hwnd = static_cast<uint16_t>(request.words[0]);
    const UINT message = request.words[0] >> 16;
    if (!LiveTarget(hwnd, message)) return Gone();
    Incoming in;
    if (!PrepareIncoming(message, static_cast<uint16_t>(request.words[1]), request.words[2],
                         static_cast<uint16_t>(request.words[1] >> 16), request.sender, payload, 0, false, in))
        return Gone();
    const LRESULT result = SendMessage(HWND(hwnd), message, in.wParam, in.lParam);
    Answer a;
    a.result = static_cast<uint32_t>(result);
    if (!in.buffer.empty()) a.payload.emplace(in.buffer.data(), strnlen(in.buffer.data(), in.buffer.size() - 1));
    return a;
}

void ServePost(const Post& post) {
    if (!LiveTarget(post.hwnd, post.message)) return;
    Incoming in;
    if (!PrepareIncoming(post.message, post.wParam, post.lParam, post.descriptor, post.sender, nullptr, post.thirdBus,
                         true, in))
        return;
    if (post.message == WM_TIMER || post.message == kSysTimer) {
        // A timer message's long parameter is a procedure of the receiver's: none comes
        // from elsewhere. One tick waits at most, as for the window's own timers.
        in.lParam = 0;
        if (user::PostedMessageWaiting(HWND(post.hwnd), post.message, in.wParam)) return;
    }
    PostMessage(HWND(post.hwnd), post.message, in.wParam, in.lParam);
}

}  // namespace zq::x11
