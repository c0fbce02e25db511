// ALSA sequencer ports as MIDI outputs: one sequencer client for the process (opened
// non-blocking, so nothing waits on a busy receiver for long), a port of ours per open
// device, connected to the device's port; events are sent directly, not queued, at the
// time the port's clock thread hands them over.
#include "mmsystem/midi_alsa_seq.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "kernel/ansi_case.h"
#include "kernel/dospath.h"
#include "mmsystem/alsa_library.h"
#include "mmsystem/midi_clock_port.h"

namespace zq::mm {
namespace {

bool PortsWanted() {
    const char* v = std::getenv("ZQ_MIDI_PORTS");
    const std::string value = v ? v : kernel::PlatformSetting("midi", "Ports", "alsa");
    return !kernel::AnsiEqualNoCase(value, "none");
}

// The process's sequencer client; opened on first use, tried again while it is missing.
struct SeqClient {
    std::mutex mutex;
    snd_seq_t* seq = nullptr;
    int id = -1;
    std::set<std::pair<int, int>> open;  // device ports held by our ports

    snd_seq_t* OpenLocked() {
        if (seq) return seq;
        if (!AlsaReady()) return nullptr;
        if (alsa::snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0) {
            seq = nullptr;
            return nullptr;
        }
        alsa::snd_seq_set_client_name(seq, "ZQ MIDI");
        id = alsa::snd_seq_client_id(seq);
        return seq;
    }
};

AlsaBlock<snd_seq_client_info_t> NewClientInfo() {
    snd_seq_client_info_t* p = nullptr;
    alsa::snd_seq_client_info_malloc(&p);
    return {p, [](snd_seq_client_info_t* q) { alsa::snd_seq_client_info_free(q); }};
}

AlsaBlock<snd_seq_port_info_t> NewPortInfo() {
    snd_seq_port_info_t* p = nullptr;
    alsa::snd_seq_port_info_malloc(&p);
    return {p, [](snd_seq_port_info_t* q) { alsa::snd_seq_port_info_free(q); }};
}

SeqClient& Client() {
    static auto* client = new SeqClient;  // lives to the end of the process
    return *client;
}

class AlsaSeqPort final : public ClockPort {
public:
    AlsaSeqPort(int port, std::pair<int, int> device) : port_(port), device_(device) {}
    ~AlsaSeqPort() override {
        Finish();
        SeqClient& c = Client();
        std::lock_guard lock(c.mutex);
        alsa::snd_seq_delete_simple_port(c.seq, port_);
        c.open.erase(device_);
    }

protected:
    MMRESULT Deliver(uint32_t message) override {
        const uint8_t status = static_cast<uint8_t>(message);
        if (status < 0x80 || status >= 0xF0) return MMSYSERR_NOERROR;  // nothing that a port takes alone
        const uint8_t bytes[3] = {status, static_cast<uint8_t>(message >> 8), static_cast<uint8_t>(message >> 16)};
        const long size = (status & 0xE0) == 0xC0 ? 2 : 3;
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_midi_event_t* encoder = nullptr;
        if (alsa::snd_midi_event_new(16, &encoder) < 0) return MMSYSERR_NOMEM;
        const long used = alsa::snd_midi_event_encode(encoder, bytes, size, &ev);
        alsa::snd_midi_event_free(encoder);
        if (used < 0 || ev.type == SND_SEQ_EVENT_NONE) return MMSYSERR_NOERROR;
        return Output(ev);
    }

    MMRESULT DeliverLong(const uint8_t* data, size_t length) override {
        if (length < 2 || data[0] != 0xF0 || length > 0x10000) return MMSYSERR_NOERROR;
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_sysex(&ev, static_cast<unsigned>(length), const_cast<uint8_t*>(data));
        return Output(ev);
    }

private:
    MMRESULT Output(snd_seq_event_t& ev) {
        snd_seq_ev_set_source(&ev, port_);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        SeqClient& c = Client();
        // A receiver that lags fills the kernel's pool; a short wait, then the event is lost.
        for (int tries = 0; tries < 50; ++tries) {
            int r;
            {
                std::lock_guard lock(c.mutex);
                r = alsa::snd_seq_event_output_direct(c.seq, &ev);
            }
            if (r >= 0) return MMSYSERR_NOERROR;
            if (r != -EAGAIN) return MIDIERR_NODEVICE;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return MIDIERR_NOTREADY;
    }

    const int port_;
    const std::pair<int, int> device_;
};

}  // namespace

bool IsMidiOutputPort(const AlsaSeqPortInfo& info, int ownClient) {
    constexpr unsigned kTakes = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    if (info.client == SND_SEQ_CLIENT_SYSTEM || info.client == ownClient) return false;
    if ((info.capability & kTakes) != kTakes || (info.capability & SND_SEQ_PORT_CAP_NO_EXPORT)) return false;
    return info.clientName != "Midi Through";
}

std::string MidiOutputName(const AlsaSeqPortInfo& info) {
    if (info.portName.empty() || info.portName == info.clientName) return info.clientName;
    if (info.clientName.empty()) return info.portName;
    return info.clientName + ":" + info.portName;
}

std::vector<AlsaSeqPortInfo> ListAlsaSeqOutputs() {
    std::vector<AlsaSeqPortInfo> list;
    if (!PortsWanted()) return list;
    SeqClient& c = Client();
    std::lock_guard lock(c.mutex);
    snd_seq_t* seq = c.OpenLocked();
    if (!seq) return list;
    const AlsaBlock<snd_seq_client_info_t> ciBlock = NewClientInfo();
    const AlsaBlock<snd_seq_port_info_t> piBlock = NewPortInfo();
    if (!ciBlock || !piBlock) return list;
    snd_seq_client_info_t* ci = ciBlock.get();
    snd_seq_port_info_t* pi = piBlock.get();
    alsa::snd_seq_client_info_set_client(ci, -1);
    while (alsa::snd_seq_query_next_client(seq, ci) >= 0) {
        const int client = alsa::snd_seq_client_info_get_client(ci);
        alsa::snd_seq_port_info_set_client(pi, client);
        alsa::snd_seq_port_info_set_port(pi, -1);
        while (alsa::snd_seq_query_next_port(seq, pi) >= 0) {
            AlsaSeqPortInfo info;
            info.client = client;
            info.port = alsa::snd_seq_port_info_get_port(pi);
            info.clientName = alsa::snd_seq_client_info_get_name(ci);
            info.portName = alsa::snd_seq_port_info_get_name(pi);
            info.capability = alsa::snd_seq_port_info_get_capability(pi);
            info.type = alsa::snd_seq_port_info_get_type(pi);
            if (IsMidiOutputPort(info, c.id)) list.push_back(std::move(info));
        }
    }
    return list;
}

MMRESULT OpenAlsaSeqPort(const AlsaSeqPortInfo& info, std::unique_ptr<MidiPort>& port) {
    SeqClient& c = Client();
    std::lock_guard lock(c.mutex);
    snd_seq_t* seq = c.OpenLocked();
    if (!seq) return MIDIERR_NODEVICE;
    const std::pair<int, int> device{info.client, info.port};
    if (c.open.count(device)) return MMSYSERR_ALLOCATED;
    const AlsaBlock<snd_seq_port_info_t> pi = NewPortInfo();
    if (!pi) return MMSYSERR_NOMEM;
    if (alsa::snd_seq_get_any_port_info(seq, info.client, info.port, pi.get()) < 0) return MIDIERR_NODEVICE;
    const int mine =
        alsa::snd_seq_create_simple_port(seq, "ZQ MIDI out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                         SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (mine < 0) return MMSYSERR_NOMEM;
    if (alsa::snd_seq_connect_to(seq, mine, info.client, info.port) < 0) {
        alsa::snd_seq_delete_simple_port(seq, mine);
        return MIDIERR_NODEVICE;
    }
    c.open.insert(device);
    port = std::make_unique<AlsaSeqPort>(mine, device);
    return MMSYSERR_NOERROR;
}

}  // namespace zq::mm
