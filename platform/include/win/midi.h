// MIDI output.
//
// Devices: MIDI_MAPPER is the platform's built-in synthesizer (a General MIDI soundfont
// rendered into the wave output, so it is heard where wave output is heard, or written
// to a file by the null device). Devices 0 to midiOutGetNumDevs() - 1 are the writable
// ports of the ALSA sequencer (hardware synthesizers, a synthesizer server), listed by
// name when a sequencer is present; the list is read again by each midiOutGetNumDevs.
//
// One program at a time may hold a device open (MMSYSERR_ALLOCATED otherwise); the MCI
// sequencer holds its port only while it plays.
#pragma once

#include "win/mmsystem_types.h"

ZQ_DECLARE_HANDLE(HMIDIOUT);
typedef HMIDIOUT* LPHMIDIOUT;

typedef DRVCALLBACK MIDICALLBACK;
typedef MIDICALLBACK* LPMIDICALLBACK;

// The device number of the MIDI Mapper.
#define MIDI_MAPPER ((UINT)-1)

// Result codes
#define MIDIERR_UNPREPARED (MIDIERR_BASE + 0)    // header not prepared
#define MIDIERR_STILLPLAYING (MIDIERR_BASE + 1)  // still something playing
#define MIDIERR_NOMAP (MIDIERR_BASE + 2)         // no current map
#define MIDIERR_NOTREADY (MIDIERR_BASE + 3)      // hardware is still busy
#define MIDIERR_NODEVICE (MIDIERR_BASE + 4)      // port no longer connected
#define MIDIERR_INVALIDSETUP (MIDIERR_BASE + 5)  // invalid setup
#define MIDIERR_LASTERROR (MIDIERR_BASE + 5)

// Technologies (wTechnology)
#define MOD_MIDIPORT 1  // a hardware MIDI port
#define MOD_SYNTH 2     // a generic internal synthesizer
#define MOD_SQSYNTH 3   // a square-wave internal synthesizer
#define MOD_FMSYNTH 4   // an FM internal synthesizer
#define MOD_MAPPER 5    // the MIDI Mapper

// Optional abilities (dwSupport)
#define MIDICAPS_VOLUME 0x0001
#define MIDICAPS_LRVOLUME 0x0002
#define MIDICAPS_CACHE 0x0004

struct MIDIOUTCAPS {
    WORD wMid;                  // maker
    WORD wPid;                  // product
    VERSION vDriverVersion;     // high byte major, low byte minor
    char szPname[MAXPNAMELEN];  // product name
    WORD wTechnology;           // MOD_*
    WORD wVoices;               // voices of an internal synthesizer, 0 for a port
    WORD wNotes;                // notes at once of an internal synthesizer, 0 for a port
    WORD wChannelMask;          // channels an internal synthesizer answers on (bit 0 = channel 1)
    DWORD dwSupport;            // MIDICAPS_*
};
typedef MIDIOUTCAPS* PMIDIOUTCAPS;
typedef MIDIOUTCAPS* NPMIDIOUTCAPS;
typedef MIDIOUTCAPS* LPMIDIOUTCAPS;

// A buffer of system-exclusive data for midiOutLongMsg.
struct MIDIHDR {
    LPSTR lpData;            // the data
    DWORD dwBufferLength;    // its length in bytes
    DWORD dwBytesRecorded;   // (input only)
    DWORD_PTR dwUser;        // the program's own value
    DWORD dwFlags;           // MHDR_*
    MIDIHDR* lpNext;         // reserved for the device
    DWORD_PTR reserved;      // reserved for the device
};
typedef MIDIHDR* PMIDIHDR;
typedef MIDIHDR* NPMIDIHDR;
typedef MIDIHDR* LPMIDIHDR;

#define MHDR_DONE 0x00000001      // the device is finished with the buffer
#define MHDR_PREPARED 0x00000002  // prepared with midiOutPrepareHeader
#define MHDR_INQUEUE 0x00000004   // queued on the device

#define MOM_OPEN MM_MOM_OPEN
#define MOM_CLOSE MM_MOM_CLOSE
#define MOM_DONE MM_MOM_DONE

UINT midiOutGetNumDevs();
// A device number or MIDI_MAPPER; copies at most cbmoc bytes of the caps.
MMRESULT midiOutGetDevCaps(UINT uDeviceID, LPMIDIOUTCAPS pmoc, UINT cbmoc);
MMRESULT midiOutGetErrorText(MMRESULT mmrError, LPSTR pszText, UINT cchText);
// Reports (MOM_OPEN, MOM_CLOSE, MOM_DONE for a long message) go as with wave output:
// CALLBACK_WINDOW, CALLBACK_TASK or CALLBACK_FUNCTION (win/wave.h tells how).
MMRESULT midiOutOpen(LPHMIDIOUT phmo, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen);
inline MMRESULT midiOutOpen(LPHMIDIOUT phmo, UINT uDeviceID, HWND hwndCallback, DWORD_PTR dwInstance, DWORD fdwOpen) {
    return midiOutOpen(phmo, uDeviceID, (DWORD_PTR)(WORD)hwndCallback, dwInstance, fdwOpen);
}
MMRESULT midiOutClose(HMIDIOUT hmo);
// A channel message packed as the low bytes of dwMsg: status, first and second data byte.
MMRESULT midiOutShortMsg(HMIDIOUT hmo, DWORD dwMsg);
MMRESULT midiOutPrepareHeader(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh);
MMRESULT midiOutUnprepareHeader(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh);
// Sends a system-exclusive message; the buffer is done (MOM_DONE) when it has been sent.
MMRESULT midiOutLongMsg(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh);
// Turns every note off on every channel.
MMRESULT midiOutReset(HMIDIOUT hmo);
MMRESULT midiOutGetID(HMIDIOUT hmo, LPUINT puDeviceID);
