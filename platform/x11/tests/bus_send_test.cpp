// Sending and posting between processes: results, nesting in both directions, posted
// timers coalescing at the receiver, and what must not cross or must not be believed.
#include "x11/tests/bus_fixture.h"

#include <chrono>

#include "x11/bus_atoms.h"
#include "x11/bus_peers.h"
#include "x11/bus_wire.h"
#include "x11/foreign_proxies.h"

namespace zq::x11::test {
namespace {

struct Local {
    HWND peer;
    int pings = 0;
    int posted = 0;
    LPARAM postedLParam = 0;
};
Local g_local;

// This process's side of the nested exchanges: answers PEER_PING, and while answering
// the peer's ping asks the peer something itself.
LRESULT CALLBACK LocalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case PEER_PING:
        ++g_local.pings;
        return wParam * 100 + lParam + (wParam == 7 ? SendMessage(g_local.peer, PEER_PING, 1, 1) : 0);
    case PEER_POSTED:
        if (wParam == 42) ++g_local.posted, g_local.postedLParam = lParam;
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

class BusSend : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        g_local = {};
        local_ = MakeWindow("ZQ:BusLocal", "Local", LocalProc);
        g_local.peer = StartPeer("ZQ:BusPeer", "Send peer");
        ASSERT_TRUE(g_local.peer);
    }
    HWND local_;
};

TEST_F(BusSend, SendsNestInBothDirections) {
    const HWND peer = g_local.peer;
    EXPECT_EQ(SendMessage(peer, PEER_PING, 3, 4), 8);
    EXPECT_EQ(SendMessage(peer, PEER_PING, 0, -10), -9) << "results keep their sign";
    // Here -> peer -> here (which asks the peer once more while the peer waits) -> answers.
    EXPECT_EQ(SendMessage(peer, PEER_NESTED, WPARAM(local_), 5), (705 + 3) * 10);
    EXPECT_EQ(g_local.pings, 1);
}

TEST_F(BusSend, AThirdProgramsWindowTravelsAsThatProgramsOwn) {
    const HWND other = StartPeer("ZQ:BusOther", "Other peer");
    ASSERT_TRUE(other);
    // The first peer gets the second's window (a proxy here) and pings it directly.
    EXPECT_EQ(SendMessage(g_local.peer, PEER_NESTED, WPARAM(other), 5), (7 + 5 + 1) * 10);
}

TEST_F(BusSend, PostsGoBothWays) {
    EXPECT_TRUE(PostMessage(g_local.peer, PEER_POST_BACK, WPARAM(local_), 99));
    EXPECT_TRUE(PumpUntil([] { return g_local.posted == 1; }));
    EXPECT_EQ(g_local.postedLParam, 99);
}

TEST_F(BusSend, PostedTimersCoalesceAtTheReceiver) {
    const HWND peer = g_local.peer;
    // The peer is busy while five ticks arrive; the ticks' long parameter (a timer
    // procedure in the sender) must not be called in the receiver. The peer sleeps long
    // enough for the posts to be made on a loaded machine (a sanitizer build, say).
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PostMessage(peer, PEER_SLEEP, 1000, 0));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(PostMessage(peer, WM_TIMER, 1000, 0x1234));
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(900))
        GTEST_SKIP() << "the machine was too slow to post the ticks while the peer slept";
    // Posts are handled in order: once this one comes back, the ticks have been handled.
    ASSERT_TRUE(PostMessage(peer, PEER_POST_BACK, WPARAM(local_), 1));
    ASSERT_TRUE(PumpUntil([] { return g_local.posted == 1; }));
    EXPECT_EQ(SendMessage(peer, PEER_TICKS, 0, 0), 1);
    // A tick that arrives once the last is handled counts again.
    ASSERT_TRUE(PostMessage(peer, WM_TIMER, 1000, 0));
    ASSERT_TRUE(PostMessage(peer, PEER_POST_BACK, WPARAM(local_), 2));
    ASSERT_TRUE(PumpUntil([] { return g_local.posted == 2; }));
    EXPECT_EQ(SendMessage(peer, PEER_TICKS, 0, 0), 2);
}

TEST_F(BusSend, PointersOfTheSenderDoNotCross) {
    const HWND peer = g_local.peer;
    CREATESTRUCT cs{};
    EXPECT_EQ(SendMessage(peer, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)), 0);
    EXPECT_FALSE(PostMessage(peer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("posted text")));
    // A control's messages take pointers as often as not: none reaches another's control.
    char line[32] = "untouched";
    const HWND edit = GetDlgItem(peer, PEER_EDIT_ID);
    ASSERT_TRUE(edit);
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line)), 0);
    EXPECT_STREQ(line, "untouched");
    EXPECT_EQ(SendMessage(peer, PEER_PING, 1, 1), 3) << "the peer is still there";
}

TEST_F(BusSend, RequestsFromWindowsWithoutTheSuitesMarkAreIgnored) {
    const HWND peer = g_local.peer;
    BusId peerBus = 0;
    for (BusId bus : RegisteredBuses())
        if (bus != OwnBus() && MeetPeer(bus)) peerBus = bus;
    ASSERT_TRUE(peerBus);
    const std::optional<ProxyTarget> target = TargetOf(static_cast<uint16_t>(peer));
    ASSERT_TRUE(target);

    // Another client, not of the suite, asks the peer to close its window.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_TRUE(other);
    const ::Window stranger = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    Request r;
    r.op = BusOp::Message;
    r.id = 1;
    r.sender = stranger;
    r.words[0] = target->handle | (static_cast<uint32_t>(WM_CLOSE) << 16);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = peerBus;
    e.xclient.message_type = XInternAtom(other, "_ZQ_BUS_REQUEST", False);
    e.xclient.format = 32;
    PackRequest(r, e.xclient.data.l);
    XSendEvent(other, peerBus, False, NoEventMask, &e);
    XSync(other, False);

    EXPECT_EQ(SendMessage(peer, PEER_PING, 1, 1), 3) << "served after the forged request";
    EXPECT_TRUE(IsWindow(peer));
    XCloseDisplay(other);
}

}  // namespace
}  // namespace zq::x11::test
