// Version information of files (the VER library): the fixed part of a version resource,
// its flag and type values, and the functions that read a file's version resource.
//
// GetFileVersionInfo reads the version resource of an executable of the suite or a file
// of our resource data, and of Windows NE (16-bit) and PE executables and libraries. The
// block it hands out always has the 16-bit layout (keys and values in the ANSI character
// set), whatever the file holds, so VerQueryValue reads every kind of file the same way.
#pragma once

#include "win/types.h"

#define VS_FILE_INFO MAKEINTRESOURCE(16)  // RT_VERSION
#define VS_VERSION_INFO 1
#define VS_USER_DEFINED 100

#define VS_FFI_SIGNATURE 0xFEEF04BDL
#define VS_FFI_STRUCVERSION 0x00010000L
#define VS_FFI_FILEFLAGSMASK 0x0000003FL

#define VS_FF_DEBUG 0x00000001L
#define VS_FF_PRERELEASE 0x00000002L
#define VS_FF_PATCHED 0x00000004L
#define VS_FF_PRIVATEBUILD 0x00000008L
#define VS_FF_INFOINFERRED 0x00000010L
#define VS_FF_SPECIALBUILD 0x00000020L

#define VOS_UNKNOWN 0x00000000L
#define VOS_DOS 0x00010000L
#define VOS_OS216 0x00020000L
#define VOS_OS232 0x00030000L
#define VOS_NT 0x00040000L
#define VOS__BASE 0x00000000L
#define VOS__WINDOWS16 0x00000001L
#define VOS__PM16 0x00000002L
#define VOS__PM32 0x00000003L
#define VOS__WINDOWS32 0x00000004L
#define VOS_DOS_WINDOWS16 0x00010001L
#define VOS_DOS_WINDOWS32 0x00010004L
#define VOS_OS216_PM16 0x00020002L
#define VOS_OS232_PM32 0x00030003L
#define VOS_NT_WINDOWS32 0x00040004L

#define VFT_UNKNOWN 0x00000000L
#define VFT_APP 0x00000001L
#define VFT_DLL 0x00000002L
#define VFT_DRV 0x00000003L
#define VFT_FONT 0x00000004L
#define VFT_VXD 0x00000005L
#define VFT_STATIC_LIB 0x00000007L

#define VFT2_UNKNOWN 0x00000000L
#define VFT2_DRV_PRINTER 0x00000001L
#define VFT2_DRV_KEYBOARD 0x00000002L
#define VFT2_DRV_LANGUAGE 0x00000003L
#define VFT2_DRV_DISPLAY 0x00000004L
#define VFT2_DRV_MOUSE 0x00000005L
#define VFT2_DRV_NETWORK 0x00000006L
#define VFT2_DRV_SYSTEM 0x00000007L
#define VFT2_DRV_INSTALLABLE 0x00000008L
#define VFT2_DRV_SOUND 0x00000009L
#define VFT2_DRV_COMM 0x0000000AL
#define VFT2_FONT_RASTER 0x00000001L
#define VFT2_FONT_VECTOR 0x00000002L
#define VFT2_FONT_TRUETYPE 0x00000003L

// The value of the root block ("\"): 52 bytes.
struct VS_FIXEDFILEINFO {
    DWORD dwSignature;  // VS_FFI_SIGNATURE
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;  // major in the high word, minor in the low word
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

// The size of the block GetFileVersionInfo would fill, 0 when the file has no version
// resource (or cannot be read). *handle is set to 0; pass it on to GetFileVersionInfo.
DWORD GetFileVersionInfoSize(LPCSTR fileName, DWORD FAR* handle);
// Fills data with at most size bytes of the block. A block cut short by a small buffer is
// marked so, and VerQueryValue finds nothing beyond the cut.
BOOL GetFileVersionInfo(LPCSTR fileName, DWORD handle, DWORD size, void FAR* data);
// Finds a value in a block by its path of keys: "\" (the VS_FIXEDFILEINFO),
// "\VarFileInfo\Translation" (pairs of language and code page, a DWORD each: language in
// the low word), "\StringFileInfo\040904E4\FileDescription" (a string). Keys are matched
// without regard to case. *buffer points into the block; *length is the value's size in
// bytes (a string's counts its terminator).
BOOL VerQueryValue(const void FAR* block, LPCSTR subBlock, void FAR* FAR* buffer, UINT FAR* length);
