// The rack-unit protocol's numbers, shared by every applet and the rack host: unit slots
// and the identifiers derived from them, the protocol messages and the commands both sides
// know. Plain definitions, so that resource scripts can read them too.
#pragma once

// The rack's main window class; an applet finds the rack by it alone.
#define RACK_CLASS "ZQ:RackMain"

// Unit slots; the clock (slot 4) lives in the rack's top strip.
#define UNIT_SLOT_DISCDK 0
#define UNIT_SLOT_NOTEDECK 1
#define UNIT_SLOT_SAMPDECK 2
#define UNIT_SLOT_MIXER 3
#define UNIT_SLOT_CLOCK 4
#define UNIT_SLOTS 5

#define UNIT_CHILD_ID_BASE 1000    // a unit's child ID in the rack: 1000 + slot
#define UNIT_MENU_COMMAND_BASE 500 // the rack's menu-select command: 500 + slot
#define UNIT_SHOW_COMMAND_BASE 2000  // the rack's show/hide command: 2000 + slot

// Messages between the rack and its units.
#define RACKMSG_CLOSING 2024  // the rack is closing
#define RACKMSG_DOCK 2025     // dock into the rack whose main window is the word parameter
#define RACKMSG_VISIBLE 2026  // the rack has shown (wParam 1) or hidden (0) this unit

// The one-second tick: the applet's own timer standalone, the rack's posts when docked.
#define TIMER_TICK 1000

// Commands the frame handles in every applet (menu items and buttons share them).
#define IDM_EXIT 600
#define IDM_POWER 601
#define IDM_ABOUT 602
#define IDM_HELPINDEX 603
#define IDM_HELPONHELP 604
#define IDM_FULLSIZE 626
#define IDM_FULLSIZE_ON 628   // sent by the rack
#define IDM_FULLSIZE_OFF 629  // sent by the rack
#define IDM_WIDGCOMMAND 630   // the item the controls library provides
#define IDM_SAVEONEXIT 711
#define IDM_COLOR 712
#define IDM_VOLUMECONTROLS 714
#define IDM_SAVEONEXIT_ON 715   // sent by the rack
#define IDM_SAVEONEXIT_OFF 716  // sent by the rack
#define IDM_MIXER_ALWAYSONTOP 282
#define IDM_CLOCK_ALWAYSONTOP 325
