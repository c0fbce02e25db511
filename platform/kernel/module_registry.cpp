// The registry of the process's modules: the running program (its resources read from its
// own executable at first use), platform modules with exports, and resource modules read
// from files or memory.
#include "kernel/module_registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "kernel/ansi_case.h"
#include "kernel/handles.h"
#include "kernel/module_names.h"

namespace zq::kernel {
namespace {
namespace fs = std::filesystem;

// A resource file is read whole into memory: refuse anything absurd for resource data.
constexpr uintmax_t kMaxResourceFileSize = 64u << 20;
constexpr char kResourceSection[] = ".winres";
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorNotResourceFile = 11;

struct Registry {
    std::vector<std::unique_ptr<Module>> modules;
    Module* program = nullptr;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // never destroyed: modules may be freed during exit
    return *registry;
}

std::string ProgramPath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

Module* Adopt(std::unique_ptr<Module> module, HandleKind kind = HandleKind::Module) {
    Module* m = module.get();
    m->handle = AllocHandle(kind, m);
    if (!m->handle) return nullptr;
    TheRegistry().modules.push_back(std::move(module));
    return m;
}

void Unload(Module* m) {
    for (auto& slot : m->slots) {
        if (slot->hrsrc) FreeHandle(slot->hrsrc, HandleKind::Resource);
        if (slot->hglobal) FreeHandle(slot->hglobal, HandleKind::ResourceData);
    }
    FreeHandle(m->handle, HandleKind::Module);
    auto& list = TheRegistry().modules;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == m) {
            list.erase(it);
            return;
        }
}

// The program's module, made at first use. An executable without resources is still a
// module (with none).
Module* Program() {
    Registry& r = TheRegistry();
    if (r.program) return r.program;
    auto m = std::make_unique<Module>();
    m->kind = ModuleKind::Program;
    m->nativePath = ProgramPath();
    m->canonicalPath = m->nativePath;
    m->name = ModuleNameOf(m->nativePath);
    std::string data;
    if (!m->nativePath.empty() && ReadElfSection(m->nativePath, kResourceSection, data)) AttachResourceData(*m, std::move(data));
    r.program = Adopt(std::move(m));
    return r.program;
}

// Reads a file's resource data: a container file, or an ELF executable's section.
// 0 on success, else the LoadLibrary error. Opened without blocking and checked to be a
// regular file on the open descriptor, so a name swapped for a FIFO cannot hang the caller.
int ReadResourceFile(const std::string& path, std::string& data) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return kErrorFileNotFound;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kErrorFileNotFound;
    }
    uint8_t head[sizeof kResourceMagic] = {};
    ssize_t got = ::pread(fd, head, sizeof head, 0);
    bool container = got > 0 && HasResourceMagic(head, static_cast<size_t>(got));
    int result = kErrorNotResourceFile;
    if (container && static_cast<uintmax_t>(st.st_size) <= kMaxResourceFileSize) {
        data.assign(static_cast<size_t>(st.st_size), '\0');
        size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        result = done == data.size() ? 0 : kErrorNotResourceFile;
    }
    ::close(fd);
    if (container) return result;
    return ReadElfSection(path, kResourceSection, data) ? 0 : kErrorNotResourceFile;
}

}  // namespace

std::recursive_mutex& ModuleMutex() {
    static std::recursive_mutex* mutex = new std::recursive_mutex;
    return *mutex;
}

Module* FindModule(HINSTANCE instance) {
    if (!instance) return Program();
    Program();  // the program is a module before anything asks for it by handle
    return Lookup<Module>(static_cast<uint16_t>(instance), HandleKind::Module);
}

bool AttachResourceData(Module& module, std::string data) {
    std::vector<ResourceEntry> entries;
    if (!ReadResourceBlob(reinterpret_cast<const uint8_t*>(data.data()), data.size(), entries)) return false;
    module.data = std::move(data);
    module.entries = std::move(entries);
    module.slots.clear();
    for (size_t i = 0; i < module.entries.size(); ++i) {
        auto slot = std::make_unique<ResourceSlot>();
        slot->module = &module;
        slot->index = i;
        module.slots.push_back(std::move(slot));
    }
    return true;
}

Module* FindModuleByName(std::string_view name) {
    Program();
    std::string wanted = ModuleNameOf(name);
    if (wanted.empty()) return nullptr;
    for (auto& m : TheRegistry().modules)
        if (m->name == wanted) return m.get();
    return nullptr;
}

Module* FindPlatformModule(std::string_view name) {
    std::string wanted = ModuleNameOf(name);
    for (auto& m : TheRegistry().modules)
        if (m->kind == ModuleKind::Platform && m->name == wanted) return m.get();
    return nullptr;
}

void ReleaseModule(Module* m) {
    if (m->kind == ModuleKind::Program) return;
    if (m->usage > 1) {
        --m->usage;
        return;
    }
    if (m->kind == ModuleKind::ResourceFile) Unload(m);  // platform modules stay registered
}

HMODULE RegisterPlatformModule(std::string_view name, const ExportEntry* exports, size_t count) {
    std::lock_guard guard(ModuleMutex());
    Module* m = FindPlatformModule(name);
    if (!m) {
        auto fresh = std::make_unique<Module>();
        fresh->kind = ModuleKind::Platform;
        fresh->name = ModuleNameOf(name);
        if (fresh->name.empty()) return nullptr;
        m = Adopt(std::move(fresh));
        if (!m) return nullptr;
    }
    for (size_t i = 0; exports && i < count; ++i) {
        ExportEntry e = exports[i];
        if (e.ordinal == 0) e.ordinal = static_cast<uint16_t>(m->exports.size() + 1);
        m->exports.push_back(e);
    }
    return HMODULE(m->handle);
}

void UnregisterPlatformModule(std::string_view name) {
    std::lock_guard guard(ModuleMutex());
    if (Module* m = FindPlatformModule(name)) Unload(m);
}

HINSTANCE ProgramInstance() {
    std::lock_guard guard(ModuleMutex());
    Module* m = Program();
    return m ? HINSTANCE(m->handle) : HINSTANCE();
}

HINSTANCE LoadResourceModule(const std::string& nativePath) {
    std::lock_guard guard(ModuleMutex());
    std::error_code ec;
    fs::path canonical = fs::canonical(nativePath, ec);
    if (ec) return HINSTANCE(kErrorFileNotFound);
    for (auto& m : TheRegistry().modules)
        if (m->kind == ModuleKind::ResourceFile && !m->canonicalPath.empty() && m->canonicalPath == canonical.string()) {
            ++m->usage;
            return HINSTANCE(m->handle);
        }
    std::string data;
    if (int error = ReadResourceFile(canonical.string(), data)) return HINSTANCE(error);
    auto m = std::make_unique<Module>();
    m->kind = ModuleKind::ResourceFile;
    m->nativePath = nativePath;
    m->canonicalPath = canonical.string();
    m->name = ModuleNameOf(nativePath);
    if (!AttachResourceData(*m, std::move(data))) return HINSTANCE(kErrorNotResourceFile);
    Module* adopted = Adopt(std::move(m));
    return adopted ? HINSTANCE(adopted->handle) : HINSTANCE();
}

HINSTANCE LoadResourceModuleFromData(std::string_view name, std::string data) {
    std::lock_guard guard(ModuleMutex());
    auto m = std::make_unique<Module>();
    m->kind = ModuleKind::ResourceFile;
    m->name = ModuleNameOf(name);
    if (!AttachResourceData(*m, std::move(data))) return HINSTANCE(kErrorNotResourceFile);
    Module* adopted = Adopt(std::move(m));
    return adopted ? HINSTANCE(adopted->handle) : HINSTANCE();
}

std::string ModuleNativePath(HINSTANCE module) {
    std::lock_guard guard(ModuleMutex());
    Module* m = FindModule(module);
    return m ? m->nativePath : std::string();
}

const uint8_t* ModuleResourceData(HINSTANCE module, size_t* size) {
    std::lock_guard guard(ModuleMutex());
    Module* m = FindModule(module);
    if (size) *size = 0;
    if (!m || m->data.empty()) return nullptr;
    if (size) *size = m->data.size();
    return reinterpret_cast<const uint8_t*>(m->data.data());
}

}  // namespace zq::kernel
