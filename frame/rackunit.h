// The rack-unit protocol for both sides: the slot table (classes and programs of the
// units), the identifiers derived from a slot, and the parameter kinds of the protocol's
// messages for the bus between programs. The rack host includes this header too.
#pragma once

#include <windows.h>

#include "frame/rackunit_ids.h"

namespace zq::frame {

struct UnitSlot {
    int slot;
    const char* className;
    const char* program;  // what the rack starts with WinExec when no copy runs
};

// In slot order. The CD player (slot 0) is not part of the suite; the rack treats it alike.
inline constexpr UnitSlot kUnitSlots[UNIT_SLOTS] = {
    {UNIT_SLOT_DISCDK, "ZQ:DiscDk", "DISCDK.EXE"},
    {UNIT_SLOT_NOTEDECK, "ZQ:NoteDeck", "NOTEDECK.EXE"},
    {UNIT_SLOT_SAMPDECK, "ZQ:SampDeck", "SAMPDECK.EXE"},
    {UNIT_SLOT_MIXER, "ZQ:Mixer", "FADEDESK.EXE"},
    {UNIT_SLOT_CLOCK, "ZQ:TalkClck", "TSCHIME.EXE"},
};

constexpr int UnitChildId(int slot) { return UNIT_CHILD_ID_BASE + slot; }
constexpr int UnitMenuCommand(int slot) { return UNIT_MENU_COMMAND_BASE + slot; }
constexpr int UnitShowCommand(int slot) { return UNIT_SHOW_COMMAND_BASE + slot; }

// Declares the protocol's parameters to the bus: the docking message's word parameter is
// the rack's window, translated for the unit. Both sides call it before the first message.
inline void RegisterRackMessageParams() {
    ZqRegisterMessageParams(RACKMSG_DOCK, ZQMP_HWND, ZQMP_VALUE);
    ZqRegisterMessageParams(RACKMSG_VISIBLE, ZQMP_VALUE, ZQMP_VALUE);
    ZqRegisterMessageParams(RACKMSG_CLOSING, ZQMP_VALUE, ZQMP_VALUE);
}

}  // namespace zq::frame
