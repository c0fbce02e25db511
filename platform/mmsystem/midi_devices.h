// The MIDI output devices by number, as midiOutGetNumDevs, midiOutGetDevCaps, midiOutOpen
// and the sequencer's port number name them: MIDI_MAPPER is the built-in synthesizer,
// 0 .. n-1 the ALSA sequencer's ports as last listed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mmsystem/midi_port.h"

namespace zq::mm {

// Lists the ALSA ports again; their number.
unsigned RefreshMidiOutDevices();
// The number of devices as last listed (listing them when never listed).
unsigned MidiOutDeviceCount();
// The caps of a device; false when the number names none.
bool MidiOutCapsOf(UINT id, MIDIOUTCAPS& caps);
// Opens a device. MMSYSERR_BADDEVICEID for a number that names none; else the device's
// result (MMSYSERR_ALLOCATED when it is held, MIDIERR_NODEVICE when it is gone ...).
MMRESULT OpenMidiOutDevice(UINT id, std::unique_ptr<MidiPort>& port);

// Tests put devices of their own in place of the ALSA ports (an empty list: the ALSA
// ports again), to check what the functions and the sequencer send to a device.
struct TestMidiDevice {
    std::string name;
    std::function<MMRESULT(std::unique_ptr<MidiPort>&)> open;
};
void SetTestMidiDevices(std::vector<TestMidiDevice> devices);

}  // namespace zq::mm
