// Packing and unpacking the bus's client messages and payloads (bus_wire.h).
#include "x11/bus_wire.h"

namespace zq::x11 {
namespace {

// Client-message words carry 32 bits; Xlib hands them over in longs.
uint32_t Word(long v) { return static_cast<uint32_t>(static_cast<unsigned long>(v) & 0xFFFFFFFFu); }
long Long(uint32_t v) { return static_cast<long>(v); }

constexpr uint32_t kPayloadMagic = 0x5A514231;  // "ZQB1": the layout below

// Little-endian writing and bounds-checked reading of the payload's fields.
struct Writer {
    std::vector<uint8_t> bytes;
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
};

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool ok = true;
    bool Need(size_t n) {
        if (!ok || size - at < n) ok = false;
        return ok;
    }
    uint8_t U8() { return Need(1) ? data[at++] : 0; }
    uint16_t U16() {
        uint16_t lo = U8();
        return static_cast<uint16_t>(lo | (U8() << 8));
    }
    uint32_t U32() {
        uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
};

}  // namespace

uint16_t PackDescriptor(const WireHandle (&positions)[kPositions], bool payload) {
    uint16_t d = payload ? kDescriptorPayload : 0;
    for (int i = 0; i < kPositions; ++i) {
        const unsigned bits = static_cast<unsigned>(positions[i].origin) | (positions[i].menu ? 4u : 0u);
        d = static_cast<uint16_t>(d | (bits << (3 * i)));
    }
    return d;
}

void UnpackDescriptor(uint16_t descriptor, WireHandle (&positions)[kPositions]) {
    for (int i = 0; i < kPositions; ++i) {
        const unsigned bits = (descriptor >> (3 * i)) & 7u;
        positions[i].origin = static_cast<Origin>(bits & 3u);
        positions[i].menu = (bits & 4u) != 0;
    }
}

void PackRequest(const Request& r, long out[5]) {
    out[0] = Long(r.id | (static_cast<uint32_t>(r.op) << 16) | (static_cast<uint32_t>(r.slot & 0x0F) << 24) |
                  (r.payload ? 1u << 28 : 0u));
    out[1] = static_cast<long>(r.sender);
    for (int i = 0; i < 3; ++i) out[2 + i] = Long(r.words[i]);
}

std::optional<Request> UnpackRequest(const long in[5]) {
    const uint32_t head = Word(in[0]);
    Request r;
    r.id = static_cast<uint16_t>(head);
    const uint32_t op = (head >> 16) & 0xFF;
    if (op >= static_cast<uint32_t>(BusOp::Last)) return std::nullopt;
    r.op = static_cast<BusOp>(op);
    r.slot = static_cast<uint8_t>((head >> 24) & 0x0F);
    r.payload = (head >> 28) & 1u;
    r.sender = Word(in[1]);
    for (int i = 0; i < 3; ++i) r.words[i] = Word(in[2 + i]);
    return r;
}

void PackReply(const Reply& r, long out[5]) {
    out[0] = Long(r.id | (static_cast<uint32_t>(r.status) << 16) | (static_cast<uint32_t>(r.slot) << 24));
    out[1] = static_cast<long>(r.replier);
    out[2] = Long(r.result);
    out[3] = Long(r.extra[0]);
    out[4] = Long(r.extra[1]);
}

Reply UnpackReply(const long in[5]) {
    const uint32_t head = Word(in[0]);
    Reply r;
    r.id = static_cast<uint16_t>(head);
    r.status = static_cast<uint8_t>(head >> 16);
    r.slot = static_cast<uint8_t>(head >> 24);
    r.replier = Word(in[1]);
    r.result = Word(in[2]);
    r.extra[0] = Word(in[3]);
    r.extra[1] = Word(in[4]);
    return r;
}

void PackPost(const Post& p, long out[5]) {
    out[0] = static_cast<long>(p.sender);
    out[1] = Long(p.hwnd | (static_cast<uint32_t>(p.message) << 16));
    out[2] = Long(p.wParam | (static_cast<uint32_t>(p.descriptor) << 16));
    out[3] = Long(p.lParam);
    out[4] = static_cast<long>(p.thirdBus);
}

Post UnpackPost(const long in[5]) {
    Post p;
    p.sender = Word(in[0]);
    p.hwnd = static_cast<uint16_t>(Word(in[1]));
    p.message = static_cast<uint16_t>(Word(in[1]) >> 16);
    p.wParam = static_cast<uint16_t>(Word(in[2]));
    p.descriptor = static_cast<uint16_t>(Word(in[2]) >> 16);
    p.lParam = Word(in[3]);
    p.thirdBus = Word(in[4]);
    return p;
}

void PackNotice(const Notice& n, long out[5]) {
    out[0] = static_cast<long>(n.sender);
    out[1] = static_cast<long>(n.kind);
    out[2] = n.handle;
    out[3] = out[4] = 0;
}

std::optional<Notice> UnpackNotice(const long in[5]) {
    Notice n;
    n.sender = Word(in[0]);
    const uint32_t kind = Word(in[1]);
    if (kind != static_cast<uint32_t>(NoticeKind::WindowGone) && kind != static_cast<uint32_t>(NoticeKind::MenuGone))
        return std::nullopt;
    n.kind = static_cast<NoticeKind>(kind);
    n.handle = static_cast<uint16_t>(Word(in[2]));
    return n;
}

std::vector<uint8_t> EncodeRequestPayload(const RequestPayload& p) {
    Writer w;
    w.U32(kPayloadMagic);
    for (int i = 0; i < kPositions; ++i) {
        w.U32(static_cast<uint32_t>(p.thirdBus[i]));
        w.U16(p.thirdHandle[i]);
    }
    for (int32_t a : p.args) w.U32(static_cast<uint32_t>(a));
    w.U8(p.hasRect ? 1 : 0);
    for (int16_t c : p.rect) w.U16(static_cast<uint16_t>(c));
    w.U8(p.hasText ? 1 : 0);
    // The text is cut where the payload would outgrow what a receiver reads.
    const size_t room = kMaxPayload - w.bytes.size() - 4;
    const std::string_view text = std::string_view(p.text).substr(0, room);
    w.U32(static_cast<uint32_t>(text.size()));
    w.bytes.insert(w.bytes.end(), text.begin(), text.end());
    return w.bytes;
}

std::optional<RequestPayload> DecodeRequestPayload(const uint8_t* data, size_t size) {
    if (!data || size > kMaxPayload) return std::nullopt;
    Reader r{data, size};
    if (r.U32() != kPayloadMagic) return std::nullopt;
    RequestPayload p;
    for (int i = 0; i < kPositions; ++i) {
        p.thirdBus[i] = r.U32();
        p.thirdHandle[i] = r.U16();
    }
    for (int32_t& a : p.args) a = static_cast<int32_t>(r.U32());
    p.hasRect = r.U8() != 0;
    for (int16_t& c : p.rect) c = static_cast<int16_t>(r.U16());
    p.hasText = r.U8() != 0;
    const uint32_t length = r.U32();
    // The length is checked against what is really there before anything is copied.
    if (!r.ok || length != size - r.at) return std::nullopt;
    p.text.assign(reinterpret_cast<const char*>(data + r.at), length);
    return p;
}

uint32_t PackPoint(int x, int y) {
    return static_cast<uint16_t>(static_cast<int16_t>(x)) | (static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(y))) << 16);
}

void UnpackPoint(uint32_t word, int& x, int& y) {
    x = static_cast<int16_t>(word & 0xFFFF);
    y = static_cast<int16_t>(word >> 16);
}

}  // namespace zq::x11
