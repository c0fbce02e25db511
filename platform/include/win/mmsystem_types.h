// Types, result codes, message numbers and wave formats shared by all the multimedia
// services: wave output and input, file I/O, MCI, the mixer and the compression manager.
// Numeric values are the documented ones.
#pragma once

#include <cstdint>

#include "win/types.h"

// A callback or instance value that may hold a pointer (a function, a window, a program's
// own data): pointer-wide, where the 16-bit interface had a DWORD.
typedef uintptr_t DWORD_PTR;

typedef UINT MMRESULT;
typedef UINT MMVERSION;
typedef UINT VERSION;

// ---------------------------------------------------------------------------------------
// Result codes
#define MMSYSERR_BASE 0
#define WAVERR_BASE 32
#define MIDIERR_BASE 64
#define TIMERR_BASE 96

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR (MMSYSERR_BASE + 1)        // unspecified error
#define MMSYSERR_BADDEVICEID (MMSYSERR_BASE + 2)  // device ID out of range
#define MMSYSERR_NOTENABLED (MMSYSERR_BASE + 3)   // driver failed enable
#define MMSYSERR_ALLOCATED (MMSYSERR_BASE + 4)    // device already allocated
#define MMSYSERR_INVALHANDLE (MMSYSERR_BASE + 5)  // device handle is invalid
#define MMSYSERR_NODRIVER (MMSYSERR_BASE + 6)     // no device driver present
#define MMSYSERR_NOMEM (MMSYSERR_BASE + 7)        // memory allocation error
#define MMSYSERR_NOTSUPPORTED (MMSYSERR_BASE + 8) // function isn't supported
#define MMSYSERR_BADERRNUM (MMSYSERR_BASE + 9)    // error value out of range
#define MMSYSERR_INVALFLAG (MMSYSERR_BASE + 10)   // invalid flag passed
#define MMSYSERR_INVALPARAM (MMSYSERR_BASE + 11)  // invalid parameter passed
#define MMSYSERR_HANDLEBUSY (MMSYSERR_BASE + 12)  // handle in use on another thread
#define MMSYSERR_INVALIDALIAS (MMSYSERR_BASE + 13)
#define MMSYSERR_BADDB (MMSYSERR_BASE + 14)
#define MMSYSERR_KEYNOTFOUND (MMSYSERR_BASE + 15)
#define MMSYSERR_READERROR (MMSYSERR_BASE + 16)
#define MMSYSERR_WRITEERROR (MMSYSERR_BASE + 17)
#define MMSYSERR_DELETEERROR (MMSYSERR_BASE + 18)
#define MMSYSERR_VALNOTFOUND (MMSYSERR_BASE + 19)
#define MMSYSERR_NODRIVERCB (MMSYSERR_BASE + 20)
#define MMSYSERR_LASTERROR (MMSYSERR_BASE + 20)

#define WAVERR_BADFORMAT (WAVERR_BASE + 0)     // unsupported wave format
#define WAVERR_STILLPLAYING (WAVERR_BASE + 1)  // still something playing
#define WAVERR_UNPREPARED (WAVERR_BASE + 2)    // header not prepared
#define WAVERR_SYNC (WAVERR_BASE + 3)          // device is synchronous
#define WAVERR_LASTERROR (WAVERR_BASE + 3)

// Longest product name of a device, and longest error text, terminator included.
#define MAXPNAMELEN 32
#define MAXERRORLENGTH 128

// ---------------------------------------------------------------------------------------
// Messages the multimedia services send to a program's windows
#define MM_JOY1MOVE 0x3A0
#define MM_JOY2MOVE 0x3A1
#define MM_JOY1ZMOVE 0x3A2
#define MM_JOY2ZMOVE 0x3A3
#define MM_JOY1BUTTONDOWN 0x3B5
#define MM_JOY2BUTTONDOWN 0x3B6
#define MM_JOY1BUTTONUP 0x3B7
#define MM_JOY2BUTTONUP 0x3B8
#define MM_MCINOTIFY 0x3B9
#define MM_WOM_OPEN 0x3BB
#define MM_WOM_CLOSE 0x3BC
#define MM_WOM_DONE 0x3BD
#define MM_WIM_OPEN 0x3BE
#define MM_WIM_CLOSE 0x3BF
#define MM_WIM_DATA 0x3C0
#define MM_MIM_OPEN 0x3C1
#define MM_MIM_CLOSE 0x3C2
#define MM_MIM_DATA 0x3C3
#define MM_MIM_LONGDATA 0x3C4
#define MM_MIM_ERROR 0x3C5
#define MM_MIM_LONGERROR 0x3C6
#define MM_MOM_OPEN 0x3C7
#define MM_MOM_CLOSE 0x3C8
#define MM_MOM_DONE 0x3C9

// The same events as a callback function receives them.
#define WOM_OPEN MM_WOM_OPEN
#define WOM_CLOSE MM_WOM_CLOSE
#define WOM_DONE MM_WOM_DONE
#define WIM_OPEN MM_WIM_OPEN
#define WIM_CLOSE MM_WIM_CLOSE
#define WIM_DATA MM_WIM_DATA

// ---------------------------------------------------------------------------------------
// How a device reports to the program (the open functions' flags)
#define CALLBACK_TYPEMASK 0x00070000L
#define CALLBACK_NULL 0x00000000L      // no report
#define CALLBACK_WINDOW 0x00010000L    // dwCallback is a window: messages are posted to it
#define CALLBACK_TASK 0x00020000L      // messages are posted to the program's queue
#define CALLBACK_FUNCTION 0x00030000L  // dwCallback is a DRVCALLBACK function

ZQ_DECLARE_HANDLE(HDRVR);

// A device's callback function: the device handle (cast to HDRVR), the event (WOM_DONE ...),
// the instance value given at open, and the event's parameters (the header for DONE and
// DATA). NOTE: it is called on the platform's audio thread, as a driver calls it at
// interrupt time; it may post messages but must not call the device's functions.
typedef void(CALLBACK DRVCALLBACK)(HDRVR hdrvr, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);
typedef DRVCALLBACK* LPDRVCALLBACK;

// ---------------------------------------------------------------------------------------
// Time in one of several formats (the get-position functions)
#define TIME_MS 0x0001
#define TIME_SAMPLES 0x0002
#define TIME_BYTES 0x0004
#define TIME_SMPTE 0x0008
#define TIME_MIDI 0x0010

struct MMTIME {
    UINT wType;  // TIME_*; a device that cannot give the asked format puts the one it gave
    union {
        DWORD ms;
        DWORD sample;
        DWORD cb;
        struct {
            BYTE hour;
            BYTE min;
            BYTE sec;
            BYTE frame;
            BYTE fps;
            BYTE dummy;
            BYTE pad[2];
        } smpte;
        struct {
            DWORD songptrpos;
        } midi;
    } u;
};
typedef MMTIME* PMMTIME;
typedef MMTIME* NPMMTIME;
typedef MMTIME* LPMMTIME;

// ---------------------------------------------------------------------------------------
// Four-character codes (RIFF chunk identifiers, I/O procedure names)
typedef DWORD FOURCC;
#ifndef MAKEFOURCC
#define MAKEFOURCC(ch0, ch1, ch2, ch3)                                                    \
    ((DWORD)(BYTE)(ch0) | ((DWORD)(BYTE)(ch1) << 8) | ((DWORD)(BYTE)(ch2) << 16) | \
     ((DWORD)(BYTE)(ch3) << 24))
#endif

// ---------------------------------------------------------------------------------------
// Wave formats. These are the byte layouts of a RIFF WAVE file's "fmt " chunk, so they
// are packed.
#define WAVE_FORMAT_UNKNOWN 0x0000
#define WAVE_FORMAT_PCM 0x0001
#define WAVE_FORMAT_ADPCM 0x0002
#define WAVE_FORMAT_IEEE_FLOAT 0x0003
#define WAVE_FORMAT_ALAW 0x0006
#define WAVE_FORMAT_MULAW 0x0007
#define WAVE_FORMAT_DVI_ADPCM 0x0011
#define WAVE_FORMAT_IMA_ADPCM 0x0011
#define WAVE_FORMAT_GSM610 0x0031

#pragma pack(push, 1)

struct WAVEFORMAT {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
};
typedef WAVEFORMAT* PWAVEFORMAT;
typedef WAVEFORMAT* NPWAVEFORMAT;
typedef WAVEFORMAT* LPWAVEFORMAT;
typedef const WAVEFORMAT* LPCWAVEFORMAT;

struct PCMWAVEFORMAT {
    WAVEFORMAT wf;
    WORD wBitsPerSample;
};
typedef PCMWAVEFORMAT* PPCMWAVEFORMAT;
typedef PCMWAVEFORMAT* NPPCMWAVEFORMAT;
typedef PCMWAVEFORMAT* LPPCMWAVEFORMAT;

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;  // bytes of format-specific data that follow
};
typedef WAVEFORMATEX* PWAVEFORMATEX;
typedef WAVEFORMATEX* NPWAVEFORMATEX;
typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

#pragma pack(pop)

static_assert(sizeof(WAVEFORMAT) == 14 && sizeof(PCMWAVEFORMAT) == 16 && sizeof(WAVEFORMATEX) == 18,
              "wave formats keep their file layout");
