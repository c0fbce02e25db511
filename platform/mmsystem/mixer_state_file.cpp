// Reading, checking and writing the virtual mixer's state file.
#include "mmsystem/mixer_state_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "kernel/native_write.h"
#include "mmsystem/mixer_values.h"

namespace zq::mm {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A decimal number that fits a LONG, or (for unsigned controls) a DWORD.
std::optional<LONG> ParseNumber(std::string_view s) {
    s = Trim(s);
    bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    if (s.empty() || s.size() > 10) return std::nullopt;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (negative) {
        if (v > 0x80000000ull) return std::nullopt;
        return static_cast<LONG>(-static_cast<int64_t>(v));
    }
    if (v > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<LONG>(static_cast<uint32_t>(v));
}

// The values of one line, or nullopt when they do not fit the control.
std::optional<std::vector<LONG>> ParseValues(const MixerControlModel& c, std::string_view text) {
    std::vector<LONG> values;
    while (true) {
        size_t comma = text.find(',');
        std::optional<LONG> v = ParseNumber(text.substr(0, comma));
        if (!v || values.size() >= c.valueCount()) return std::nullopt;
        values.push_back(*v);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (values.size() != c.valueCount() || NormalizeValues(c, values) != MMSYSERR_NOERROR) return std::nullopt;
    return values;
}

bool Stored(const MixerControlModel& c) { return !c.key.empty() && c.meter == MeterKind::None; }

}  // namespace

MixerValues DefaultMixerValues(const MixerModel& model) {
    MixerValues values;
    values.reserve(model.controls.size());
    for (const MixerControlModel& c : model.controls) values.push_back(c.defaults);
    return values;
}

MixerValues DecodeMixerState(const MixerModel& model, std::string_view text) {
    MixerValues values = DefaultMixerValues(model);
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const MixerControlModel* c = model.ControlByKey(Trim(line.substr(0, eq)));
        if (!c || !Stored(*c)) continue;
        if (auto v = ParseValues(*c, line.substr(eq + 1))) values[c->info.dwControlID - 1] = std::move(*v);
    }
    return values;
}

std::string EncodeMixerState(const MixerModel& model, const MixerValues& values) {
    std::string text = "# The virtual mixer's controls: their values by channel, or by item of a list.\n";
    for (size_t i = 0; i < model.controls.size() && i < values.size(); ++i) {
        const MixerControlModel& c = model.controls[i];
        if (!Stored(c)) continue;
        text += c.key;
        text += '=';
        for (size_t k = 0; k < values[i].size(); ++k) {
            if (k) text += ',';
            text += std::to_string(values[i][k]);
        }
        text += '\n';
    }
    return text;
}

MixerStateFile::MixerStateFile(std::string directory, std::string name)
    : directory_(std::move(directory)), name_(std::move(name)) {
    path_ = directory_ + "/" + name_;
    lockPath_ = path_ + ".lock";
}

bool MixerStateFile::PrepareDirectory() const {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    return std::filesystem::is_directory(directory_, ec);
}

std::optional<std::string> MixerStateFile::Read() const {
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> result;
    struct stat st{};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= kMaxStateBytes) {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kMaxStateBytes)
            text.append(buffer, static_cast<size_t>(n));
        if (n == 0 && text.size() <= kMaxStateBytes) result = std::move(text);
    }
    close(fd);
    return result;
}

bool MixerStateFile::Update(const std::function<std::optional<std::string>(const std::string&)>& edit) const {
    if (!PrepareDirectory()) return false;
    int lock = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) return false;
    while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    bool ok = true;
    std::optional<std::string> next = edit(Read().value_or(std::string()));
    if (next) {
        // NOTE: no fsync: a mixer setting lost in a power cut is not worth a disk flush
        // for every step of a fader; the rename still never leaves half a file.
        std::string temp = path_ + ".XXXXXX";
        int fd = mkostemp(temp.data(), O_CLOEXEC);
        ok = fd >= 0;
        if (ok) {
            ok = kernel::WriteAll(fd, *next);
            ok = close(fd) == 0 && ok;
            ok = ok && rename(temp.c_str(), path_.c_str()) == 0;
            if (!ok) unlink(temp.c_str());
        }
    }
    flock(lock, LOCK_UN);
    close(lock);
    return ok;
}

}  // namespace zq::mm
