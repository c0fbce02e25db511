// Module names: the base name of a file or a module name, without path or extension,
// upper-cased with the ANSI rules ("c:\windows\system\msacm.dll" -> "MSACM").
#pragma once

#include <string>
#include <string_view>

namespace zq::kernel {

struct Module;

std::string ModuleNameOf(std::string_view pathOrName);

// With ModuleMutex() held (module_registry.h): lookups by name, and giving back one use
// of a module (a resource module is unloaded with its last use; the program and platform
// modules stay).
Module* FindModuleByName(std::string_view name);
Module* FindPlatformModule(std::string_view name);
void ReleaseModule(Module* module);

}  // namespace zq::kernel
