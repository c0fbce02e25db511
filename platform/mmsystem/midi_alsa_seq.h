// The MIDI output devices beyond the mapper: the ALSA sequencer's ports that take events
// from others (hardware synthesizers and MIDI interfaces, a FluidSynth or TiMidity server),
// in the sequencer's order. Left out: our own ports, the system client, "Midi Through"
// (it only passes events on and makes no sound) and ports that do not take
// subscriptions. Without a sequencer (no /dev/snd/seq) or libasound there are none.
//
// platform.ini [midi] Ports (ZQ_MIDI_PORTS): "alsa" (the default) lists them, "none" does
// not look.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mmsystem/midi_port.h"

namespace zq::mm {

struct AlsaSeqPortInfo {
    int client = 0, port = 0;
    std::string clientName, portName;
    unsigned capability = 0;  // SND_SEQ_PORT_CAP_*
    unsigned type = 0;        // SND_SEQ_PORT_TYPE_*
};

// Whether a port of the sequencer is one of the devices (`ownClient`: our client's number).
bool IsMidiOutputPort(const AlsaSeqPortInfo& info, int ownClient);
// The name a device's caps give ("client:port", cut to fit by the caller).
std::string MidiOutputName(const AlsaSeqPortInfo& info);

// The devices as the sequencer has them now.
std::vector<AlsaSeqPortInfo> ListAlsaSeqOutputs();

// Connects a port of ours to the device's port. MIDIERR_NODEVICE when it is gone.
MMRESULT OpenAlsaSeqPort(const AlsaSeqPortInfo& info, std::unique_ptr<MidiPort>& port);

}  // namespace zq::mm
