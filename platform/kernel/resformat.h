// Parsers of the 16-bit Windows layouts of resource data: menu templates, dialog
// templates, accelerator tables, string blocks, icon and cursor directories and version
// blocks. Each returns false on malformed data and never reads outside the given range.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zq::kernel {

// Menu item flags as the template stores them (the MF_* values).
inline constexpr uint16_t kMenuGrayed = 0x0001;
inline constexpr uint16_t kMenuDisabled = 0x0002;
inline constexpr uint16_t kMenuChecked = 0x0008;
inline constexpr uint16_t kMenuPopup = 0x0010;
inline constexpr uint16_t kMenuBarBreak = 0x0020;
inline constexpr uint16_t kMenuBreak = 0x0040;
inline constexpr uint16_t kMenuEnd = 0x0080;  // the last item of its level
inline constexpr uint16_t kMenuSeparator = 0x0800;
inline constexpr uint16_t kMenuHelp = 0x4000;

struct MenuItem {
    uint16_t flags = 0;  // without kMenuEnd
    uint16_t id = 0;     // 0 for a popup
    std::string text;
    std::vector<MenuItem> children;  // of a popup

    bool IsPopup() const { return (flags & kMenuPopup) != 0; }
    // A separator is written as an item with no text, id 0 and no flags, or with MF_SEPARATOR.
    bool IsSeparator() const { return !IsPopup() && ((flags & kMenuSeparator) || (id == 0 && text.empty())); }
};

// Header (version 0, header size 0) then the items; popups nest to a bounded depth.
bool ParseMenuTemplate(const uint8_t* data, size_t size, std::vector<MenuItem>& items);

// The predefined control classes of a 16-bit dialog item (class bytes 0x80-0x85).
inline constexpr uint8_t kClassButton = 0x80;
inline constexpr uint8_t kClassEdit = 0x81;
inline constexpr uint8_t kClassStatic = 0x82;
inline constexpr uint8_t kClassListBox = 0x83;
inline constexpr uint8_t kClassScrollBar = 0x84;
inline constexpr uint8_t kClassComboBox = 0x85;
inline constexpr uint32_t kDialogSetFont = 0x40;  // DS_SETFONT

// The upper-case class name of a class byte ("BUTTON" ...), "" for other values.
const char* PredefinedClassName(uint8_t classByte);

struct DialogItem {
    int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint16_t id = 0;
    uint32_t style = 0;
    uint8_t classByte = 0;  // 0x80-0x85, or 0 when the class is named
    std::string className;  // the predefined name for a class byte
    bool textIsOrdinal = false;
    uint16_t textOrdinal = 0;  // a resource ordinal (an ICON control's picture)
    std::string text;
    std::string extra;  // creation data
};

struct DialogTemplate {
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    bool hasMenu = false;
    bool menuIsOrdinal = false;
    uint16_t menuOrdinal = 0;
    std::string menuName;
    std::string className;  // "" for the default dialog class
    std::string caption;
    uint16_t pointSize = 0;  // with DS_SETFONT
    std::string faceName;
    std::vector<DialogItem> items;
};

bool ParseDialogTemplate(const uint8_t* data, size_t size, DialogTemplate& dialog);

// Accelerator flags (FVIRTKEY ...); the last entry of a table carries kAccelLast.
inline constexpr uint8_t kAccelVirtKey = 0x01;
inline constexpr uint8_t kAccelNoInvert = 0x02;
inline constexpr uint8_t kAccelShift = 0x04;
inline constexpr uint8_t kAccelControl = 0x08;
inline constexpr uint8_t kAccelAlt = 0x10;
inline constexpr uint8_t kAccelLast = 0x80;

struct AccelEntry {
    uint8_t flags = 0;  // as stored, kAccelLast included on the last entry
    uint16_t key = 0;
    uint16_t cmd = 0;
};

// 5-byte entries up to the one marked last; false when none is.
bool ParseAcceleratorTable(const uint8_t* data, size_t size, std::vector<AccelEntry>& entries);

// One block of a string table: 16 strings, each a length byte and its characters. Block
// (id >> 4) + 1 holds string id at index id & 15.
bool ParseStringBlock(const uint8_t* data, size_t size, std::array<std::string, 16>& strings);

// An RT_GROUP_ICON or RT_GROUP_CURSOR directory.
struct IconDirEntry {
    uint16_t width = 0;   // 256 for an icon byte of 0
    uint16_t height = 0;  // for cursors twice the image's height, as stored
    uint8_t colorCount = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t bytes = 0;
    uint16_t id = 0;  // ordinal of the RT_ICON / RT_CURSOR entry
};
enum class IconKind { Icon, Cursor };
bool ParseIconDirectory(const uint8_t* data, size_t size, IconKind kind, std::vector<IconDirEntry>& entries);

struct VersionFixedInfo {
    uint32_t signature = 0;  // 0xFEEF04BD
    uint32_t strucVersion = 0;
    uint32_t fileVersionMS = 0, fileVersionLS = 0;
    uint32_t productVersionMS = 0, productVersionLS = 0;
    uint32_t fileFlagsMask = 0, fileFlags = 0;
    uint32_t fileOS = 0, fileType = 0, fileSubtype = 0;
    uint32_t fileDateMS = 0, fileDateLS = 0;
};
inline constexpr uint32_t kVersionSignature = 0xFEEF04BD;

struct VersionString {
    std::string table;  // the string table's key, e.g. "040904E4"
    std::string key;
    std::string value;  // without the terminator
};

struct VersionInfo {
    bool hasFixed = false;
    VersionFixedInfo fixed;
    std::vector<VersionString> strings;
    std::vector<uint32_t> translations;  // language in the low word, code page in the high
};

// A 16-bit VS_VERSIONINFO block tree (keys and values in 8-bit characters).
bool ParseVersionInfo(const uint8_t* data, size_t size, VersionInfo& info);
// The first string of that key (matched without regard to case), nullptr when absent.
const std::string* FindVersionString(const VersionInfo& info, const std::string& key);

}  // namespace zq::kernel
