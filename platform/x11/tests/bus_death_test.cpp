// A program that dies leaves nothing behind: its windows vanish with its X connection,
// and every other program sees them gone at once, even one waiting for its answer.
#include "x11/tests/bus_fixture.h"

#include <atomic>
#include <string>
#include <thread>

#include "x11/foreign_proxies.h"

namespace zq::x11::test {
namespace {

using BusDeath = BusTest;

TEST_F(BusDeath, AKilledProgramsWindowsAreGoneForTheSurvivor) {
    pid_t pid = 0;
    const HWND peer = StartPeer("ZQ:BusDying", "Dying peer", &pid);
    ASSERT_TRUE(peer);
    const HWND edit = GetDlgItem(peer, PEER_EDIT_ID);
    ASSERT_TRUE(edit);
    ASSERT_EQ(SendMessage(peer, PEER_PING, 1, 1), 3);

    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    // Returns as soon as the server has taken the program's windows away: no waiting on
    // an answer that cannot come.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendMessage(peer, PEER_PING, 1, 1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(IsWindow(peer));
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_FALSE(PostMessage(peer, PEER_PING, 0, 0));
    char text[16] = "stale";
    EXPECT_EQ(GetWindowText(peer, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(FindWindow("ZQ:BusDying", nullptr), HWND());
    EXPECT_EQ(ProxyCount(), 0u) << "every proxy of the program died with it";

    // A program started afterwards is met afresh (the server may reuse the XIDs).
    const HWND again = StartPeer("ZQ:BusDying", "Second life");
    ASSERT_TRUE(again);
    EXPECT_EQ(SendMessage(again, PEER_PING, 2, 2), 5);
}

TEST_F(BusDeath, ASenderWaitingOnAProgramThatDiesGetsZero) {
    pid_t pid = 0;
    const HWND peer = StartPeer("ZQ:BusDying", "Busy peer", &pid);
    ASSERT_TRUE(peer);
    // The peer is killed while it handles the message this process waits on; the send
    // returns as soon as the server tells of the program's end.
    std::atomic<std::chrono::steady_clock::rep> killedAt{0};
    std::thread killer([pid, &killedAt] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        killedAt = std::chrono::steady_clock::now().time_since_epoch().count();
        kill(pid, SIGKILL);
    });
    EXPECT_EQ(SendMessage(peer, PEER_SLEEP, 5000, 0), 0);
    const auto returned = std::chrono::steady_clock::now();
    killer.join();
    const auto afterKill = returned - std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(killedAt));
    const double ms = std::chrono::duration<double, std::milli>(afterKill).count();
    RecordProperty("ms_from_kill_to_return", std::to_string(ms));
    EXPECT_LT(ms, 100) << "the sender waited on a program that was gone";
    EXPECT_FALSE(IsWindow(peer));
}

}  // namespace
}  // namespace zq::x11::test
