// The compression manager's knowledge of formats: which tags and formats it offers, their
// sizes by the documented rules, their names, which converts to which, suggestions, and
// enumeration under the ACM_FORMATENUMF_* restrictions. The API files and the chooser
// dialog work from here.
#pragma once

#include <string>
#include <vector>

#include "win/msacm.h"
#include "windows.h"

namespace zq::mm {

// A format: the WAVEFORMATEX, and for IMA ADPCM and GSM 6.10 the two extra bytes (the
// samples per block) that cbSize 2 announces.
struct AcmFormat {
    WAVEFORMATEX wfx{};
    WORD samplesPerBlock = 0;
    DWORD Size() const { return static_cast<DWORD>(sizeof(WAVEFORMATEX)) + wfx.cbSize; }
    friend bool operator==(const AcmFormat& a, const AcmFormat& b);
};

struct AcmTag {
    WORD tag;
    const char* name;
};

// The tags that have at least one format, in the order of their numbers.
const std::vector<AcmTag>& AcmTags();
const AcmTag* FindAcmTag(WORD tag);
// The formats of a tag that are offered (the usual rates), in the chooser's order.
const std::vector<AcmFormat>& AcmFormatsOf(WORD tag);
// The largest format of a tag (0: of any), in bytes.
DWORD AcmLargestFormatSize(WORD tag);
// ACMDRIVERDETAILS_SUPPORTF_CONVERTER for PCM, _CODEC for the compressed tags.
DWORD AcmSupportOf(WORD tag);

// The format of a tag with these parameters, its sizes computed the documented way; false
// when it is not one the manager handles (libsndfile cannot write it into WAVE, or the
// tag does not take them).
bool MakeAcmFormat(WORD tag, WORD channels, DWORD samplesPerSec, WORD bitsPerSample, AcmFormat& out);
// The manager's form of a caller's format: made again from its tag, channels, rate and
// bits (only those fields are read, so a PCMWAVEFORMAT will do); false when not handled.
bool ReadAcmFormat(const WAVEFORMATEX* wfx, AcmFormat& out);
// Writes Size() bytes.
void WriteAcmFormat(const AcmFormat& format, void* dst);
// Whether a caller's buffer of `room` bytes takes the format: all of it, or for PCM the 16
// bytes of a PCMWAVEFORMAT (cbSize is then left out).
bool AcmFormatFits(const AcmFormat& format, DWORD room);
// Writes as much of the format as fits in `room` bytes (AcmFormatFits said it may).
void WriteAcmFormatInto(const AcmFormat& format, void* dst, DWORD room);
// "11.025 kHz, 8 Bit, Mono" (GSM 6.10, which has no sample size: "8.000 kHz, Mono").
std::string AcmFormatName(const AcmFormat& format);

// Whether the manager converts from one to the other: PCM to PCM, and between PCM and a
// compressed format of the same rate and channels.
bool AcmCanConvert(const AcmFormat& from, const AcmFormat& to);
// acmFormatSuggest for a known source: the fields of `wanted` that `flags` names
// (ACM_FORMATSUGGESTF_*), the rest following the source. ACMERR_NOTPOSSIBLE when no
// such format is handled or the source does not convert to it.
MMRESULT AcmSuggest(const AcmFormat& source, const WAVEFORMATEX& wanted, DWORD flags, AcmFormat& out);

// The offered formats (of `onlyTag`, or of every tag when it is 0) that meet ACM_FORMATENUMF_*
// restrictions. MMSYSERR_INVALFLAG for unknown flags, MMSYSERR_INVALPARAM when a
// restriction needs pwfxEnum and there is none.
MMRESULT AcmCheckRestrictions(DWORD fdwEnum, const WAVEFORMATEX* pwfxEnum);
std::vector<AcmFormat> AcmEnumerate(DWORD fdwEnum, const WAVEFORMATEX* pwfxEnum, WORD onlyTag);

}  // namespace zq::mm
