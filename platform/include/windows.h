// The platform layer's API as the programs include it.
#pragma once

#include "win/types.h"
#include "win/kernel.h"
#include "win/gdi.h"
#include "win/user.h"
#include "win/controls.h"
#include "win/menus.h"
#include "win/dialogs.h"
#include "win/msgparams.h"
#include "win/help.h"
