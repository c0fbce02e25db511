// The statements of a resource script: STRINGTABLE, MENU, DIALOG, ACCELERATORS, BITMAP,
// ICON, CURSOR, VERSIONINFO, RCDATA and user-defined types.
#include "script.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "constants.h"
#include "images.h"
#include "kernel/ansi_case.h"
#include "kernel/resformat_bytes.h"
#include "templates.h"

namespace zqrc {
using namespace zq::kernel;
namespace fs = std::filesystem;

namespace {

constexpr uint16_t kRtCursor = 1, kRtBitmap = 2, kRtIcon = 3, kRtMenu = 4, kRtDialog = 5, kRtString = 6,
                   kRtAccelerator = 9, kRtRcData = 10, kRtGroupCursor = 12, kRtGroupIcon = 14, kRtVersion = 16;

constexpr uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000,
                   WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_VSCROLL = 0x00200000,
                   WS_SYSMENU = 0x00080000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000;

// The controls with a statement of their own, with their class and default styles
// (always with WS_CHILD | WS_VISIBLE). A control's type is a number in the low bits of its style (a button's BS_* type, a combo
// box's CBS_* kind), not a set of flags: a type given in the script replaces the default
// one, so `COMBOBOX …, CBS_DROPDOWN` is a drop-down and not CBS_SIMPLE | CBS_DROPDOWN.
struct ControlKind {
    const char* keyword;
    uint8_t classByte;
    uint32_t style;
    bool hasText;
    uint32_t typeMask = 0;
};
constexpr uint32_t kButtonTypeMask = 0x0F, kComboTypeMask = 0x03;
constexpr ControlKind kControlKinds[] = {
    {"LTEXT", kClassStatic, 0x0 /*SS_LEFT*/ | WS_GROUP, true},
    {"RTEXT", kClassStatic, 0x2 /*SS_RIGHT*/ | WS_GROUP, true},
    {"CTEXT", kClassStatic, 0x1 /*SS_CENTER*/ | WS_GROUP, true},
    {"PUSHBUTTON", kClassButton, 0x0 /*BS_PUSHBUTTON*/ | WS_TABSTOP, true, kButtonTypeMask},
    {"DEFPUSHBUTTON", kClassButton, 0x1 /*BS_DEFPUSHBUTTON*/ | WS_TABSTOP, true, kButtonTypeMask},
    {"CHECKBOX", kClassButton, 0x2 /*BS_CHECKBOX*/ | WS_TABSTOP, true, kButtonTypeMask},
    {"AUTOCHECKBOX", kClassButton, 0x3 /*BS_AUTOCHECKBOX*/ | WS_TABSTOP, true, kButtonTypeMask},
    {"RADIOBUTTON", kClassButton, 0x4 /*BS_RADIOBUTTON*/ | WS_TABSTOP, true, kButtonTypeMask},
    {"STATE3", kClassButton, 0x5 /*BS_3STATE*/ | WS_TABSTOP, true, kButtonTypeMask},
    {"AUTO3STATE", kClassButton, 0x6 /*BS_AUTO3STATE*/ | WS_TABSTOP, true, kButtonTypeMask},
    {"GROUPBOX", kClassButton, 0x7 /*BS_GROUPBOX*/, true},
    {"AUTORADIOBUTTON", kClassButton, 0x9 /*BS_AUTORADIOBUTTON*/ | WS_TABSTOP, true, kButtonTypeMask},
    {"EDITTEXT", kClassEdit, 0x0 /*ES_LEFT*/ | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", kClassListBox, 0x1 /*LBS_NOTIFY*/ | WS_BORDER | WS_VSCROLL, false},
    {"COMBOBOX", kClassComboBox, 0x1 /*CBS_SIMPLE*/ | WS_TABSTOP, false, kComboTypeMask},
    {"SCROLLBAR", kClassScrollBar, 0x0 /*SBS_HORZ*/, false},
};

constexpr const char* kMemoryOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                          "PURE",    "IMPURE",     "SHARED", "NONSHARED", "NONDISCARDABLE"};

struct Expr {
    uint32_t value = 0;
    uint32_t notMask = 0;  // bits named after NOT: taken away from the defaults
    bool isLong = false;
};

bool Same(const std::string& a, const char* b) { return AnsiEqualNoCase(a, b); }

class Compiler {
public:
    Compiler(const LexResult& lex, const CompileOptions& options) : t_(lex.tokens), options_(options) {}

    CompileOutput Run() {
        while (Cur().kind != TokenKind::End) Statement();
        FlushStringTable();
        return std::move(out_);
    }

private:
    // ---- tokens
    const Token& Cur() const { return t_[i_]; }
    const Token& Take() {
        const Token& t = t_[i_];
        if (t.kind != TokenKind::End) ++i_;
        return t;
    }
    [[noreturn]] void Fail(const std::string& message) const { FailAt(Cur(), message); }
    [[noreturn]] static void FailAt(const Token& t, const std::string& message) {
        throw CompileError(t.file ? *t.file : "<input>", t.line, message);
    }
    static std::string Describe(const Token& t) {
        switch (t.kind) {
            case TokenKind::End: return "end of file";
            case TokenKind::String: return "string \"" + t.text + "\"";
            default: return "'" + t.text + "'";
        }
    }
    bool IsWord(const char* word) const { return Cur().kind == TokenKind::Identifier && Same(Cur().text, word); }
    bool IsPunct(char c) const { return Cur().kind == TokenKind::Punct && Cur().text[0] == c; }
    bool TakeWord(const char* word) {
        if (!IsWord(word)) return false;
        Take();
        return true;
    }
    bool TakePunct(char c) {
        if (!IsPunct(c)) return false;
        Take();
        return true;
    }
    void OptionalComma() { TakePunct(','); }
    bool IsBegin() const { return IsWord("BEGIN") || IsPunct('{'); }
    bool IsEnd() const { return IsWord("END") || IsPunct('}'); }
    void ExpectBegin() {
        if (!IsBegin()) Fail("expected BEGIN, found " + Describe(Cur()));
        Take();
    }
    std::string ExpectString(const char* what) {
        if (Cur().kind != TokenKind::String) Fail(std::string("expected ") + what + ", found " + Describe(Cur()));
        return Take().text;
    }
    // A string the template stores with a terminator, so it cannot hold a NUL.
    std::string ExpectCString(const char* what) {
        const Token& t = Cur();
        std::string s = ExpectString(what);
        if (s.find('\0') != std::string::npos) FailAt(t, std::string(what) + " cannot hold a NUL");
        return s;
    }
    void SkipMemoryOptions() {
        for (bool more = true; more;) {
            more = false;
            for (const char* o : kMemoryOptions)
                if (TakeWord(o)) more = true;
        }
    }

    // ---- expressions: C precedence, with rc's NOT for styles
    bool StartsExpression() const {
        const Token& t = Cur();
        if (t.kind == TokenKind::Number) return true;
        if (t.kind == TokenKind::Punct) return t.text == "(" || t.text == "-" || t.text == "~" || t.text == "!";
        uint32_t v;
        return t.kind == TokenKind::Identifier && (Same(t.text, "NOT") || LookupConstant(t.text, v));
    }
    Expr Or() {
        Expr a = And();
        while (IsPunct('|')) {
            Take();
            Expr b = And();
            a = {a.value | b.value, a.notMask | b.notMask, a.isLong || b.isLong};
        }
        return a;
    }
    Expr And() {
        Expr a = Add();
        while (IsPunct('&')) {
            Take();
            Expr b = Add();
            a = {a.value & b.value, a.notMask | b.notMask, a.isLong || b.isLong};
        }
        return a;
    }
    Expr Add() {
        Expr a = Mul();
        while (IsPunct('+') || IsPunct('-')) {
            bool plus = Take().text == "+";
            Expr b = Mul();
            a = {plus ? a.value + b.value : a.value - b.value, a.notMask | b.notMask, a.isLong || b.isLong};
        }
        return a;
    }
    Expr Mul() {
        Expr a = Unary();
        while (IsPunct('*') || IsPunct('/') || IsPunct('%')) {
            const Token& op = Take();
            Expr b = Unary();
            if (op.text != "*" && b.value == 0) FailAt(op, "division by zero");
            uint32_t v = op.text == "*" ? a.value * b.value : op.text == "/" ? a.value / b.value : a.value % b.value;
            a = {v, a.notMask | b.notMask, a.isLong || b.isLong};
        }
        return a;
    }
    Expr Unary() {
        const Token& t = Cur();
        if (t.kind == TokenKind::Number) {
            Take();
            return {t.value, 0, t.isLong};
        }
        if (t.kind == TokenKind::Punct) {
            if (TakePunct('(')) {
                Expr e = Or();
                if (!TakePunct(')')) Fail("expected ')'");
                return e;
            }
            if (TakePunct('-')) {
                Expr e = Unary();
                return {0u - e.value, e.notMask, e.isLong};
            }
            if (TakePunct('~')) {
                Expr e = Unary();
                return {~e.value, e.notMask, e.isLong};
            }
            if (TakePunct('!')) {
                Expr e = Unary();
                return {e.value == 0, e.notMask, e.isLong};
            }
        }
        if (t.kind == TokenKind::Identifier) {
            if (Same(t.text, "NOT")) {
                Take();
                Expr e = Unary();
                return {0, e.notMask | e.value, e.isLong};
            }
            uint32_t v;
            if (LookupConstant(t.text, v)) {
                Take();
                return {v, 0, false};
            }
            Fail("undefined symbol '" + t.text + "'");
        }
        Fail("expected a number, found " + Describe(t));
    }
    uint32_t Number() { return Or().value; }
    uint16_t Word(const char* what) {
        const Token& at = Cur();
        uint32_t v = Number();
        // Negative values (-1 for a static's id) wrap to 16 bits, as in the 16-bit layouts.
        if (v > 0xFFFF && v < 0xFFFF8000u) FailAt(at, std::string(what) + " does not fit 16 bits");
        return static_cast<uint16_t>(v);
    }
    int16_t Coordinate() {
        const Token& at = Cur();
        int32_t v = static_cast<int32_t>(Number());
        if (v < -32768 || v > 32767) FailAt(at, "coordinate out of range");
        return static_cast<int16_t>(v);
    }
    // A style: the defaults plus what is named, less what follows NOT.
    // Styles given are added to the defaults; a type in `typeMask` replaces the default type.
    uint32_t Style(uint32_t defaults, uint32_t typeMask = 0) {
        Expr e = Or();
        if (e.value & typeMask) defaults &= ~typeMask;
        return (defaults | e.value) & ~e.notMask;
    }

    // ---- names and files
    ResourceId Name() {
        const Token& t = Cur();
        if (t.kind == TokenKind::Identifier || t.kind == TokenKind::String) {
            Take();
            // "#12" would read as the ordinal 12 to FindResource, so it cannot be a name.
            if (t.text.empty() || t.text.size() > kMaxResourceNameLength || t.text[0] == '#' ||
                t.text.find('\0') != std::string::npos)
                FailAt(t, "bad resource name");
            return ResourceId::Named(t.text);
        }
        if (StartsExpression()) {
            uint16_t number = Word("resource number");
            if (number == 0) FailAt(t, "resource number 0 cannot be found; numbers start at 1");
            return ResourceId::Ordinal(number);
        }
        Fail("expected a resource name, found " + Describe(t));
    }

    std::string ReadFileNamed(const Token& nameToken) {
        const std::string& name = nameToken.text;
        std::vector<fs::path> candidates;
        fs::path given(name);
        if (given.is_absolute()) {
            candidates.push_back(given);
        } else {
            if (nameToken.file && !nameToken.file->empty() && (*nameToken.file)[0] != '<')
                candidates.push_back(fs::path(*nameToken.file).parent_path() / given);
            for (const std::string& dir : options_.includeDirs) candidates.push_back(fs::path(dir) / given);
            candidates.push_back(given);
        }
        for (const fs::path& p : candidates) {
            std::error_code ec;
            if (!fs::is_regular_file(p, ec)) continue;
            std::ifstream in(p, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            if (!in) FailAt(nameToken, "cannot read '" + name + "'");
            out_.files.insert(fs::absolute(p).lexically_normal().string());
            return ss.str();
        }
        FailAt(nameToken, "file not found: '" + name + "'");
    }

    void Add(const Token& at, ResourceId type, ResourceId name, std::string data) {
        for (const ResourceItem& item : out_.items)
            if (item.type == type && item.name == name) FailAt(at, "duplicate resource " + NameText(type, name));
        out_.items.push_back({std::move(type), std::move(name), std::move(data)});
    }
    static std::string NameText(const ResourceId& type, const ResourceId& name) {
        auto text = [](const ResourceId& id) { return id.isOrdinal ? std::to_string(id.ordinal) : id.name; };
        return text(name) + " of type " + text(type);
    }

    // ---- statements
    void Statement() {
        if (TakeWord("STRINGTABLE")) return StringTable();
        if (IsWord("LANGUAGE")) {  // one language only: accepted and ignored
            Take();
            Number();
            OptionalComma();
            Number();
            return;
        }
        const Token& start = Cur();
        ResourceId name = Name();
        const Token& typeToken = Cur();
        if (typeToken.kind == TokenKind::Identifier) {
            const std::string& w = typeToken.text;
            if (Same(w, "MENU")) return Take(), Menu(start, name);
            if (Same(w, "DIALOG")) return Take(), Dialog(start, name);
            if (Same(w, "ACCELERATORS")) return Take(), Accelerators(start, name);
            if (Same(w, "BITMAP")) return Take(), Bitmap(start, name);
            if (Same(w, "ICON")) return Take(), IconGroup(start, name, false);
            if (Same(w, "CURSOR")) return Take(), IconGroup(start, name, true);
            if (Same(w, "VERSIONINFO")) return Take(), VersionInfo(start, name);
            if (Same(w, "RCDATA")) return Take(), UserData(start, ResourceId::Ordinal(kRtRcData), name);
            if (Same(w, "MENUEX") || Same(w, "DIALOGEX") || Same(w, "FONT") || Same(w, "MESSAGETABLE"))
                Fail(w + " resources are not supported");
            Take();
            return UserData(start, ResourceId::Named(w), name);
        }
        if (typeToken.kind == TokenKind::String) {
            Take();
            if (typeToken.text.empty() || typeToken.text.size() > kMaxResourceNameLength || typeToken.text[0] == '#' ||
                typeToken.text.find('\0') != std::string::npos)
                FailAt(typeToken, "bad type name");
            return UserData(start, ResourceId::Named(typeToken.text), name);
        }
        if (typeToken.kind == TokenKind::Number) {
            uint16_t number = Word("resource type");
            if (number == 0) FailAt(typeToken, "resource type 0 cannot be found; types start at 1");
            ResourceId type = ResourceId::Ordinal(number);
            return UserData(start, type, name);
        }
        Fail("expected a resource type, found " + Describe(typeToken));
    }

    void StringTable() {
        SkipMemoryOptions();
        ExpectBegin();
        while (!IsEnd()) {
            const Token& at = Cur();
            uint16_t id = Word("string id");
            OptionalComma();
            std::string text = ExpectString("a string");
            if (text.size() > 255) FailAt(at, "string " + std::to_string(id) + " is longer than 255 characters");
            Block& block = strings_[static_cast<uint16_t>((id >> 4) + 1)];
            if (block.defined[id & 15]) FailAt(at, "duplicate string id " + std::to_string(id));
            block.defined[id & 15] = true;
            block.strings[id & 15] = std::move(text);
            if (!block.at) block.at = &at;
        }
        Take();
    }
    void FlushStringTable() {
        for (auto& [number, block] : strings_)
            Add(*block.at, ResourceId::Ordinal(kRtString), ResourceId::Ordinal(number), BuildStringBlock(block.strings));
    }

    uint16_t MenuOptions() {
        uint16_t flags = 0;
        for (;;) {
            size_t save = i_;
            OptionalComma();
            if (TakeWord("CHECKED")) flags |= kMenuChecked;
            else if (TakeWord("GRAYED")) flags |= kMenuGrayed;
            else if (TakeWord("INACTIVE")) flags |= kMenuDisabled;
            else if (TakeWord("MENUBREAK")) flags |= kMenuBreak;
            else if (TakeWord("MENUBARBREAK")) flags |= kMenuBarBreak;
            else if (TakeWord("HELP")) flags |= kMenuHelp;
            else {
                i_ = save;
                return flags;
            }
        }
    }
    void MenuItems(std::vector<MenuItem>& items, int depth) {
        const Token& begin = Cur();
        ExpectBegin();
        if (depth > 12) FailAt(begin, "menus nested too deep");
        while (!IsEnd()) {
            MenuItem item;
            if (TakeWord("MENUITEM")) {
                if (TakeWord("SEPARATOR")) {
                    items.push_back(item);
                    continue;
                }
                item.text = ExpectCString("the item's text");
                OptionalComma();
                item.id = Word("menu item id");
                item.flags = MenuOptions();
            } else if (TakeWord("POPUP")) {
                item.text = ExpectCString("the popup's text");
                item.flags = kMenuPopup | MenuOptions();
                const Token& at = Cur();
                MenuItems(item.children, depth + 1);
                if (item.children.empty()) FailAt(at, "POPUP \"" + item.text + "\" has no items");
            } else {
                Fail("expected MENUITEM, POPUP or END, found " + Describe(Cur()));
            }
            items.push_back(std::move(item));
        }
        Take();
    }
    void Menu(const Token& at, const ResourceId& name) {
        SkipMemoryOptions();
        std::vector<MenuItem> items;
        MenuItems(items, 0);
        if (items.empty()) FailAt(at, "MENU has no items");
        Add(at, ResourceId::Ordinal(kRtMenu), name, BuildMenu(items));
    }

    void ControlText(DialogItem& item, bool upperName) {
        if (Cur().kind == TokenKind::String) {
            const Token& t = Take();
            // A leading 0xFF byte marks an ordinal in the template, and a NUL would end it.
            if ((!t.text.empty() && t.text[0] == '\xFF') || t.text.find('\0') != std::string::npos)
                FailAt(t, "control text cannot start with 0xFF or hold a NUL");
            item.text = t.text;
            if (upperName) item.text = ResourceId::Named(item.text).name;
        } else if (upperName && Cur().kind == TokenKind::Identifier && !StartsExpression()) {
            item.text = ResourceId::Named(Take().text).name;
        } else {
            item.textIsOrdinal = true;
            item.textOrdinal = Word("control text ordinal");
        }
    }
    void Rectangle(DialogItem& item, bool sizeOptional) {
        item.x = Coordinate();
        OptionalComma();
        item.y = Coordinate();
        if (sizeOptional && !IsPunct(',')) return;
        OptionalComma();
        item.cx = Coordinate();
        OptionalComma();
        item.cy = Coordinate();
    }
    void ControlClass(DialogItem& item) {
        const Token& t = Cur();
        if (t.kind != TokenKind::String && t.kind != TokenKind::Identifier) Fail("expected a class name, found " + Describe(t));
        Take();
        for (uint8_t b = kClassButton; b <= kClassComboBox; ++b)
            if (Same(t.text, PredefinedClassName(b))) {
                item.classByte = b;
                item.className = PredefinedClassName(b);
                return;
            }
        if (t.text.empty() || (static_cast<unsigned char>(t.text[0]) & 0x80) || t.text.find('\0') != std::string::npos)
            FailAt(t, "bad class name");
        item.className = t.text;
    }
    DialogItem Control() {
        const Token& keyword = Cur();
        if (keyword.kind != TokenKind::Identifier) Fail("expected a control, found " + Describe(keyword));
        DialogItem item;
        uint32_t base = WS_CHILD | WS_VISIBLE;
        Take();
        if (Same(keyword.text, "CONTROL")) {
            ControlText(item, false);
            OptionalComma();
            item.id = Word("control id");
            OptionalComma();
            ControlClass(item);
            OptionalComma();
            item.style = Style(base);
            OptionalComma();
            Rectangle(item, false);
            if (TakePunct(',')) Number();  // an extended style: the 16-bit template has none
            return item;
        }
        if (Same(keyword.text, "ICON")) {
            item.classByte = kClassStatic;
            item.className = "STATIC";
            ControlText(item, true);
            OptionalComma();
            item.id = Word("control id");
            OptionalComma();
            Rectangle(item, true);
            item.style = base | 0x3;  // SS_ICON
            if (TakePunct(',')) item.style = Style(item.style);
            return item;
        }
        for (const ControlKind& kind : kControlKinds) {
            if (!Same(keyword.text, kind.keyword)) continue;
            item.classByte = kind.classByte;
            item.className = PredefinedClassName(kind.classByte);
            if (kind.hasText) {
                ControlText(item, false);
                OptionalComma();
            }
            item.id = Word("control id");
            OptionalComma();
            Rectangle(item, false);
            item.style = base | kind.style;
            if (TakePunct(',')) {
                item.style = Style(item.style, kind.typeMask);
                if (TakePunct(',')) Number();  // extended style, as above
            }
            return item;
        }
        FailAt(keyword, "unknown control '" + keyword.text + "'");
    }
    void Dialog(const Token& at, const ResourceId& name) {
        SkipMemoryOptions();
        DialogTemplate d;
        d.x = Coordinate();
        OptionalComma();
        d.y = Coordinate();
        OptionalComma();
        d.cx = Coordinate();
        OptionalComma();
        d.cy = Coordinate();
        bool hasStyle = false, hasFont = false, hasCaption = false;
        for (;;) {
            if (TakeWord("STYLE")) {
                d.style = Style(0);
                hasStyle = true;
            } else if (TakeWord("CAPTION")) {
                d.caption = ExpectCString("the caption");
                hasCaption = true;
            } else if (TakeWord("FONT")) {
                d.pointSize = Word("font size");
                OptionalComma();
                d.faceName = ExpectCString("the font's face name");
                hasFont = true;
            } else if (TakeWord("CLASS")) {
                DialogItem c;
                ControlClass(c);
                d.className = c.className;
            } else if (TakeWord("MENU")) {
                const Token& menuToken = Cur();
                ResourceId menu = Name();
                // The template marks an ordinal with a leading 0xFF byte.
                if (!menu.isOrdinal && menu.name[0] == '\xFF') FailAt(menuToken, "a menu name cannot start with 0xFF");
                d.hasMenu = true;
                d.menuIsOrdinal = menu.isOrdinal;
                d.menuOrdinal = menu.ordinal;
                d.menuName = menu.name;
            } else if (TakeWord("EXSTYLE") || TakeWord("CHARACTERISTICS") || TakeWord("VERSION")) {
                Number();
            } else if (TakeWord("LANGUAGE")) {
                Number();
                OptionalComma();
                Number();
            } else {
                break;
            }
        }
        if (!hasStyle) d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        if (hasCaption) d.style |= WS_CAPTION;
        if (hasFont) d.style |= kDialogSetFont;
        ExpectBegin();
        while (!IsEnd()) {
            if (d.items.size() == 255) Fail("a dialog holds at most 255 controls");
            d.items.push_back(Control());
        }
        Take();
        Add(at, ResourceId::Ordinal(kRtDialog), name, BuildDialog(d));
    }

    void Accelerators(const Token& at, const ResourceId& name) {
        SkipMemoryOptions();
        ExpectBegin();
        std::vector<AccelEntry> entries;
        while (!IsEnd()) {
            const Token& eventToken = Cur();
            std::string keyText;
            bool isString = eventToken.kind == TokenKind::String;
            uint32_t key = 0;
            if (isString)
                keyText = Take().text;
            else
                key = Word("accelerator key");
            OptionalComma();
            AccelEntry e;
            e.cmd = Word("accelerator command");
            bool virtKey = false, ascii = false;
            while (TakePunct(',')) {
                if (TakeWord("VIRTKEY")) virtKey = true;
                else if (TakeWord("ASCII")) ascii = true;
                else if (TakeWord("NOINVERT")) e.flags |= kAccelNoInvert;
                else if (TakeWord("ALT")) e.flags |= kAccelAlt;
                else if (TakeWord("SHIFT")) e.flags |= kAccelShift;
                else if (TakeWord("CONTROL")) e.flags |= kAccelControl;
                else Fail("expected an accelerator option, found " + Describe(Cur()));
            }
            if (virtKey && ascii) FailAt(eventToken, "an accelerator is VIRTKEY or ASCII, not both");
            if (isString) {
                auto ch = [](char c) { return static_cast<unsigned char>(c); };
                if (keyText.size() == 2 && keyText[0] == '^') {
                    unsigned char c = AnsiToUpperChar(ch(keyText[1]));
                    if (virtKey || c < 0x40 || c > 0x5F) FailAt(eventToken, "bad control character \"" + keyText + "\"");
                    key = c - 0x40;
                } else if (keyText.size() == 1) {
                    key = virtKey ? AnsiToUpperChar(ch(keyText[0])) : ch(keyText[0]);
                } else {
                    FailAt(eventToken, "an accelerator key is one character or \"^X\"");
                }
            }
            if (virtKey) e.flags |= kAccelVirtKey;
            e.key = static_cast<uint16_t>(key);
            entries.push_back(e);
        }
        Take();
        if (entries.empty()) FailAt(at, "ACCELERATORS has no entries");
        Add(at, ResourceId::Ordinal(kRtAccelerator), name, BuildAccelerators(entries));
    }

    void Bitmap(const Token& at, const ResourceId& name) {
        SkipMemoryOptions();
        const Token& file = Cur();
        ExpectString("a file name");
        std::string bytes = ReadFileNamed(file);
        try {
            Add(at, ResourceId::Ordinal(kRtBitmap), name, BitmapFromFile(file.text, bytes));
        } catch (const ImageError& e) {
            FailAt(file, file.text + ": " + e.what());
        }
    }

    void IconGroup(const Token& at, const ResourceId& name, bool cursor) {
        SkipMemoryOptions();
        const Token& file = Cur();
        ExpectString("a file name");
        std::string bytes = ReadFileNamed(file);
        std::vector<IconImage> images;
        try {
            images = IconImagesFromFile(file.text, bytes, cursor);
        } catch (const ImageError& e) {
            FailAt(file, file.text + ": " + e.what());
        }
        std::vector<IconDirEntry> dir;
        uint16_t& nextId = cursor ? nextCursorId_ : nextIconId_;
        for (IconImage& img : images) {
            IconDirEntry e;
            e.width = img.width;
            e.height = cursor ? img.height * 2 : img.height;
            e.colorCount = img.colorCount;
            e.planes = img.planes;
            e.bitCount = img.bitCount;
            e.bytes = static_cast<uint32_t>(img.data.size());
            if (nextId == 0) FailAt(at, std::string("more than 65535 ") + (cursor ? "cursor" : "icon") + " images");
            e.id = nextId++;
            dir.push_back(e);
            Add(at, ResourceId::Ordinal(cursor ? kRtCursor : kRtIcon), ResourceId::Ordinal(e.id), std::move(img.data));
        }
        IconKind kind = cursor ? IconKind::Cursor : IconKind::Icon;
        Add(at, ResourceId::Ordinal(cursor ? kRtGroupCursor : kRtGroupIcon), name, BuildIconDirectory(dir, kind));
    }

    // Numbers are words (double words with an L suffix); strings their bytes.
    void DataItem(std::string& out) {
        if (Cur().kind == TokenKind::String) {
            out.append(Take().text);
            return;
        }
        Expr e = Or();
        if (e.isLong)
            PutU32(out, e.value);
        else
            PutU16(out, e.value);
    }
    void UserData(const Token& at, const ResourceId& type, const ResourceId& name) {
        SkipMemoryOptions();
        std::string data;
        if (Cur().kind == TokenKind::String) {
            const Token& file = Take();
            data = ReadFileNamed(file);
        } else {
            ExpectBegin();
            while (!IsEnd()) {
                DataItem(data);
                OptionalComma();
            }
            Take();
        }
        Add(at, type, name, std::move(data));
    }

    void VersionBlockBody(VersionNode& node, int depth) {
        ExpectBegin();
        if (depth > 6) Fail("version blocks nested too deep");
        while (!IsEnd()) {
            VersionNode child;
            if (TakeWord("BLOCK")) {
                child.key = ExpectCString("the block's name");
                VersionBlockBody(child, depth + 1);
            } else if (TakeWord("VALUE")) {
                child.key = ExpectCString("the value's name");
                bool text = false;
                while (TakePunct(',')) {
                    text |= Cur().kind == TokenKind::String;
                    DataItem(child.value);
                }
                if (text) {
                    // One terminator, whether or not the script wrote "\0".
                    while (!child.value.empty() && child.value.back() == '\0') child.value.pop_back();
                    child.value.push_back('\0');
                }
            } else {
                Fail("expected BLOCK, VALUE or END, found " + Describe(Cur()));
            }
            node.children.push_back(std::move(child));
        }
        Take();
    }
    void VersionInfo(const Token& at, const ResourceId& name) {
        SkipMemoryOptions();
        VersionFixedInfo f;
        f.signature = kVersionSignature;
        f.strucVersion = 0x00010000;
        auto fourParts = [this](uint32_t& ms, uint32_t& ls) {
            uint32_t p[4] = {0, 0, 0, 0};
            for (int i = 0; i < 4; ++i) {
                if (i > 0 && !TakePunct(',')) break;
                p[i] = Word("version part");
            }
            ms = p[0] << 16 | p[1];
            ls = p[2] << 16 | p[3];
        };
        for (;;) {
            if (TakeWord("FILEVERSION")) fourParts(f.fileVersionMS, f.fileVersionLS);
            else if (TakeWord("PRODUCTVERSION")) fourParts(f.productVersionMS, f.productVersionLS);
            else if (TakeWord("FILEFLAGSMASK")) f.fileFlagsMask = Number();
            else if (TakeWord("FILEFLAGS")) f.fileFlags = Number();
            else if (TakeWord("FILEOS")) f.fileOS = Number();
            else if (TakeWord("FILETYPE")) f.fileType = Number();
            else if (TakeWord("FILESUBTYPE")) f.fileSubtype = Number();
            else break;
        }
        VersionNode root;
        root.key = "VS_VERSION_INFO";
        root.value = FixedInfoBytes(f);
        VersionBlockBody(root, 0);
        std::string data = BuildVersion(root);
        if (data.size() > 0xFFFF) FailAt(at, "version resource larger than 64 KB");
        Add(at, ResourceId::Ordinal(kRtVersion), name, std::move(data));
    }

    struct Block {
        std::array<std::string, 16> strings;
        std::array<bool, 16> defined{};
        const Token* at = nullptr;
    };

    const std::vector<Token>& t_;
    size_t i_ = 0;
    const CompileOptions& options_;
    CompileOutput out_;
    std::map<uint16_t, Block> strings_;
    uint16_t nextIconId_ = 1, nextCursorId_ = 1;
};

}  // namespace

CompileOutput CompileScript(const LexResult& lex, const CompileOptions& options) {
    return Compiler(lex, options).Run();
}

}  // namespace zqrc
