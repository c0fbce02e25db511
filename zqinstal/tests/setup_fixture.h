// The fixture of Setup's tests: a fresh data root whose C: holds a distribution disk
// folder and the destination, Setup's state pointed at them, the modal windows Setup
// shows (message boxes, the prompts) answered by steps a test queues, and helpers that
// make files: plain, gzip made by the gzip program, NE and PE files with version
// resources, DOS dates and times.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/dospath.h"
#include "kernel/dostime.h"
#include "kernel/tests/ver_test_files.h"
#include "setup_state.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_root.h"
#include "user/inject.h"
#include "user/tests/dialog_fixture.h"

namespace zq::setup::test {

namespace fs = std::filesystem;

// A modal window as a step sees it.
struct Modal {
    HWND hwnd;
    std::string caption;
    std::string text;  // a message box's text, or a prompt's first line (control 109)
};

// While it lives, files may grow only so far: writes beyond fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    void Lift() {
        if (!active_) return;
        active_ = false;
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
    bool active_ = true;
};

class SetupTest : public user::test::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ResetSetupState();
        lstrcpy(g_setup.title, "Setup");
        lstrcpy(g_setup.productName, "Audio Software");
        lstrcpy(g_setup.sourceDir, "C:\\DISK1\\");
        lstrcpy(g_setup.destDir, "c:\\audio");
        lstrcpy(g_setup.windowsDir, "c:\\windows");
        lstrcpy(g_setup.systemDir, "c:\\windows\\system");
        fs::create_directories(Native("DISK1"));
        fs::create_directories(Native("AUDIO"));
        fs::create_directories(Native("WINDOWS/SYSTEM"));
        Current() = this;
        timer_ = SetTimer(HWND(), 0, 2, DriveModal);
    }

    void TearDown() override {
        KillTimer(HWND(), timer_);
        Current() = nullptr;
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " answers were never asked for";
        ResetSetupState();
        DialogFixture::TearDown();
    }

    // ---- the modal windows Setup shows
    // Queues the next answer: a step run once a modal window is up and waiting.
    void Answer(std::function<void(const Modal&)> step) { answers_.push_back(std::move(step)); }
    // Answers the next modal window by pressing a button, after checking its text.
    void AnswerWith(int button, const std::string& expectText = "") {
        Answer([=](const Modal& m) {
            if (!expectText.empty()) {
                EXPECT_EQ(m.text, expectText) << "caption " << m.caption;
            }
            Press(m.hwnd, button);
        });
    }
    static void Press(HWND hwnd, int id) {
        PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(hwnd, id), BN_CLICKED));
    }
    // Every modal window shown so far, in order.
    const std::vector<Modal>& Shown() const { return shown_; }
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const Modal& m : shown_) texts.push_back(m.text);
        return texts;
    }
    int Beeps() const { return backend_->beeps; }

    static std::string WindowText(HWND hwnd) {
        char text[1024] = "";
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }
    static std::string ItemText(HWND hwnd, int id) { return WindowText(GetDlgItem(hwnd, id)); }

    // Keys typed into the modal window that has the focus (letters, digits, ":", "\", ".").
    static void TypeText(const std::string& text) {
        for (const char ch : text) {
            const unsigned char c = static_cast<unsigned char>(ch);
            UINT vk = std::toupper(c);
            bool shift = false;
            if (c == '.') vk = 0xBE;
            else if (c == '\\') vk = 0xDC;
            else if (c == ':') vk = 0xBA, shift = true;
            if (shift) TypeWith(VK_SHIFT, vk);
            else user::InjectKeyPress(vk);
        }
    }

    // ---- files under C:
    // Paths under C: are given with "/" and found without regard to case, as DOS finds
    // them (Setup names the files it installs as the script writes them).
    std::string Native(const std::string& relative) const {
        std::string native;
        if (kernel::DosToNative("C:\\" + Backslashed(relative), native)) return native;
        return root_.root() + "/" + relative;
    }
    void Write(const std::string& relative, const std::string& bytes) const {
        Remove(relative);
        root_.WriteFile(relative, bytes);
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(Native(relative), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool Exists(const std::string& relative) const { return fs::exists(Native(relative)); }
    void Remove(const std::string& relative) const {
        std::error_code ec;
        fs::remove(Native(relative), ec);
    }
    // The names in a folder, sorted.
    std::vector<std::string> Listing(const std::string& relative) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Native(relative), ec)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Gives a file a DOS date and time (its modification time).
    void Stamp(const std::string& relative, int year, int month, int day, int hour = 12, int minute = 0,
               int second = 0) const {
        const kernel::DosDateTime dos{DosDate(year, month, day), DosTime(hour, minute, second)};
        time_t moment = 0;
        ASSERT_TRUE(kernel::TimeFromDosDateTime(dos, moment));
        const auto when = std::chrono::system_clock::from_time_t(moment);
        fs::last_write_time(Native(relative), fs::file_time_type::clock::from_sys(when));
    }
    static WORD DosDate(int year, int month, int day) {
        return static_cast<WORD>((year - 1980) << 9 | month << 5 | day);
    }
    static WORD DosTime(int hour, int minute, int second) {
        return static_cast<WORD>(hour << 11 | minute << 5 | second / 2);
    }
    kernel::DosDateTime StampOf(const std::string& relative) const {
        DOSFINDDATA found{};
        const std::string dos = "C:\\" + Backslashed(relative);
        EXPECT_EQ(DosFindFirst(dos.c_str(), _A_NORMAL, &found), 0u) << dos;
        DosFindClose(&found);
        return {found.wr_date, found.wr_time};
    }
    static std::string Backslashed(std::string path) {
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }

    // A gzip file made by the gzip program from the bytes (with the original name stored
    // unless noName).
    std::string Gzip(const std::string& bytes, bool noName = false, const std::string& name = "data.bin") const {
        const std::string work = root_.dir() + "/gz";
        fs::create_directories(work);
        const std::string input = work + "/" + name;
        std::ofstream(input, std::ios::binary) << bytes;
        const std::string output = work + "/out.gz";
        RunGzip({"gzip", "-c", "-9", noName ? "-n" : "-N", input}, output);
        std::ifstream in(output, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // A gzip file with other header flags.
    static std::string WithFlags(std::string gz, char flags) {
        gz[3] = flags;
        return gz;
    }
    static void RunGzip(const std::vector<std::string>& args, const std::string& output) {
        ASSERT_EQ(zq::test::RunProgramToFile(args, output), 0) << "gzip failed (is it installed?)";
    }

    // Text of a given size that compresses well but not to nothing.
    static std::string Sample(size_t size, unsigned seed = 1) {
        std::string s;
        s.reserve(size);
        unsigned x = seed;
        while (s.size() < size) {
            x = x * 1103515245u + 12345u;
            s += "line " + std::to_string(x >> 16 & 0x3FF) + " of the sample\r\n";
        }
        s.resize(size);
        return s;
    }

    // An NE library whose version resource holds the version, the language (0: none) and
    // a description.
    static std::string NeFile(DWORD ms, DWORD ls, DWORD language) {
        std::vector<DWORD> translations;
        if (language) translations.push_back(language);
        return kernel::test::MakeNeFile(
            kernel::test::NarrowVersion(kernel::test::VersionTree(ms, ls, translations, {{"FileDescription", "NE"}})));
    }
    static std::string PeFile(DWORD ms, DWORD ls, DWORD language) {
        std::vector<DWORD> translations;
        if (language) translations.push_back(language);
        return kernel::test::MakePeFile(
            kernel::test::WideVersion(kernel::test::VersionTree(ms, ls, translations, {{"FileDescription", "PE"}})));
    }

    zq::test::TempRoot root_;

private:
    static SetupTest*& Current() {
        static SetupTest* current = nullptr;
        return current;
    }

    // Runs, from inside a modal loop, the next answer for the active window. A modal window
    // with no answer left is closed (and the test fails) rather than waited on for ever.
    static void DriveModal(HWND, UINT, UINT, DWORD) {
        SetupTest* self = Current();
        const HWND active = GetActiveWindow();
        if (!self || !active || self->inStep_) return;
        // A prompt's first line is control 109; a message box's text is its static -1.
        Modal m{active, WindowText(active), ItemText(active, GetDlgItem(active, 109) ? 109 : 0xFFFF)};
        self->shown_.push_back(m);
        if (self->answers_.empty()) {
            ADD_FAILURE() << "unexpected modal window \"" << m.caption << "\": " << m.text;
            EndDialog(active, IDCANCEL);
            return;
        }
        auto step = std::move(self->answers_.front());
        self->answers_.pop_front();
        self->inStep_ = true;
        step(m);
        self->inStep_ = false;
    }

    UINT timer_ = 0;
    bool inStep_ = false;
    std::deque<std::function<void(const Modal&)>> answers_;
    std::vector<Modal> shown_;
};

}  // namespace zq::setup::test
