// The VER library's functions as the programs include them (after windows.h).
#pragma once

#include "windows.h"
#include "win/ver.h"
