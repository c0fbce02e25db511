// The compression manager's entries about formats: version, metrics, suggestions, details
// of tags and formats, and their enumeration. The manager has one built-in driver and no
// driver handles, so `had` must be NULL.
#include <cstring>

#include "acm_catalogue.h"
#include "zq/bounded.h"

using namespace zq::mm;

namespace {

// The structures' sizes in the 16-bit layout, which programs may put in cbStruct.
constexpr DWORD kFormatTagDetailsSize = 72;
constexpr DWORD kFormatDetailsSize = 152;

constexpr DWORD kSuggestFlags = ACM_FORMATSUGGESTF_WFORMATTAG | ACM_FORMATSUGGESTF_NCHANNELS |
                                ACM_FORMATSUGGESTF_NSAMPLESPERSEC | ACM_FORMATSUGGESTF_WBITSPERSAMPLE;

void FillTagDetails(size_t index, LPACMFORMATTAGDETAILS d) {
    const AcmTag& t = AcmTags()[index];
    d->dwFormatTagIndex = static_cast<DWORD>(index);
    d->dwFormatTag = t.tag;
    d->cbFormatSize = AcmLargestFormatSize(t.tag);
    d->fdwSupport = AcmSupportOf(t.tag);
    d->cStandardFormats = static_cast<DWORD>(AcmFormatsOf(t.tag).size());
    zq::CopyString(d->szFormatTag, t.name);
}

size_t TagIndex(WORD tag) {
    for (size_t i = 0; i < AcmTags().size(); ++i)
        if (AcmTags()[i].tag == tag) return i;
    return AcmTags().size();
}

void FillFormatDetails(const AcmFormat& f, LPACMFORMATDETAILS d) {
    const auto& formats = AcmFormatsOf(f.wfx.wFormatTag);
    DWORD index = 0;
    while (index < formats.size() && !(formats[index] == f)) ++index;
    d->dwFormatIndex = index;
    d->dwFormatTag = f.wfx.wFormatTag;
    d->fdwSupport = AcmSupportOf(f.wfx.wFormatTag);
    zq::CopyString(d->szFormat, AcmFormatName(f));
}

}  // namespace

DWORD acmGetVersion(void) { return 0x02000000; }  // 2.00

MMRESULT acmMetrics(HACMOBJ hao, UINT uMetric, LPVOID pMetric) {
    if (hao) return MMSYSERR_INVALHANDLE;
    if (!pMetric) return MMSYSERR_INVALPARAM;
    DWORD value;
    switch (uMetric) {
    case ACM_METRIC_COUNT_DRIVERS:
    case ACM_METRIC_COUNT_CODECS: value = 1; break;
    case ACM_METRIC_COUNT_CONVERTERS:
    case ACM_METRIC_COUNT_FILTERS:
    case ACM_METRIC_COUNT_DISABLED:
    case ACM_METRIC_COUNT_HARDWARE:
    case ACM_METRIC_COUNT_LOCAL_DRIVERS:
    case ACM_METRIC_COUNT_LOCAL_CODECS:
    case ACM_METRIC_COUNT_LOCAL_CONVERTERS:
    case ACM_METRIC_COUNT_LOCAL_FILTERS:
    case ACM_METRIC_COUNT_LOCAL_DISABLED:
    case ACM_METRIC_HARDWARE_WAVE_INPUT:
    case ACM_METRIC_HARDWARE_WAVE_OUTPUT:
    case ACM_METRIC_MAX_SIZE_FILTER: value = 0; break;
    case ACM_METRIC_MAX_SIZE_FORMAT: value = AcmLargestFormatSize(0); break;
    case ACM_METRIC_DRIVER_SUPPORT:
    case ACM_METRIC_DRIVER_PRIORITY: return MMSYSERR_INVALHANDLE;  // they ask about a driver ID
    default: return MMSYSERR_NOTSUPPORTED;
    }
    std::memcpy(pMetric, &value, sizeof value);
    return MMSYSERR_NOERROR;
}

MMRESULT acmFormatSuggest(HACMDRIVER had, LPWAVEFORMATEX pwfxSrc, LPWAVEFORMATEX pwfxDst, DWORD cbwfxDst,
                          DWORD fdwSuggest) {
    if (had) return MMSYSERR_INVALHANDLE;
    if (fdwSuggest & ~kSuggestFlags) return MMSYSERR_INVALFLAG;
    if (!pwfxSrc || !pwfxDst || cbwfxDst < sizeof(PCMWAVEFORMAT)) return MMSYSERR_INVALPARAM;
    AcmFormat source;
    if (!ReadAcmFormat(pwfxSrc, source)) return ACMERR_NOTPOSSIBLE;
    WAVEFORMATEX wanted{};
    std::memcpy(&wanted, pwfxDst, sizeof(PCMWAVEFORMAT));  // the fields the flags may name
    AcmFormat suggested;
    if (MMRESULT r = AcmSuggest(source, wanted, fdwSuggest, suggested)) return r;
    if (!AcmFormatFits(suggested, cbwfxDst)) return MMSYSERR_INVALPARAM;
    WriteAcmFormatInto(suggested, pwfxDst, cbwfxDst);
    return MMSYSERR_NOERROR;
}

MMRESULT acmFormatTagDetails(HACMDRIVER had, LPACMFORMATTAGDETAILS paftd, DWORD fdwDetails) {
    if (had) return MMSYSERR_INVALHANDLE;
    if (!paftd || paftd->cbStruct < kFormatTagDetailsSize) return MMSYSERR_INVALPARAM;
    size_t index = AcmTags().size();
    switch (fdwDetails) {
    case ACM_FORMATTAGDETAILSF_INDEX: index = paftd->dwFormatTagIndex; break;
    case ACM_FORMATTAGDETAILSF_FORMATTAG: index = TagIndex(static_cast<WORD>(paftd->dwFormatTag)); break;
    case ACM_FORMATTAGDETAILSF_LARGESTSIZE:
        if (paftd->dwFormatTag != WAVE_FORMAT_UNKNOWN) {
            index = TagIndex(static_cast<WORD>(paftd->dwFormatTag));
            break;
        }
        for (size_t i = 0; i < AcmTags().size(); ++i)
            if (index == AcmTags().size() ||
                AcmLargestFormatSize(AcmTags()[i].tag) > AcmLargestFormatSize(AcmTags()[index].tag))
                index = i;
        break;
    default: return MMSYSERR_INVALFLAG;
    }
    if (index >= AcmTags().size()) return ACMERR_NOTPOSSIBLE;
    FillTagDetails(index, paftd);
    return MMSYSERR_NOERROR;
}

MMRESULT acmFormatDetails(HACMDRIVER had, LPACMFORMATDETAILS pafd, DWORD fdwDetails) {
    if (had) return MMSYSERR_INVALHANDLE;
    if (!pafd || pafd->cbStruct < kFormatDetailsSize || !pafd->pwfx) return MMSYSERR_INVALPARAM;
    AcmFormat f;
    switch (fdwDetails) {
    case ACM_FORMATDETAILSF_INDEX: {
        const auto& formats = AcmFormatsOf(static_cast<WORD>(pafd->dwFormatTag));
        if (pafd->dwFormatIndex >= formats.size()) return ACMERR_NOTPOSSIBLE;
        f = formats[pafd->dwFormatIndex];
        if (!AcmFormatFits(f, pafd->cbwfx)) return MMSYSERR_INVALPARAM;
        WriteAcmFormatInto(f, pafd->pwfx, pafd->cbwfx);
        break;
    }
    case ACM_FORMATDETAILSF_FORMAT:
        if (pafd->cbwfx < sizeof(PCMWAVEFORMAT)) return MMSYSERR_INVALPARAM;
        if (!ReadAcmFormat(pafd->pwfx, f) || f.wfx.wFormatTag != pafd->dwFormatTag) return ACMERR_NOTPOSSIBLE;
        break;
    default: return MMSYSERR_INVALFLAG;
    }
    FillFormatDetails(f, pafd);
    return MMSYSERR_NOERROR;
}

MMRESULT acmFormatTagEnum(HACMDRIVER had, LPACMFORMATTAGDETAILS paftd, ACMFORMATTAGENUMCB fnCallback,
                          DWORD_PTR dwInstance, DWORD fdwEnum) {
    if (had) return MMSYSERR_INVALHANDLE;
    if (fdwEnum) return MMSYSERR_INVALFLAG;
    if (!paftd || !fnCallback || paftd->cbStruct < kFormatTagDetailsSize) return MMSYSERR_INVALPARAM;
    for (size_t i = 0; i < AcmTags().size(); ++i) {
        FillTagDetails(i, paftd);
        if (!fnCallback(HACMDRIVERID(), paftd, dwInstance, paftd->fdwSupport)) break;
    }
    return MMSYSERR_NOERROR;
}

// pafd->pwfx holds the format the restrictions refer to, and receives each format in turn.
MMRESULT acmFormatEnum(HACMDRIVER had, LPACMFORMATDETAILS pafd, ACMFORMATENUMCB fnCallback, DWORD_PTR dwInstance,
                       DWORD fdwEnum) {
    if (had) return MMSYSERR_INVALHANDLE;
    if (!pafd || !fnCallback || pafd->cbStruct < kFormatDetailsSize || !pafd->pwfx ||
        pafd->cbwfx < sizeof(PCMWAVEFORMAT))
        return MMSYSERR_INVALPARAM;
    WAVEFORMATEX restriction{};
    std::memcpy(&restriction, pafd->pwfx, sizeof(PCMWAVEFORMAT));
    if (MMRESULT r = AcmCheckRestrictions(fdwEnum, &restriction)) return r;
    const WORD onlyTag = (fdwEnum & ACM_FORMATENUMF_WFORMATTAG) ? restriction.wFormatTag : WORD(0);
    for (const AcmFormat& f : AcmEnumerate(fdwEnum, &restriction, onlyTag)) {
        if (!AcmFormatFits(f, pafd->cbwfx)) continue;  // a buffer too small for this tag's formats
        WriteAcmFormatInto(f, pafd->pwfx, pafd->cbwfx);
        FillFormatDetails(f, pafd);
        if (!fnCallback(HACMDRIVERID(), pafd, dwInstance, pafd->fdwSupport)) break;
    }
    return MMSYSERR_NOERROR;
}
