// Modules of a process: the running program, the platform's own modules (with their
// exports, for GetModuleHandle / GetProcAddress binding) and resource-only modules read
// from files (another program's executable, or a file of our resource data).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "win/types.h"

namespace zq::kernel {

struct ExportEntry {
    const char* name;
    FARPROC proc;
    uint16_t ordinal = 0;  // for GetProcAddress(MAKEINTRESOURCE(n)); 0: its place in the list, from 1
};

// Registers a platform module such as "MMSYSTEM" (name without extension, matched without
// regard to case) with its exports; calling it again for the same name adds exports. The
// module counts as loaded from then on.
HMODULE RegisterPlatformModule(std::string_view name, const ExportEntry* exports, size_t count);
// Takes a platform module away again (tests, or a service that found no backend).
void UnregisterPlatformModule(std::string_view name);

// The running program's module: its resources are the ones embedded in its executable.
HINSTANCE ProgramInstance();

// A module for the resources of a file: an executable of the suite (its embedded
// resource data) or a file of resource data. Files already open are shared; each call
// takes a reference that FreeLibrary gives back. Returns a handle of 32 or more, or an
// error code below 32 (2 not found, 11 no resource data).
HINSTANCE LoadResourceModule(const std::string& nativePath);

// A module for resource data held in memory (a container as zqrc writes it), not shared:
// FreeLibrary unloads it. `name` is its module name. Returns a handle of 32 or more, or 11
// when the data is not a valid container, 0 when the handle table is full.
HINSTANCE LoadResourceModuleFromData(std::string_view name, std::string data);

// The native path of a module's file ("" for a platform module without one).
std::string ModuleNativePath(HINSTANCE module);

// The resource data of a module (nullptr, 0 when it has none); valid while the module is.
const uint8_t* ModuleResourceData(HINSTANCE module, size_t* size);

// Reads the ELF section of that name from a native file; false when the file is not ELF
// or has no such section. Executables of the suite carry ".winres" (their resources)
// and ".zqprogram" (the mark of a program built on this platform).
bool ReadElfSection(const std::string& nativePath, std::string_view section, std::string& data);

}  // namespace zq::kernel
