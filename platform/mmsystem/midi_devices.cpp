// The MIDI output device list: the mapper, then the ALSA sequencer's ports.
#include "mmsystem/midi_devices.h"

#include <alsa/asoundlib.h>

#include <mutex>
#include <optional>
#include <vector>

#include "mmsystem/midi_alsa_seq.h"
#include "mmsystem/midi_synth.h"
#include "zq/bounded.h"

namespace zq::mm {
namespace {

constexpr const char* kMapperName = "MIDI Mapper";

std::mutex g_mutex;
std::optional<std::vector<AlsaSeqPortInfo>> g_ports;
std::vector<TestMidiDevice> g_testDevices;

const std::vector<AlsaSeqPortInfo>& PortsLocked() {
    if (!g_ports) g_ports = ListAlsaSeqOutputs();
    return *g_ports;
}

}  // namespace

unsigned RefreshMidiOutDevices() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_testDevices.empty()) return static_cast<unsigned>(g_testDevices.size());
    }
    std::vector<AlsaSeqPortInfo> ports = ListAlsaSeqOutputs();
    std::lock_guard lock(g_mutex);
    g_ports = std::move(ports);
    return static_cast<unsigned>(g_ports->size());
}

unsigned MidiOutDeviceCount() {
    std::lock_guard lock(g_mutex);
    if (!g_testDevices.empty()) return static_cast<unsigned>(g_testDevices.size());
    return static_cast<unsigned>(PortsLocked().size());
}

void SetTestMidiDevices(std::vector<TestMidiDevice> devices) {
    std::lock_guard lock(g_mutex);
    g_testDevices = std::move(devices);
}

bool MidiOutCapsOf(UINT id, MIDIOUTCAPS& caps) {
    caps = MIDIOUTCAPS{};
    caps.vDriverVersion = 0x0100;
    if (id == MIDI_MAPPER) {
        CopyString(caps.szPname, sizeof caps.szPname, kMapperName);
        caps.wTechnology = MOD_MAPPER;
        caps.wVoices = 256;
        caps.wNotes = 256;
        caps.wChannelMask = 0xFFFF;
        return true;
    }
    std::lock_guard lock(g_mutex);
    if (!g_testDevices.empty()) {
        if (id >= g_testDevices.size()) return false;
        CopyString(caps.szPname, sizeof caps.szPname, g_testDevices[id].name);
        caps.wTechnology = MOD_MIDIPORT;
        caps.wChannelMask = 0xFFFF;
        return true;
    }
    const auto& ports = PortsLocked();
    if (id >= ports.size()) return false;
    CopyString(caps.szPname, sizeof caps.szPname, MidiOutputName(ports[id]));
    const bool synth = ports[id].type & (SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_SYNTHESIZER);
    caps.wTechnology = synth ? MOD_SYNTH : MOD_MIDIPORT;
    caps.wChannelMask = 0xFFFF;
    return true;
}

MMRESULT OpenMidiOutDevice(UINT id, std::unique_ptr<MidiPort>& port) {
    if (id == MIDI_MAPPER) return OpenSynthPort(port);
    AlsaSeqPortInfo info;
    {
        std::unique_lock lock(g_mutex);
        if (!g_testDevices.empty()) {
            if (id >= g_testDevices.size()) return MMSYSERR_BADDEVICEID;
            auto open = g_testDevices[id].open;
            lock.unlock();
            return open(port);
        }
        const auto& ports = PortsLocked();
        if (id >= ports.size()) return MMSYSERR_BADDEVICEID;
        info = ports[id];
    }
    return OpenAlsaSeqPort(info, port);
}

}  // namespace zq::mm
