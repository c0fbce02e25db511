// The compression manager ("MSACM.DLL"): the wave formats it knows, suggestions of a format
// for another, and the format chooser dialog. Our own definitions; numeric values and
// structure layouts are the documented ones.
//
// Programs load it by name: LoadLibrary("MSACM.DLL") and GetProcAddress of an entry's name
// ("acmFormatSuggest", "ACMFORMATCHOOSE", ...: names match without regard to case).
//
// Formats offered: PCM (8 and 16 bits), IMA ADPCM (4 bits), CCITT A-law and u-law (8 bits)
// at 8000, 11025, 22050 and 44100 samples per second, mono and stereo, and GSM 6.10 (mono,
// 8000 samples per second), each where libsndfile can write it into a WAVE file. Sizes
// follow the documented rules: IMA ADPCM blocks of 256 bytes per channel for every 11025
// samples per second (at least 256), cbSize 2 holding the samples per block; GSM 6.10
// blocks of 65 bytes holding 320 samples, cbSize 2 holding 320.
#pragma once

#include "win/mmsystem_types.h"
#include "win/types.h"

ZQ_DECLARE_HANDLE(HACMDRIVERID);
ZQ_DECLARE_HANDLE(HACMDRIVER);
ZQ_DECLARE_HANDLE(HACMSTREAM);
ZQ_DECLARE_HANDLE(HACMOBJ);
typedef HACMDRIVERID* LPHACMDRIVERID;
typedef HACMDRIVER* LPHACMDRIVER;
typedef HACMSTREAM* LPHACMSTREAM;

// Errors (besides MMSYSERR_*)
#define ACMERR_BASE 512
#define ACMERR_NOTPOSSIBLE (ACMERR_BASE + 0)
#define ACMERR_BUSY (ACMERR_BASE + 1)
#define ACMERR_UNPREPARED (ACMERR_BASE + 2)
#define ACMERR_CANCELED (ACMERR_BASE + 3)

// 0xAABBCCCC: major version AA, minor BB, build CCCC.
DWORD acmGetVersion(void);

#define ACM_METRIC_COUNT_DRIVERS 1
#define ACM_METRIC_COUNT_CODECS 2
#define ACM_METRIC_COUNT_CONVERTERS 3
#define ACM_METRIC_COUNT_FILTERS 4
#define ACM_METRIC_COUNT_DISABLED 5
#define ACM_METRIC_COUNT_HARDWARE 6
#define ACM_METRIC_COUNT_LOCAL_DRIVERS 20
#define ACM_METRIC_COUNT_LOCAL_CODECS 21
#define ACM_METRIC_COUNT_LOCAL_CONVERTERS 22
#define ACM_METRIC_COUNT_LOCAL_FILTERS 23
#define ACM_METRIC_COUNT_LOCAL_DISABLED 24
#define ACM_METRIC_HARDWARE_WAVE_INPUT 30
#define ACM_METRIC_HARDWARE_WAVE_OUTPUT 31
#define ACM_METRIC_MAX_SIZE_FORMAT 50
#define ACM_METRIC_MAX_SIZE_FILTER 51
#define ACM_METRIC_DRIVER_SUPPORT 100
#define ACM_METRIC_DRIVER_PRIORITY 101

// The metric is a DWORD written through pMetric.
MMRESULT acmMetrics(HACMOBJ hao, UINT uMetric, LPVOID pMetric);

#define ACMDRIVERDETAILS_SUPPORTF_CODEC 0x00000001L
#define ACMDRIVERDETAILS_SUPPORTF_CONVERTER 0x00000002L
#define ACMDRIVERDETAILS_SUPPORTF_FILTER 0x00000004L
#define ACMDRIVERDETAILS_SUPPORTF_HARDWARE 0x00000008L
#define ACMDRIVERDETAILS_SUPPORTF_ASYNC 0x00000010L
#define ACMDRIVERDETAILS_SUPPORTF_LOCAL 0x40000000L
#define ACMDRIVERDETAILS_SUPPORTF_DISABLED 0x80000000L

// ---- format tags
#define ACMFORMATTAGDETAILS_FORMATTAG_CHARS 48

struct ACMFORMATTAGDETAILS {
    DWORD cbStruct;
    DWORD dwFormatTagIndex;
    DWORD dwFormatTag;
    DWORD cbFormatSize;      // the largest format of the tag, in bytes
    DWORD fdwSupport;        // ACMDRIVERDETAILS_SUPPORTF_*
    DWORD cStandardFormats;  // how many formats of the tag are offered
    char szFormatTag[ACMFORMATTAGDETAILS_FORMATTAG_CHARS];
};
typedef ACMFORMATTAGDETAILS* LPACMFORMATTAGDETAILS;

#define ACM_FORMATTAGDETAILSF_INDEX 0x00000000L
#define ACM_FORMATTAGDETAILSF_FORMATTAG 0x00000001L
#define ACM_FORMATTAGDETAILSF_LARGESTSIZE 0x00000002L
#define ACM_FORMATTAGDETAILSF_QUERYMASK 0x0000000FL

MMRESULT acmFormatTagDetails(HACMDRIVER had, LPACMFORMATTAGDETAILS paftd, DWORD fdwDetails);

typedef BOOL(CALLBACK* ACMFORMATTAGENUMCB)(HACMDRIVERID hadid, LPACMFORMATTAGDETAILS paftd, DWORD_PTR dwInstance,
                                           DWORD fdwSupport);
MMRESULT acmFormatTagEnum(HACMDRIVER had, LPACMFORMATTAGDETAILS paftd, ACMFORMATTAGENUMCB fnCallback,
                          DWORD_PTR dwInstance, DWORD fdwEnum);

// ---- formats
#define ACMFORMATDETAILS_FORMAT_CHARS 128

struct ACMFORMATDETAILS {
    DWORD cbStruct;
    DWORD dwFormatIndex;
    DWORD dwFormatTag;
    DWORD fdwSupport;
    LPWAVEFORMATEX pwfx;  // the format, in a buffer of cbwfx bytes
    DWORD cbwfx;
    char szFormat[ACMFORMATDETAILS_FORMAT_CHARS];
};
typedef ACMFORMATDETAILS* LPACMFORMATDETAILS;

#define ACM_FORMATDETAILSF_INDEX 0x00000000L
#define ACM_FORMATDETAILSF_FORMAT 0x00000001L
#define ACM_FORMATDETAILSF_QUERYMASK 0x0000000FL

MMRESULT acmFormatDetails(HACMDRIVER had, LPACMFORMATDETAILS pafd, DWORD fdwDetails);

// Restrictions of an enumeration (and of the chooser's fdwEnum): the fields of pwfxEnum
// that must match, formats it converts to or that are suggested for it, formats the wave
// devices take (HARDWARE: input or output).
#define ACM_FORMATENUMF_WFORMATTAG 0x00010000L
#define ACM_FORMATENUMF_NCHANNELS 0x00020000L
#define ACM_FORMATENUMF_NSAMPLESPERSEC 0x00040000L
#define ACM_FORMATENUMF_WBITSPERSAMPLE 0x00080000L
#define ACM_FORMATENUMF_CONVERT 0x00100000L
#define ACM_FORMATENUMF_SUGGEST 0x00200000L
#define ACM_FORMATENUMF_HARDWARE 0x00400000L
#define ACM_FORMATENUMF_INPUT 0x00800000L
#define ACM_FORMATENUMF_OUTPUT 0x01000000L

typedef BOOL(CALLBACK* ACMFORMATENUMCB)(HACMDRIVERID hadid, LPACMFORMATDETAILS pafd, DWORD_PTR dwInstance,
                                        DWORD fdwSupport);
MMRESULT acmFormatEnum(HACMDRIVER had, LPACMFORMATDETAILS pafd, ACMFORMATENUMCB fnCallback, DWORD_PTR dwInstance,
                       DWORD fdwEnum);

// The fields of pwfxDst that hold the destination's wanted values; the others follow the
// source.
#define ACM_FORMATSUGGESTF_WFORMATTAG 0x00010000L
#define ACM_FORMATSUGGESTF_NCHANNELS 0x00020000L
#define ACM_FORMATSUGGESTF_NSAMPLESPERSEC 0x00040000L
#define ACM_FORMATSUGGESTF_WBITSPERSAMPLE 0x00080000L
#define ACM_FORMATSUGGESTF_TYPEMASK 0x00FF0000L

MMRESULT acmFormatSuggest(HACMDRIVER had, LPWAVEFORMATEX pwfxSrc, LPWAVEFORMATEX pwfxDst, DWORD cbwfxDst,
                          DWORD fdwSuggest);

// ---- the format chooser
#define MM_ACM_FORMATCHOOSE 0x8000
#define FORMATCHOOSE_MESSAGE 0
#define FORMATCHOOSE_FORMATTAG_VERIFY (FORMATCHOOSE_MESSAGE + 0)
#define FORMATCHOOSE_FORMAT_VERIFY (FORMATCHOOSE_MESSAGE + 1)
#define FORMATCHOOSE_CUSTOM_VERIFY (FORMATCHOOSE_MESSAGE + 2)
#define ACMHELPMSGSTRING "acmchoose_help"

typedef UINT(CALLBACK* ACMFORMATCHOOSEHOOKPROC)(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// cbStruct is 228 or more: 228 is the structure's size in the 16-bit layout, which programs
// write; sizeof here is larger, as pointers are.
struct ACMFORMATCHOOSE {
    DWORD cbStruct;
    DWORD fdwStyle;         // ACMFORMATCHOOSE_STYLEF_*
    HWND hwndOwner;
    LPWAVEFORMATEX pwfx;    // receives the choice (and holds the first one with INITTOWFXSTRUCT)
    DWORD cbwfx;            // its size in bytes
    LPCSTR pszTitle;        // the caption; NULL for the chooser's own
    char szFormatTag[ACMFORMATTAGDETAILS_FORMATTAG_CHARS];  // receives the chosen tag's name
    char szFormat[ACMFORMATDETAILS_FORMAT_CHARS];           // and the chosen format's
    LPSTR pszName;          // receives the name of a custom format ("" here: there are none)
    DWORD cchName;
    DWORD fdwEnum;          // ACM_FORMATENUMF_* restrictions of what is offered
    LPWAVEFORMATEX pwfxEnum;
    HINSTANCE hInstance;
    LPCSTR pszTemplateName;
    LPARAM lCustData;
    ACMFORMATCHOOSEHOOKPROC pfnHook;
};
typedef ACMFORMATCHOOSE* LPACMFORMATCHOOSE;

#define ACMFORMATCHOOSE_STYLEF_SHOWHELP 0x00000004L
#define ACMFORMATCHOOSE_STYLEF_ENABLEHOOK 0x00000008L
#define ACMFORMATCHOOSE_STYLEF_ENABLETEMPLATE 0x00000010L
#define ACMFORMATCHOOSE_STYLEF_ENABLETEMPLATEHANDLE 0x00000020L
#define ACMFORMATCHOOSE_STYLEF_INITTOWFXSTRUCT 0x00000040L

// A modal dialog: "Format:" (the tags) and "Attributes:" (the formats of the chosen tag),
// OK and Cancel. MMSYSERR_NOERROR with the choice in pwfx, szFormatTag and szFormat;
// ACMERR_CANCELED; ACMERR_NOTPOSSIBLE when nothing fits the restrictions or pwfx is too
// small for the choice. Hooks and custom templates are not supported (MMSYSERR_NOTSUPPORTED).
MMRESULT acmFormatChoose(LPACMFORMATCHOOSE pafmtc);
