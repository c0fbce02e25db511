// RegisterWindowMessage between processes: every program of the suite on the display gets
// the same number for a name. The numbers come from a table on the root window
// (_ZQ_MESSAGES): a list of atoms, one per registered name, where the atom at index i
// stands for message 0xC000 + i. A name is added by appending its atom (the server appends
// atomically); when two programs add one name at the same moment, both take its first
// place in the list, so they agree.
#pragma once

#include <string_view>

#include "windows.h"

namespace zq::x11 {

// The window system's g_registeredMessageNumber; 0 when the table is full.
UINT RegisteredMessageNumber(std::string_view lowerName);

}  // namespace zq::x11
