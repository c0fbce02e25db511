// The multimedia services of the platform layer as the programs include them.
#pragma once

#include "windows.h"
#include "win/mmsystem_types.h"
#include "win/wave.h"
#include "win/mmio.h"
#include "win/mci.h"
#include "win/mixer.h"
#include "win/midi.h"
