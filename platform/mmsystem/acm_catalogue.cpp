// The formats of the compression manager. What it offers is what libsndfile can write
// into a WAVE file (asked with sf_format_check), so that whatever is chosen can be
// written and read back by the rest of the platform; the sizes of each format are
// computed by the documented rules of its tag. Without libsndfile nothing can be written
// or read back, and the catalogue is empty.
#include "acm_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mmsystem.h"
#include "mmsystem/sndfile_library.h"

namespace zq::mm {
namespace {

constexpr DWORD kUsualRates[] = {8000, 11025, 22050, 44100};
// The rates a suggestion may carry: what the wave devices take.
constexpr DWORD kLowestRate = 8000;
constexpr DWORD kHighestRate = 48000;

constexpr DWORD kFieldRestrictions = ACM_FORMATENUMF_WFORMATTAG | ACM_FORMATENUMF_NCHANNELS |
                                     ACM_FORMATENUMF_NSAMPLESPERSEC | ACM_FORMATENUMF_WBITSPERSAMPLE;
constexpr DWORD kAllRestrictions = kFieldRestrictions | ACM_FORMATENUMF_CONVERT | ACM_FORMATENUMF_SUGGEST |
                                   ACM_FORMATENUMF_HARDWARE | ACM_FORMATENUMF_INPUT | ACM_FORMATENUMF_OUTPUT;

const AcmTag kAllTags[] = {
    {WAVE_FORMAT_PCM, "PCM"},
    {WAVE_FORMAT_ALAW, "CCITT A-Law"},
    {WAVE_FORMAT_MULAW, "CCITT \xB5-Law"},  // cp1252, as every string of the platform
    {WAVE_FORMAT_IMA_ADPCM, "IMA ADPCM"},
    {WAVE_FORMAT_GSM610, "GSM 6.10"},
};

int SndfileSubtype(WORD tag, WORD bits) {
    switch (tag) {
    case WAVE_FORMAT_PCM: return bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16;
    case WAVE_FORMAT_ALAW: return SF_FORMAT_ALAW;
    case WAVE_FORMAT_MULAW: return SF_FORMAT_ULAW;
    case WAVE_FORMAT_IMA_ADPCM: return SF_FORMAT_IMA_ADPCM;
    case WAVE_FORMAT_GSM610: return SF_FORMAT_GSM610;
    default: return 0;
    }
}

bool SndfileWrites(WORD tag, WORD channels, DWORD rate, WORD bits) {
    if (!sndfile::Available()) return false;
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SndfileSubtype(tag, bits);
    return sndfile::sf_format_check(&info) != 0;
}

// The sample sizes a tag takes; 0 for GSM 6.10, which has none.
bool TakesBits(WORD tag, WORD bits) {
    switch (tag) {
    case WAVE_FORMAT_PCM: return bits == 8 || bits == 16;
    case WAVE_FORMAT_ALAW:
    case WAVE_FORMAT_MULAW: return bits == 8;
    case WAVE_FORMAT_IMA_ADPCM: return bits == 4;
    case WAVE_FORMAT_GSM610: return bits == 0;
    default: return false;
    }
}

WORD DefaultBits(WORD tag, const AcmFormat& source) {
    switch (tag) {
    case WAVE_FORMAT_PCM: return source.wfx.wFormatTag == WAVE_FORMAT_PCM ? source.wfx.wBitsPerSample : 16;
    case WAVE_FORMAT_IMA_ADPCM: return 4;
    case WAVE_FORMAT_GSM610: return 0;
    default: return 8;
    }
}

std::vector<AcmFormat> BuildFormatsOf(WORD tag) {
    std::vector<AcmFormat> out;
    const WORD bitsChoices[] = {8, 16, 4, 0};
    for (DWORD rate : kUsualRates)
        for (WORD bits : bitsChoices)
            for (WORD channels : {1, 2}) {
                AcmFormat f;
                if (TakesBits(tag, bits) && MakeAcmFormat(tag, channels, rate, bits, f)) out.push_back(f);
            }
    return out;
}

struct Catalogue {
    std::vector<AcmTag> tags;
    std::vector<std::vector<AcmFormat>> formats;  // per tag, in the order of `tags`
};

const Catalogue& TheCatalogue() {
    static const Catalogue catalogue = [] {
        Catalogue c;
        for (const AcmTag& t : kAllTags) {
            std::vector<AcmFormat> formats = BuildFormatsOf(t.tag);
            if (formats.empty()) continue;
            c.tags.push_back(t);
            c.formats.push_back(std::move(formats));
        }
        return c;
    }();
    return catalogue;
}

bool FieldsMatch(const AcmFormat& f, DWORD fdwEnum, const WAVEFORMATEX& e) {
    return (!(fdwEnum & ACM_FORMATENUMF_WFORMATTAG) || f.wfx.wFormatTag == e.wFormatTag) &&
           (!(fdwEnum & ACM_FORMATENUMF_NCHANNELS) || f.wfx.nChannels == e.nChannels) &&
           (!(fdwEnum & ACM_FORMATENUMF_NSAMPLESPERSEC) || f.wfx.nSamplesPerSec == e.nSamplesPerSec) &&
           (!(fdwEnum & ACM_FORMATENUMF_WBITSPERSAMPLE) || f.wfx.wBitsPerSample == e.wBitsPerSample);
}

// Whether the wave devices take the format: asked of the wave mapper with WAVE_FORMAT_QUERY,
// so that a format is offered for recording exactly when waveInOpen would accept it. The
// mapper records compressed formats by converting; `direct` asks what the devices take
// themselves (WAVE_FORMAT_DIRECT), which is what the hardware supports.
bool DevicesTake(const AcmFormat& f, bool input, bool direct = false) {
    unsigned char bytes[sizeof(WAVEFORMATEX) + 2];
    WriteAcmFormat(f, bytes);
    const auto* format = reinterpret_cast<const WAVEFORMAT*>(bytes);
    const DWORD flags = WAVE_FORMAT_QUERY | (direct ? WAVE_FORMAT_DIRECT : 0);
    const MMRESULT r = input ? waveInOpen(nullptr, WAVE_MAPPER, format, 0, 0, flags)
                             : waveOutOpen(nullptr, WAVE_MAPPER, format, 0, 0, flags);
    return r == MMSYSERR_NOERROR;
}

bool MeetsDeviceRestrictions(const AcmFormat& f, DWORD fdwEnum) {
    if ((fdwEnum & ACM_FORMATENUMF_INPUT) && !DevicesTake(f, true)) return false;
    if ((fdwEnum & ACM_FORMATENUMF_OUTPUT) && !DevicesTake(f, false)) return false;
    if ((fdwEnum & ACM_FORMATENUMF_HARDWARE) && !DevicesTake(f, true, true) && !DevicesTake(f, false, true))
        return false;
    return true;
}

}  // namespace

bool operator==(const AcmFormat& a, const AcmFormat& b) {
    return std::memcmp(&a.wfx, &b.wfx, sizeof a.wfx) == 0 && a.samplesPerBlock == b.samplesPerBlock;
}

const std::vector<AcmTag>& AcmTags() { return TheCatalogue().tags; }

const AcmTag* FindAcmTag(WORD tag) {
    for (const AcmTag& t : AcmTags())
        if (t.tag == tag) return &t;
    return nullptr;
}

const std::vector<AcmFormat>& AcmFormatsOf(WORD tag) {
    static const std::vector<AcmFormat> none;
    const Catalogue& c = TheCatalogue();
    for (size_t i = 0; i < c.tags.size(); ++i)
        if (c.tags[i].tag == tag) return c.formats[i];
    return none;
}

DWORD AcmLargestFormatSize(WORD tag) {
    DWORD largest = 0;
    const Catalogue& c = TheCatalogue();
    for (size_t i = 0; i < c.tags.size(); ++i)
        if (tag == 0 || c.tags[i].tag == tag)
            for (const AcmFormat& f : c.formats[i]) largest = std::max(largest, f.Size());
    return largest;
}

DWORD AcmSupportOf(WORD tag) {
    return tag == WAVE_FORMAT_PCM ? ACMDRIVERDETAILS_SUPPORTF_CONVERTER : ACMDRIVERDETAILS_SUPPORTF_CODEC;
}

bool MakeAcmFormat(WORD tag, WORD channels, DWORD rate, WORD bits, AcmFormat& out) {
    if (channels < 1 || channels > 2 || rate < kLowestRate || rate > kHighestRate || !TakesBits(tag, bits)) return false;
    if (tag == WAVE_FORMAT_GSM610 && (channels != 1 || rate != 8000)) return false;
    if (!SndfileWrites(tag, channels, rate, bits)) return false;
    AcmFormat f;
    WAVEFORMATEX& w = f.wfx;
    w.wFormatTag = tag;
    w.nChannels = channels;
    w.nSamplesPerSec = rate;
    w.wBitsPerSample = bits;
    switch (tag) {
    case WAVE_FORMAT_IMA_ADPCM:
        // 256 bytes per channel for each 11025 samples a second (256 at least); each block
        // opens with a 4-byte header per channel, then 4-bit samples.
        w.nBlockAlign = static_cast<WORD>(256 * channels * std::max<DWORD>(1, rate / 11025));
        f.samplesPerBlock = static_cast<WORD>((w.nBlockAlign - 4 * channels) * 8 / (4 * channels) + 1);
        w.nAvgBytesPerSec = rate * w.nBlockAlign / f.samplesPerBlock;
        w.cbSize = 2;
        break;
    case WAVE_FORMAT_GSM610:
        w.nBlockAlign = 65;  // 320 samples in 65 bytes
        f.samplesPerBlock = 320;
        w.nAvgBytesPerSec = rate * 65 / 320;
        w.cbSize = 2;
        break;
    default:  // PCM, A-law and u-law: whole samples of every channel side by side
        w.nBlockAlign = static_cast<WORD>(channels * bits / 8);
        w.nAvgBytesPerSec = rate * w.nBlockAlign;
        w.cbSize = 0;
        break;
    }
    out = f;
    return true;
}

bool ReadAcmFormat(const WAVEFORMATEX* wfx, AcmFormat& out) {
    if (!wfx) return false;
    return MakeAcmFormat(wfx->wFormatTag, wfx->nChannels, wfx->nSamplesPerSec, wfx->wBitsPerSample, out);
}

void WriteAcmFormat(const AcmFormat& format, void* dst) {
    auto* bytes = static_cast<unsigned char*>(dst);
    std::memcpy(bytes, &format.wfx, sizeof format.wfx);
    if (format.wfx.cbSize == 2) {
        bytes[sizeof format.wfx] = static_cast<unsigned char>(format.samplesPerBlock);
        bytes[sizeof format.wfx + 1] = static_cast<unsigned char>(format.samplesPerBlock >> 8);
    }
}

bool AcmFormatFits(const AcmFormat& format, DWORD room) {
    return room >= format.Size() || (format.wfx.wFormatTag == WAVE_FORMAT_PCM && room >= sizeof(PCMWAVEFORMAT));
}

void WriteAcmFormatInto(const AcmFormat& format, void* dst, DWORD room) {
    unsigned char bytes[sizeof(WAVEFORMATEX) + 2];
    WriteAcmFormat(format, bytes);
    std::memcpy(dst, bytes, std::min(room, format.Size()));
}

std::string AcmFormatName(const AcmFormat& format) {
    const WAVEFORMATEX& w = format.wfx;
    char text[ACMFORMATDETAILS_FORMAT_CHARS];
    const char* channels = w.nChannels == 1 ? "Mono" : "Stereo";
    if (w.wBitsPerSample)
        std::snprintf(text, sizeof text, "%u.%03u kHz, %u Bit, %s", w.nSamplesPerSec / 1000, w.nSamplesPerSec % 1000,
                      w.wBitsPerSample, channels);
    else
        std::snprintf(text, sizeof text, "%u.%03u kHz, %s", w.nSamplesPerSec / 1000, w.nSamplesPerSec % 1000, channels);
    return text;
}

bool AcmCanConvert(const AcmFormat& from, const AcmFormat& to) {
    const bool fromPcm = from.wfx.wFormatTag == WAVE_FORMAT_PCM, toPcm = to.wfx.wFormatTag == WAVE_FORMAT_PCM;
    if (fromPcm && toPcm) return true;
    if (!fromPcm && !toPcm) return false;  // compressed to compressed goes through PCM, in two steps
    return from.wfx.nChannels == to.wfx.nChannels && from.wfx.nSamplesPerSec == to.wfx.nSamplesPerSec;
}

MMRESULT AcmSuggest(const AcmFormat& source, const WAVEFORMATEX& wanted, DWORD flags, AcmFormat& out) {
    const WORD tag = (flags & ACM_FORMATSUGGESTF_WFORMATTAG) ? wanted.wFormatTag : WORD(WAVE_FORMAT_PCM);
    const WORD channels = (flags & ACM_FORMATSUGGESTF_NCHANNELS) ? wanted.nChannels : source.wfx.nChannels;
    const DWORD rate = (flags & ACM_FORMATSUGGESTF_NSAMPLESPERSEC) ? wanted.nSamplesPerSec : source.wfx.nSamplesPerSec;
    const WORD bits = (flags & ACM_FORMATSUGGESTF_WBITSPERSAMPLE) ? wanted.wBitsPerSample : DefaultBits(tag, source);
    AcmFormat candidate;
    if (!MakeAcmFormat(tag, channels, rate, bits, candidate) || !AcmCanConvert(source, candidate))
        return ACMERR_NOTPOSSIBLE;
    out = candidate;
    return MMSYSERR_NOERROR;
}

MMRESULT AcmCheckRestrictions(DWORD fdwEnum, const WAVEFORMATEX* pwfxEnum) {
    if (fdwEnum & ~kAllRestrictions) return MMSYSERR_INVALFLAG;
    const DWORD needsFormat = kFieldRestrictions | ACM_FORMATENUMF_CONVERT | ACM_FORMATENUMF_SUGGEST;
    if ((fdwEnum & needsFormat) && !pwfxEnum) return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

std::vector<AcmFormat> AcmEnumerate(DWORD fdwEnum, const WAVEFORMATEX* pwfxEnum, WORD onlyTag) {
    std::vector<AcmFormat> out;
    if (AcmCheckRestrictions(fdwEnum, pwfxEnum) != MMSYSERR_NOERROR) return out;
    AcmFormat source;
    const bool relative = fdwEnum & (ACM_FORMATENUMF_CONVERT | ACM_FORMATENUMF_SUGGEST);
    if (relative && !ReadAcmFormat(pwfxEnum, source)) return out;  // nothing converts from a format unknown here
    for (const AcmTag& t : AcmTags()) {
        if (onlyTag && t.tag != onlyTag) continue;
        AcmFormat suggested;
        const bool hasSuggestion = (fdwEnum & ACM_FORMATENUMF_SUGGEST) &&
                                   AcmSuggest(source, WAVEFORMATEX{t.tag, 0, 0, 0, 0, 0, 0},
                                              ACM_FORMATSUGGESTF_WFORMATTAG, suggested) == MMSYSERR_NOERROR;
        for (const AcmFormat& f : AcmFormatsOf(t.tag)) {
            if (pwfxEnum && !FieldsMatch(f, fdwEnum, *pwfxEnum)) continue;
            if ((fdwEnum & ACM_FORMATENUMF_CONVERT) && !AcmCanConvert(source, f)) continue;
            if ((fdwEnum & ACM_FORMATENUMF_SUGGEST) && !(hasSuggestion && f == suggested)) continue;
            if (!MeetsDeviceRestrictions(f, fdwEnum)) continue;
            out.push_back(f);
        }
    }
    return out;
}

}  // namespace zq::mm
