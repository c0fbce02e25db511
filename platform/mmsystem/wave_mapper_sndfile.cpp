// The wave mapper's encoders of GSM 6.10, A-law and u-law: libsndfile writing a WAVE file
// of the program's format through virtual I/O, whose bytes of the data chunk are taken as
// they are written. libsndfile writes the header at offset 0 when it opens the file (and
// again at its first write and at the close), then the data in order from the end of the
// header, each GSM block as soon as its 320 samples are in and each A-law or u-law sample
// at once; so what is written from the end of the first header on, in order, is exactly
// the data chunk of the file libsndfile would write. Writes before that offset are header
// and are dropped, as is everything written while closing (a padded last block, the pad
// byte, the final header): the stream pads a last block itself. Any other write (data
// out of order, a header that grew into the data) means the assumption broke: the encoder
// fails rather than hand out misplaced bytes.
#include <algorithm>

#include "mmsystem/sndfile_library.h"
#include "mmsystem/wave_mapper_encoder.h"

namespace zq::mm {
namespace {

int SndfileSubtype(WORD tag) {
    switch (tag) {
    case WAVE_FORMAT_GSM610: return SF_FORMAT_GSM610;
    case WAVE_FORMAT_ALAW: return SF_FORMAT_ALAW;
    case WAVE_FORMAT_MULAW: return SF_FORMAT_ULAW;
    default: return 0;
    }
}

class SndfileEncoder final : public WaveEncoder {
public:
    ~SndfileEncoder() override {
        if (file_) {
            closing_ = true;
            sndfile::sf_close(file_);
        }
    }

    bool Open(const MappedFormat& f) {
        if (!sndfile::Available()) return false;
        SF_INFO info{};
        info.samplerate = static_cast<int>(f.pcm.rate);
        info.channels = static_cast<int>(f.pcm.channels);
        info.format = SF_FORMAT_WAV | SndfileSubtype(f.tag);
        if (!SndfileSubtype(f.tag) || !sndfile::sf_format_check(&info)) return false;
        static SF_VIRTUAL_IO io = {&Length, &Seek, &Read, &Write, &Tell};
        file_ = sndfile::sf_open_virtual(&io, SFM_WRITE, &info, this);
        if (!file_) return false;
        dataStart_ = pos_;
        opened_ = true;
        return !broken_;
    }

    bool Encode(const int16_t* pcm, size_t frames, std::vector<uint8_t>& out) override {
        if (broken_) return false;
        sink_ = &out;
        const sf_count_t n = sndfile::sf_writef_short(file_, pcm, static_cast<sf_count_t>(frames));
        sink_ = nullptr;
        if (n != static_cast<sf_count_t>(frames)) broken_ = true;
        return !broken_;
    }

private:
    static SndfileEncoder& Of(void* user) { return *static_cast<SndfileEncoder*>(user); }

    static sf_count_t Length(void* user) { return Of(user).length_; }
    static sf_count_t Tell(void* user) { return Of(user).pos_; }
    static sf_count_t Read(void*, sf_count_t, void*) { return 0; }  // written only

    static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
        SndfileEncoder& e = Of(user);
        sf_count_t base = whence == SEEK_CUR ? e.pos_ : whence == SEEK_END ? e.length_ : 0;
        if (base + offset < 0) return -1;
        e.pos_ = base + offset;
        return e.pos_;
    }

    static sf_count_t Write(const void* data, sf_count_t size, void* user) {
        SndfileEncoder& e = Of(user);
        e.Take(static_cast<const uint8_t*>(data), size);
        e.pos_ += size;
        e.length_ = std::max(e.length_, e.pos_);
        return size;
    }

    void Take(const uint8_t* data, sf_count_t size) {
        if (!opened_ || closing_ || size <= 0) return;
        if (pos_ + size <= dataStart_) return;  // the header, written again
        if (pos_ != dataStart_ + taken_ || !sink_) {
            broken_ = true;
            return;
        }
        sink_->insert(sink_->end(), data, data + size);
        taken_ += size;
    }

    SNDFILE* file_ = nullptr;
    sf_count_t pos_ = 0, length_ = 0;
    sf_count_t dataStart_ = 0;  // where the data chunk's bytes begin
    sf_count_t taken_ = 0;      // data bytes handed out
    bool opened_ = false, closing_ = false, broken_ = false;
    std::vector<uint8_t>* sink_ = nullptr;  // where Encode's output goes
};

}  // namespace

std::unique_ptr<WaveEncoder> MakeSndfileEncoder(const MappedFormat& format) {
    auto encoder = std::make_unique<SndfileEncoder>();
    if (!encoder->Open(format)) return nullptr;
    return encoder;
}

}  // namespace zq::mm
