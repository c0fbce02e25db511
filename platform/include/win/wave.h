// Wave output and input, and sndPlaySound.
//
// Devices: the platform lists ALSA's default device (when it opens) and a null device that
// plays and records at real-time pace (see docs/ARCHITECTURE.md, "Audio devices").
// WAVE_MAPPER picks device 0. Devices take PCM, 8 or 16 bits, mono or stereo, 8000 to
// 48000 samples per second. For recording, the wave mapper also takes every compressed
// format the compression manager offers (msacm.h): the device records 16-bit PCM and the
// mapper encodes it; buffers then hold whole blocks, and waveInGetPosition counts PCM
// samples (TIME_SAMPLES) and encoded bytes (TIME_BYTES).
//
// Reports: CALLBACK_WINDOW posts MM_WOM_* / MM_WIM_* to the window (word parameter the
// device handle, long parameter the header for DONE and DATA); CALLBACK_TASK posts them
// to the program's queue; CALLBACK_FUNCTION calls the function: for OPEN and CLOSE within
// the open and close calls, for DONE and DATA on the platform's audio thread (or within
// the reset or stop that returns the buffer) - as a driver calls it at interrupt time, it
// may post messages and must not call the device's functions. A buffer is done when its
// last sample has been heard (output), or when it is full or handed back (input); the
// reports of a reset are all queued when it returns.
//
// Where the behaviour is not pinned down elsewhere: waveOutReset leaves a paused device
// paused; loops (WHDR_BEGINLOOP / WHDR_ENDLOOP) are played once; an output buffer's
// trailing bytes that make no whole frame are not played, so the buffers after it stay
// aligned.
#pragma once

#include "win/mmsystem_types.h"

ZQ_DECLARE_HANDLE(HWAVEOUT);
ZQ_DECLARE_HANDLE(HWAVEIN);
typedef HWAVEOUT* LPHWAVEOUT;
typedef HWAVEIN* LPHWAVEIN;

typedef DRVCALLBACK WAVECALLBACK;
typedef WAVECALLBACK* LPWAVECALLBACK;

// A device number that asks for whichever device suits the format (device 0 here).
#define WAVE_MAPPER ((UINT)-1)

// Flags of waveOutOpen / waveInOpen (besides CALLBACK_*).
#define WAVE_FORMAT_QUERY 0x0001  // only tell whether the format is supported
#define WAVE_ALLOWSYNC 0x0002
#define WAVE_MAPPED 0x0004
#define WAVE_FORMAT_DIRECT 0x0008

// A buffer of wave data passed to the device.
struct WAVEHDR {
    LPSTR lpData;           // the data
    DWORD dwBufferLength;   // its length in bytes
    DWORD dwBytesRecorded;  // input: bytes recorded into it
    DWORD_PTR dwUser;       // the program's own value
    DWORD dwFlags;          // WHDR_*
    DWORD dwLoops;          // times to play a loop
    WAVEHDR* lpNext;        // reserved for the device
    DWORD_PTR reserved;     // reserved for the device
};
typedef WAVEHDR* PWAVEHDR;
typedef WAVEHDR* NPWAVEHDR;
typedef WAVEHDR* LPWAVEHDR;

#define WHDR_DONE 0x00000001      // the device is finished with the buffer
#define WHDR_PREPARED 0x00000002  // prepared with the prepare-header function
#define WHDR_BEGINLOOP 0x00000004 // first buffer of a loop
#define WHDR_ENDLOOP 0x00000008   // last buffer of a loop
#define WHDR_INQUEUE 0x00000010   // queued on the device

// Formats a device supports (dwFormats): rate 11.025, 22.05 or 44.1 kHz, mono or stereo,
// 8 or 16 bits.
#define WAVE_INVALIDFORMAT 0x00000000
#define WAVE_FORMAT_1M08 0x00000001
#define WAVE_FORMAT_1S08 0x00000002
#define WAVE_FORMAT_1M16 0x00000004
#define WAVE_FORMAT_1S16 0x00000008
#define WAVE_FORMAT_2M08 0x00000010
#define WAVE_FORMAT_2S08 0x00000020
#define WAVE_FORMAT_2M16 0x00000040
#define WAVE_FORMAT_2S16 0x00000080
#define WAVE_FORMAT_4M08 0x00000100
#define WAVE_FORMAT_4S08 0x00000200
#define WAVE_FORMAT_4M16 0x00000400
#define WAVE_FORMAT_4S16 0x00000800

// Optional abilities of an output device (dwSupport).
#define WAVECAPS_PITCH 0x0001
#define WAVECAPS_PLAYBACKRATE 0x0002
#define WAVECAPS_VOLUME 0x0004
#define WAVECAPS_LRVOLUME 0x0008
#define WAVECAPS_SYNC 0x0010
#define WAVECAPS_SAMPLEACCURATE 0x0020

struct WAVEOUTCAPS {
    WORD wMid;                  // maker
    WORD wPid;                  // product
    VERSION vDriverVersion;     // high byte major, low byte minor
    char szPname[MAXPNAMELEN];  // product name
    DWORD dwFormats;            // WAVE_FORMAT_1M08 ...
    WORD wChannels;             // 1 mono, 2 stereo
    DWORD dwSupport;            // WAVECAPS_*
};
typedef WAVEOUTCAPS* PWAVEOUTCAPS;
typedef WAVEOUTCAPS* NPWAVEOUTCAPS;
typedef WAVEOUTCAPS* LPWAVEOUTCAPS;

struct WAVEINCAPS {
    WORD wMid;
    WORD wPid;
    VERSION vDriverVersion;
    char szPname[MAXPNAMELEN];
    DWORD dwFormats;
    WORD wChannels;
};
typedef WAVEINCAPS* PWAVEINCAPS;
typedef WAVEINCAPS* NPWAVEINCAPS;
typedef WAVEINCAPS* LPWAVEINCAPS;

// ---------------------------------------------------------------------------------------
// Wave output
UINT waveOutGetNumDevs();
// A device number or WAVE_MAPPER; copies at most cbwoc bytes of the caps.
MMRESULT waveOutGetDevCaps(UINT uDeviceID, LPWAVEOUTCAPS pwoc, UINT cbwoc);
MMRESULT waveOutGetErrorText(MMRESULT mmrError, LPSTR pszText, UINT cchText);
MMRESULT waveOutOpen(LPHWAVEOUT phwo, UINT uDeviceID, LPCWAVEFORMAT pwfx, DWORD_PTR dwCallback,
                     DWORD_PTR dwInstance, DWORD fdwOpen);
// The callback window given as a window, without a cast through an integer.
inline MMRESULT waveOutOpen(LPHWAVEOUT phwo, UINT uDeviceID, LPCWAVEFORMAT pwfx, HWND hwndCallback,
                            DWORD_PTR dwInstance, DWORD fdwOpen) {
    return waveOutOpen(phwo, uDeviceID, pwfx, (DWORD_PTR)(WORD)hwndCallback, dwInstance, fdwOpen);
}
MMRESULT waveOutClose(HWAVEOUT hwo);
MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveOutWrite(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveOutPause(HWAVEOUT hwo);
MMRESULT waveOutRestart(HWAVEOUT hwo);
MMRESULT waveOutReset(HWAVEOUT hwo);
MMRESULT waveOutBreakLoop(HWAVEOUT hwo);
// Samples, bytes or milliseconds played since the device was opened or reset. cbmmt must
// hold at least wType and one DWORD (8 bytes); other formats come back as TIME_BYTES.
MMRESULT waveOutGetPosition(HWAVEOUT hwo, LPMMTIME pmmt, UINT cbmmt);
MMRESULT waveOutGetPitch(HWAVEOUT hwo, LPDWORD pdwPitch);
MMRESULT waveOutSetPitch(HWAVEOUT hwo, DWORD dwPitch);
MMRESULT waveOutGetPlaybackRate(HWAVEOUT hwo, LPDWORD pdwRate);
MMRESULT waveOutSetPlaybackRate(HWAVEOUT hwo, DWORD dwRate);
MMRESULT waveOutGetID(HWAVEOUT hwo, LPUINT puDeviceID);
// Volume of a device: left channel in the low word, right in the high word, 0xFFFF full.
// It scales what every open of that device plays.
MMRESULT waveOutGetVolume(UINT uDeviceID, LPDWORD pdwVolume);
MMRESULT waveOutSetVolume(UINT uDeviceID, DWORD dwVolume);
inline MMRESULT waveOutGetVolume(HWAVEOUT hwo, LPDWORD pdwVolume) {
    UINT id = 0;
    MMRESULT r = waveOutGetID(hwo, &id);
    return r ? r : waveOutGetVolume(id, pdwVolume);
}
inline MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume) {
    UINT id = 0;
    MMRESULT r = waveOutGetID(hwo, &id);
    return r ? r : waveOutSetVolume(id, dwVolume);
}

// ---------------------------------------------------------------------------------------
// Wave input
UINT waveInGetNumDevs();
MMRESULT waveInGetDevCaps(UINT uDeviceID, LPWAVEINCAPS pwic, UINT cbwic);
MMRESULT waveInGetErrorText(MMRESULT mmrError, LPSTR pszText, UINT cchText);
MMRESULT waveInOpen(LPHWAVEIN phwi, UINT uDeviceID, LPCWAVEFORMAT pwfx, DWORD_PTR dwCallback,
                    DWORD_PTR dwInstance, DWORD fdwOpen);
inline MMRESULT waveInOpen(LPHWAVEIN phwi, UINT uDeviceID, LPCWAVEFORMAT pwfx, HWND hwndCallback,
                           DWORD_PTR dwInstance, DWORD fdwOpen) {
    return waveInOpen(phwi, uDeviceID, pwfx, (DWORD_PTR)(WORD)hwndCallback, dwInstance, fdwOpen);
}
MMRESULT waveInClose(HWAVEIN hwi);
MMRESULT waveInPrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveInUnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveInAddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveInStart(HWAVEIN hwi);
// Stops recording; a partly filled buffer is returned, empty ones stay queued.
MMRESULT waveInStop(HWAVEIN hwi);
// Stops recording and returns every buffer; the position goes back to 0.
MMRESULT waveInReset(HWAVEIN hwi);
// What has been recorded into the program's buffers since the device was opened or reset.
MMRESULT waveInGetPosition(HWAVEIN hwi, LPMMTIME pmmt, UINT cbmmt);
MMRESULT waveInGetID(HWAVEIN hwi, LPUINT puDeviceID);

// ---------------------------------------------------------------------------------------
// sndPlaySound: one sound at a time through wave output
#define SND_SYNC 0x0000       // return when the sound has ended
#define SND_ASYNC 0x0001      // return at once; the sound plays in the background
#define SND_NODEFAULT 0x0002  // no default sound when the sound is not found
#define SND_MEMORY 0x0004     // lpszSoundName points to a RIFF WAVE image in memory
#define SND_LOOP 0x0008       // loop until the next sndPlaySound (with SND_ASYNC)
#define SND_NOSTOP 0x0010     // do not stop a sound already playing

// lpszSoundName: a [sounds] name of WIN.INI, a DOS or native path, or with SND_MEMORY a
// RIFF WAVE image; NULL stops the sound playing. FALSE when nothing could be played.
BOOL sndPlaySound(LPCSTR lpszSoundName, UINT fuSound);
