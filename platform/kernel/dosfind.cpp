// DosFindFirst, DosFindNext and DosFindClose: directory searches by DOS wildcards on 8.3 names.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <windows.h>

#include "kernel/ansi_case.h"
#include "kernel/dosfind.h"
#include "kernel/dosfind_match.h"
#include "kernel/dospath.h"
#include "kernel/dostime.h"
#include "kernel/files_attributes.h"
#include "kernel/files_errors.h"
#include "zq/bounded.h"

namespace zq::kernel {
namespace {

constexpr UINT kOptionalAttributes = _A_HIDDEN | _A_SYSTEM | _A_SUBDIR;

struct FoundEntry {
    BYTE attrib;
    DosDateTime stamp;
    DWORD size;
    std::string shortName;
    std::string longName;
};

struct SearchState {
    std::vector<FoundEntry> entries;
    size_t next = 0;
};

// Live searches by number. A program hands the number back inside its DOSFINDDATA; one
// that is not live (finished, closed, copied from an old search, never ours) is refused
// instead of followed. Numbers are not reused. A search given up without DosFindClose
// would stay for good, so beyond kMaxLiveSearches the oldest is dropped: its next
// DosFindNext reports the end.

struct SearchRegistry {
    std::mutex lock;
    std::map<uintptr_t, std::unique_ptr<SearchState>> live;
    uintptr_t nextId = 1;
};

SearchRegistry& Registry() {
    static SearchRegistry registry;
    return registry;
}

void* Register(std::unique_ptr<SearchState> state) {
    SearchRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    uintptr_t id = r.nextId++;
    if (r.live.size() >= kMaxLiveSearches) r.live.erase(r.live.begin());
    r.live.emplace(id, std::move(state));
    return reinterpret_cast<void*>(id);
}

// Takes the search out of the registry while it is used; PutBack returns it.
std::unique_ptr<SearchState> Take(void* handle) {
    SearchRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.live.find(reinterpret_cast<uintptr_t>(handle));
    if (it == r.live.end()) return nullptr;
    std::unique_ptr<SearchState> state = std::move(it->second);
    r.live.erase(it);
    return state;
}

void PutBack(void* handle, std::unique_ptr<SearchState> state) {
    SearchRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.live.emplace(reinterpret_cast<uintptr_t>(handle), std::move(state));
}

void FillFound(const FoundEntry& e, DOSFINDDATA* found) {
    found->attrib = e.attrib;
    found->wr_date = e.stamp.date;
    found->wr_time = e.stamp.time;
    found->size = e.size;
    CopyString(found->name, e.shortName);
    CopyString(found->longName, e.longName);
}

DWORD ClampedSize(const struct stat& st) {
    if (S_ISDIR(st.st_mode) || st.st_size < 0) return 0;
    return st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<DWORD>(st.st_size);
}

// Follows symbolic links; one that leads nowhere is shown as itself.
bool StatEntry(const std::string& native, struct stat& st) {
    return stat(native.c_str(), &st) == 0 || lstat(native.c_str(), &st) == 0;
}

bool Wanted(BYTE attrib, UINT requested) {
    return (attrib & kOptionalAttributes & ~requested) == 0;
}

// A literal name (no wildcards) may also be given as the long name on disk.
bool NameMatches(std::string_view pattern, const ShortNameEntry& entry) {
    if (MatchesDosPattern(pattern, entry.shortName)) return true;
    return !HasDosWildcards(pattern) && AnsiEqualNoCase(pattern, entry.longName);
}

// Splits "C:\DIR\*.TXT" into "C:\DIR\" and "*.TXT", "C:*.*" into "C:" and "*.*".
void SplitPattern(std::string_view pattern, std::string& dir, std::string& name) {
    size_t cut = pattern.find_last_of("\\/");
    if (cut == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
    if (cut == std::string_view::npos) {
        dir.clear();
        name = pattern;
        return;
    }
    dir = pattern.substr(0, cut + 1);
    name = pattern.substr(cut + 1);
}

// "." and ".." of a subdirectory, as DOS lists them first.
void AddDotEntries(const std::string& nativeDir, std::string_view pattern, UINT requested,
                   std::vector<FoundEntry>& out) {
    if (!(requested & _A_SUBDIR)) return;
    const struct {
        const char* name;
        std::string native;
    } dots[] = {{".", nativeDir}, {"..", nativeDir + "/.."}};
    for (const auto& d : dots) {
        struct stat st {};
        if (!MatchesDosPattern(pattern, d.name) || stat(d.native.c_str(), &st) != 0) continue;
        out.push_back({_A_SUBDIR, DosDateTimeFromTime(st.st_mtime), 0, d.name, d.name});
    }
}

UINT Collect(LPCSTR pattern, UINT requested, SearchState& state) {
    std::string dirPart, namePart;
    SplitPattern(pattern, dirPart, namePart);
    // There are no volume labels here, so a search for the label alone finds nothing.
    if (namePart.empty() || requested == _A_VOLID) return DOSERR_FILE_NOT_FOUND;

    std::string dosDir = dirPart.empty() ? std::string(".") : dirPart;
    std::string fullDir, nativeDir;
    UINT err = ResolveDosPath(dosDir.c_str(), nativeDir);
    if (err != 0) return err;
    if (!FullDosPath(dosDir, fullDir)) return DOSERR_PATH_NOT_FOUND;
    struct stat dirStat {};
    if (stat(nativeDir.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode))
        return DOSERR_PATH_NOT_FOUND;

    bool atDriveRoot = fullDir.size() <= 3;  // "C:\"
    if (!atDriveRoot) AddDotEntries(nativeDir, namePart, requested, state.entries);

    std::vector<FoundEntry> listed;
    std::string prefix = nativeDir == "/" ? std::string() : nativeDir;
    for (const ShortNameEntry& entry : DirectoryShortNames(nativeDir)) {
        if (!NameMatches(namePart, entry)) continue;
        struct stat st {};
        if (!StatEntry(prefix + "/" + entry.longName, st)) continue;
        BYTE attrib = DosAttributesOf(st, entry.longName);
        if (!Wanted(attrib, requested)) continue;
        listed.push_back({attrib, DosDateTimeFromTime(st.st_mtime), ClampedSize(st),
                          entry.shortName, entry.longName});
    }
    std::sort(listed.begin(), listed.end(), [](const FoundEntry& a, const FoundEntry& b) {
        return a.shortName < b.shortName;
    });
    state.entries.insert(state.entries.end(), listed.begin(), listed.end());
    return state.entries.empty() ? DOSERR_FILE_NOT_FOUND : 0;
}

}  // namespace
}  // namespace zq::kernel

using namespace zq::kernel;

UINT DosFindFirst(LPCSTR pattern, UINT attributes, DOSFINDDATA* found) {
    if (found == nullptr) return DOSERR_INVALID_HANDLE;
    found->search = nullptr;
    if (pattern == nullptr || *pattern == '\0') return DOSERR_FILE_NOT_FOUND;
    auto state = std::make_unique<SearchState>();
    UINT err = Collect(pattern, attributes, *state);
    if (err != 0) return err;
    FillFound(state->entries[state->next++], found);
    found->search = Register(std::move(state));
    return 0;
}

UINT DosFindNext(DOSFINDDATA* found) {
    if (found == nullptr) return DOSERR_INVALID_HANDLE;
    std::unique_ptr<SearchState> state = Take(found->search);
    if (!state || state->next >= state->entries.size()) {
        found->search = nullptr;  // the end frees the search
        return DOSERR_NO_MORE_FILES;
    }
    FillFound(state->entries[state->next++], found);
    PutBack(found->search, std::move(state));
    return 0;
}

void DosFindClose(DOSFINDDATA* found) {
    if (found == nullptr) return;
    Take(found->search);
    found->search = nullptr;
}

namespace zq::kernel {
size_t CountLiveSearches() {
    SearchRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.live.size();
}
}  // namespace zq::kernel
