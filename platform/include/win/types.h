// Basic types, handles and macros of the platform layer, in the Windows 3.1 shapes the
// programs are written against. Our own definitions; numeric values are the documented ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <concepts>
#include <functional>

// Calling-convention and pointer-size words of 16-bit sources: they mean nothing here.
#define FAR
#define NEAR
#define PASCAL
#define CDECL
#define WINAPI
#define CALLBACK
#define EXPORT
#define VOID void

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef int BOOL;
typedef char CHAR;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef unsigned long ULONG_PTR_T;

// A message's word parameter is 16 bits; its long parameter is pointer-wide so that
// in-process messages can carry pointers, but only its low 32 bits are its value.
typedef uint16_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef char* NPSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef int* LPINT;
typedef UINT* LPUINT;
typedef BOOL* LPBOOL;

typedef DWORD COLORREF;
typedef int HFILE;
#define HFILE_ERROR ((HFILE)-1)

typedef UINT ATOM;

// Handles are 16-bit values within a process, as the programs expect: a window fits a
// word parameter and WM_COMMAND's long parameter holds (window, code). Each kind is a
// distinct type so that a pen cannot be passed where a window is wanted, yet the 16-bit
// idioms keep working: `hwnd == NULL`, `if (!hwnd)`, `(HWND)wParam`, `(WPARAM)hwnd`.
namespace zq {

template <class Tag, class Base = void>
struct Handle16 {
    uint16_t value = 0;

    constexpr Handle16() = default;
    constexpr Handle16(std::nullptr_t) {}
    // From any integer only by an explicit cast; literal 0 picks this exact match
    // rather than the null-pointer conversion, so `(HWND)0` is not ambiguous.
    template <std::integral I>
    constexpr explicit Handle16(I v) : value(static_cast<uint16_t>(v)) {}
    // A general handle (HGDIOBJ) becomes a particular one (HPEN) only by a cast.
    template <class B>
        requires(std::same_as<B, Base> && !std::is_void_v<Base>)
    constexpr explicit Handle16(B base) : value(base.value) {}

    constexpr explicit operator uint16_t() const { return value; }
    constexpr explicit operator bool() const { return value != 0; }
    // A particular handle passes where its general kind is asked for.
    template <class B>
        requires(std::same_as<B, Base> && !std::is_void_v<Base>)
    constexpr operator B() const { return B(value); }

    friend constexpr bool operator==(Handle16 a, Handle16 b) { return a.value == b.value; }
};

}  // namespace zq

template <class Tag, class Base>
struct std::hash<zq::Handle16<Tag, Base>> {
    size_t operator()(zq::Handle16<Tag, Base> h) const noexcept { return h.value; }
};

#define ZQ_DECLARE_HANDLE(name) \
    struct name##_tag;          \
    typedef zq::Handle16<name##_tag> name
#define ZQ_DECLARE_HANDLE_OF(name, base) \
    struct name##_tag;                   \
    typedef zq::Handle16<name##_tag, base> name

ZQ_DECLARE_HANDLE(HANDLE);
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE GLOBALHANDLE;
typedef HANDLE LOCALHANDLE;
ZQ_DECLARE_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
ZQ_DECLARE_HANDLE(HRSRC);
ZQ_DECLARE_HANDLE(HTASK);
ZQ_DECLARE_HANDLE(HWND);
ZQ_DECLARE_HANDLE(HMENU);
ZQ_DECLARE_HANDLE(HACCEL);
ZQ_DECLARE_HANDLE(HDC);
ZQ_DECLARE_HANDLE(HICON);
typedef HICON HCURSOR;
ZQ_DECLARE_HANDLE(HDROP);
ZQ_DECLARE_HANDLE(HGDIOBJ);
ZQ_DECLARE_HANDLE_OF(HPEN, HGDIOBJ);
ZQ_DECLARE_HANDLE_OF(HBRUSH, HGDIOBJ);
ZQ_DECLARE_HANDLE_OF(HFONT, HGDIOBJ);
ZQ_DECLARE_HANDLE_OF(HBITMAP, HGDIOBJ);
ZQ_DECLARE_HANDLE_OF(HRGN, HGDIOBJ);
ZQ_DECLARE_HANDLE_OF(HPALETTE, HGDIOBJ);

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
// A procedure address handed out by GetProcAddress; the caller casts it to the real type.
typedef void (*FARPROC)();

#define LOWORD(l) ((WORD)((DWORD)(uintptr_t)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(uintptr_t)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((WORD)(w) & 0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define MAKEWORD(lo, hi) ((WORD)(((BYTE)(lo)) | ((WORD)((BYTE)(hi))) << 8))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | ((DWORD)((WORD)(hi))) << 16))
#define MAKELPARAM(lo, hi) ((LPARAM)MAKELONG(lo, hi))
#define MAKELRESULT(lo, hi) ((LRESULT)MAKELONG(lo, hi))

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

// Integer resource names and types travel in the pointer with a zero high part.
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
#define MAKEINTATOM(i) MAKEINTRESOURCE(i)
#define IS_INTRESOURCE(p) ((((uintptr_t)(p)) >> 16) == 0)

struct POINT {
    int x;
    int y;
};
typedef POINT* LPPOINT;

struct SIZE {
    int cx;
    int cy;
};
typedef SIZE* LPSIZE;

struct RECT {
    int left;
    int top;
    int right;
    int bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
