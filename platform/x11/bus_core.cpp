// The bus's exchanges (bus_core.h): sending, waiting, serving.
#include "x11/bus_core.h"

#include <algorithm>
#include <vector>

#include "user/queue.h"
#include "user/queue_internal.h"
#include "x11/bus.h"
#include "x11/bus_atoms.h"
#include "x11/bus_listing.h"
#include "x11/bus_peers.h"
#include "x11/connection.h"
#include "x11/foreign_calls.h"
#include "x11/foreign_dock.h"
#include "x11/foreign_proxies.h"
#include "x11/remote_messages.h"

#include <X11/Xlib.h>

namespace zq::x11 {
namespace {

// Requests nest this deep at most (a ping-pong between two programs ends there);
// payloads can only be carried in the first kPayloadSlots levels.
constexpr int kMaxNesting = 48;

int g_waiting = 0;  // requests of this process waiting for their replies
uint16_t g_nextId = 1;
std::vector<Reply> g_arrived;  // replies to requests further out than the current wait

bool IsBusMessage(const XEvent& e) {
    if (e.type != ClientMessage || e.xclient.window != OwnBus() || e.xclient.format != 32) return false;
    const BusAtoms& a = Atoms();
    const Atom t = e.xclient.message_type;
    return t == a.request || t == a.reply || t == a.post || t == a.notice;
}

bool IsPeerEnd(const XEvent& e) { return e.type == DestroyNotify && IsKnownPeer(e.xdestroywindow.window); }

Bool IsBusEvent(Display*, XEvent* e, XPointer) { return IsBusMessage(*e) || IsPeerEnd(*e) ? True : False; }

void SendClientMessage(BusId to, unsigned long type, const long words[5]) {
    Display* d = XConnection();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    std::copy(words, words + 5, e.xclient.data.l);
    // Event mask 0: the event goes to the client that made the window.
    XSendEvent(d, to, False, NoEventMask, &e);
    XFlush(d);
}

void WriteProperty(BusId window, unsigned long property, const std::string& bytes) {
    XChangeProperty(XConnection(), window, property, property, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Reads and deletes a payload property; nullopt when it is missing, of another format,
// or larger than a payload may be.
std::optional<std::string> TakeProperty(BusId window, unsigned long property) {
    Display* d = XConnection();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> out;
    // A window gone meanwhile fails the request (an error the display expects).
    const int status = XGetWindowProperty(d, window, property, 0, static_cast<long>(kMaxPayload / 4), True,
                                          AnyPropertyType, &type, &format, &count, &after, &data);
    if (status == Success && type == property && format == 8 && after == 0 && data &&
        count <= kMaxPayload)
        out.emplace(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return out;
}

void SendReply(const Request& request, const Answer& answer) {
    Reply r;
    r.id = request.id;
    r.slot = request.slot;
    r.status = answer.status;
    r.replier = OwnBus();
    r.result = answer.result;
    r.extra[0] = answer.extra[0];
    r.extra[1] = answer.extra[1];
    if (answer.payload && request.slot != kNoSlot) {
        WriteProperty(request.sender, Atoms().replyData[request.slot], *answer.payload);
        r.status |= kReplyPayload;
    }
    long words[5];
    PackReply(r, words);
    SendClientMessage(request.sender, Atoms().reply, words);
}

void Serve(const Request& request) {
    std::optional<RequestPayload> payload;
    if (request.payload) {
        if (request.slot == kNoSlot) return SendReply(request, Gone());
        std::optional<std::string> bytes = TakeProperty(request.sender, Atoms().requestData[request.slot]);
        if (bytes)
            payload = DecodeRequestPayload(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
        // A payload announced but not readable: the request is refused, not guessed at.
        if (!payload) return SendReply(request, Gone());
    }
    Answer answer;
    switch (request.op) {
    case BusOp::Message: answer = ServeMessage(request, payload ? &*payload : nullptr); break;
    case BusOp::Call: answer = ServeCall(request, payload ? &*payload : nullptr); break;
    case BusOp::Dock: answer = ServeDock(request); break;
    case BusOp::Last: answer = Gone(); break;
    }
    // What the request changed is in the listing before the requester goes on.
    PublishListing();
    // The requester may have gone while it was served.
    if (IsKnownPeer(request.sender)) SendReply(request, answer);
}

void OnClientMessage(const XClientMessageEvent& e) {
    const BusAtoms& a = Atoms();
    if (e.message_type == a.reply) {
        // Replies nobody waits for (a forged one) do not pile up.
        if (g_arrived.size() >= static_cast<size_t>(kMaxNesting)) g_arrived.erase(g_arrived.begin());
        g_arrived.push_back(UnpackReply(e.data.l));
        return;
    }
    if (e.message_type == a.request) {
        std::optional<Request> r = UnpackRequest(e.data.l);
        // Only the suite's processes are served: the sender's window must carry the mark.
        if (r && MeetPeer(r->sender)) Serve(*r);
        return;
    }
    if (e.message_type == a.post) {
        const Post p = UnpackPost(e.data.l);
        if (MeetPeer(p.sender)) ServePost(p);
        return;
    }
    if (e.message_type == a.notice) {
        std::optional<Notice> n = UnpackNotice(e.data.l);
        if (n && IsKnownPeer(n->sender)) DropProxy({n->sender, n->handle, n->kind == NoticeKind::MenuGone});
    }
}

// The reply to request `id` from `peer`: a reply from anyone else is no answer to it.
std::optional<Reply> TakeArrived(uint16_t id, BusId peer) {
    auto it = std::find_if(g_arrived.begin(), g_arrived.end(),
                           [&](const Reply& r) { return r.id == id && r.replier == peer; });
    if (it == g_arrived.end()) return std::nullopt;
    Reply r = *it;
    g_arrived.erase(it);
    return r;
}

}  // namespace

std::optional<Outcome> Transact(BusId peer, Request request, const RequestPayload* payload) {
    Display* d = XConnection();
    if (!d || !OwnBus() || g_waiting >= kMaxNesting) return std::nullopt;
    if (payload && g_waiting >= kPayloadSlots) return std::nullopt;
    if (!MeetPeer(peer)) return std::nullopt;
    PublishListing();

    request.id = g_nextId++;
    if (g_nextId == 0) g_nextId = 1;
    request.slot = g_waiting < kPayloadSlots ? static_cast<uint8_t>(g_waiting) : kNoSlot;
    request.sender = OwnBus();
    request.payload = payload != nullptr;
    if (payload) {
        const std::vector<uint8_t> bytes = EncodeRequestPayload(*payload);
        WriteProperty(OwnBus(), Atoms().requestData[request.slot], std::string(bytes.begin(), bytes.end()));
    }
    long words[5];
    PackRequest(request, words);
    SendClientMessage(peer, Atoms().request, words);

    ++g_waiting;
    std::optional<Reply> reply;
    for (;;) {
        if ((reply = TakeArrived(request.id, peer))) break;
        // A peer that ends is forgotten as its DestroyNotify is handled, and that event
        // is one the wait takes: a gone peer cannot leave this loop blocked.
        if (!IsKnownPeer(peer)) break;
        XEvent e;
        XIfEvent(d, &e, IsBusEvent, nullptr);
        HandleBusEvent(e);
    }
    --g_waiting;
    // Other events were left queued: the program's loop must not sleep on the connection.
    if (XQLength(d) > 0) user::WakeQueue();
    if (!reply) return std::nullopt;

    Outcome out{*reply, std::nullopt};
    if ((reply->status & kReplyPayload) && request.slot != kNoSlot) {
        out.payload = TakeProperty(OwnBus(), Atoms().replyData[request.slot]);
        if (!out.payload) out.reply.status |= kReplyGone;
    }
    return out;
}

bool SendPost(BusId peer, const Post& post) {
    if (!OwnBus() || !MeetPeer(peer)) return false;
    long words[5];
    PackPost(post, words);
    SendClientMessage(peer, Atoms().post, words);
    return true;
}

void SendNotice(BusId peer, const Notice& notice) {
    if (!OwnBus()) return;
    long words[5];
    PackNotice(notice, words);
    SendClientMessage(peer, Atoms().notice, words);
}

void ServeArrivedBusEvents() {
    Display* d = XConnection();
    if (!d || !OwnBus() || !user::OnProgramThread()) return;
    XEvent e;
    while (XCheckIfEvent(d, &e, IsBusEvent, nullptr)) HandleBusEvent(e);
    XFlush(d);
    // The other events wait in the queue: the message loop must not sleep on the socket.
    if (XQLength(d) > 0) user::WakeQueue();
}

bool HandleBusEvent(XEvent& e) {
    if (!OwnBus()) return false;
    if (IsBusMessage(e)) {
        OnClientMessage(e.xclient);
        return true;
    }
    if (IsPeerEnd(e)) {
        PeerEnded(e.xdestroywindow.window);
        return true;
    }
    return false;
}

}  // namespace zq::x11
