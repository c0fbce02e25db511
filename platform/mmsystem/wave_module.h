// The platform module "MMSYSTEM": its wave and sound exports, registered once for
// GetModuleHandle / GetProcAddress. Other parts of MMSYSTEM add their exports to the same
// module with RegisterPlatformModule.
#pragma once

namespace zq::mm {

// Registers the exports (once); called at start-up (every program linked with the
// library pulls this in with "-u ZqMmsystemModuleAnchor") and by the device lists.
void EnsureMmsystemModule();

}  // namespace zq::mm
