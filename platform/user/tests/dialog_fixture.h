// The fixture of the dialog tests: a display backend counting beeps, a scriptable dialog
// procedure, a probe control whose WM_GETDLGCODE answer a test chooses, an owner window
// whose WM_ENTERIDLE runs the steps of a modal test, and key presses that are each
// carried through IsDialogMessage before the next.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "kernel/module.h"
#include "user/dialog_internal.h"

namespace zq::user::test {

// ---- the dialog procedure: every message logged, answers from the test's handler
using DialogHandler = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;
inline DialogHandler& CurrentDialogHandler() {
    static DialogHandler handler;
    return handler;
}

// Without a handler: TRUE for WM_INITDIALOG, and OK or Cancel end the dialog with their ID.
inline BOOL TestDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    if (CurrentDialogHandler()) return CurrentDialogHandler()(hwnd, message, wParam, lParam);
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(hwnd, wParam);
        return TRUE;
    }
    return FALSE;
}

// ---- the probe control: logs what it gets and answers WM_GETDLGCODE with ProbeCodes()[id]
inline std::map<int, LRESULT>& ProbeCodes() {
    static std::map<int, LRESULT> codes;
    return codes;
}

inline LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    switch (message) {
    case WM_GETDLGCODE: {
        auto it = ProbeCodes().find(GetDlgCtrlID(hwnd));
        return it == ProbeCodes().end() ? 0 : it->second;
    }
    case BM_SETSTYLE:
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((GetWindowLong(hwnd, GWL_STYLE) & ~0x0FL) | (wParam & 0x0F)));
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

inline const char* ProbeClass() {
    static const char* name = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = ProbeProc;
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = "ZqDlgProbe";
        RegisterClass(&wc);
        return "ZqDlgProbe";
    }();
    return name;
}

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ProbeClass();
        auto backend = std::make_unique<RecordingBackend>();
        backend_ = backend.get();
        SetBackend(std::move(backend));
        PumpMessages();
        Log().clear();
        CurrentHandler() = nullptr;
        CurrentDialogHandler() = nullptr;
        ProbeCodes().clear();
    }

    void TearDown() override {
        CurrentHandler() = nullptr;
        CurrentDialogHandler() = nullptr;
        idleSteps_.clear();
        ReleaseCapture();
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (IsWindow(*it)) DestroyWindow(*it);
        PumpMessages();
        Log().clear();
        ProbeCodes().clear();
        SetBackend(std::make_unique<DisplayBackend>());
        for (int vk = 1; vk < 0xFF; ++vk) EXPECT_GE(GetAsyncKeyState(vk), 0) << "key " << vk << " left down";
        std::array<BYTE, 256> none{};
        SetKeyboardState(none.data());
    }

    static HINSTANCE Instance() { return kernel::ProgramInstance(); }

    // A shown top-level window, destroyed at the end of the test. Its WM_ENTERIDLE runs the
    // next idle step (see Idle).
    HWND Owner(RECT r = {100, 80, 500, 400}) {
        const HWND hwnd = CreateWindow(RecordingClass(), "Owner", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, r.left,
                                       r.top, r.right - r.left, r.bottom - r.top, HWND(), HMENU(), HINSTANCE(),
                                       nullptr);
        EXPECT_TRUE(hwnd);
        made_.push_back(hwnd);
        CurrentHandler() = [this](HWND, UINT m, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (m == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) RunIdleStep(HWND(LOWORD(lParam)));
            return false;
        };
        PumpMessages();
        return hwnd;
    }

    // Steps a modal loop runs, one each time it falls idle, given the dialog. When they are
    // used up while the dialog is still there, the dialog is destroyed (and the test fails)
    // rather than the loop waiting for ever. Steps inject input for the loop to read.
    void Idle(std::function<void(HWND)> step) { idleSteps_.push_back(std::move(step)); }
    void RunIdleStep(HWND dialog) {
        if (idleSteps_.empty()) {
            ADD_FAILURE() << "the modal loop is still waiting after the last step";
            DestroyWindow(dialog);
            return;
        }
        auto step = std::move(idleSteps_.front());
        idleSteps_.pop_front();
        step(dialog);
        // The loop comes back to idle even when the step queued nothing.
        if (IsWindow(dialog)) PostMessage(dialog, WM_NULL, 0, 0);
    }

    // A modeless dialog of an in-memory template, destroyed at the end of the test.
    HWND Modeless(const DialogTemplateWriter& t, HWND owner = HWND(), LPARAM param = 0) {
        const HWND dialog = CreateDialogIndirectParam(Instance(), t.Bytes().data(), owner, TestDialogProc, param);
        if (dialog) made_.push_back(dialog);
        return dialog;
    }
    HWND Keep(HWND hwnd) {
        if (hwnd) made_.push_back(hwnd);
        return hwnd;
    }

    // Runs the queue through IsDialogMessage for the dialog, as a program's loop does.
    static void PumpDialog(HWND dialog) {
        MSG msg;
        for (int guard = 0; guard < 100000 && PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE) && msg.message != WM_TIMER;
             ++guard) {
            PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE);
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }

    // Keys pressed one after the other, each handled before the next is injected (input
    // goes to the window that has the focus when it is injected).
    static void Press(HWND dialog, UINT vk) {
        InjectKeyPress(vk);
        PumpDialog(dialog);
    }
    static void PressWith(HWND dialog, UINT modifier, UINT vk) {
        InjectKey(modifier, true);
        PumpDialog(dialog);
        InjectKeyPress(vk);
        PumpDialog(dialog);
        InjectKey(modifier, false);
        PumpDialog(dialog);
    }
    // For a modal loop: keys injected from an idle step, which the loop itself then reads.
    static void Type(std::initializer_list<UINT> keys) {
        for (UINT vk : keys) InjectKeyPress(vk);
    }
    static void TypeWith(UINT modifier, UINT vk) {
        InjectKey(modifier, true);
        InjectKeyPress(vk);
        InjectKey(modifier, false);
    }

    // The IDs of the WM_COMMAND messages a window got, with their notification codes.
    static std::vector<std::pair<int, WORD>> Commands(HWND hwnd) {
        std::vector<std::pair<int, WORD>> out;
        for (const Recorded& r : Log())
            if (r.hwnd == hwnd && r.message == WM_COMMAND) out.emplace_back(r.wParam, HIWORD(r.lParam));
        return out;
    }
    static std::vector<Recorded> Received(HWND hwnd, UINT message) {
        std::vector<Recorded> out;
        for (const Recorded& r : Log())
            if (r.hwnd == hwnd && r.message == message) out.push_back(r);
        return out;
    }

    // A control's rectangle in its dialog's client coordinates.
    static RECT RectInParent(HWND control) {
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(HWND(), GetParent(control), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    RecordingBackend* backend_ = nullptr;
    std::vector<HWND> made_;
    std::deque<std::function<void(HWND)>> idleSteps_;
};

}  // namespace zq::user::test
