// The "sequencer" MCI device: plays a MIDI file through a MIDI output (midi_sequencer.h).
#pragma once

#include "mmsystem/mci_device.h"

namespace zq::mm {

std::unique_ptr<MciDevice> OpenSequencerDevice(const MciOpenRequest& request, MCIERROR& error);

}  // namespace zq::mm
