// The process's table of open files behind HFILE values.
#include "kernel/files_table.h"

#include <array>
#include <mutex>
#include <unistd.h>

namespace zq::kernel {
namespace {

struct FileTable {
    std::mutex lock;
    std::array<std::shared_ptr<OpenFileEntry>, kMaxOpenFiles> slots;
    int nextSlot = 0;
    int used = 0;
};

FileTable& Table() {
    static FileTable table;
    return table;
}

int SlotOf(HFILE file) {
    if (file < kFirstFileHandle || file >= kFirstFileHandle + kMaxOpenFiles) return -1;
    return file - kFirstFileHandle;
}

}  // namespace

OpenFileEntry::~OpenFileEntry() {
    if (fd >= 0) close(fd);
}

HFILE AddOpenFile(std::shared_ptr<OpenFileEntry> entry) {
    if (!entry) return HFILE_ERROR;
    FileTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    for (int tried = 0; tried < kMaxOpenFiles; ++tried) {
        int slot = (t.nextSlot + tried) % kMaxOpenFiles;
        if (t.slots[slot]) continue;
        t.slots[slot] = std::move(entry);
        t.nextSlot = (slot + 1) % kMaxOpenFiles;
        ++t.used;
        return kFirstFileHandle + slot;
    }
    return HFILE_ERROR;
}

std::shared_ptr<OpenFileEntry> FindOpenFile(HFILE file) {
    int slot = SlotOf(file);
    if (slot < 0) return nullptr;
    FileTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.slots[slot];
}

bool RemoveOpenFile(HFILE file) {
    int slot = SlotOf(file);
    if (slot < 0) return false;
    std::shared_ptr<OpenFileEntry> closing;  // released outside the lock
    FileTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    if (!t.slots[slot]) return false;
    closing = std::move(t.slots[slot]);
    --t.used;
    return true;
}

int CountOpenFiles() {
    FileTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.used;
}

}  // namespace zq::kernel
