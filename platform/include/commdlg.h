// The common dialogs as the programs include them (after windows.h).
#pragma once

#include "windows.h"
#include "win/commdlg.h"
