// Helpers of the mixer tests: the virtual mixer over a fresh data root with the null
// device writing into a file, short calls for lines, controls and values, a window that
// records the mixer's notifications, and a program run in the background.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "mmsystem.h"
#include "testsupport/temp_root.h"
#include "wave_test_support.h"

namespace zq::mm::test {

// The virtual mixer of a fresh data root; the null device writes into output.wav there.
class VirtualMixerTest : public testing::Test {
protected:
    VirtualMixerTest();
    ~VirtualMixerTest() override;

    std::string OutputPath() const { return root.dir() + "/output.wav"; }
    std::string Path(const std::string& name) const { return root.dir() + "/" + name; }
    std::string StateFile() const { return root.dir() + "/mixer/state"; }

    zq::test::TempRoot root;
    AudioEnvironment env;
};

MIXERLINE Destination(HMIXEROBJ mixer, DWORD d);
MIXERLINE Source(HMIXEROBJ mixer, DWORD d, DWORD s);
std::vector<MIXERCONTROL> Controls(HMIXEROBJ mixer, const MIXERLINE& line);
// The first control of that type on the line (a control with dwControlID 0 when none).
MIXERCONTROL ControlOfType(HMIXEROBJ mixer, DWORD lineId, DWORD type);
// The control of that name anywhere on device 0.
MIXERCONTROL ControlNamed(HMIXEROBJ mixer, const std::string& name);

// Values of a control with `channels` channels and the control's items.
std::vector<LONG> GetValues(HMIXEROBJ mixer, const MIXERCONTROL& c, DWORD channels);
MMRESULT SetValues(HMIXEROBJ mixer, const MIXERCONTROL& c, std::vector<LONG> values, DWORD channels);

// A window that records MM_MIXM_LINE_CHANGE and MM_MIXM_CONTROL_CHANGE.
class MixerWindow {
public:
    MixerWindow();
    MixerWindow(const MixerWindow&) = delete;
    MixerWindow& operator=(const MixerWindow&) = delete;
    HWND hwnd() const { return window_.hwnd(); }
    struct Note {
        UINT message;
        WPARAM wParam;
        DWORD id;
    };
    const std::vector<Note>& notes() const { return notes_; }
    size_t Count(UINT message, DWORD id) const;
    void Clear() { notes_.clear(); }

private:
    MessageWindow window_;
    std::vector<Note> notes_;
};

// A program run in the background with its output into a pipe.
class BackgroundProgram {
public:
    explicit BackgroundProgram(const std::vector<std::string>& argv);
    ~BackgroundProgram();  // kills it when it still runs
    bool started() const { return pid_ > 0; }
    // Reads what it wrote until `text` shows up (bounded); false on timeout or its end.
    bool WaitForOutput(const std::string& text, unsigned timeoutMs = 5000);
    // Waits for its end (bounded) and gives its exit status, -1 when it did not end.
    int Wait(unsigned timeoutMs = 10000);
    const std::string& output() const { return output_; }

private:
    void ReadAvailable();
    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = -1;
    std::string output_;
};

std::string ToolPath(const std::string& name);  // a tool of the build's bin folder
std::string ProgramOnPath(const std::string& name);  // "" when $PATH has none

}  // namespace zq::mm::test
