// Finding and reading the sound that sndPlaySound plays.
#include "mmsystem/sound_source.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "kernel/dospath.h"
#include "windows.h"

namespace zq::mm {
namespace {

constexpr size_t kChunkFrames = 4096;
// A RIFF image is read only up to this length when nothing else bounds it.
constexpr uint32_t kMaxImageBytes = 256u << 20;

bool IsFile(const std::string& native) {
    struct stat st {};
    return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Trim(std::string s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(s[i])) ++i;
    return s.substr(i);
}

bool ResolveFile(const std::string& name, std::string& native) {
    if (name.empty()) return false;
    if (name[0] == '/' && IsFile(name)) {  // a native path
        native = name;
        return true;
    }
    OFSTRUCT ofs{};
    if (OpenFile(name.c_str(), &ofs, OF_EXIST) == HFILE_ERROR) return false;
    return kernel::DosToNative(ofs.szPathName, native) && IsFile(native);
}

uint32_t ReadLE32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

}  // namespace

bool LocateSound(const char* name, std::string& nativePath) {
    if (!name || !*name) return false;
    char entry[260] = "";
    // Keys that the profile functions refuse (with '=' or a line break) are only paths.
    if (!std::strpbrk(name, "=\r\n[]")) GetProfileString("sounds", name, "", entry, sizeof entry);
    std::string file = Trim(std::string(entry).substr(0, std::string(entry).find(',')));
    if (!file.empty() && ResolveFile(file, nativePath)) return true;
    return ResolveFile(name, nativePath);
}

std::unique_ptr<SoundSource> SoundSource::FromName(const char* name) {
    std::string native;
    if (!LocateSound(name, native)) return nullptr;
    std::unique_ptr<SoundSource> s(new SoundSource);
    if (!s->Init(SoundFileReader::OpenPath(native))) return nullptr;
    return s;
}

std::unique_ptr<SoundSource> SoundSource::FromMemory(const void* image) {
    if (!image) return nullptr;
    const auto* p = static_cast<const uint8_t*>(image);
    // NOTE: the RIFF size is all there is to go by for an arbitrary pointer; a memory
    // block that the pointer starts bounds it for real, header included.
    uint64_t limit = kMaxImageBytes;
    if (HGLOBAL block = GlobalHandle(image)) limit = std::min<uint64_t>(limit, GlobalSize(block));
    if (limit < 12 || std::memcmp(p, "RIFF", 4) != 0) return nullptr;
    const uint64_t size = std::min<uint64_t>(uint64_t(ReadLE32(p + 4)) + 8, limit);
    std::unique_ptr<SoundSource> s(new SoundSource);
    s->image_.assign(p, p + size);
    if (!s->Init(SoundFileReader::OpenMemory(s->image_.data(), s->image_.size()))) return nullptr;
    return s;
}

bool SoundSource::Init(std::unique_ptr<SoundFileReader> reader) {
    if (!reader) return false;
    reader_ = std::move(reader);
    format_.rate = std::clamp(reader_->rate(), kMinRate, kMaxRate);
    format_.channels = std::min(reader_->channels(), 2u);
    format_.bits = 16;
    converter_ = std::make_unique<PcmConverter>(reader_->rate(), reader_->channels(), format_);
    return !converter_->failed();
}

size_t SoundSource::Read(uint8_t* out, size_t bytes, bool loop) {
    const unsigned fb = format_.frameBytes();
    bytes -= bytes % fb;
    std::vector<int16_t> in(kChunkFrames * reader_->channels());
    bool rewound = false;
    while (converted_.size() - head_ < bytes && !ended_) {
        size_t n = reader_->Read(in.data(), kChunkFrames);
        if (n == 0 && loop && !rewound) {  // once per call, so that an empty sound cannot spin
            rewound = reader_->Rewind();
            if (rewound) continue;
        }
        if (n > 0) rewound = false;
        ended_ = n == 0;
        converter_->Push(in.data(), n, ended_, converted_);
        if (converter_->failed()) ended_ = true;
    }
    size_t take = std::min(bytes, converted_.size() - head_);
    take -= take % fb;
    std::memcpy(out, converted_.data() + head_, take);
    head_ += take;
    if (head_ == converted_.size()) {
        converted_.clear();
        head_ = 0;
    }
    return take;
}

}  // namespace zq::mm
