// Fuzz target: arbitrary bytes as a module's resource data. Opens them as a module from
// memory, enumerates the entries, finds and loads each through the public functions, runs
// every parser of resformat.h on every entry (and on the whole input), and reads strings.
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "kernel/module.h"
#include "kernel/resformat.h"
#include "kernel/resformat_blob.h"

using namespace zq::kernel;

namespace {

void RunParsers(const uint8_t* p, size_t n) {
    std::vector<MenuItem> menu;
    ParseMenuTemplate(p, n, menu);
    DialogTemplate dialog;
    ParseDialogTemplate(p, n, dialog);
    std::vector<AccelEntry> accel;
    ParseAcceleratorTable(p, n, accel);
    std::array<std::string, 16> strings;
    ParseStringBlock(p, n, strings);
    std::vector<IconDirEntry> icons;
    ParseIconDirectory(p, n, IconKind::Icon, icons);
    ParseIconDirectory(p, n, IconKind::Cursor, icons);
    VersionInfo version;
    if (ParseVersionInfo(p, n, version)) FindVersionString(version, "FileVersion");
}

LPCSTR AsArgument(const ResourceId& id) { return id.isOrdinal ? MAKEINTRESOURCE(id.ordinal) : id.name.c_str(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunParsers(data, size);
    std::vector<ResourceEntry> entries;
    if (!ReadResourceBlob(data, size, entries)) {
        LoadResourceModuleFromData("FUZZ", std::string(reinterpret_cast<const char*>(data), size));
        return 0;
    }
    HINSTANCE module = LoadResourceModuleFromData("FUZZ", std::string(reinterpret_cast<const char*>(data), size));
    if (static_cast<uint16_t>(module) < 32) __builtin_trap();  // a container that reads must load
    for (const ResourceEntry& e : entries) {
        HRSRC found = FindResource(module, AsArgument(e.name), AsArgument(e.type));
        if (!found) __builtin_trap();
        HGLOBAL loaded = LoadResource(module, found);
        auto* p = static_cast<const uint8_t*>(LockResource(loaded));
        DWORD n = SizeofResource(module, found);
        if (p) RunParsers(p, n);
        FreeResource(loaded);
        if (e.type.isOrdinal && e.type.ordinal == 6 && e.name.isOrdinal && e.name.ordinal > 0) {
            char buffer[300];
            for (UINT i = 0; i < 16; ++i) LoadString(module, (e.name.ordinal - 1u) * 16 + i, buffer, sizeof buffer);
        }
    }
    FreeLibrary(module);
    return 0;
}
