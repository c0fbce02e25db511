// libsndfile behind the readers and writers of sound files.
#include "mmsystem/audio_sndfile.h"

#include <algorithm>
#include <cstring>

#include "mmsystem/sndfile_library.h"

namespace zq::mm {
namespace {

using Memory = SoundFileReader::Memory;

sf_count_t MemLength(void* user) { return static_cast<Memory*>(user)->size; }

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : m->size;
    sf_count_t pos = base + offset;
    if (pos < 0 || pos > m->size) return -1;
    m->pos = pos;
    return pos;
}

sf_count_t MemRead(void* out, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    sf_count_t n = std::clamp<sf_count_t>(m->size - m->pos, 0, count < 0 ? 0 : count);
    std::memcpy(out, m->data + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return n;
}

sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<Memory*>(user)->pos; }

}  // namespace

std::unique_ptr<SoundFileReader> SoundFileReader::OpenPath(const std::string& nativePath) {
    if (!sndfile::Available()) return nullptr;
    std::unique_ptr<SoundFileReader> r(new SoundFileReader);
    SF_INFO info{};
    r->file_ = sndfile::sf_open(nativePath.c_str(), SFM_READ, &info);
    if (!r->file_ || !r->Init()) return nullptr;
    return r;
}

std::unique_ptr<SoundFileReader> SoundFileReader::OpenMemory(const void* data, size_t size) {
    if (!sndfile::Available()) return nullptr;
    std::unique_ptr<SoundFileReader> r(new SoundFileReader);
    r->memory_ = {static_cast<const uint8_t*>(data), static_cast<int64_t>(size), 0};
    static SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    r->file_ = sndfile::sf_open_virtual(&io, SFM_READ, &info, &r->memory_);
    if (!r->file_ || !r->Init()) return nullptr;
    return r;
}

bool SoundFileReader::Init() {
    SF_INFO info{};
    sndfile::sf_command(file_, SFC_GET_CURRENT_SF_INFO, &info, sizeof info);
    if (info.samplerate <= 0 || info.channels <= 0 || info.channels > 64) return false;
    rate_ = static_cast<unsigned>(info.samplerate);
    channels_ = static_cast<unsigned>(info.channels);
    // Float data read as integers is scaled to the integers' full range.
    sndfile::sf_command(file_, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    return true;
}

SoundFileReader::~SoundFileReader() {
    if (file_) sndfile::sf_close(file_);
}

size_t SoundFileReader::Read(int16_t* out, size_t frames) {
    sf_count_t n = sndfile::sf_readf_short(file_, out, static_cast<sf_count_t>(frames));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

bool SoundFileReader::Rewind() { return sndfile::sf_seek(file_, 0, SEEK_SET) == 0; }

std::unique_ptr<WavWriter> WavWriter::Create(const std::string& nativePath, const PcmFormat& format) {
    if (!sndfile::Available()) return nullptr;
    SF_INFO info{};
    info.samplerate = static_cast<int>(format.rate);
    info.channels = static_cast<int>(format.channels);
    info.format = SF_FORMAT_WAV | (format.bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    std::unique_ptr<WavWriter> w(new WavWriter);
    w->file_ = sndfile::sf_open(nativePath.c_str(), SFM_WRITE, &info);
    if (!w->file_) return nullptr;
    return w;
}

WavWriter::~WavWriter() {
    if (file_) sndfile::sf_close(file_);
}

void WavWriter::Append(const uint8_t* data, size_t bytes) {
    // Raw bytes are the file's own sample layout (unsigned 8-bit, little-endian 16-bit).
    sndfile::sf_write_raw(file_, data, static_cast<sf_count_t>(bytes));
}

}  // namespace zq::mm
