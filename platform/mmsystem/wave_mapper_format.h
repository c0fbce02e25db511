// The compressed formats the wave mapper records: every format the compression manager
// offers that is not PCM. The device records 16-bit PCM of the same rate and channels, and
// the mapper encodes it into the program's format, unit by unit: a block (IMA ADPCM, GSM
// 6.10) or, for A-law and u-law, one sample of every channel.
#pragma once

#include "mmsystem/audio_format.h"
#include "win/mmsystem_types.h"

namespace zq::mm {

struct MappedFormat {
    WORD tag = 0;
    PcmFormat pcm;            // what the device records
    unsigned unitBytes = 0;   // program's buffers take whole units
    unsigned unitFrames = 0;  // PCM frames a unit holds
};

// The mapping for a program's format, which must be one the compression manager offers
// with the sizes it gives (for IMA ADPCM and GSM 6.10 a WAVEFORMATEX with cbSize 2 and the
// samples per block; A-law and u-law are read as a PCMWAVEFORMAT). false for PCM and for
// anything else.
bool MappedFormatOf(const WAVEFORMAT* format, MappedFormat& out);

// Whether waveInOpen goes through the mapper for these arguments: WAVE_MAPPER, or a device
// with WAVE_MAPPED; never with WAVE_FORMAT_DIRECT.
bool MapperAsked(UINT deviceId, DWORD fdwOpen);

}  // namespace zq::mm
