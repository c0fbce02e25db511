// The devices open in this process: identifiers (1 and up, the lowest free one first, as
// the programs' "0 = none" needs), names (alias or element) and the device objects.
// Thread-safe; a device is held by shared_ptr so a command running on it (a play with
// MCI_WAIT) keeps it alive while another thread closes it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mmsystem/mci_device.h"

namespace zq::mm {

// Takes the lowest free identifier for a device about to be opened under `name` ("" for
// none). When another device has that name: `nameTaken` is returned, or with 0 the device
// is entered without a name (reachable by its identifier only). MCIERR_OUT_OF_MEMORY
// when every identifier is taken.
MCIERROR ReserveMciDevice(const std::string& name, MCIERROR nameTaken, MCIDEVICEID& id);
// Gives the opened device to its reserved identifier.
void AttachMciDevice(MCIDEVICEID id, std::shared_ptr<MciDevice> device);
// Frees an identifier: a failed open's reservation, or a device being closed (returned).
std::shared_ptr<MciDevice> ReleaseMciDevice(MCIDEVICEID id);

std::shared_ptr<MciDevice> FindMciDevice(MCIDEVICEID id);
// The device of that name (without regard to case); 0 when none.
MCIDEVICEID FindMciDeviceByName(std::string_view name);
// Every open device, lowest identifier first.
std::vector<MCIDEVICEID> OpenMciDevices();

// Makes the program's exit close every device still open. Called once the wave output
// has been opened, so that this hook runs before the wave output's own (exit hooks run
// last registered first): a player stops before the output it plays into.
void InstallMciExitHook();

}  // namespace zq::mm
