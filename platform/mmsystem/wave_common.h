// What wave output and input share: header checks, positions as MMTIME, device caps and
// error texts.
#pragma once

#include <cstdint>

#include "mmsystem/audio_format.h"
#include "win/wave.h"

namespace zq::mm {

// MMSYSERR_INVALPARAM for a missing header, a size that is not a WAVEHDR's, or a buffer
// without data.
MMRESULT CheckHeader(const WAVEHDR* header, UINT size);
MMRESULT PrepareHeader(WAVEHDR* header);
MMRESULT UnprepareHeader(WAVEHDR* header);  // WAVERR_STILLPLAYING while queued
// WAVERR_UNPREPARED, WAVERR_STILLPLAYING (already queued), or MMSYSERR_NOERROR.
MMRESULT CheckQueueable(const WAVEHDR* header);
DWORD FlagsOf(const WAVEHDR* header);  // read as the audio thread writes it

// A position in the asked format: samples, bytes or milliseconds; any other format is
// given as bytes. MMSYSERR_INVALPARAM when the structure is missing or too small.
MMRESULT FillTime(const PcmFormat& format, uint64_t frames, MMTIME* time, UINT size);
// The same for data whose bytes do not follow from the frames (the wave mapper's encoded
// recordings): frames of `rate` for samples and milliseconds, `bytes` for bytes.
MMRESULT FillTime(unsigned rate, uint64_t frames, uint64_t bytes, MMTIME* time, UINT size);

// The formats every device takes, as dwFormats reports them, and its channels.
inline constexpr DWORD kAllStandardFormats = 0x0FFF;

// The text of a result code (MMSYSERR_* and WAVERR_*); MMSYSERR_BADERRNUM for others.
MMRESULT ErrorText(MMRESULT code, LPSTR text, UINT size);

}  // namespace zq::mm
