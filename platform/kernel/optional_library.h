// Libraries that only part of a program's work needs (sound devices, sound file codecs,
// the synthesizer, PNG pictures, looking fonts up by name) are opened when that work first
// asks for them rather than at start-up: a program that never plays a sound never maps
// the sound libraries, and starts smaller and sooner.
//
// A library is described by a list of the functions the platform calls:
//
//   #define ZQ_SNDFILE_FUNCTIONS(X) X(sf_open) X(sf_close)
//   ZQ_OPTIONAL_LIBRARY(sndfile, ZQ_SNDFILE_SONAME, ZQ_SNDFILE_FUNCTIONS)
//
// makes, in the enclosing namespace, `sndfile::Available()` (opens the library the first
// time; false when it or one of its functions is missing) and `sndfile::sf_open(...)`
// and so on, which call through a table whose entry types come from the library's own
// header, so that every call is checked as a direct call would be. Code asks
// `Available()` where its work starts (opening a device or a file) and calls freely after.
// The library's soname comes from the build (cmake/ZqOptionalLibrary.cmake), and the
// library is not linked: a direct call that slipped past the table fails the link.
#pragma once

#include <cstddef>
#include <utility>

namespace zq::kernel {

// Opens `soname` and fills `slots[i]` with the address of `names[i]`. True when the
// library and every name were found; otherwise one line on stderr says what is missing.
bool LoadOptionalLibrary(const char* soname, const char* const* names, void** slots, size_t count);

// A call through a table that was never filled: a path that skipped `Available()`.
[[noreturn]] void OptionalLibraryMissing(const char* soname, const char* function);

}  // namespace zq::kernel

#define ZQ_OPTIONAL_LIBRARY_ENTRY(name) decltype(&::name) name;
#define ZQ_OPTIONAL_LIBRARY_NAME(name) #name,
#define ZQ_OPTIONAL_LIBRARY_CALL(name)                                                     \
    template <typename... Args>                                                           \
    inline decltype(auto) name(Args&&... args) {                                          \
        const Loaded& l = Load();                                                         \
        if (!l.ok) ::zq::kernel::OptionalLibraryMissing(kSoname, #name);                  \
        return l.table.name(std::forward<Args>(args)...);                                 \
    }
#define ZQ_OPTIONAL_LIBRARY_FILL(name) l.table.name = reinterpret_cast<decltype(l.table.name)>(slots[i++]);

#define ZQ_OPTIONAL_LIBRARY(space, soname, FUNCTIONS)                                      \
    namespace space {                                                                     \
    inline constexpr const char* kSoname = soname;                                        \
    struct Table {                                                                        \
        FUNCTIONS(ZQ_OPTIONAL_LIBRARY_ENTRY)                                              \
    };                                                                                    \
    struct Loaded {                                                                       \
        Table table{};                                                                    \
        bool ok = false;                                                                  \
    };                                                                                    \
    /* Opened on the first call, at most once in the process's life. */                   \
    inline const Loaded& Load() {                                                         \
        static const Loaded loaded = [] {                                                 \
            static constexpr const char* kNames[] = {FUNCTIONS(ZQ_OPTIONAL_LIBRARY_NAME)}; \
            constexpr size_t kCount = sizeof kNames / sizeof kNames[0];                   \
            void* slots[kCount] = {};                                                     \
            Loaded l;                                                                     \
            l.ok = ::zq::kernel::LoadOptionalLibrary(kSoname, kNames, slots, kCount);     \
            if (!l.ok) return l;                                                          \
            size_t i = 0;                                                                 \
            FUNCTIONS(ZQ_OPTIONAL_LIBRARY_FILL)                                           \
            return l;                                                                     \
        }();                                                                              \
        return loaded;                                                                    \
    }                                                                                     \
    inline bool Available() { return Load().ok; }                                         \
    FUNCTIONS(ZQ_OPTIONAL_LIBRARY_CALL)                                                   \
    }
