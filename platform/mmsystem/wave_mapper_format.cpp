// Which compressed formats the wave mapper records, read against the compression manager's
// own catalogue so that the two never disagree.
#include "mmsystem/wave_mapper_format.h"

#include <cstring>

#include "mmsystem/acm_catalogue.h"
#include "win/wave.h"

namespace zq::mm {

bool MappedFormatOf(const WAVEFORMAT* format, MappedFormat& out) {
    if (!format || format->wFormatTag == WAVE_FORMAT_PCM) return false;
    // Every layout of a known tag carries wBitsPerSample after the WAVEFORMAT part; cbSize
    // and the extra bytes are read only for the tags that have them.
    WAVEFORMATEX given{};
    std::memcpy(&given, format, sizeof(PCMWAVEFORMAT));
    AcmFormat offered;
    if (!ReadAcmFormat(&given, offered) || offered.wfx.wFormatTag == WAVE_FORMAT_PCM) return false;
    const WAVEFORMATEX& w = offered.wfx;
    if (given.nBlockAlign != w.nBlockAlign || given.nAvgBytesPerSec != w.nAvgBytesPerSec) return false;
    if (w.cbSize != 0) {
        const auto* ex = reinterpret_cast<const WAVEFORMATEX*>(format);
        if (ex->cbSize < w.cbSize) return false;
        WORD samplesPerBlock;
        std::memcpy(&samplesPerBlock, reinterpret_cast<const unsigned char*>(format) + sizeof(WAVEFORMATEX),
                    sizeof samplesPerBlock);
        if (samplesPerBlock != offered.samplesPerBlock) return false;
    }
    MappedFormat m;
    m.tag = w.wFormatTag;
    m.pcm = PcmFormat{w.nSamplesPerSec, w.nChannels, 16};
    m.unitBytes = w.nBlockAlign;
    m.unitFrames = offered.samplesPerBlock ? offered.samplesPerBlock : 1u;
    // The device must take the PCM it is to record.
    const WORD align = static_cast<WORD>(m.pcm.frameBytes());
    const PCMWAVEFORMAT pcm{{WAVE_FORMAT_PCM, w.nChannels, w.nSamplesPerSec, w.nSamplesPerSec * align, align}, 16};
    PcmFormat checked;
    if (!PcmFormatOf(&pcm.wf, checked)) return false;
    out = m;
    return true;
}

bool MapperAsked(UINT deviceId, DWORD fdwOpen) {
    if (fdwOpen & WAVE_FORMAT_DIRECT) return false;
    return deviceId == WAVE_MAPPER || (fdwOpen & WAVE_MAPPED);
}

}  // namespace zq::mm
