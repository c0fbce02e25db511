// The test unit's numbers, shared by its code and its resource script. The frame's own
// commands are in frame/rackunit_ids.h.
#pragma once

#include "../rackunit_ids.h"

#define TESTUNIT_CLASS "ZQ:DiscDk"  // it stands in for the rack's CD player, slot 0
#define TESTUNIT_PROGRAM "ZQTESTUNIT.EXE"

// Strings
#define IDS_TITLE 1
#define IDS_SETTINGS_FILE 2
#define IDS_HELP_FILE 3
#define IDS_VOLUME_CONTROLS 25

// Controls
#define IDC_STATUS 700    // "Standalone, 3 ticks, level 128"
#define IDC_FADER 401
#define IDC_BALANCE 402
#define IDC_METER 403
#define IDC_PLAY 609      // the default focus, as a player's Play key
#define IDC_STOP 610
