// Sending, broadcasting, dispatching and translating messages, and registered messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "queue_fixture.h"

namespace zq::user::test {
namespace {

using SendTest = QueueFixture;

constexpr UINT kPing = WM_USER + 10, kPong = WM_USER + 11, kBack = WM_USER + 12;

// a's procedure sends to b, whose procedure sends back to a: three procedures deep, each
// result built on the one below.
TEST_F(SendTest, NestedSendsReturnTheirProceduresResults) {
    CurrentHandler() = [this](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (hwnd == a_ && message == kPing) result = SendMessage(b_, kPong, 0, lParam) + 1;
        else if (hwnd == b_ && message == kPong) result = SendMessage(a_, kBack, 0, lParam) * 10;
        else if (hwnd == a_ && message == kBack) result = lParam;
        else return false;
        return true;
    };
    EXPECT_EQ(SendMessage(a_, kPing, 0, 7), 71);
    std::vector<Recorded> expected = {{a_, kPing, 0, 7}, {b_, kPong, 0, 7}, {a_, kBack, 0, 7}};
    ASSERT_EQ(Log().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Log()[i].hwnd, expected[i].hwnd);
        EXPECT_EQ(Log()[i].message, expected[i].message);
    }
    EXPECT_FALSE(InSendMessage());
    EXPECT_FALSE(ReplyMessage(1));
}

TEST_F(SendTest, SendingToAWindowThatIsGoneGivesZero) {
    HWND doomed = MakeWindow();
    DestroyWindow(doomed);
    EXPECT_EQ(SendMessage(doomed, kPing, 0, 0), 0);
    EXPECT_EQ(SendMessage(HWND(0x7777), kPing, 0, 0), 0);
    EXPECT_EQ(SendMessage(HWND(), kPing, 0, 0), 0);
}

int Pings(HWND hwnd) {
    int n = 0;
    for (UINT m : MessagesOf(hwnd)) n += m == kPing;
    return n;
}

// The receivers of a broadcast are the top-level windows, children left out; the first
// receiver may destroy the others on the way.
TEST_F(SendTest, BroadcastSendReachesTopLevelWindowsOnly) {
    HWND child = MakeWindow(WS_CHILD, a_);
    Log().clear();
    EXPECT_EQ(SendMessage(HWND_BROADCAST, kPing, 0, 0), 1);
    EXPECT_EQ(Pings(a_), 1);
    EXPECT_EQ(Pings(b_), 1);
    EXPECT_EQ(Pings(child), 0);

    HWND c = MakeWindow();
    Log().clear();
    const std::vector<HWND> ours = {a_, b_, c};
    CurrentHandler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == kPing && std::find(ours.begin(), ours.end(), hwnd) != ours.end())
            for (HWND other : ours)
                if (other != hwnd && IsWindow(other)) DestroyWindow(other);
        return false;
    };
    EXPECT_EQ(SendMessage(HWND_BROADCAST, kPing, 0, 0), 1);
    EXPECT_EQ(Pings(a_) + Pings(b_) + Pings(c), 1);
}

TEST_F(SendTest, BroadcastPostGivesEachTopLevelWindowACopyInItsPlace) {
    HWND child = MakeWindow(WS_CHILD, a_);
    TakeAll();
    PostMessage(a_, kPing, 0, 0);
    EXPECT_TRUE(PostMessage(HWND_BROADCAST, kPong, 3, 4));
    PostMessage(a_, kBack, 0, 0);

    std::vector<MSG> got = TakeAll();
    EXPECT_EQ(MessagesIn(got, a_), (std::vector<UINT>{kPing, kPong, kBack}));
    EXPECT_EQ(MessagesIn(got, b_), std::vector<UINT>{kPong});
    EXPECT_TRUE(MessagesIn(got, child).empty());
    EXPECT_TRUE(MessagesIn(got, HWND_BROADCAST).empty());
}

TEST_F(SendTest, DispatchCallsTheProcedureAndGivesItsResult) {
    CurrentHandler() = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        result = message == kPing ? wParam * 2 : 0;
        return message == kPing;
    };
    PostMessage(b_, kPing, 21, 0);
    PostAppMessage(HTASK(), kPong, 1, 2);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
    EXPECT_EQ(DispatchMessage(&msg), 42);
    // A message with no window reaches the loop but no procedure.
    ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
    EXPECT_FALSE(msg.hwnd);
    EXPECT_EQ(msg.message, kPong);
    Log().clear();
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_TRUE(Log().empty());
}

// A procedure may destroy its own window while it is dispatched to; what was still queued
// for it goes nowhere.
TEST_F(SendTest, DispatchSurvivesAProcedureDestroyingItsWindow) {
    HWND doomed = MakeWindow();
    CurrentHandler() = [doomed](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (hwnd != doomed || message != kPing) return false;
        DestroyWindow(hwnd);
        result = 0;
        return true;
    };
    PostMessage(doomed, kPing, 0, 0);
    PostMessage(doomed, kPong, 0, 0);
    PostMessage(a_, kBack, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    DispatchMessage(&msg);
    EXPECT_FALSE(IsWindow(doomed));
    EXPECT_EQ(DispatchMessage(&msg), 0);
    std::vector<MSG> rest = TakeAll();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].message, kBack);
}

TEST_F(SendTest, TranslateMakesACharacterOfAKeyDown) {
    const LPARAM keyData = 0x001E0001;  // repeat 1, scan code of A
    MSG key{a_, WM_KEYDOWN, 'A', keyData, 321, {7, 8}};
    EXPECT_TRUE(TranslateMessage(&key));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a_);
    EXPECT_EQ(msg.message, UINT(WM_CHAR));
    EXPECT_EQ(msg.wParam, 'a');
    EXPECT_EQ(msg.lParam, keyData);
    EXPECT_EQ(msg.time, 321u);

    const MSG others[] = {{a_, WM_KEYUP, 'A', keyData, 0, {}}, {a_, WM_SYSKEYUP, 'A', keyData, 0, {}}};
    for (const MSG& m : others) EXPECT_TRUE(TranslateMessage(&m));
    MSG notKey{a_, WM_LBUTTONDOWN, 0, 0, 0, {}};
    EXPECT_FALSE(TranslateMessage(&notKey));
    EXPECT_FALSE(TranslateMessage(nullptr));
    EXPECT_TRUE(TakeAll().empty());
}

TEST(RegisterWindowMessageTest, OneNumberPerNameWithoutRegardToCase) {
    UINT first = RegisterWindowMessage("ZqQueueTestMessage");
    EXPECT_GE(first, 0xC000u);
    EXPECT_LE(first, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("zqqueuetestMESSAGE"), first);
    UINT other = RegisterWindowMessage("ZqQueueTestOther");
    EXPECT_NE(other, first);
    EXPECT_GE(other, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(MAKEINTATOM(5)), 0u);
}

}  // namespace
}  // namespace zq::user::test
