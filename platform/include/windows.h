// The platform layer's API as the programs include it.
#pragma once

#include "win/types.h"
#include "win/kernel.h"
#include "win/gdi.h"
#include "win/user.h"
