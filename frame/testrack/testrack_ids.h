// The test rack's numbers, shared by its code and its resource script.
#pragma once

#include "../rackunit_ids.h"

#define TESTRACK_UNIT_PROGRAM "ZQTESTUNIT.EXE"  // what it starts in slot 0

#define IDC_RACK_LABEL 100   // "Test Rack - selected: ZQ:DiscDk"
#define IDM_RACK_LAYOUT 120  // posted to itself: lay the units out again
