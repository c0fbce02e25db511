// Resources compiled by zqrc and read back: tests/data/kernel_tests.rc is built into this
// test program, so every statement goes through the preprocessor, zqrc, the ".winres"
// section and the loader before the parsers of resformat.h look at what came back. Also
// zqrc's error reports and the parsers' refusal of truncated data.
#include <windows.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "data/kernel_tests_res.h"
#include "kernel/handles.h"
#include "kernel/module.h"
#include "kernel/resformat.h"
#include "kernel/resformat_bytes.h"

extern char** environ;

namespace zq::kernel {
namespace {


std::string ResourceBytes(LPCSTR name, LPCSTR type, HINSTANCE module = nullptr) {
    HRSRC found = FindResource(module, name, type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    auto* p = static_cast<const char*>(LockResource(loaded));
    std::string bytes(p ? p : "", p ? SizeofResource(module, found) : 0);
    FreeResource(loaded);
    return bytes;
}

const uint8_t* U8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string DataDir() { return std::filesystem::path(__FILE__).parent_path().string() + "/data"; }

TEST(LoadString, ReadsEachStringOfItsBlock) {
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {IDS_HELLO, "Hello"},
        {IDS_QUOTES, "Say \"hi\"\tnow"},
        {IDS_LAST_IN_BLOCK, "fifteen"},
        {IDS_OTHER_BLOCK, "far away"},
        {IDS_COPYRIGHT, "\xA9 2026 \x96 Zo\xEB"},  // UTF-8 in the script, Windows characters here
        {IDS_RAW_LATIN1, "caf\xE9"},               // already a Windows character: kept
    };
    for (const Case& c : cases) {
        char buffer[64] = "junk";
        EXPECT_EQ(LoadString(nullptr, c.id, buffer, sizeof buffer), static_cast<int>(std::strlen(c.text))) << c.id;
        EXPECT_STREQ(buffer, c.text) << c.id;
    }
}

TEST(LoadString, MissingStringsGiveZeroAndAnEmptyBuffer) {
    for (UINT id : {0u, 6u, 16u, 0x1235u, 0xFFFFu, 0x10000u}) {
        char buffer[8] = "junk";
        EXPECT_EQ(LoadString(nullptr, id, buffer, sizeof buffer), 0) << id;
        EXPECT_STREQ(buffer, "") << id;
    }
}

TEST(LoadString, CutsToTheBufferAndTerminates) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadString(nullptr, IDS_LONG, buffer, 6), 5);
    EXPECT_STREQ(buffer, "01234");
    EXPECT_EQ(buffer[6], 'x');
    EXPECT_EQ(LoadString(nullptr, IDS_LONG, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    buffer[0] = 'x';
    EXPECT_EQ(LoadString(nullptr, IDS_LONG, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(LoadString(nullptr, IDS_LONG, nullptr, 10), 0);
}

TEST(MenuResource, KeepsTheTreeAndTheFlags) {
    std::string bytes = ResourceBytes("MainMenu", RT_MENU);
    std::vector<MenuItem> menu;
    ASSERT_TRUE(ParseMenuTemplate(U8(bytes), bytes.size(), menu));
    ASSERT_EQ(menu.size(), 3u);

    const MenuItem& file = menu[0];
    EXPECT_EQ(file.text, "&File");
    EXPECT_EQ(file.flags, kMenuPopup);
    ASSERT_EQ(file.children.size(), 3u);
    EXPECT_EQ(file.children[0].text, "&Open...\tCtrl+O");
    EXPECT_EQ(file.children[0].id, IDM_OPEN);
    EXPECT_EQ(file.children[0].flags, 0);
    EXPECT_TRUE(file.children[1].IsSeparator());
    EXPECT_EQ(file.children[2].id, IDM_EXIT);
    EXPECT_EQ(file.children[2].flags, kMenuGrayed);

    const MenuItem& style = menu[1];
    EXPECT_EQ(style.flags, kMenuPopup | kMenuBarBreak);
    ASSERT_EQ(style.children.size(), 2u);
    EXPECT_EQ(style.children[0].flags, kMenuChecked | kMenuBreak);
    ASSERT_TRUE(style.children[1].IsPopup());
    ASSERT_EQ(style.children[1].children.size(), 1u);
    EXPECT_EQ(style.children[1].children[0].id, IDM_DEEP);
    EXPECT_EQ(style.children[1].children[0].flags, kMenuDisabled);

    EXPECT_EQ(menu[2].text, "&Help");
    EXPECT_EQ(menu[2].id, IDM_HELP);
    EXPECT_EQ(menu[2].flags, kMenuHelp);
    // MF_END marks the last item of every level, and only those.
    EXPECT_EQ(static_cast<uint8_t>(bytes[4]) & kMenuEnd, 0);
}

TEST(DialogResource, KeepsHeaderFontMenuAndCaption) {
    std::string bytes = ResourceBytes(MAKEINTRESOURCE(IDD_ABOUT), RT_DIALOG);
    DialogTemplate d;
    ASSERT_TRUE(ParseDialogTemplate(U8(bytes), bytes.size(), d));
    EXPECT_EQ(d.style, DS_MODALFRAME | WS_POPUP | WS_SYSMENU | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.y, 20);
    EXPECT_EQ(d.cx, 180);
    EXPECT_EQ(d.cy, 90);
    EXPECT_EQ(d.caption, "About");
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.faceName, "Helv");
    EXPECT_TRUE(d.hasMenu);
    EXPECT_FALSE(d.menuIsOrdinal);
    EXPECT_EQ(d.menuName, "MAINMENU");
    EXPECT_EQ(d.className, "");
    EXPECT_EQ(d.items.size(), 17u);
}

TEST(DialogResource, ControlsGetTheirClassRectangleAndDefaultStyles) {
    std::string bytes = ResourceBytes(MAKEINTRESOURCE(IDD_ABOUT), RT_DIALOG);
    DialogTemplate d;
    ASSERT_TRUE(ParseDialogTemplate(U8(bytes), bytes.size(), d));
    ASSERT_EQ(d.items.size(), 17u);
    constexpr uint32_t base = WS_CHILD | WS_VISIBLE;
    struct Case {
        const char* className;
        const char* text;
        uint16_t id;
        RECT r;  // x, y, cx, cy
        uint32_t style;
    } cases[] = {
        {"STATIC", "Name:", 0xFFFF, {5, 6, 30, 8}, base | WS_GROUP},
        {"STATIC", "R", 0xFFFF, {40, 6, 10, 8}, base | WS_GROUP | 0x2},
        {"STATIC", "C", 0xFFFF, {55, 6, 10, 8}, base | WS_GROUP | 0x1 | 0x80},
        {"EDIT", "", IDC_NAME, {40, 4, 100, 12}, base | WS_TABSTOP | 0x80},  // NOT WS_BORDER
        {"LISTBOX", "", IDC_LIST, {5, 20, 60, 40}, base | 0x1 | WS_BORDER | WS_VSCROLL},
        {"COMBOBOX", "", IDC_LIST + 10, {70, 20, 60, 40}, base | WS_TABSTOP | 0x3},
        {"SCROLLBAR", "", IDC_LIST + 11, {5, 62, 60, 8}, base},
        {"BUTTON", "Check", IDC_CHECK, {70, 62, 40, 10}, base | WS_TABSTOP | 0x2},
        {"BUTTON", "Auto", IDC_CHECK + 1, {70, 72, 40, 10}, base | WS_TABSTOP | 0x3},
        {"BUTTON", "Radio", IDC_CHECK + 2, {115, 62, 40, 10}, base | WS_TABSTOP | 0x4},
        {"BUTTON", "Auto radio", IDC_CHECK + 3, {115, 72, 40, 10}, base | WS_TABSTOP | 0x9},
        {"BUTTON", "Group", 0xFFFF, {2, 58, 170, 28}, base | 0x7},
        {"STATIC", "APPICON", 0xFFFF, {150, 4, 0, 0}, base | 0x3},
        {"BUTTON", "Cancel", 2, {140, 40, 35, 14}, base | WS_TABSTOP},
        {"BUTTON", "OK", 1, {140, 20, 35, 14}, base | WS_TABSTOP | 0x1},
        {"zqSlider", "Slider", IDC_CUSTOM, {5, 75, 50, 10}, base | WS_TABSTOP | 0x4},
        {"BUTTON", "", IDC_CUSTOM + 1, {60, 75, 5, 5}, base | 0xB},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const DialogItem& item = d.items[i];
        const Case& c = cases[i];
        EXPECT_EQ(item.className, c.className) << i;
        EXPECT_EQ(item.text, c.text) << i;
        EXPECT_FALSE(item.textIsOrdinal) << i;
        EXPECT_EQ(item.id, c.id) << i;
        EXPECT_EQ(item.x, c.r.left) << i;
        EXPECT_EQ(item.y, c.r.top) << i;
        EXPECT_EQ(item.cx, c.r.right) << i;
        EXPECT_EQ(item.cy, c.r.bottom) << i;
        EXPECT_EQ(item.style, c.style) << i << " " << std::hex << item.style;
        EXPECT_EQ(item.classByte != 0, std::string(c.className) != "zqSlider") << i;
    }
}

TEST(DialogResource, AGivenControlTypeReplacesTheDefaultType) {
    std::string bytes = ResourceBytes("TYPES", RT_DIALOG);
    DialogTemplate d;
    ASSERT_TRUE(ParseDialogTemplate(U8(bytes), bytes.size(), d));
    ASSERT_EQ(d.items.size(), 4u);
    constexpr uint32_t base = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    EXPECT_EQ(d.items[0].style, base | WS_VSCROLL | 0x2);  // CBS_DROPDOWN, not CBS_DROPDOWNLIST
    EXPECT_EQ(d.items[1].style, base | WS_VSCROLL | 0x1);  // no type given: CBS_SIMPLE
    EXPECT_EQ(d.items[2].style, base | 0x9);               // BS_AUTORADIOBUTTON
    EXPECT_EQ(d.items[3].style, base | WS_GROUP | 0x1);    // flags keep the default type
}

TEST(DialogResource, DefaultStyleClassAndOrdinalText) {
    std::string bytes = ResourceBytes(MAKEINTRESOURCE(2), RT_DIALOG);
    DialogTemplate d;
    ASSERT_TRUE(ParseDialogTemplate(U8(bytes), bytes.size(), d));
    EXPECT_EQ(d.style, WS_POPUP | WS_BORDER | WS_SYSMENU);
    EXPECT_EQ(d.className, "MyDialogClass");
    EXPECT_FALSE(d.hasMenu);
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].classByte, kClassStatic);
    EXPECT_TRUE(d.items[0].textIsOrdinal);
    EXPECT_EQ(d.items[0].textOrdinal, 7);
}

TEST(AcceleratorResource, EncodesKeysAndFlags) {
    std::string bytes = ResourceBytes("KEYS", RT_ACCELERATOR);
    ASSERT_EQ(bytes.size(), 4u * 5);
    std::vector<AccelEntry> table;
    ASSERT_TRUE(ParseAcceleratorTable(U8(bytes), bytes.size(), table));
    struct Case {
        uint8_t flags;
        uint16_t key, cmd;
    } cases[] = {
        {0, 'O' - '@', IDM_OPEN},                                     // "^O": ASCII control code
        {kAccelAlt, 'x', IDM_EXIT},                                   // ASCII keeps the case
        {kAccelVirtKey | kAccelControl | kAccelShift, 'B', IDM_BOLD},  // VIRTKEY upper-cases
        {kAccelVirtKey | kAccelNoInvert | kAccelLast, 0x70, IDM_HELP},
    };
    ASSERT_EQ(table.size(), std::size(cases));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].flags, cases[i].flags) << i;
        EXPECT_EQ(table[i].key, cases[i].key) << i;
        EXPECT_EQ(table[i].cmd, cases[i].cmd) << i;
    }
}

struct DibInfo {
    int32_t width = 0, height = 0;
    uint16_t bitCount = 0;
    uint32_t colours = 0;
};

DibInfo ReadDibHeader(const std::string& dib) {
    ByteReader r(U8(dib), dib.size());
    DibInfo info;
    r.U32();
    info.width = static_cast<int32_t>(r.U32());
    info.height = static_cast<int32_t>(r.U32());
    r.U16();
    info.bitCount = r.U16();
    r.Skip(16);
    info.colours = r.U32();
    return info;
}

TEST(BitmapResource, PicturesBecomeDibsOfTheFewestBitsThatHoldTheirColours) {
    struct Case {
        const char* name;
        int32_t width, height;
        uint16_t bitCount;
        uint32_t colours;
    } cases[] = {
        {"FewColours", 3, 2, 4, 3},
        {"MidColours", 5, 4, 8, 20},
        {"ManyColours", 17, 16, 24, 0},
        {"Tiny", 2, 2, 24, 0},  // a .bmp, taken as it is
    };
    for (const Case& c : cases) {
        std::string dib = ResourceBytes(c.name, RT_BITMAP);
        ASSERT_GE(dib.size(), 40u) << c.name;
        DibInfo info = ReadDibHeader(dib);
        EXPECT_EQ(info.width, c.width) << c.name;
        EXPECT_EQ(info.height, c.height) << c.name;
        EXPECT_EQ(info.bitCount, c.bitCount) << c.name;
        EXPECT_EQ(info.colours, c.colours) << c.name;
        uint32_t stride = ((c.width * c.bitCount + 31) / 32) * 4;
        EXPECT_EQ(dib.size(), 40 + 4 * info.colours + stride * c.height) << c.name;
    }
    EXPECT_EQ(ResourceBytes("Tiny", RT_BITMAP), ReadFile(DataDir() + "/tiny.bmp").substr(14));
}

TEST(BitmapResource, RowsAreStoredBottomUpWithThePalette) {
    // few.png: top row red, green, blue; bottom row blue, blue, red.
    std::string dib = ResourceBytes("FewColours", RT_BITMAP);
    ASSERT_EQ(dib.size(), 40u + 3 * 4 + 2 * 4);
    auto colourOf = [&](int row, int x) {  // row 0 is the bottom one in the file
        uint8_t byte = static_cast<uint8_t>(dib[40 + 12 + row * 4 + x / 2]);
        int index = x % 2 ? byte & 0xF : byte >> 4;
        const char* q = dib.data() + 40 + index * 4;  // blue, green, red
        return RGB(static_cast<uint8_t>(q[2]), static_cast<uint8_t>(q[1]), static_cast<uint8_t>(q[0]));
    };
    EXPECT_EQ(colourOf(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(colourOf(1, 1), RGB(0, 255, 0));
    EXPECT_EQ(colourOf(1, 2), RGB(0, 0, 255));
    EXPECT_EQ(colourOf(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(colourOf(0, 2), RGB(255, 0, 0));
}

TEST(IconResource, PngBecomesOneImageWithItsMaskFromAlpha) {
    std::string group = ResourceBytes("AppIcon", RT_GROUP_ICON);
    std::vector<IconDirEntry> dir;
    ASSERT_TRUE(ParseIconDirectory(U8(group), group.size(), IconKind::Icon, dir));
    ASSERT_EQ(dir.size(), 1u);
    EXPECT_EQ(dir[0].width, 4);
    EXPECT_EQ(dir[0].height, 4);
    EXPECT_EQ(dir[0].bitCount, 4);
    std::string image = ResourceBytes(MAKEINTRESOURCE(dir[0].id), RT_ICON);
    ASSERT_EQ(image.size(), dir[0].bytes);
    DibInfo info = ReadDibHeader(image);
    EXPECT_EQ(info.height, 8);  // colour image and mask
    // The mask follows the colour bits: rows of 4 bytes, bottom row first; only the
    // top-left pixel of icon.png is transparent.
    size_t mask = image.size() - 4 * 4;
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(static_cast<uint8_t>(image[mask + row * 4]), row == 3 ? 0x80 : 0x00) << row;
}

TEST(IconResource, IcoFileKeepsEveryImage) {
    std::string group = ResourceBytes("TwoIcons", RT_GROUP_ICON);
    std::vector<IconDirEntry> dir;
    ASSERT_TRUE(ParseIconDirectory(U8(group), group.size(), IconKind::Icon, dir));
    ASSERT_EQ(dir.size(), 2u);
    EXPECT_NE(dir[0].id, dir[1].id);
    EXPECT_EQ(dir[0].width, 2);
    EXPECT_EQ(dir[0].bitCount, 1);
    EXPECT_EQ(dir[1].width, 3);
    EXPECT_EQ(dir[1].bitCount, 32);
    for (const IconDirEntry& e : dir) EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(e.id), RT_ICON).size(), e.bytes);
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(dir[1].id), RT_ICON).substr(0, 4), "\x89PNG");
}

TEST(CursorResource, ImagesCarryTheirHotspot) {
    std::string group = ResourceBytes("Arrow", RT_GROUP_CURSOR);
    std::vector<IconDirEntry> dir;
    ASSERT_TRUE(ParseIconDirectory(U8(group), group.size(), IconKind::Cursor, dir));
    ASSERT_EQ(dir.size(), 1u);
    EXPECT_EQ(dir[0].width, 2);
    EXPECT_EQ(dir[0].height, 4);
    std::string image = ResourceBytes(MAKEINTRESOURCE(dir[0].id), RT_CURSOR);
    ASSERT_GE(image.size(), 8u);
    ByteReader r(U8(image), image.size());
    EXPECT_EQ(r.U16(), 1);  // hotspot x
    EXPECT_EQ(r.U16(), 0);  // hotspot y
    EXPECT_EQ(r.U32(), 40u);
}

TEST(UserResource, FilesAndInlineDataComeBackByteForByte) {
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(IDR_CHIME), "WAVE"), ReadFile(DataDir() + "/blob.bin"));
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(IDR_CHIME), "wave"), ReadFile(DataDir() + "/blob.bin"));
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(IDR_DATA), RT_RCDATA), std::string("\1\0\3\2\5\0\0\0ab", 10));
    EXPECT_EQ(ResourceBytes("settings", "#256"), std::string("A\0B\0", 4));
}

TEST(VersionResource, FixedInfoStringsAndTranslation) {
    std::string bytes = ResourceBytes(MAKEINTRESOURCE(IDV_VERSION), RT_VERSION);
    VersionInfo v;
    ASSERT_TRUE(ParseVersionInfo(U8(bytes), bytes.size(), v));
    ASSERT_TRUE(v.hasFixed);
    EXPECT_EQ(v.fixed.signature, kVersionSignature);
    EXPECT_EQ(v.fixed.fileVersionMS, 0x00010002u);
    EXPECT_EQ(v.fixed.fileVersionLS, 0x00030004u);
    EXPECT_EQ(v.fixed.productVersionMS, 0x00050006u);
    EXPECT_EQ(v.fixed.productVersionLS, 0u);
    EXPECT_EQ(v.fixed.fileFlagsMask, 0x3Fu);
    EXPECT_EQ(v.fixed.fileFlags, 0x2u);
    EXPECT_EQ(v.fixed.fileOS, 0x10001u);
    EXPECT_EQ(v.fixed.fileType, 3u);
    EXPECT_EQ(v.fixed.fileSubtype, 9u);
    ASSERT_EQ(v.strings.size(), 3u);
    EXPECT_EQ(v.strings[0].table, "040904E4");
    ASSERT_NE(FindVersionString(v, "companyname"), nullptr);
    EXPECT_EQ(*FindVersionString(v, "companyname"), "Test Company");
    EXPECT_EQ(*FindVersionString(v, "FileVersion"), "1.2.3.4");
    EXPECT_EQ(*FindVersionString(v, "ProductName"), "");
    EXPECT_EQ(FindVersionString(v, "Comments"), nullptr);
    EXPECT_EQ(v.translations, std::vector<uint32_t>{0x04E40409u});
    // Every block's length is the 16-bit total of what it holds.
    EXPECT_EQ(ByteReader(U8(bytes), bytes.size()).U16(), bytes.size());
}

TEST(FindResource, NamesOrdinalsAndTheirSpellings) {
    HRSRC byName = FindResource(nullptr, "MAINMENU", RT_MENU);
    ASSERT_TRUE(byName);
    EXPECT_EQ(FindResource(nullptr, "mainMenu", RT_MENU), byName);
    EXPECT_EQ(FindResource(ProgramInstance(), "MainMenu", MAKEINTRESOURCE(4)), byName);
    EXPECT_EQ(FindResource(nullptr, "#200", "#5"), FindResource(nullptr, MAKEINTRESOURCE(200), RT_DIALOG));
    EXPECT_TRUE(FindResource(nullptr, "#200", "#5"));
    struct Case {
        LPCSTR name, type;
    } missing[] = {
        {"MAINMENU", RT_DIALOG}, {"NOSUCH", RT_MENU}, {MAKEINTRESOURCE(201), RT_DIALOG},
        {"#abc", RT_DIALOG},     {"#", RT_DIALOG},    {"#70000", RT_DIALOG},
        {nullptr, RT_MENU},      {"MAINMENU", nullptr}, {"", RT_MENU},
    };
    for (const Case& c : missing) EXPECT_FALSE(FindResource(nullptr, c.name, c.type));
}

TEST(LoadResource, HandlesAreCountedAndBadOnesRefused) {
    HRSRC found = FindResource(nullptr, "KEYS", RT_ACCELERATOR);
    ASSERT_TRUE(found);
    unsigned before = CountHandles(HandleKind::ResourceData);
    HGLOBAL a = LoadResource(nullptr, found);
    HGLOBAL b = LoadResource(nullptr, found);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(KindOfHandle(static_cast<uint16_t>(a)), HandleKind::ResourceData);
    EXPECT_EQ(SizeofResource(nullptr, found), 20u);
    EXPECT_EQ(FreeResource(a), FALSE);
    EXPECT_NE(LockResource(a), nullptr);  // one load is still held
    EXPECT_EQ(FreeResource(b), FALSE);
    EXPECT_EQ(CountHandles(HandleKind::ResourceData), before);
    EXPECT_EQ(LockResource(a), nullptr);
    EXPECT_NE(FreeResource(a), FALSE);

    // A handle of another kind, or no handle, is refused everywhere.
    HRSRC notResource(static_cast<uint16_t>(ProgramInstance()));
    EXPECT_FALSE(LoadResource(nullptr, notResource));
    EXPECT_FALSE(LoadResource(nullptr, HRSRC()));
    EXPECT_EQ(SizeofResource(nullptr, HRSRC(0x7FFF)), 0u);
    EXPECT_EQ(LockResource(HGLOBAL(static_cast<uint16_t>(found))), nullptr);
    EXPECT_EQ(LockResource(HGLOBAL()), nullptr);
    EXPECT_FALSE(FindResource(HINSTANCE(0x7FFF), "KEYS", RT_ACCELERATOR));
    char buffer[8];
    EXPECT_EQ(LoadString(HINSTANCE(0x7FFF), IDS_HELLO, buffer, sizeof buffer), 0);
}

// Every prefix of a valid resource is malformed for its parser: no parser may read past
// the end or accept a record cut short.
TEST(ResourceParsers, RefuseEveryTruncation) {
    struct Case {
        const char* what;
        std::string bytes;
        std::function<bool(const uint8_t*, size_t)> parse;
    } cases[] = {
        {"menu", ResourceBytes("MAINMENU", RT_MENU),
         [](const uint8_t* p, size_t n) { std::vector<MenuItem> m; return ParseMenuTemplate(p, n, m); }},
        {"dialog", ResourceBytes(MAKEINTRESOURCE(IDD_ABOUT), RT_DIALOG),
         [](const uint8_t* p, size_t n) { DialogTemplate d; return ParseDialogTemplate(p, n, d); }},
        {"accelerators", ResourceBytes("KEYS", RT_ACCELERATOR),
         [](const uint8_t* p, size_t n) { std::vector<AccelEntry> a; return ParseAcceleratorTable(p, n, a); }},
        {"strings", ResourceBytes(MAKEINTRESOURCE(1), RT_STRING),
         [](const uint8_t* p, size_t n) { std::array<std::string, 16> s; return ParseStringBlock(p, n, s); }},
        {"icon group", ResourceBytes("TWOICONS", RT_GROUP_ICON),
         [](const uint8_t* p, size_t n) { std::vector<IconDirEntry> d; return ParseIconDirectory(p, n, IconKind::Icon, d); }},
        {"version", ResourceBytes(MAKEINTRESOURCE(IDV_VERSION), RT_VERSION),
         [](const uint8_t* p, size_t n) { VersionInfo v; return ParseVersionInfo(p, n, v); }},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        EXPECT_TRUE(c.parse(U8(c.bytes), c.bytes.size())) << c.what;
        for (size_t n = 0; n < c.bytes.size(); ++n) {
            // A copy of exactly n bytes, so that a read past it is a read outside memory.
            std::vector<uint8_t> cut(c.bytes.begin(), c.bytes.begin() + static_cast<long>(n));
            EXPECT_FALSE(c.parse(cut.data(), cut.size())) << c.what << " cut to " << n;
        }
    }
}

TEST(ResourceParsers, RefuseBadStructure) {
    std::vector<MenuItem> menu;
    const uint8_t wrongMenuVersion[] = {1, 0, 0, 0, 0x80, 0, 1, 0, 'a', 0};
    EXPECT_FALSE(ParseMenuTemplate(wrongMenuVersion, sizeof wrongMenuVersion, menu));
    // Popups nested deeper than any real menu (each "popup" opens another level).
    std::string deep = std::string("\0\0\0\0", 4);
    for (int i = 0; i < 40; ++i) deep += std::string("\x10\0a\0", 4);
    EXPECT_FALSE(ParseMenuTemplate(U8(deep), deep.size(), menu));

    DialogTemplate d;
    std::string dialog = ResourceBytes(MAKEINTRESOURCE(2), RT_DIALOG);
    dialog[4] = 2;  // claims a second control that is not there
    EXPECT_FALSE(ParseDialogTemplate(U8(dialog), dialog.size(), d));
    dialog = ResourceBytes(MAKEINTRESOURCE(2), RT_DIALOG);
    dialog[dialog.size() - 5] = static_cast<char>(0x86);  // no such predefined class
    EXPECT_FALSE(ParseDialogTemplate(U8(dialog), dialog.size(), d));

    VersionInfo v;
    std::string version = ResourceBytes(MAKEINTRESOURCE(IDV_VERSION), RT_VERSION);
    version[20] ^= 0x55;  // the fixed info's signature, after "VS_VERSION_INFO"
    EXPECT_FALSE(ParseVersionInfo(U8(version), version.size(), v));
    EXPECT_FALSE(ParseVersionInfo(nullptr, 0, v));
}

// ---- zqrc's error reports

std::string ZqrcPath() {
    if (const char* dir = getenv("ZQ_BIN_DIR")) return std::string(dir) + "/zqrc";
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin/zqrc").string();
}

struct ZqrcRun {
    int exitCode = -1;
    std::string errors;
    bool wroteOutput = false;
};

// Runs zqrc in a fresh directory holding the script as in.rc. `args` are zqrc's arguments,
// with "$DIR" standing for that directory; by default "-o $DIR/out.res $DIR/in.rc".
ZqrcRun RunZqrc(const std::string& script, std::vector<std::string> args = {"-o", "$DIR/out.res", "$DIR/in.rc"}) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "zqrc-test-XXXXXX").string();
    ZqrcRun run;
    if (!mkdtemp(dir.data())) return run;
    std::ofstream(dir + "/in.rc", std::ios::binary) << script;
    std::string out = dir + "/out.res", err = dir + "/err.txt", exe = ZqrcPath();
    for (std::string& a : args)
        if (a.rfind("$DIR", 0) == 0) a.replace(0, 4, dir);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv{exe.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.errors = ReadFile(err);
    // Reports name the script by the path zqrc was given; keep only its own name.
    for (size_t at; (at = run.errors.find(dir + "/")) != std::string::npos;) run.errors.erase(at, dir.size() + 1);
    run.wroteOutput = fs::exists(out) || fs::exists(out + ".tmp");
    fs::remove_all(dir);
    return run;
}

TEST(Zqrc, ReportsFileLineAndMessageAndWritesNothing) {
    struct Case {
        const char* script;
        const char* expected;  // the start of stderr
    } cases[] = {
        {"STRINGTABLE\nBEGIN\n 1, \"a\"\n 1, \"b\"\nEND\n", "in.rc:4: duplicate string id 1"},
        {"M MENU\nBEGIN\n MENUITEM \"a\", IDM_NOWHERE\nEND\n", "in.rc:3: undefined symbol 'IDM_NOWHERE'"},
        {"M MENU\nBEGIN\n POPUP \"a\"\n BEGIN\n END\nEND\n", "in.rc:4: POPUP \"a\" has no items"},
        {"D DIALOG 0, 0, 10, 10\nBEGIN\n SLIDER 1, 2, 3, 4, 5\nEND\n", "in.rc:3: unknown control 'SLIDER'"},
        {"A ACCELERATORS\nBEGIN\n \"^C\", 1, VIRTKEY\nEND\n", "in.rc:3: bad control character \"^C\""},
        {"A ACCELERATORS\nBEGIN\n \"ab\", 1\nEND\n", "in.rc:3: an accelerator key is one character"},
        {"B BITMAP \"no-such.bmp\"\n", "in.rc:1: file not found: 'no-such.bmp'"},
        {"S \"unterminated\n", "in.rc:1: unterminated string"},
        {"X MENU\nBEGIN\n MENUITEM \"a\", 1\nEND\nx menu\nbegin\n menuitem \"b\", 2\nend\n",
         "in.rc:5: duplicate resource X of type 4"},
        {"1 DIALOGEX 0, 0, 1, 1\n", "in.rc:1: DIALOGEX resources are not supported"},
        {"STRINGTABLE\nBEGIN\n 70000, \"a\"\nEND\n", "in.rc:3: string id does not fit 16 bits"},
        {"0 RCDATA { 1 }\n", "in.rc:1: resource number 0 cannot be found"},
        {"STRINGTABLE\nBEGIN\n 1, \"\xE2\x86\x92\"\nEND\n", "in.rc:3: string holds a character outside"},
        {"\"#12\" RCDATA { 1 }\n", "in.rc:1: bad resource name"},
        {"M MENU\nBEGIN\n MENUITEM \"a\\0b\", 1\nEND\n", "in.rc:3: the item's text cannot hold a NUL"},
        // 0xFF first marks an ordinal in a dialog template.
        {"D DIALOG 0, 0, 10, 10\nMENU \"\\xFFm\"\nBEGIN\nEND\n", "in.rc:2: a menu name cannot start with 0xFF"},
        // Line markers of the preprocessor name the script and the line the text came from.
        {"# 10 \"app.rc\"\nM MENU\nBEGIN\n MENUITEM \"a\", ID_X\nEND\n", "app.rc:12: undefined symbol 'ID_X'"},
    };
    // A picture that is not one: blob.bin is neither BMP nor PNG.
    std::string notPicture = "B BITMAP \"" + DataDir() + "/blob.bin\"\n";
    std::string notIcon = "I ICON \"" + DataDir() + "/blob.bin\"\n";
    std::vector<Case> all(std::begin(cases), std::end(cases));
    std::string notPictureError = "in.rc:1: " + DataDir() + "/blob.bin: not a BMP file";
    std::string notIconError = "in.rc:1: " + DataDir() + "/blob.bin: not an icon file";
    all.push_back({notPicture.c_str(), notPictureError.c_str()});
    all.push_back({notIcon.c_str(), notIconError.c_str()});
    for (const Case& c : all) {
        ZqrcRun run = RunZqrc(c.script);
        EXPECT_EQ(run.exitCode, 1) << c.script;
        EXPECT_EQ(run.errors.rfind(c.expected, 0), 0u) << "got: " << run.errors;
        EXPECT_FALSE(run.wroteOutput) << c.script;
    }
}

TEST(Zqrc, ValidScriptWithoutPreprocessorCompiles) {
    ZqrcRun run = RunZqrc("1 RCDATA { 1 }\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.wroteOutput);
}

// Failures outside the script are failures too, and leave no output behind.
TEST(Zqrc, InputAndDepfileFailuresWriteNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* expected;  // the end of the report's first line
    } cases[] = {
        {"a directory as input", {"-o", "$DIR/out.res", "$DIR"}, ": cannot read\n"},
        {"a missing input", {"-o", "$DIR/out.res", "$DIR/nothing.rc"}, ": cannot read\n"},
        {"a depfile that cannot be written", {"--depfile", "$DIR/no/such/dir/out.d", "-o", "$DIR/out.res", "$DIR/in.rc"},
         "out.d: cannot write\n"},
    };
    for (const Case& c : cases) {
        ZqrcRun run = RunZqrc("1 RCDATA { 1 }\n", c.args);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.errors.ends_with(c.expected)) << c.what << ": " << run.errors;
        EXPECT_FALSE(run.wroteOutput) << c.what;
    }
}

}  // namespace
}  // namespace zq::kernel
