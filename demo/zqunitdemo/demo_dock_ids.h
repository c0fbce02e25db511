// The docking demo's names and numbers (demo_dock.h has the protocol), plain definitions
// that the resource scripts read too.
#pragma once

#define DEMO_HOST_CLASS "ZQ:DemoHost"
#define DEMO_UNIT_CLASS "ZQ:DemoUnit"
#define DEMO_UNIT_PROGRAM "ZQUNITDEMO.EXE"
#define DEMO_DOCK_MESSAGE_NAME "ZQ:DemoDock"

#define DEMO_UNIT_ID 1000      // the unit's child ID in the host
#define DEMO_STRIP_HEIGHT 38   // the host's strip; the unit docks right below it
#define DEMO_UNIT_WIDTH 300    // the unit's client area, docked or not
#define DEMO_UNIT_HEIGHT 120

// The unit's commands, 100 to 199: the host passes these on.
#define IDM_UNIT_FIRST 100
#define IDM_UNIT_ADD 101       // the Add button, Enter in the field
#define IDM_UNIT_CLEAR 102
#define IDM_UNIT_UPPER 103     // a check item: added text in capitals
#define IDM_UNIT_EXIT 104      // standalone only
#define IDM_UNIT_LAST 199
// The host's command the unit posts once it has created itself as the host's child.
#define DEMO_UNIT_READY 300

// The unit's controls.
#define IDC_UNIT_FIELD 150
#define IDC_UNIT_LIST 151
#define IDC_UNIT_STATUS 152    // "N items, last TEXT"

// The host's commands and controls.
#define IDM_HOST_SHOWUNIT 201  // a check item: the unit shown
#define IDM_HOST_EXIT 202
#define IDC_HOST_BUTTON 210    // shows and hides the unit
#define IDC_HOST_LABEL 211
