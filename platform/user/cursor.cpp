// Cursors and icons behind their handles (stock pictures and resources), the cursor's
// shape, position and visibility, DrawIcon, MessageBeep and the double-click time.
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "kernel/handles.h"
#include "user/backend.h"
#include "user/input_internal.h"

namespace zq::user {
namespace {

struct IconRecord {
    IconImage image;
    bool stock = false;
    // A loaded resource is shared by every LoadIcon/LoadCursor of it and freed when each
    // load has been destroyed.
    int loads = 1;
    std::string key;
};

struct IconStore {
    std::map<std::pair<bool, uint16_t>, HICON> stock;  // (cursor, IDC_/IDI_ value)
    std::map<std::string, HICON> loaded;              // by ResourceKey
};
IconStore& Store() {
    static IconStore store;
    return store;
}

struct CursorState {
    POINT position{0, 0};
    bool shapeChosen = false;
    HCURSOR shape;
    int showCount = 0;
    UINT doubleClickTime = 500;
};
CursorState& State() {
    static CursorState state;
    return state;
}

IconRecord* FindRecord(HICON icon) {
    return kernel::Lookup<IconRecord>(static_cast<uint16_t>(icon), kernel::HandleKind::Icon);
}

HICON AddIcon(std::unique_ptr<IconRecord> record) {
    const uint16_t handle = kernel::AllocHandle(kernel::HandleKind::Icon, record.get());
    if (!handle) return HICON();
    record.release();  // the handle table holds it now
    return HICON(handle);
}

// Resource names are compared without regard to case; "#123" is ordinal 123.
std::string ResourceKey(bool cursor, HINSTANCE instance, LPCSTR name) {
    std::string key = std::string(cursor ? "C" : "I") + std::to_string(static_cast<uint16_t>(instance)) + ":";
    if (IS_INTRESOURCE(name)) return key + "#" + std::to_string(LOWORD(name));
    for (const char* p = name; *p; ++p) key += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return key;
}

HICON LoadStock(LPCSTR name, bool cursor) {
    if (!IS_INTRESOURCE(name)) return HICON();
    const std::pair<bool, uint16_t> id{cursor, LOWORD(name)};
    auto& stock = Store().stock;
    if (auto it = stock.find(id); it != stock.end() && FindRecord(it->second)) return it->second;
    auto record = std::make_unique<IconRecord>();
    record->stock = true;
    if (!StockIconImage(id.second, cursor, record->image)) return HICON();
    const HICON handle = AddIcon(std::move(record));
    if (handle) stock[id] = handle;
    return handle;
}

HICON Load(HINSTANCE instance, LPCSTR name, bool cursor) {
    if (!name) return HICON();
    if (!instance) return LoadStock(name, cursor);
    const std::string key = ResourceKey(cursor, instance, name);
    auto& loaded = Store().loaded;
    if (auto it = loaded.find(key); it != loaded.end())
        if (IconRecord* record = FindRecord(it->second)) {
            ++record->loads;
            return it->second;
        }
    auto record = std::make_unique<IconRecord>();
    if (!LoadIconResource(instance, name, cursor, record->image)) return HICON();
    record->key = key;
    const HICON handle = AddIcon(std::move(record));
    if (handle) loaded[key] = handle;
    return handle;
}

BOOL Destroy(HICON icon) {
    IconRecord* record = FindRecord(icon);
    if (!record) return FALSE;
    if (record->stock || --record->loads > 0) return TRUE;  // stock pictures stay
    CursorState& s = State();
    if (s.shapeChosen && s.shape == icon) {
        s.shape = HCURSOR();
        if (s.showCount >= 0) Backend().SetCursorShape(HCURSOR());
    }
    Store().loaded.erase(record->key);
    kernel::FreeHandle(static_cast<uint16_t>(icon), kernel::HandleKind::Icon);
    delete record;
    return TRUE;
}

// The cursor shown until a program sets another is the arrow.
HCURSOR& CurrentShape() {
    CursorState& s = State();
    if (!s.shapeChosen) {
        s.shapeChosen = true;
        s.shape = LoadStock(IDC_ARROW, true);
    }
    return s.shape;
}

}  // namespace

const IconImage* FindIcon(HICON icon) {
    const IconRecord* record = FindRecord(icon);
    return record ? &record->image : nullptr;
}

void MoveCursorTo(POINT screen) { State().position = screen; }
POINT CursorPosition() { return State().position; }

}  // namespace zq::user

using namespace zq::user;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) { return Load(instance, name, true); }
HICON LoadIcon(HINSTANCE instance, LPCSTR name) { return Load(instance, name, false); }
BOOL DestroyIcon(HICON icon) { return Destroy(icon); }
BOOL DestroyCursor(HCURSOR cursor) { return Destroy(cursor); }

HCURSOR SetCursor(HCURSOR cursor) {
    if (cursor && !FindRecord(cursor)) return HCURSOR();
    HCURSOR& shape = CurrentShape();
    const HCURSOR previous = shape;
    if (cursor != previous) {
        shape = cursor;
        if (State().showCount >= 0) Backend().SetCursorShape(cursor);
    }
    return previous;
}

int ShowCursor(BOOL show) {
    CursorState& s = State();
    const bool wasShown = s.showCount >= 0;
    s.showCount += show ? 1 : -1;
    // The cursor is shown while the count is not negative.
    if (wasShown != (s.showCount >= 0)) Backend().SetCursorShape(s.showCount >= 0 ? CurrentShape() : HCURSOR());
    return s.showCount;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = CursorPosition();
    return TRUE;
}

void SetCursorPos(int x, int y) {
    // The cursor stays on the screen.
    const POINT p{std::clamp(x, 0, GetSystemMetrics(SM_CXSCREEN) - 1),
                  std::clamp(y, 0, GetSystemMetrics(SM_CYSCREEN) - 1)};
    const POINT now = CursorPosition();
    if (p.x == now.x && p.y == now.y) return;
    Backend().MoveCursor(p);
    InjectMouseMove(p);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    const IconImage* image = FindIcon(icon);
    if (!image || !image->image || !image->mask || !zq::gdi::FindDC(dc)) return FALSE;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return FALSE;
    const HBITMAP mask = zq::gdi::AddBitmap(image->mask), colour = zq::gdi::AddBitmap(image->image);
    const int width = image->image->width, height = image->image->height;
    // The monochrome mask reaches a colour surface through the DC's text (0 bits) and
    // background (1 bits) colours: black and white keep it as it is.
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0)), back = SetBkColor(dc, RGB(255, 255, 255));
    BOOL ok = mask && colour;
    if (ok) {
        const HGDIOBJ old = SelectObject(memory, mask);
        ok = BitBlt(dc, x, y, width, height, memory, 0, 0, SRCAND) && SelectObject(memory, colour) &&
             BitBlt(dc, x, y, width, height, memory, 0, 0, SRCINVERT);
        SelectObject(memory, old);
    }
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    DeleteDC(memory);
    if (mask) DeleteObject(mask);
    if (colour) DeleteObject(colour);
    return ok;
}

void MessageBeep(UINT) { Backend().Beep(); }

UINT GetDoubleClickTime() { return State().doubleClickTime; }

// 0 brings back the default.
void SetDoubleClickTime(UINT milliseconds) { State().doubleClickTime = milliseconds ? milliseconds : 500; }
