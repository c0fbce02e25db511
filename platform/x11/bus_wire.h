// The bus's wire format: what the five 32-bit words of a client message carry for each
// kind of event, and the layout of the payloads that travel in window properties. Pure
// data, no X calls, so that it is tested on its own.
//
// Every event is a ClientMessage (format 32) sent to the receiver's bus window, its type
// one of four atoms (bus_atoms.h):
//   request  id|op|slot|flags, sender bus, then by op (BusOp below)
//   reply    id|status|slot, replier bus, result, extra0, extra1
//   post     sender bus, hwnd|message, wParam|descriptor, lParam, third-party bus
//   notice   sender bus, kind, handle
// A handle inside a message travels with its origin (whose table it belongs to), so that
// the receiver makes a proxy of it or takes it as its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::x11 {

using BusId = unsigned long;  // the XID of a process's bus window

enum class BusOp : uint8_t {
    Message,  // hwnd|message, wParam|descriptor, lParam
    Call,     // target|call op|handle-arg descriptor, arg0, arg1 (all args in the payload when it is there)
    Dock,     // parent|child, id|flags, 0: the sender's window goes into the receiver's
    Last
};

// Whose handle table a handle belongs to.
enum class Origin : uint8_t {
    None = 0,      // a plain value (or no handle)
    Sender = 1,    // the sender's own window or menu
    Receiver = 2,  // the receiver's own (the sender held a proxy for it)
    Third = 3,     // a third process's: its bus comes along
};

// A handle as it travels; `menu` tells a menu from a window.
struct WireHandle {
    Origin origin = Origin::None;
    bool menu = false;
    uint16_t value = 0;
    BusId thirdBus = 0;  // Origin::Third
};

// Three bits per handle position (origin, menu) in a 16-bit descriptor; bit 15 says a
// request payload is there.
inline constexpr int kPositions = 3;  // word parameter, long parameter's low and high word
inline constexpr uint16_t kDescriptorPayload = 0x8000;
uint16_t PackDescriptor(const WireHandle (&positions)[kPositions], bool payload);
void UnpackDescriptor(uint16_t descriptor, WireHandle (&positions)[kPositions]);

// Nested requests of one process name their payload properties by depth; a request
// nested deeper has no slot (kNoSlot) and carries no payload either way.
inline constexpr int kPayloadSlots = 15;
inline constexpr uint8_t kNoSlot = 15;

struct Request {
    uint16_t id = 0;
    BusOp op = BusOp::Last;
    uint8_t slot = 0;
    bool payload = false;  // a request payload waits in the sender's slot property
    BusId sender = 0;
    uint32_t words[3]{};   // by op, as above
};
void PackRequest(const Request& r, long out[5]);
std::optional<Request> UnpackRequest(const long in[5]);

// Reply status bits.
inline constexpr uint8_t kReplyOriginMask = 0x03;  // the result's origin when it is a handle
inline constexpr uint8_t kReplyMenu = 0x04;        // ... a menu
inline constexpr uint8_t kReplyPayload = 0x08;     // a reply payload waits in the slot property
inline constexpr uint8_t kReplyGone = 0x10;        // the target was no live window or menu

struct Reply {
    uint16_t id = 0;
    uint8_t status = 0;
    uint8_t slot = 0;
    BusId replier = 0;
    uint32_t result = 0;
    uint32_t extra[2]{};
};
void PackReply(const Reply& r, long out[5]);
Reply UnpackReply(const long in[5]);

struct Post {
    BusId sender = 0;
    uint16_t hwnd = 0;
    uint16_t message = 0;
    uint16_t wParam = 0;
    uint16_t descriptor = 0;
    uint32_t lParam = 0;
    BusId thirdBus = 0;  // the one third-party handle a post may carry
};
void PackPost(const Post& p, long out[5]);
Post UnpackPost(const long in[5]);

enum class NoticeKind : uint8_t { WindowGone = 1, MenuGone = 2 };
struct Notice {
    BusId sender = 0;
    NoticeKind kind = NoticeKind::WindowGone;
    uint16_t handle = 0;
};
void PackNotice(const Notice& n, long out[5]);
std::optional<Notice> UnpackNotice(const long in[5]);

// ---- payloads (properties of format 8)
// Never more than this is read from a property: larger ones are refused, not truncated.
inline constexpr size_t kMaxPayload = 64 * 1024;

// A request's payload: third-party handles by position, a call's arguments, a rectangle
// and a text.
struct RequestPayload {
    BusId thirdBus[kPositions]{};
    uint16_t thirdHandle[kPositions]{};
    int32_t args[6]{};
    bool hasRect = false;
    int16_t rect[4]{};
    std::string text;
    bool hasText = false;
};
std::vector<uint8_t> EncodeRequestPayload(const RequestPayload& p);
// nullopt when the bytes are not a whole payload of this layout.
std::optional<RequestPayload> DecodeRequestPayload(const uint8_t* data, size_t size);

// Rectangles travel as four 16-bit coordinates (the range of the 16-bit API), two per word.
uint32_t PackPoint(int x, int y);
void UnpackPoint(uint32_t word, int& x, int& y);

}  // namespace zq::x11
