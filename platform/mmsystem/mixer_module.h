// The mixer services as exports of a platform module, for GetModuleHandle / GetProcAddress
// binding: MMSYSTEM has them from the program's start unless ZQ_MIXER_BACKEND=none; a test
// may add them to a module of its own (a scripted "MSMIXMGR") as well.
#pragma once

#include <string_view>

namespace zq::mm {

// Adds the ten services to the named platform module (registering it when new).
void RegisterMixerExports(std::string_view moduleName);

}  // namespace zq::mm
