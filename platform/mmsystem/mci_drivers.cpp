// The MCI device types, the choice of a type from a file name's extension, and the file
// an element names.
#include <sys/stat.h>

#include <deque>
#include <mutex>

#include "kernel/ansi_case.h"
#include "kernel/dospath.h"
#include "mmsystem/mci_device.h"
#include "mmsystem/mci_seq_device.h"
#include "mmsystem/mci_wave_device.h"

namespace zq::mm {
namespace {

std::mutex g_mutex;

// A deque: entries are handed out by address and stay in place as types are added.
std::deque<MciDriver>& Drivers() {
    static std::deque<MciDriver> drivers{
        {"waveaudio", MCI_DEVTYPE_WAVEFORM_AUDIO, true, OpenWaveAudioDevice},
        {"sequencer", MCI_DEVTYPE_SEQUENCER, true, OpenSequencerDevice},
    };
    return drivers;
}

bool SameName(std::string_view a, std::string_view b) { return kernel::AnsiEqualNoCase(a, b); }

// Entries a fresh WIN.INI lacks: the Windows ones, and the other formats the waveaudio
// device decodes.
struct DefaultExtension {
    const char* extension;
    const char* type;
};
constexpr DefaultExtension kDefaultExtensions[] = {
    {"wav", "waveaudio"}, {"mid", "sequencer"}, {"rmi", "sequencer"}, {"flac", "waveaudio"},
    {"ogg", "waveaudio"}, {"oga", "waveaudio"}, {"mp3", "waveaudio"}, {"aif", "waveaudio"},
    {"aiff", "waveaudio"}, {"aifc", "waveaudio"}, {"au", "waveaudio"}, {"snd", "waveaudio"},
};

}  // namespace

const MciDriver* FindMciDriverByName(std::string_view name) {
    std::lock_guard lock(g_mutex);
    for (const MciDriver& d : Drivers())
        if (SameName(d.name, name)) return &d;
    return nullptr;
}

const MciDriver* FindMciDriverByType(UINT deviceType) {
    std::lock_guard lock(g_mutex);
    for (const MciDriver& d : Drivers())
        if (d.deviceType == deviceType) return &d;
    return nullptr;
}

void RegisterMciDriver(const MciDriver& driver) {
    std::lock_guard lock(g_mutex);
    for (MciDriver& d : Drivers())
        if (SameName(d.name, driver.name)) {
            d = driver;
            return;
        }
    Drivers().push_back(driver);
}

MCIERROR MciTypeForElement(std::string_view element, std::string& type) {
    size_t slash = element.find_last_of("\\/:");
    std::string_view base = slash == std::string_view::npos ? element : element.substr(slash + 1);
    size_t dot = base.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == base.size()) return MCIERR_EXTENSION_NOT_FOUND;
    std::string extension(base.substr(dot + 1));
    const char* fallback = "";
    for (const DefaultExtension& d : kDefaultExtensions)
        if (SameName(d.extension, extension)) fallback = d.type;
    char buffer[32];
    GetProfileString("mci extensions", extension.c_str(), fallback, buffer, sizeof buffer);
    type = buffer;
    return type.empty() ? MCIERR_EXTENSION_NOT_FOUND : 0;
}

bool MciElementPath(const std::string& element, std::string& native) {
    struct stat st;
    if (!element.empty() && element[0] == '/' && stat(element.c_str(), &st) == 0) {
        native = element;
        return true;
    }
    return kernel::DosToNative(element, native);
}

}  // namespace zq::mm
