// The compression manager's structures and entries as the programs include them.
#pragma once

#include "mmsystem.h"
#include "win/msacm.h"
