// The table of open MCI devices.
#include "mmsystem/mci_table.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "kernel/ansi_case.h"

namespace zq::mm {
namespace {

struct Entry {
    std::string name;
    std::shared_ptr<MciDevice> device;  // null while the open is in progress
};

std::mutex g_mutex;
// The table outlives static destruction: devices still open at exit are closed by the
// exit hook, before the wave output's own hook stops its devices.
std::map<MCIDEVICEID, Entry>& Table() {
    static auto* table = new std::map<MCIDEVICEID, Entry>;
    return *table;
}

void CloseAllAtExit() { mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0); }

}  // namespace

void InstallMciExitHook() {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(CloseAllAtExit); });
}

MCIERROR ReserveMciDevice(const std::string& name, MCIERROR nameTaken, MCIDEVICEID& id) {
    std::lock_guard lock(g_mutex);
    bool taken = false;
    for (const auto& [other, entry] : Table())
        if (!name.empty() && kernel::AnsiEqualNoCase(entry.name, name)) taken = true;
    if (taken && nameTaken != 0) return nameTaken;
    MCIDEVICEID free = 1;
    for (const auto& [other, entry] : Table()) {
        if (other != free) break;
        ++free;
    }
    if (free >= MCI_ALL_DEVICE_ID) return MCIERR_OUT_OF_MEMORY;
    Table()[free] = Entry{taken ? std::string() : name, nullptr};
    id = free;
    return 0;
}

void AttachMciDevice(MCIDEVICEID id, std::shared_ptr<MciDevice> device) {
    std::lock_guard lock(g_mutex);
    auto it = Table().find(id);
    if (it != Table().end()) it->second.device = std::move(device);
}

std::shared_ptr<MciDevice> ReleaseMciDevice(MCIDEVICEID id) {
    std::lock_guard lock(g_mutex);
    auto it = Table().find(id);
    if (it == Table().end()) return nullptr;
    std::shared_ptr<MciDevice> device = std::move(it->second.device);
    Table().erase(it);
    return device;
}

std::shared_ptr<MciDevice> FindMciDevice(MCIDEVICEID id) {
    std::lock_guard lock(g_mutex);
    auto it = Table().find(id);
    return it == Table().end() ? nullptr : it->second.device;
}

MCIDEVICEID FindMciDeviceByName(std::string_view name) {
    if (name.empty()) return 0;
    std::lock_guard lock(g_mutex);
    for (const auto& [id, entry] : Table())
        if (kernel::AnsiEqualNoCase(entry.name, name)) return id;
    return 0;
}

std::vector<MCIDEVICEID> OpenMciDevices() {
    std::lock_guard lock(g_mutex);
    std::vector<MCIDEVICEID> ids;
    for (const auto& [id, entry] : Table())
        if (entry.device) ids.push_back(id);
    return ids;
}

}  // namespace zq::mm
