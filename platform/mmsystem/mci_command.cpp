// mciSendCommand: MCI_OPEN and MCI_CLOSE are the core's (choosing the device type, giving
// out identifiers and names); every other command goes to the open device's driver.
// mciGetDeviceID looks names up in the same table.
#include <iterator>
#include <string>

#include "kernel/ansi_case.h"
#include "kernel/module.h"
#include "mmsystem/mci_core.h"
#include "mmsystem/mci_table.h"

namespace zq::mm {
namespace {

std::string Text(LPCSTR s) { return s ? std::string(s) : std::string(); }

// The driver and element an open block names. "type!element" in the type is the element
// given with its type, as command strings write it.
MCIERROR ResolveDriver(DWORD flags, const MCI_OPEN_PARMS& op, const MciDriver*& driver, std::string& element) {
    if (flags & MCI_OPEN_ELEMENT_ID) return MCIERR_UNSUPPORTED_FUNCTION;
    if (flags & MCI_OPEN_ELEMENT) {
        element = Text(op.lpstrElementName);
        if (element.empty()) return MCIERR_FILENAME_REQUIRED;
    }
    if (flags & MCI_OPEN_TYPE_ID) {
        driver = FindMciDriverByType(LOWORD(reinterpret_cast<uintptr_t>(op.lpstrDeviceType)));
        return driver ? 0 : MCIERR_INVALID_DEVICE_NAME;
    }
    std::string type;
    if (flags & MCI_OPEN_TYPE) {
        type = Text(op.lpstrDeviceType);
        size_t bang = type.find('!');
        if (bang != std::string::npos) {
            if (flags & MCI_OPEN_ELEMENT) return MCIERR_FLAGS_NOT_COMPATIBLE;
            element = type.substr(bang + 1);
            type.resize(bang);
            if (element.empty()) return MCIERR_FILENAME_REQUIRED;
        }
        if (type.empty()) return MCIERR_MISSING_DEVICE_NAME;
    } else if (flags & MCI_OPEN_ELEMENT) {
        if (MCIERROR err = MciTypeForElement(element, type)) return err;
    } else {
        return MCIERR_MISSING_PARAMETER;
    }
    driver = FindMciDriverByName(type);
    return driver ? 0 : MCIERR_INVALID_DEVICE_NAME;
}

MCIERROR Close(MCIDEVICEID id, DWORD flags, DWORD_PTR parms) {
    std::shared_ptr<MciDevice> device = ReleaseMciDevice(id);
    if (!device) return MCIERR_INVALID_DEVICE_ID;
    device->Close();
    PostMciNotify(MciCallbackWindow(flags, parms), MCI_NOTIFY_SUCCESSFUL, id);
    return 0;
}

// MMSYSTEM's MCI exports, for GetProcAddress. A program that uses MCI links this file,
// and so has them from its start.
const kernel::ExportEntry kExports[] = {
    {"mciSendCommand", reinterpret_cast<FARPROC>(&mciSendCommand)},
    {"mciSendString", reinterpret_cast<FARPROC>(&mciSendString)},
    {"mciGetErrorString", reinterpret_cast<FARPROC>(&mciGetErrorString)},
    {"mciGetDeviceID", reinterpret_cast<FARPROC>(&mciGetDeviceID)},
};
const bool g_registeredAtStart = (kernel::RegisterPlatformModule("MMSYSTEM", kExports, std::size(kExports)), true);

// Commands that make sense for every open device at once.
bool TakesAllDevices(UINT message) {
    return message == MCI_CLOSE || message == MCI_STOP || message == MCI_PAUSE || message == MCI_RESUME;
}

}  // namespace

MCIERROR MciOpen(DWORD flags, DWORD_PTR parms, MciNaming naming) {
    if (parms == 0) return MCIERR_NULL_PARAMETER_BLOCK;
    auto* op = reinterpret_cast<MCI_OPEN_PARMS*>(parms);
    const MciDriver* driver = nullptr;
    std::string element;
    if (MCIERROR err = ResolveDriver(flags, *op, driver, element)) return err;
    if (driver->needsElement && element.empty()) return MCIERR_FILENAME_REQUIRED;

    std::string name = element.empty() ? std::string(driver->name) : element;
    MCIERROR nameTaken = naming == MciNaming::String ? MCIERR_DEVICE_OPEN : 0;
    if (flags & MCI_OPEN_ALIAS) {
        name = Text(op->lpstrAlias);
        if (name.empty()) return MCIERR_MISSING_PARAMETER;
        nameTaken = MCIERR_DUPLICATE_ALIAS;
    }
    MCIDEVICEID id = 0;
    if (MCIERROR err = ReserveMciDevice(name, nameTaken, id)) return err;

    MciOpenRequest request{id, element, flags, parms};
    MCIERROR err = 0;
    std::unique_ptr<MciDevice> device = driver->open(request, err);
    if (!device) {
        ReleaseMciDevice(id);
        return err ? err : MCIERR_DRIVER;
    }
    AttachMciDevice(id, std::move(device));
    op->wDeviceID = id;
    PostMciNotify(MciCallbackWindow(flags, parms), MCI_NOTIFY_SUCCESSFUL, id);
    return 0;
}

}  // namespace zq::mm

using namespace zq::mm;

MCIERROR mciSendCommand(MCIDEVICEID wDeviceID, UINT uMessage, DWORD dwParam1, DWORD_PTR dwParam2) {
    if (uMessage == MCI_OPEN) return MciOpen(dwParam1, dwParam2, MciNaming::Command);
    if (wDeviceID == MCI_ALL_DEVICE_ID) {
        if (!TakesAllDevices(uMessage)) return MCIERR_CANNOT_USE_ALL;
        MCIERROR first = 0;
        for (MCIDEVICEID id : OpenMciDevices()) {
            MCIERROR err = mciSendCommand(id, uMessage, dwParam1 & ~MCI_NOTIFY, 0);
            if (!first) first = err;
        }
        PostMciNotify(MciCallbackWindow(dwParam1, dwParam2), MCI_NOTIFY_SUCCESSFUL, MCI_ALL_DEVICE_ID);
        return first;
    }
    if (uMessage == MCI_CLOSE) return Close(wDeviceID, dwParam1, dwParam2);
    std::shared_ptr<MciDevice> device = FindMciDevice(wDeviceID);
    if (!device) return MCIERR_INVALID_DEVICE_ID;
    return device->Command(uMessage, dwParam1, dwParam2);
}

MCIDEVICEID mciGetDeviceID(LPCSTR lpstrName) {
    if (!lpstrName) return 0;
    if (zq::kernel::AnsiEqualNoCase(lpstrName, "all")) return MCI_ALL_DEVICE_ID;
    MCIDEVICEID id = FindMciDeviceByName(lpstrName);
    return FindMciDevice(id) ? id : 0;
}
