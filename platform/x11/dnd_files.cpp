// DragAcceptFiles, DragQueryFile, DragQueryPoint and DragFinish over the drop handles.
#include "x11/dnd_files.h"

#include <shellapi.h>

#include "kernel/handles.h"
#include "user/internal.h"
#include "x11/connection.h"
#include "zq/bounded.h"

namespace zq::x11 {
namespace {

struct Drop {
    std::vector<std::string> files;
    POINT point{};
    bool inClient = false;
};

Drop* FindDrop(HDROP drop) { return kernel::Lookup<Drop>(static_cast<uint16_t>(drop), kernel::HandleKind::Drop); }

}  // namespace

HDROP MakeDropHandle(std::vector<std::string> dosPaths, POINT clientPoint, bool inClientArea) {
    auto* drop = new Drop{std::move(dosPaths), clientPoint, inClientArea};
    const uint16_t handle = kernel::AllocHandle(kernel::HandleKind::Drop, drop);
    if (!handle) delete drop;
    return HDROP(handle);
}

// The display side learns of a change of WS_EX_ACCEPTFILES through this (dnd_target.cpp).
void AcceptFilesChanged(HWND hwnd);

}  // namespace zq::x11

using namespace zq::x11;

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    zq::user::Window* w = zq::user::FindWin(hwnd);
    if (!w) return;
    if (accept) w->exStyle |= WS_EX_ACCEPTFILES;
    else w->exStyle &= ~WS_EX_ACCEPTFILES;
    AcceptFilesChanged(hwnd);
}

UINT DragQueryFile(HDROP handle, UINT index, LPSTR buffer, UINT size) {
    const Drop* drop = FindDrop(handle);
    if (!drop) return 0;
    // 0xFFFF as the 16-bit programs pass -1; the 32-bit -1 means the same.
    if (index == 0xFFFF || index == 0xFFFFFFFF) return static_cast<UINT>(drop->files.size());
    if (index >= drop->files.size()) return 0;
    const std::string& name = drop->files[index];
    if (!buffer) return static_cast<UINT>(name.size());
    return static_cast<UINT>(zq::CopyString(buffer, size, name));
}

BOOL DragQueryPoint(HDROP handle, POINT FAR* point) {
    const Drop* drop = FindDrop(handle);
    if (!drop) return FALSE;
    if (point) *point = drop->point;
    return drop->inClient ? TRUE : FALSE;
}

void DragFinish(HDROP handle) {
    Drop* drop = FindDrop(handle);
    if (!drop) return;
    zq::kernel::FreeHandle(static_cast<uint16_t>(handle), zq::kernel::HandleKind::Drop);
    delete drop;
}
