// LB_DIR: the names of files matching a DOS pattern, subdirectories as "[NAME]" and drives
// as "[-c-]", added as LB_ADDSTRING adds them.
//
// The attributes work as DOS find-first takes them: plain files (read-only and archived
// ones too) come unless DDL_EXCLUSIVE asks for the given kinds alone; hidden and system
// files and subdirectories come only when asked for. "." is left out; ".." is the way up.
#include "user/listbox_internal.h"

namespace zq::user::listbox {
namespace {

constexpr UINT kKinds = DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_DIRECTORY | DDL_ARCHIVE;

bool Wanted(BYTE attributes, UINT asked) {
    if (!(asked & DDL_EXCLUSIVE)) return true;  // DosFindFirst already left out what was not asked for
    if (!(asked & kKinds)) return (attributes & kKinds) == 0;  // DDL_READWRITE alone: plain files
    return (attributes & asked & kKinds) != 0;
}

}  // namespace

LRESULT AddDirectory(ListBox& lb, UINT attributes, LPCSTR pattern) {
    LRESULT last = LB_ERR;
    auto add = [&](const std::string& name) {
        const LRESULT index = lb.Add(reinterpret_cast<LPARAM>(name.c_str()));
        if (index == LB_ERRSPACE) return false;
        if (index >= 0) last = index;
        return lb.Alive();
    };
    const UINT search = attributes & (DDL_HIDDEN | DDL_SYSTEM | DDL_DIRECTORY);
    DOSFINDDATA found{};
    if (pattern && *pattern && DosFindFirst(pattern, search, &found) == 0) {
        do {
            const std::string name = found.name;
            if (name == "." || !Wanted(found.attrib, attributes)) continue;
            const bool directory = (found.attrib & _A_SUBDIR) != 0;
            if (!add(directory ? "[" + name + "]" : name)) {
                DosFindClose(&found);
                return lb.Alive() ? LRESULT(LB_ERRSPACE) : LRESULT(LB_ERR);
            }
        } while (DosFindNext(&found) == 0);
        DosFindClose(&found);
    }
    if (attributes & DDL_DRIVES)
        for (int drive = 0; drive < 26; ++drive)
            if (GetDriveType(drive) != 0 && !add(std::string("[-") + char('a' + drive) + "-]"))
                return lb.Alive() ? LRESULT(LB_ERRSPACE) : LRESULT(LB_ERR);
    return last;
}

}  // namespace zq::user::listbox
