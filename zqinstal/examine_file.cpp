// The facts the comparison of an attempt rests on: DOS time, date and length of a file,
// and from its version resource the file version and the first language.
#include <cstring>

#include "copy_engine.h"
#include "setup_memory.h"
#include "setup_paths.h"
#include "ver.h"

namespace {

struct VersionFacts {
    bool present = false;
    DWORD ms = 0, ls = 0, language = 0;
};

VersionFacts ReadVersion(LPCSTR path) {
    VersionFacts facts;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(path, &handle);
    if (size == 0) return facts;
    void FAR* block = SetupAlloc(size);
    if (!block) return facts;
    if (GetFileVersionInfo(path, handle, size, block)) {
        facts.present = true;
        void FAR* value = nullptr;
        UINT length = 0;
        if (VerQueryValue(block, "\\", &value, &length) && length > 51) {
            VS_FIXEDFILEINFO fixed;
            std::memcpy(&fixed, value, sizeof fixed);
            facts.ms = fixed.dwFileVersionMS;
            facts.ls = fixed.dwFileVersionLS;
        }
        if (VerQueryValue(block, "\\VarFileInfo\\Translation", &value, &length) && length > 3)
            std::memcpy(&facts.language, value, sizeof facts.language);
    }
    SetupFree(block);
    return facts;
}

// DOS find-first of normal files: time and date (and length) of a file by its path.
bool FindFile(LPCSTR path, WORD& time, WORD& date, DWORD* size) {
    DOSFINDDATA found{};
    if (DosFindFirst(path, _A_NORMAL, &found) != 0) return false;
    time = found.wr_time;
    date = found.wr_date;
    if (size) *size = found.size;
    DosFindClose(&found);
    return true;
}

}  // namespace

void ExamineInstalledFile(FileEntry FAR* e) {
    e->oldVersionMs = e->oldVersionLs = 0;
    e->oldTime = e->oldDate = 0;
    e->oldSize = 0;
    e->oldLanguage = 0;
    e->flags &= static_cast<BYTE>(~FILE_OLD_HAS_VERSION);
    char path[SETUP_PATH_SIZE];
    if (!JoinPath(path, sizeof path, e->destination, e->name)) return;
    if (!FindFile(path, e->oldTime, e->oldDate, &e->oldSize)) return;
    const VersionFacts v = ReadVersion(path);
    if (!v.present) return;
    e->flags |= FILE_OLD_HAS_VERSION;
    e->oldVersionMs = v.ms;
    e->oldVersionLs = v.ls;
    e->oldLanguage = v.language;
}

void ExamineNewFile(FileEntry FAR* e, LPCSTR path) {
    e->newVersionMs = e->newVersionLs = 0;
    e->newTime = e->newDate = 0;
    e->newSize = 0;
    e->newLanguage = 0;
    const HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR) return;
    const LONG size = _llseek(file, 0, 2);
    _lclose(file);
    e->newSize = size > 0 ? static_cast<DWORD>(size) : 0;
    FindFile(path, e->newTime, e->newDate, nullptr);
    const VersionFacts v = ReadVersion(path);
    e->newVersionMs = v.ms;
    e->newVersionLs = v.ls;
    e->newLanguage = v.language;
}
