// The message queue: the order of retrieval, filters, PM_NOREMOVE, the quit message,
// messages of destroyed windows, input stamps and status, and posts from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "queue_fixture.h"
#include "user/backend.h"
#include "user/queue.h"

namespace zq::user::test {
namespace {

constexpr UINT kFirst = WM_USER + 1, kSecond = WM_USER + 2, kThird = WM_USER + 3, kFourth = WM_USER + 4;

MSG Input(HWND hwnd, UINT message, WPARAM wParam, int x, int y, DWORD time) {
    return MSG{hwnd, message, wParam, MAKELPARAM(x, y), time, {x, y}};
}

using QueueTest = QueueFixture;

TEST_F(QueueTest, PostedThenQuitThenInputThenPaintThenTimer) {
    HWND shown = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    TakeAll();
    StepClock(5000);
    ASSERT_TRUE(SetTimer(a_, 7, 10, nullptr));
    Clock() += 10;

    InvalidateRect(shown, nullptr, TRUE);
    PostInput(Input(a_, WM_MOUSEMOVE, 0, 3, 4, 4990));
    PostMessage(a_, kFirst, 1, 0);
    PostQuitMessage(3);
    // Posted after the quit still comes before it.
    PostMessage(b_, kSecond, 2, 0);

    std::vector<MSG> got = TakeAll();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, kFirst);
    EXPECT_EQ(got[1].message, kSecond);
    EXPECT_EQ(got[2].message, UINT(WM_QUIT));
    EXPECT_EQ(got[2].wParam, 3);
    EXPECT_FALSE(got[2].hwnd);
    EXPECT_EQ(got[3].message, UINT(WM_MOUSEMOVE));
    EXPECT_EQ(got[4].message, UINT(WM_PAINT));
    EXPECT_EQ(got[4].hwnd, shown);

    MSG timer;
    ASSERT_TRUE(PeekMessage(&timer, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(timer.message, UINT(WM_TIMER));
    EXPECT_EQ(timer.hwnd, a_);
    EXPECT_EQ(timer.wParam, 7);
    EXPECT_FALSE(PeekMessage(&timer, HWND(), 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, GetMessageReturnsFalseForQuitWithItsCode) {
    PostQuitMessage(42);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 42);
    // Taken once: the queue is empty again.
    EXPECT_FALSE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
}

// Each case takes one message from the same queue; what it leaves must still be there in
// the original order.
TEST_F(QueueTest, FiltersTakeOnlyWhatTheyNameAndLeaveTheRestInOrder) {
    enum Target { kNone, kA, kB };
    auto window = [this](Target t) { return t == kA ? a_ : t == kB ? b_ : HWND(); };
    struct Posting {
        Target target;
        UINT message;
    };
    const std::vector<Posting> queue = {{kA, kFirst}, {kB, kSecond}, {kA, kThird}, {kNone, kFourth}};
    struct Case {
        const char* name;
        Target filter;
        UINT first, last;
        int taken;  // index into `queue`, -1: nothing
    };
    const Case cases[] = {
        {"any", kNone, 0, 0, 0},
        {"window b", kB, 0, 0, 1},
        {"window a, later range", kA, kThird, kFourth, 2},
        {"range only", kNone, kSecond, kFourth, 1},
        {"no-window message by range", kNone, kFourth, kFourth, 3},
        {"window b, range of a's", kB, kFirst, kFirst, -1},
        {"range of nothing", kNone, WM_USER + 100, WM_USER + 200, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Posting& p : queue) PostMessage(window(p.target), p.message, 0, 0);
        MSG msg;
        HWND filter = window(c.filter);
        BOOL found = PeekMessage(&msg, filter, c.first, c.last, PM_REMOVE);
        std::vector<UINT> expected;
        for (size_t i = 0; i < queue.size(); ++i)
            if (static_cast<int>(i) != c.taken) expected.push_back(queue[i].message);
        if (c.taken < 0) {
            EXPECT_FALSE(found);
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(msg.message, queue[c.taken].message);
        }
        std::vector<UINT> rest;
        for (const MSG& m : TakeAll()) rest.push_back(m.message);
        EXPECT_EQ(rest, expected);
    }
}

TEST_F(QueueTest, RangesApplyToQuitPaintAndTimerToo) {
    HWND shown = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    TakeAll();
    StepClock(100);
    SetTimer(a_, 1, 5, nullptr);
    Clock() += 5;
    InvalidateRect(shown, nullptr, FALSE);
    PostQuitMessage(0);

    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_PAINT));
    DispatchMessage(&msg);
    // The quit message has no window: a window filter never takes it.
    EXPECT_FALSE(PeekMessage(&msg, a_, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&msg, HWND(), WM_USER, WM_USER + 10, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    KillTimer(a_, 1);
}

TEST_F(QueueTest, NoRemoveLeavesPostedPaintAndTimerInPlace) {
    HWND shown = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    TakeAll();
    StepClock(100);
    SetTimer(a_, 1, 5, nullptr);
    Clock() += 5;
    InvalidateRect(shown, nullptr, FALSE);
    PostMessage(b_, kFirst, 9, 0);

    for (UINT wanted : {kFirst, UINT(WM_PAINT), UINT(WM_TIMER)}) {
        SCOPED_TRACE(wanted);
        MSG peeked, again, taken;
        UINT first = wanted == kFirst ? 0 : wanted, last = first;
        ASSERT_TRUE(PeekMessage(&peeked, HWND(), first, last, PM_NOREMOVE));
        ASSERT_TRUE(PeekMessage(&again, HWND(), first, last, PM_NOREMOVE | PM_NOYIELD));
        ASSERT_TRUE(PeekMessage(&taken, HWND(), first, last, PM_REMOVE));
        EXPECT_EQ(peeked.message, wanted);
        EXPECT_EQ(again.message, wanted);
        EXPECT_EQ(taken.message, wanted);
        EXPECT_EQ(taken.hwnd, peeked.hwnd);
        if (wanted == WM_PAINT) DispatchMessage(&taken);
    }
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    KillTimer(a_, 1);
}

TEST_F(QueueTest, MessagesOfDestroyedWindowsAreDropped) {
    HWND doomed = MakeWindow();
    PostMessage(doomed, kFirst, 0, 0);
    PostMessage(a_, kSecond, 0, 0);
    PostInput(Input(doomed, WM_LBUTTONUP, 0, 1, 1, 10));
    ASSERT_TRUE(SetTimer(doomed, 5, 1, nullptr));
    DestroyWindow(doomed);

    std::vector<MSG> got = TakeAll();
    EXPECT_TRUE(MessagesIn(got, doomed).empty());
    EXPECT_EQ(MessagesIn(got, a_), std::vector<UINT>{kSecond});
    EXPECT_FALSE(PostMessage(doomed, kFirst, 0, 0));
}

TEST_F(QueueTest, InvalidWindowsFailWithoutHarm) {
    const HWND invalid(0x7777);
    MSG msg{};
    EXPECT_FALSE(PostMessage(invalid, kFirst, 0, 0));
    EXPECT_FALSE(PeekMessage(&msg, invalid, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetMessage(&msg, invalid, 0, 0), -1);  // instead of waiting for ever
    EXPECT_FALSE(PeekMessage(nullptr, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(GetMessage(nullptr, HWND(), 0, 0), -1);
    MSG toInvalid{invalid, kFirst, 0, 0, 0, {}};
    EXPECT_EQ(DispatchMessage(&toInvalid), 0);
    EXPECT_EQ(DispatchMessage(nullptr), 0);
    EXPECT_TRUE(TakeAll().empty());
}

TEST_F(QueueTest, InputKeepsItsOwnStampsAndSetsTheMessageTimeAndPosition) {
    PostInput(Input(a_, WM_LBUTTONDOWN, MK_LBUTTON, 30, 40, 1234));
    PostInput(Input(a_, WM_LBUTTONUP, 0, 31, 41, 1240));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(msg.time, 1234u);
    EXPECT_EQ(GetMessageTime(), 1234u);
    EXPECT_EQ(GetMessagePos(), DWORD(MAKELONG(30, 40)));
    // A look without removing does not move the message time on.
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(GetMessageTime(), 1234u);
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(GetMessageTime(), 1240u);
    EXPECT_EQ(GetMessagePos(), DWORD(MAKELONG(31, 41)));

    StepClock(777);
    PostMessage(a_, kFirst, 0, 0);
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.time, 777u);
    EXPECT_EQ(GetMessageTime(), 777u);
}

TEST_F(QueueTest, MouseMovesCoalesceButClicksDoNot) {
    PostInput(Input(a_, WM_MOUSEMOVE, 0, 1, 1, 10));
    PostInput(Input(a_, WM_MOUSEMOVE, 0, 2, 2, 11));
    PostInput(Input(a_, WM_LBUTTONDOWN, MK_LBUTTON, 2, 2, 12));
    PostInput(Input(a_, WM_LBUTTONUP, 0, 2, 2, 13));
    PostInput(Input(a_, WM_MOUSEMOVE, 0, 5, 5, 14));
    PostInput(Input(b_, WM_MOUSEMOVE, 0, 6, 6, 15));

    std::vector<MSG> got = TakeAll();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, UINT(WM_MOUSEMOVE));
    EXPECT_EQ(got[0].pt.x, 2);  // the later move replaced the earlier one
    EXPECT_EQ(got[1].message, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(got[2].message, UINT(WM_LBUTTONUP));
    EXPECT_EQ(got[3].hwnd, a_);
    EXPECT_EQ(got[4].hwnd, b_);
}

TEST_F(QueueTest, QueueStatusTellsWhatWaitsAndWhatIsNew) {
    EXPECT_FALSE(GetInputState());
    GetQueueStatus(QS_ALLINPUT);  // forget what arrived before

    PostMessage(a_, kFirst, 0, 0);
    DWORD status = GetQueueStatus(QS_ALLINPUT);
    EXPECT_EQ(HIWORD(status), QS_POSTMESSAGE);
    EXPECT_EQ(LOWORD(status), QS_POSTMESSAGE);
    // Still waiting, but no longer new.
    status = GetQueueStatus(QS_ALLINPUT);
    EXPECT_EQ(HIWORD(status), QS_POSTMESSAGE);
    EXPECT_EQ(LOWORD(status), 0);

    PostInput(Input(a_, WM_MOUSEMOVE, 0, 1, 1, 10));
    EXPECT_FALSE(GetInputState());  // moves are not what GetInputState looks for
    PostInput(Input(a_, WM_KEYDOWN, 'Q', 0, 0, 11));
    PostInput(MSG{a_, WM_KEYUP, 'Q', LPARAM(0xC0000001), 12, {0, 0}});  // leaves no key down
    EXPECT_TRUE(GetInputState());
    status = GetQueueStatus(QS_KEY | QS_MOUSE);
    EXPECT_EQ(HIWORD(status), QS_KEY | QS_MOUSEMOVE);
    EXPECT_EQ(LOWORD(status), QS_KEY | QS_MOUSEMOVE);

    TakeAll();
    EXPECT_FALSE(GetInputState());
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);
    EXPECT_TRUE(SetMessageQueue(120));
}

// A backend that reports the moment the queue is about to sleep.
class SleepReporter : public DisplayBackend {
public:
    std::function<void()> onFlush;
    void Flush() override {
        if (onFlush) onFlush();
    }
};

class ThreadedQueueTest : public QueueFixture {
protected:
    void SetUp() override {
        auto reporter = std::make_unique<SleepReporter>();
        reporter_ = reporter.get();
        SetBackend(std::move(reporter));
        QueueFixture::SetUp();
        // Should a wake-up be lost, this ends the wait (and the test fails) instead of hanging.
        guard_ = SetTimer(HWND(), 0, 5000, nullptr);
    }
    void TearDown() override {
        KillTimer(HWND(), guard_);
        QueueFixture::TearDown();
        SetBackend(std::make_unique<DisplayBackend>());
    }
    // Whether the wait ended by the guard rather than by what it waited for.
    bool GuardFired() const {
        MSG msg;
        return PeekMessage(&msg, HWND(), WM_TIMER, WM_TIMER, PM_NOREMOVE) && msg.wParam == guard_;
    }
    SleepReporter* reporter_ = nullptr;
    UINT guard_ = 0;
};

TEST_F(ThreadedQueueTest, PostFromAnotherThreadWakesBlockedGetMessage) {
    std::promise<void> sleeping;
    std::atomic<bool> told{false};
    reporter_->onFlush = [&] {
        if (!told.exchange(true)) sleeping.set_value();
    };
    std::thread poster([&, future = sleeping.get_future(), a = a_]() mutable {
        future.wait();
        PostMessage(a, kThird, 5, 6);
    });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
    poster.join();
    reporter_->onFlush = nullptr;
    EXPECT_FALSE(GuardFired());
    EXPECT_EQ(msg.message, kThird);
    EXPECT_EQ(msg.hwnd, a_);
    EXPECT_EQ(msg.wParam, 5);
    EXPECT_EQ(msg.lParam, 6);
}

TEST_F(ThreadedQueueTest, WaitMessageReturnsAtOnceWhenSomethingWaitsAndWakesForAPost) {
    PostMessage(a_, kFirst, 0, 0);
    EXPECT_TRUE(WaitMessage());
    EXPECT_EQ(TakeAll().size(), 1u);  // WaitMessage took nothing

    std::thread poster([a = a_] { PostMessage(a, kSecond, 0, 0); });
    EXPECT_TRUE(WaitMessage());
    poster.join();
    EXPECT_FALSE(GuardFired());
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kSecond);
}

TEST_F(ThreadedQueueTest, ConcurrentPostersLoseNothingAndKeepEachOnesOrder) {
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([t, a = a_] {
            for (int i = 0; i < kEach; ++i) PostMessage(a, WM_USER + t, WPARAM(i), 0);
        });
    std::vector<int> next(kThreads, 0);
    MSG msg;
    for (int received = 0; received < kThreads * kEach;) {
        ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
        ASSERT_EQ(msg.hwnd, a_) << "the guard timer fired: a post was lost";
        int t = static_cast<int>(msg.message - WM_USER);
        ASSERT_EQ(msg.wParam, next[t]);
        ++next[t];
        ++received;
    }
    for (std::thread& p : posters) p.join();
}

}  // namespace
}  // namespace zq::user::test

