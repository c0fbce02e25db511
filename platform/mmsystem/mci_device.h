// The contract between the MCI core (the table of open devices, mciSendCommand's
// dispatch, command strings) and the device types behind it. A device type is a driver
// entry with a name ("waveaudio") and a function that opens one device; everything a
// device does after MCI_OPEN goes through MciDevice::Command. Start reading at
// mci_command.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "mmsystem.h"

namespace zq::mm {

// What MCI_OPEN hands a device type.
struct MciOpenRequest {
    MCIDEVICEID id = 0;      // the identifier the new device gets (for its notifications)
    std::string element;     // the file name as the program gave it; "" when none
    DWORD flags = 0;         // MCI_OPEN's flags
    DWORD_PTR parms = 0;     // MCI_OPEN's parameter block (a device may read a larger one)
};

class MciDevice {
public:
    virtual ~MciDevice() = default;
    // Any command but MCI_OPEN and MCI_CLOSE, with mciSendCommand's flags and block.
    virtual MCIERROR Command(UINT message, DWORD flags, DWORD_PTR parms) = 0;
    // MCI_CLOSE: stops (a pending notification is aborted) and lets go of everything.
    virtual void Close() = 0;
};

using MciOpenFunction = std::unique_ptr<MciDevice> (*)(const MciOpenRequest& request, MCIERROR& error);

struct MciDriver {
    const char* name;         // the device type name, matched without regard to case
    UINT deviceType;          // MCI_DEVTYPE_*, for MCI_OPEN_TYPE_ID
    bool needsElement;        // true: the device plays a file and cannot be opened without one
    MciOpenFunction open;
};

// The device types: the built-in ones and those a module added with RegisterMciDriver.
const MciDriver* FindMciDriverByName(std::string_view name);
const MciDriver* FindMciDriverByType(UINT deviceType);
void RegisterMciDriver(const MciDriver& driver);

// The device type of a file: its extension looked up in WIN.INI [mci extensions], with
// built-in entries (wav=waveaudio ...) for extensions the file does not list.
// MCIERR_EXTENSION_NOT_FOUND when there is none.
MCIERROR MciTypeForElement(std::string_view element, std::string& type);

// The native path of a device's element: a DOS path, as programs give it, or a name
// starting with "/" that exists as a native file, taken as it is (as sndPlaySound does),
// for scripts and users. False when neither names a file.
bool MciElementPath(const std::string& element, std::string& native);

// ---- notifications

// The window a command's MCI_NOTIFY asks to be told (the low word of dwCallback at the
// head of every parameter block); NULL without MCI_NOTIFY or a block.
HWND MciCallbackWindow(DWORD flags, DWORD_PTR parms);

// Posts MM_MCINOTIFY (wParam the MCI_NOTIFY_* flag, lParam the device) unless hwnd is NULL.
// Safe from any thread.
void PostMciNotify(HWND hwnd, WORD flag, MCIDEVICEID id);

}  // namespace zq::mm
