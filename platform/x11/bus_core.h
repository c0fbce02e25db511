// Requests, replies, posts and notices on the wire, the wait for a reply, and the event
// handler that serves what other processes send (bus.h has the overview).
//
// A request's sender waits until its reply comes, or until the receiver's process is
// gone; meanwhile it takes from the X event stream only the bus's events (requests to
// it, replies, posts, notices, ends of peers) and serves them as they come, so sends can
// nest in both directions without deadlock. Every other event stays queued, in order,
// for the display.
#pragma once

#include <optional>
#include <string>

#include "x11/bus_wire.h"

union _XEvent;
typedef union _XEvent XEvent;

namespace zq::x11 {

// What a served request answers: the result, status bits (kReply*), two extra words and a
// payload for the requester (texts).
struct Answer {
    uint32_t result = 0;
    uint8_t status = 0;
    uint32_t extra[2]{};
    std::optional<std::string> payload;
};
inline Answer Gone() { return Answer{0, kReplyGone, {}, std::nullopt}; }

struct Outcome {
    Reply reply;
    std::optional<std::string> payload;  // when the reply brought one
};

// Sends a request (op and words filled in) with an optional payload and waits for the
// reply. nullopt when the peer is gone or goes meanwhile, or when the requests nest too
// deep.
std::optional<Outcome> Transact(BusId peer, Request request, const RequestPayload* payload = nullptr);
// Posts and notices do not wait.
bool SendPost(BusId peer, const Post& post);
void SendNotice(BusId peer, const Notice& notice);

// The handler the display's event loop calls first: true for the bus's own events.
bool HandleBusEvent(XEvent& event);
// Serves the bus's events that have arrived, leaving every other event queued: while
// the program waits outside its message loop (WinExec waiting for a program it started).
void ServeArrivedBusEvents();

}  // namespace zq::x11
