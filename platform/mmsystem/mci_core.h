// MCI_OPEN as the command-string layer needs it: the same open, with the string form's
// stricter naming rule.
#pragma once

#include "mmsystem/mci_device.h"

namespace zq::mm {

enum class MciNaming {
    Command,  // an element name another device already has: this one gets no name
    String,   // command strings address devices by name: a name in use is refused
};

MCIERROR MciOpen(DWORD flags, DWORD_PTR parms, MciNaming naming);

}  // namespace zq::mm
