// Timers: due times on a hand-stepped clock (coalescing, no drift, catching up, replacing,
// killing, task timers with their procedures), and one run on the real clock.
#include <gtest/gtest.h>

#include <vector>

#include "queue_fixture.h"
#include "user/queue.h"

namespace zq::user::test {
namespace {

using TimerTest = QueueFixture;

// The WM_TIMER messages taken at the current clock, as (window, id).
std::vector<std::pair<HWND, WPARAM>> TakeTimers() {
    std::vector<std::pair<HWND, WPARAM>> out;
    MSG msg;
    while (out.size() < 100 && PeekMessage(&msg, HWND(), WM_TIMER, WM_TIMER, PM_REMOVE))
        out.emplace_back(msg.hwnd, msg.wParam);
    return out;
}

TEST_F(TimerTest, FiresWhenDueAndNotBefore) {
    StepClock(1000);
    EXPECT_EQ(SetTimer(a_, 3, 10, nullptr), 3u);
    Clock() = 1009;
    EXPECT_TRUE(TakeTimers().empty());
    Clock() = 1010;
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    EXPECT_EQ(msg.hwnd, a_);
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_EQ(msg.lParam, 0);
    EXPECT_EQ(msg.time, 1010u);  // when it was made

    DispatchMessage(&msg);
    EXPECT_EQ(MessagesOf(a_), std::vector<UINT>{WM_TIMER});
}

// A program that is late by several periods gets one message, not a burst, and the timer
// goes on from then.
TEST_F(TimerTest, ALateProgramSeesOneMessageNotABurst) {
    StepClock(1000);
    SetTimer(a_, 1, 10, nullptr);
    Clock() = 1055;
    EXPECT_EQ(TakeTimers().size(), 1u);
    Clock() = 1064;
    EXPECT_TRUE(TakeTimers().empty());
    Clock() = 1065;
    EXPECT_EQ(TakeTimers().size(), 1u);
}

// Handled late by less than a period, the timer keeps to its grid of due times: the
// next one is due a period after the last due time, not a period after the handling.
TEST_F(TimerTest, DueTimesAdvanceByThePeriodWithoutDrift) {
    StepClock(2000);
    SetTimer(a_, 1, 10, nullptr);
    for (int tick = 1; tick <= 20; ++tick) {
        SCOPED_TRACE(tick);
        DWORD due = 2000 + 10 * tick;
        Clock() = due - 1;
        EXPECT_TRUE(TakeTimers().empty());
        Clock() = tick % 2 ? due + 7 : due;  // every other one handled 7 ms late
        EXPECT_EQ(TakeTimers().size(), 1u);
    }
}

TEST_F(TimerTest, DueTimesSurviveTheClockWrapping) {
    StepClock(0xFFFFFFF0u);
    SetTimer(a_, 1, 0x20, nullptr);
    Clock() = 0x0000000Fu;
    EXPECT_TRUE(TakeTimers().empty());
    Clock() = 0x00000010u;
    EXPECT_EQ(TakeTimers().size(), 1u);
}

TEST_F(TimerTest, SettingAgainReplacesThePeriodAndRestarts) {
    StepClock(1000);
    SetTimer(a_, 1, 10, nullptr);
    Clock() = 1008;
    EXPECT_EQ(SetTimer(a_, 1, 50, nullptr), 1u);
    Clock() = 1010;
    EXPECT_TRUE(TakeTimers().empty());
    Clock() = 1058;
    EXPECT_EQ(TakeTimers().size(), 1u);  // one timer, not two
    // The same id on another window is another timer.
    SetTimer(b_, 1, 50, nullptr);
    Clock() = 1108;
    EXPECT_EQ(TakeTimers().size(), 2u);
}

TEST_F(TimerTest, KillStopsOnlyThatTimer) {
    StepClock(1000);
    SetTimer(a_, 1, 10, nullptr);
    SetTimer(a_, 2, 10, nullptr);
    EXPECT_TRUE(KillTimer(a_, 1));
    EXPECT_FALSE(KillTimer(a_, 1));
    EXPECT_FALSE(KillTimer(b_, 2));
    Clock() = 1010;
    auto fired = TakeTimers();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].second, 2);
}

TEST_F(TimerTest, WindowFilterTakesOnlyThatWindowsTimer) {
    StepClock(1000);
    SetTimer(a_, 1, 10, nullptr);
    SetTimer(b_, 1, 5, nullptr);
    Clock() = 1010;
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, a_, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a_);
    EXPECT_FALSE(PeekMessage(&msg, a_, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b_);
}

TEST_F(TimerTest, InvalidAndDestroyedWindowsHaveNoTimers) {
    StepClock(1000);
    EXPECT_EQ(SetTimer(HWND(0x7777), 1, 10, nullptr), 0u);
    EXPECT_FALSE(KillTimer(HWND(0x7777), 1));
    HWND doomed = MakeWindow();
    ASSERT_TRUE(SetTimer(doomed, 1, 10, nullptr));
    DestroyWindow(doomed);
    EXPECT_EQ(SetTimer(doomed, 1, 10, nullptr), 0u);
    Clock() = 1010;
    EXPECT_TRUE(TakeTimers().empty());
    EXPECT_FALSE(KillTimer(doomed, 1));
}

TEST_F(TimerTest, PeriodZeroFiresAtTheNextMillisecond) {
    StepClock(1000);
    SetTimer(a_, 1, 0, nullptr);
    EXPECT_TRUE(TakeTimers().empty());
    Clock() = 1001;
    EXPECT_EQ(TakeTimers().size(), 1u);
}

struct ProcCall {
    HWND hwnd;
    UINT message;
    UINT id;
    DWORD time;
};
std::vector<ProcCall>& ProcCalls() {
    static std::vector<ProcCall> calls;
    return calls;
}
void RecordTimerProc(HWND hwnd, UINT message, UINT id, DWORD time) {
    ProcCalls().push_back({hwnd, message, id, time});
}

TEST_F(TimerTest, TaskTimersGetTheirOwnIdsAndCallTheirProcedure) {
    ProcCalls().clear();
    StepClock(1000);
    UINT first = SetTimer(HWND(), 99, 10, RecordTimerProc);
    UINT second = SetTimer(HWND(), 99, 20, RecordTimerProc);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);

    Clock() = 1010;
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_FALSE(msg.hwnd);
    EXPECT_EQ(msg.wParam, first);
    EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(&RecordTimerProc));
    DispatchMessage(&msg);
    ASSERT_EQ(ProcCalls().size(), 1u);
    EXPECT_FALSE(ProcCalls()[0].hwnd);
    EXPECT_EQ(ProcCalls()[0].message, UINT(WM_TIMER));
    EXPECT_EQ(ProcCalls()[0].id, first);
    EXPECT_EQ(ProcCalls()[0].time, 1010u);

    EXPECT_TRUE(KillTimer(HWND(), first));
    EXPECT_TRUE(KillTimer(HWND(), second));
    Clock() = 1100;
    EXPECT_TRUE(TakeTimers().empty());
}

TEST_F(TimerTest, AWindowTimersProcedureIsCalledInsteadOfTheWindows) {
    ProcCalls().clear();
    StepClock(1000);
    SetTimer(a_, 4, 10, RecordTimerProc);
    Clock() = 1010;
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    DispatchMessage(&msg);
    ASSERT_EQ(ProcCalls().size(), 1u);
    EXPECT_EQ(ProcCalls()[0].hwnd, a_);
    EXPECT_EQ(ProcCalls()[0].id, 4u);
    EXPECT_TRUE(MessagesOf(a_).empty());
}

// On the real clock: every other tick the handler is busy (waiting on another timer)
// until 3 ms after the next tick is due, then it catches up. Due times kept on the grid
// give twenty ticks in a little over 200 ms; reckoned from each handling they would come
// every 23 ms per pair, some 230 ms.
TEST_F(TimerTest, TwentyRealPeriodsDoNotDrift) {
    DWORD start = QueueTime();
    ASSERT_TRUE(SetTimer(a_, 1, 10, nullptr));
    MSG msg;
    DWORD last = start;
    for (int tick = 1; tick <= 20; ++tick) {
        ASSERT_TRUE(GetMessage(&msg, a_, WM_TIMER, WM_TIMER));
        EXPECT_GE(msg.time - start, DWORD(10 * tick)) << "early at tick " << tick;
        last = msg.time;
        SetTimer(b_, 2, tick % 2 ? 13 : 3, nullptr);
        ASSERT_TRUE(GetMessage(&msg, b_, WM_TIMER, WM_TIMER));
        KillTimer(b_, 2);
    }
    KillTimer(a_, 1);
    EXPECT_LT(last - start, 222u);
}

}  // namespace
}  // namespace zq::user::test
