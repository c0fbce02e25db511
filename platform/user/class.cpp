// Window classes: registration, lookup by name or atom, and the class words and longs.
//
// A class belongs to the instance that registered it unless it has CS_GLOBALCLASS; its
// name is compared without regard to case. Each distinct name gets one atom (0xC000 and
// up) that stays with the name for the life of the process, so a class registered again
// after UnregisterClass keeps its atom.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/ansi_case.h"
#include "kernel/handles.h"
#include "kernel/module.h"
#include "user/builtin_classes.h"
#include "user/foreign.h"
#include "user/window_impl.h"
#include "zq/bounded.h"

namespace zq::user {
namespace {

constexpr int kMaxExtraBytes = 4096;
constexpr size_t kLongestName = 255;  // what an atom holds
constexpr ATOM kFirstAtom = 0xC000;
constexpr ATOM kLastAtom = 0xFFFF;

std::vector<std::unique_ptr<WindowClass>>& Classes() {
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}

std::string Folded(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(kernel::AnsiToLowerChar(static_cast<unsigned char>(c)));
    return key;
}

std::unordered_map<std::string, ATOM>& AtomsByName() {
    static std::unordered_map<std::string, ATOM> atoms;
    return atoms;
}

ATOM AtomFor(std::string_view name) {
    auto& atoms = AtomsByName();
    std::string key = Folded(name);
    if (auto it = atoms.find(key); it != atoms.end()) return it->second;
    ATOM next = kFirstAtom + static_cast<ATOM>(atoms.size());
    if (next > kLastAtom) return 0;
    atoms.emplace(std::move(key), next);
    return next;
}

// The name behind a class atom; empty when the atom names none.
std::string NameOfAtom(ATOM atom) {
    for (const auto& [name, value] : AtomsByName())
        if (value == atom) return name;
    return {};
}

bool IsGlobal(const WindowClass& wc) { return (wc.style & CS_GLOBALCLASS) != 0; }

// A NULL instance stands for the program's own (as Win32 takes it): a program that
// registers or creates with NULL still finds its classes.
HINSTANCE Owner(HINSTANCE instance) { return instance ? instance : kernel::ProgramInstance(); }

// A class name argument: a string, or an atom in the pointer (MAKEINTATOM).
std::string NameArgument(LPCSTR className) {
    if (!className) return {};
    if (IS_INTRESOURCE(className)) return NameOfAtom(static_cast<ATOM>(reinterpret_cast<uintptr_t>(className)));
    return className;
}

// The class an instance registered under a name (global or not), for UnregisterClass.
WindowClass* OwnClass(std::string_view name, HINSTANCE instance) {
    instance = Owner(instance);
    for (auto& wc : Classes())
        if (wc->instance == instance && kernel::AnsiEqualNoCase(wc->name, name)) return wc.get();
    return nullptr;
}

std::string MenuNameOf(LPCSTR menuName) {
    if (!menuName) return {};
    if (IS_INTRESOURCE(menuName)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(menuName));
    return menuName;
}

// The menu name as WNDCLASS carries it: an ordinal goes back into the pointer.
LPCSTR MenuNamePointer(const WindowClass& wc) {
    if (wc.menuName.empty()) return nullptr;
    if (wc.menuName[0] == '#' && wc.menuName.size() > 1 &&
        std::all_of(wc.menuName.begin() + 1, wc.menuName.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        unsigned long id = std::strtoul(wc.menuName.c_str() + 1, nullptr, 10);
        if (id <= 0xFFFF) return MAKEINTRESOURCE(id);
    }
    return wc.menuName.c_str();
}

WindowClass* ClassOf(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w ? w->windowClass : nullptr;
}

// Class extra bytes, bounds-checked: `size` bytes at a non-negative index.
bool ExtraFits(const WindowClass& wc, int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) + size <= wc.classExtra.size();
}

}  // namespace

WindowClass* FindClass(std::string_view name, HINSTANCE instance) {
    if (name.empty()) return nullptr;
    EnsureBuiltinClasses();
    instance = Owner(instance);
    for (auto& wc : Classes())
        if (wc->instance == instance && kernel::AnsiEqualNoCase(wc->name, name)) return wc.get();
    for (auto& wc : Classes())
        if (IsGlobal(*wc) && kernel::AnsiEqualNoCase(wc->name, name)) return wc.get();
    return nullptr;
}

WindowClass* FindClassByAtom(ATOM atom) {
    for (auto& wc : Classes())
        if (wc->atom == atom) return wc.get();
    return nullptr;
}

WindowClass* ClassForCreate(LPCSTR className, HINSTANCE instance) {
    return FindClass(NameArgument(className), instance);
}

bool ClassMatches(const WindowClass* wc, LPCSTR className) {
    if (!wc || !className) return false;
    if (IS_INTRESOURCE(className)) return wc->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(className));
    return kernel::AnsiEqualNoCase(wc->name, className);
}

}  // namespace zq::user

using namespace zq::user;

ATOM RegisterClass(const WNDCLASS FAR* wc) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName)) return 0;
    std::string_view name(wc->lpszClassName);
    if (name.empty() || name.size() > kLongestName) return 0;
    if (wc->cbClsExtra < 0 || wc->cbClsExtra > kMaxExtraBytes) return 0;
    if (wc->cbWndExtra < 0 || wc->cbWndExtra > kMaxExtraBytes) return 0;
    // One class of a name per instance; a global class's name is taken for everybody.
    for (auto& existing : Classes()) {
        if (!zq::kernel::AnsiEqualNoCase(existing->name, name)) continue;
        if (existing->instance == Owner(wc->hInstance)) return 0;
        if ((wc->style & CS_GLOBALCLASS) && IsGlobal(*existing)) return 0;
    }
    ATOM atom = AtomFor(name);
    if (!atom) return 0;
    auto added = std::make_unique<WindowClass>();
    added->atom = atom;
    added->name = std::string(name);
    added->style = wc->style;
    added->proc = wc->lpfnWndProc;
    added->classExtra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
    added->windowExtraBytes = wc->cbWndExtra;
    added->instance = Owner(wc->hInstance);
    added->icon = wc->hIcon;
    added->cursor = wc->hCursor;
    added->background = wc->hbrBackground;
    added->menuName = MenuNameOf(wc->lpszMenuName);
    Classes().push_back(std::move(added));
    return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    WindowClass* wc = OwnClass(NameArgument(className), instance);
    if (!wc || wc->windowCount > 0) return FALSE;
    auto& classes = Classes();
    classes.erase(std::find_if(classes.begin(), classes.end(), [wc](const auto& c) { return c.get() == wc; }));
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS out) {
    const WindowClass* wc = ClassForCreate(className, instance);
    if (!wc || !out) return FALSE;
    out->style = wc->style;
    out->lpfnWndProc = wc->proc;
    out->cbClsExtra = static_cast<int>(wc->classExtra.size());
    out->cbWndExtra = wc->windowExtraBytes;
    out->hInstance = wc->instance;
    out->hIcon = wc->icon;
    out->hCursor = wc->cursor;
    out->hbrBackground = wc->background;
    out->lpszMenuName = MenuNamePointer(*wc);
    out->lpszClassName = className;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR name, int size) {
    Window* w = FindWin(hwnd);
    if (!w && name && size > 0 && IsForeignWindow(hwnd)) {
        ForeignCall call{ForeignOp::GetClassName, static_cast<uint16_t>(hwnd)};
        call.textOut = name;
        call.textOutSize = size;
        return static_cast<int>(g_foreignCall(call));
    }
    if (!w || !name || size <= 0) return 0;
    // The desktop has no registered class; Windows names its class by this atom.
    std::string_view text = w->windowClass ? std::string_view(w->windowClass->name) : "#32769";
    return static_cast<int>(zq::CopyString(name, static_cast<size_t>(size), text));
}

WORD GetClassWord(HWND hwnd, int index) {
    const WindowClass* wc = ClassOf(hwnd);
    if (!wc) return 0;
    if (index >= 0) {
        if (!ExtraFits(*wc, index, 2)) return 0;
        return static_cast<WORD>(wc->classExtra[index] | (wc->classExtra[index + 1] << 8));
    }
    switch (index) {
    case GCW_HBRBACKGROUND: return static_cast<WORD>(wc->background);
    case GCW_HCURSOR: return static_cast<WORD>(wc->cursor);
    case GCW_HICON: return static_cast<WORD>(wc->icon);
    case GCW_HMODULE: return static_cast<WORD>(wc->instance);
    case GCW_CBWNDEXTRA: return static_cast<WORD>(wc->windowExtraBytes);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(wc->classExtra.size());
    case GCW_STYLE: return static_cast<WORD>(wc->style);
    default: return 0;
    }
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
    WindowClass* wc = ClassOf(hwnd);
    if (!wc) return 0;
    WORD old = GetClassWord(hwnd, index);
    if (index >= 0) {
        if (!ExtraFits(*wc, index, 2)) return 0;
        wc->classExtra[index] = static_cast<uint8_t>(value);
        wc->classExtra[index + 1] = static_cast<uint8_t>(value >> 8);
        return old;
    }
    switch (index) {
    case GCW_HBRBACKGROUND: wc->background = HBRUSH(value); break;
    case GCW_HCURSOR: wc->cursor = HCURSOR(value); break;
    case GCW_HICON: wc->icon = HICON(value); break;
    case GCW_HMODULE: wc->instance = HINSTANCE(value); break;
    case GCW_CBWNDEXTRA:
        // Windows made before keep the bytes they have; the new size is for new windows.
        if (value > kMaxExtraBytes) return 0;
        wc->windowExtraBytes = value;
        break;
    case GCW_STYLE: wc->style = value; break;
    default: return 0;  // GCW_CBCLSEXTRA included: the class's own bytes are allocated once
    }
    return old;
}

LONG GetClassLong(HWND hwnd, int index) {
    const WindowClass* wc = ClassOf(hwnd);
    if (!wc) return 0;
    if (index >= 0) {
        if (!ExtraFits(*wc, index, 4)) return 0;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | wc->classExtra[index + i];
        return static_cast<LONG>(v);
    }
    if (index == GCL_MENUNAME) {
        // Only an ordinal fits a LONG; a menu named by a string reads as 0 (GetClassInfo has it).
        LPCSTR menu = MenuNamePointer(*wc);
        return menu && IS_INTRESOURCE(menu) ? static_cast<LONG>(reinterpret_cast<uintptr_t>(menu)) : 0;
    }
    return 0;  // GCL_WNDPROC: a procedure address does not fit a LONG here
}

LONG SetClassLong(HWND hwnd, int index, LONG value) {
    WindowClass* wc = ClassOf(hwnd);
    if (!wc) return 0;
    LONG old = GetClassLong(hwnd, index);
    if (index >= 0) {
        if (!ExtraFits(*wc, index, 4)) return 0;
        for (int i = 0; i < 4; ++i) wc->classExtra[index + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        return old;
    }
    if (index == GCL_MENUNAME && HIWORD(value) == 0) {
        wc->menuName = MenuNameOf(MAKEINTRESOURCE(LOWORD(value)));
        return old;
    }
    return 0;
}
