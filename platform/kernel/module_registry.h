// The modules of the process as the module and resource functions share them. Internal to
// KERNEL: everything here is used with ModuleMutex() held.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/module.h"
#include "kernel/resformat_blob.h"

namespace zq::kernel {

struct Module;

// One resource of a module, with the handles handed out for it: HRSRC (FindResource) and
// HGLOBAL (LoadResource, counted by loads).
struct ResourceSlot {
    Module* module = nullptr;
    size_t index = 0;
    uint16_t hrsrc = 0;
    uint16_t hglobal = 0;
    unsigned loads = 0;
};

enum class ModuleKind { Program, Platform, ResourceFile };

struct Module {
    ModuleKind kind = ModuleKind::ResourceFile;
    std::string name;           // upper case, no extension
    std::string nativePath;     // "" for platform modules and data loaded from memory
    std::string canonicalPath;  // what files are shared by
    std::vector<ExportEntry> exports;
    std::string data;  // the resource container
    std::vector<ResourceEntry> entries;
    std::vector<std::unique_ptr<ResourceSlot>> slots;  // one per entry
    int usage = 1;
    uint16_t handle = 0;
};

std::recursive_mutex& ModuleMutex();

// The module behind a handle; a null handle means the running program. nullptr when the
// value is not a live module handle.
Module* FindModule(HINSTANCE instance);

// Parses `data` as a container into the module's entries and slots; false when malformed.
bool AttachResourceData(Module& module, std::string data);

}  // namespace zq::kernel
