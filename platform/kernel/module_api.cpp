// GetModuleHandle, GetProcAddress, LoadLibrary, FreeLibrary, GetModuleUsage and
// GetModuleFileName over the module registry.
#include <windows.h>

#include "kernel/ansi_case.h"
#include "kernel/dospath.h"
#include "kernel/module_names.h"
#include "kernel/module_registry.h"
#include "kernel/module_search.h"
#include "zq/bounded.h"

using namespace zq::kernel;

namespace {
constexpr int kErrorFileNotFound = 2;
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
    std::lock_guard guard(ModuleMutex());
    if (!moduleName) {
        Module* program = FindModule(nullptr);
        return program ? HMODULE(program->handle) : HMODULE();
    }
    if (IS_INTRESOURCE(moduleName)) return nullptr;
    Module* m = FindModuleByName(moduleName);
    return m ? HMODULE(m->handle) : HMODULE();
}

int GetModuleUsage(HINSTANCE module) {
    std::lock_guard guard(ModuleMutex());
    Module* m = FindModule(module);
    return m ? m->usage : 0;
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName) {
    std::lock_guard guard(ModuleMutex());
    Module* m = FindModule(module);
    if (!m || !procName) return nullptr;
    for (const ExportEntry& e : m->exports) {
        if (IS_INTRESOURCE(procName) ? e.ordinal == LOWORD(procName)
                                      : (e.name && AnsiEqualNoCase(e.name, procName)))
            return e.proc;
    }
    return nullptr;
}

HINSTANCE LoadLibrary(LPCSTR libFileName) {
    if (!libFileName || IS_INTRESOURCE(libFileName) || !*libFileName) return HINSTANCE(kErrorFileNotFound);
    {
        std::lock_guard guard(ModuleMutex());
        if (Module* m = FindPlatformModule(libFileName)) {
            ++m->usage;
            return HINSTANCE(m->handle);
        }
    }
    // Anything else is opened only as resource data: native code from a file found on a
    // search path is never run.
    std::string native;
    if (!FindLibraryFile(libFileName, native)) return HINSTANCE(kErrorFileNotFound);
    return LoadResourceModule(native);
}

void FreeLibrary(HINSTANCE module) {
    std::lock_guard guard(ModuleMutex());
    if (!module) return;
    if (Module* m = FindModule(module)) ReleaseModule(m);
}

int GetModuleFileName(HINSTANCE module, LPSTR out, int outSize) {
    if (!out || outSize <= 0) return 0;
    out[0] = '\0';
    std::string name, native;
    bool platform = false;
    {
        // Copied out, so that the path functions run without the module lock held.
        std::lock_guard guard(ModuleMutex());
        Module* m = FindModule(module);
        if (!m) return 0;
        platform = m->kind == ModuleKind::Platform;
        name = m->name;
        native = m->nativePath;
    }
    std::string dos;
    if (platform)
        dos = SystemDirectory() + "\\" + name + ".DLL";
    else if (!native.empty())
        dos = NativeToDos(native);
    return static_cast<int>(zq::CopyString(out, static_cast<size_t>(outSize), dos));
}
