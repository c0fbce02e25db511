// The fixture of the tests of classes, windows and DefWindowProc: windows of any class,
// style and instance made on request and destroyed when the test ends, a log that starts
// empty, and readers of where messages fell in it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/handles.h"
#include "test_support.h"
#include "user/backend.h"
#include "user/internal.h"
#include "windows.h"

namespace zq::user::test {

// A display backend that notes what it is told about top-level windows.
class NoticeBackend : public DisplayBackend {
public:
    struct Notice {
        const char* what;
        HWND hwnd;
        size_t logSize;  // how many messages had been recorded by then
    };
    void WindowCreated(Window* w) override { Note("created", w); }
    void WindowDestroyed(Window* w) override { Note("destroyed", w); }
    void TextChanged(Window* w) override { Note("text", w); }
    void BeginCaptionDrag(Window* w, POINT screen) override {
        Note("drag", w);
        dragAt = screen;
    }
    std::vector<Notice> notices;
    POINT dragAt{};

private:
    void Note(const char* what, Window* w) { notices.push_back({what, HandleOf(w), Log().size()}); }
};

class WindowsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PumpMessages();
        Log().clear();
        CurrentHandler() = nullptr;
    }

    void TearDown() override {
        CurrentHandler() = nullptr;
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (IsWindow(*it)) DestroyWindow(*it);
        PumpMessages();
        Log().clear();
        if (notices_) SetBackend(std::make_unique<DisplayBackend>());
    }

    // From here to the end of the test the backend notes what it is told.
    NoticeBackend& WatchBackend() {
        auto backend = std::make_unique<NoticeBackend>();
        notices_ = backend.get();
        SetBackend(std::move(backend));
        return *notices_;
    }

    struct Recipe {
        DWORD style = WS_POPUP;
        HWND parent{};
        int id = 0;
        RECT rect{10, 10, 210, 160};  // x, y, right, bottom
        const char* text = "";
        DWORD exStyle = 0;
        const char* className = nullptr;  // the recording class
        HINSTANCE instance{};
        void* param = nullptr;
    };

    HWND Make(const Recipe& s) {
        HWND hwnd = CreateWindowEx(s.exStyle, s.className ? s.className : RecordingClass(), s.text, s.style,
                                   s.rect.left, s.rect.top, s.rect.right - s.rect.left, s.rect.bottom - s.rect.top,
                                   s.parent, HMENU(s.id), s.instance, s.param);
        if (hwnd) made_.push_back(hwnd);
        return hwnd;
    }
    HWND Top(DWORD style = WS_POPUP) { return Make({.style = style}); }
    HWND Child(HWND parent, int id = 0, DWORD style = WS_CHILD) {
        return Make({.style = style, .parent = parent, .id = id, .rect = {5, 5, 55, 45}});
    }

    // Where the first `message` to `hwnd` lies in the log; -1 when it is not there.
    static int IndexOf(HWND hwnd, UINT message) {
        for (size_t i = 0; i < Log().size(); ++i)
            if (Log()[i].hwnd == hwnd && Log()[i].message == message) return static_cast<int>(i);
        return -1;
    }
    static std::vector<Recorded> Received(HWND hwnd, UINT message) {
        std::vector<Recorded> out;
        for (const Recorded& r : Log())
            if (r.hwnd == hwnd && r.message == message) out.push_back(r);
        return out;
    }
    static unsigned LiveWindows() { return kernel::CountHandles(kernel::HandleKind::Window); }

    std::vector<HWND> made_;
    NoticeBackend* notices_ = nullptr;
};

}  // namespace zq::user::test
