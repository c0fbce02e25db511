// Checks a program's wave format against what the devices take.
#include "mmsystem/audio_format.h"

namespace zq::mm {

bool PcmFormatOf(const WAVEFORMAT* format, PcmFormat& out) {
    if (!format || format->wFormatTag != WAVE_FORMAT_PCM) return false;
    // The PCM layouts all carry wBitsPerSample right after the WAVEFORMAT part.
    const auto* pcm = reinterpret_cast<const PCMWAVEFORMAT*>(format);
    PcmFormat f{format->nSamplesPerSec, format->nChannels, pcm->wBitsPerSample};
    if (f.channels < 1 || f.channels > 2) return false;
    if (f.bits != 8 && f.bits != 16) return false;
    if (f.rate < kMinRate || f.rate > kMaxRate) return false;
    if (format->nBlockAlign != f.frameBytes()) return false;
    if (format->nAvgBytesPerSec != f.rate * f.frameBytes()) return false;
    out = f;
    return true;
}

}  // namespace zq::mm
