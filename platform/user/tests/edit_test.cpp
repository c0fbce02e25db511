// The single-line edit field: typing and the keys that move and select, the mouse, the
// limits, case and password styles, EM_ messages, undo, the clipboard, the parent's
// notifications, scrolling and what it looks like.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "input_fixture.h"
#include "user/edit_internal.h"

namespace zq::user::test {
namespace {

constexpr int kId = 7;

class EditField : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        parent_ = Top({100, 100, 420, 260});
        SetParentHandler(nullptr);
    }

    HWND Make(DWORD style, const char* text = "", RECT r = {10, 10, 210, 34}) {
        HWND hwnd = CreateWindow("EDIT", text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, parent_, HMENU(kId), HINSTANCE(), nullptr);
        EXPECT_TRUE(hwnd);
        if (hwnd) made_.push_back(hwnd);
        PumpMessages();
        return hwnd;
    }
    // A focused field, the log cleared.
    HWND Focused(DWORD style, const char* text = "", RECT r = {10, 10, 210, 34}) {
        HWND hwnd = Make(style, text, r);
        SetFocus(hwnd);
        PumpMessages();
        Log().clear();
        backend_->beeps = 0;
        return hwnd;
    }

    // The parent's answer to what it gets besides recording it.
    void SetParentHandler(Handler handler) {
        CurrentHandler() = [this, handler](HWND hwnd, UINT m, WPARAM wp, LPARAM lp, LRESULT& result) {
            return hwnd == parent_ && handler && handler(hwnd, m, wp, lp, result);
        };
    }

    static std::string Text(HWND hwnd) {
        char buffer[256] = {};
        GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }
    static std::pair<int, int> Sel(HWND hwnd) {
        const LRESULT r = SendMessage(hwnd, EM_GETSEL, 0, 0);
        return {LOWORD(r), HIWORD(r)};
    }
    static void SetSel(HWND hwnd, int start, int end) { SendMessage(hwnd, EM_SETSEL, 0, MAKELPARAM(start, end)); }

    // Characters typed on the keyboard, each through a key-down that TranslateMessage turns
    // into WM_CHAR.
    static void Type(std::string_view text) {
        for (char c : text) {
            const auto ch = static_cast<BYTE>(c);
            // The key matters little: the character is given.
            const bool letter = ch >= 'a' && ch <= 'z', keyOfItsOwn = ch == ' ' || (ch >= '0' && ch <= '9');
            const UINT vk = letter ? ch - 'a' + 'A' : keyOfItsOwn ? ch : 'Q';
            InjectKey(vk, true, 0, false, ch);
            InjectKey(vk, false);
        }
        PumpMessages();
    }
    // A key pressed with modifiers held.
    static void Press(UINT vk, const std::vector<UINT>& held = {}) {
        for (UINT m : held) InjectKey(m, true);
        InjectKeyPress(vk);
        for (UINT m : held) InjectKey(m, false);
        PumpMessages();
    }

    // The notification codes the parent got from a field, in order.
    std::vector<WORD> Codes(HWND edit) const {
        std::vector<WORD> codes;
        for (const Recorded& r : Log())
            if (r.hwnd == parent_ && r.message == WM_COMMAND && LOWORD(r.lParam) == static_cast<WORD>(edit)) {
                EXPECT_EQ(r.wParam, kId);
                codes.push_back(HIWORD(r.lParam));
            }
        return codes;
    }
    int Count(HWND edit, WORD code) const {
        int n = 0;
        for (WORD c : Codes(edit)) n += c == code;
        return n;
    }

    POINT Screen(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }
    // A click that cannot make a double click with the one before it.
    void ClickAt(HWND hwnd, int x, bool shift = false) {
        Advance(1000);
        if (shift) InjectKey(VK_SHIFT, true);
        InjectClick(Screen(hwnd, x, 8));
        if (shift) InjectKey(VK_SHIFT, false);
        PumpMessages();
    }

    // Widths of the system font, to turn character positions into pixels.
    static int Width(std::string_view text) {
        HDC dc = CreateCompatibleDC(HDC());
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        const int w = LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(text.size())));
        DeleteDC(dc);
        return w;
    }
    static RECT Line(HWND hwnd) {
        RECT r{};
        SendMessage(hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }
    // The columns of the line's middle row that hold a colour.
    static std::vector<int> ColumnsOf(HWND hwnd, COLORREF colour) {
        RECT client;
        GetClientRect(hwnd, &client);
        const RECT line = Line(hwnd);
        std::vector<int> columns;
        for (int x = 0; x < client.right; ++x)
            if (ClientPixel(hwnd, x, (line.top + line.bottom) / 2) == colour) columns.push_back(x);
        return columns;
    }
    static bool Has(HWND hwnd, COLORREF colour) {
        RECT client;
        GetClientRect(hwnd, &client);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                if (ClientPixel(hwnd, x, y) == colour) return true;
        return false;
    }
    static std::vector<COLORREF> Pixels(HWND hwnd) {
        RECT client;
        GetClientRect(hwnd, &client);
        std::vector<COLORREF> out;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) out.push_back(ClientPixel(hwnd, x, y));
        return out;
    }

    HWND parent_;
};

const COLORREF kBlack = RGB(0, 0, 0);

// ---- typing and keys

TEST_F(EditField, TypedCharactersGoInAtTheCaretEachAnnouncedByUpdateThenChange) {
    HWND e = Focused(ES_AUTOHSCROLL);
    Type("ab");
    Press(VK_HOME);
    Type("X");
    EXPECT_EQ(Text(e), "Xab");
    EXPECT_EQ(Sel(e), std::make_pair(1, 1));
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);
    const std::vector<WORD> expected = {EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE};
    EXPECT_EQ(Codes(e), expected);
    // Keys that are not text leave it alone: Tab, Enter, Escape, control characters.
    Log().clear();
    for (UINT vk : {VK_TAB, VK_RETURN, VK_ESCAPE}) Press(vk);
    Press('A', {VK_CONTROL});
    Press(VK_BACK, {VK_CONTROL});
    EXPECT_EQ(Text(e), "Xab");
    EXPECT_TRUE(Codes(e).empty());
}

TEST_F(EditField, ArrowsHomeEndAndWordKeysMoveAndSelect) {
    // "one two  three": words start at 0, 4 and 9.
    struct Case {
        const char* what;
        int start;  // the caret before, with no selection
        UINT vk;
        std::vector<UINT> held;
        std::pair<int, int> sel;
    } cases[] = {
        {"left", 5, VK_LEFT, {}, {4, 4}},
        {"left at the start", 0, VK_LEFT, {}, {0, 0}},
        {"right", 5, VK_RIGHT, {}, {6, 6}},
        {"right at the end", 14, VK_RIGHT, {}, {14, 14}},
        {"up is left on one line", 5, VK_UP, {}, {4, 4}},
        {"down is right on one line", 5, VK_DOWN, {}, {6, 6}},
        {"home", 5, VK_HOME, {}, {0, 0}},
        {"end", 5, VK_END, {}, {14, 14}},
        {"shift+home", 5, VK_HOME, {VK_SHIFT}, {0, 5}},
        {"shift+end", 5, VK_END, {VK_SHIFT}, {5, 14}},
        {"shift+left", 5, VK_LEFT, {VK_SHIFT}, {4, 5}},
        {"ctrl+right to the next word", 1, VK_RIGHT, {VK_CONTROL}, {4, 4}},
        {"ctrl+right over two blanks", 5, VK_RIGHT, {VK_CONTROL}, {9, 9}},
        {"ctrl+right in the last word", 10, VK_RIGHT, {VK_CONTROL}, {14, 14}},
        {"ctrl+left to this word's start", 6, VK_LEFT, {VK_CONTROL}, {4, 4}},
        {"ctrl+left from a word's start", 9, VK_LEFT, {VK_CONTROL}, {4, 4}},
        {"ctrl+left in the first word", 2, VK_LEFT, {VK_CONTROL}, {0, 0}},
        {"ctrl+shift+right", 0, VK_RIGHT, {VK_CONTROL, VK_SHIFT}, {0, 4}},
    };
    HWND e = Focused(ES_AUTOHSCROLL, "one two  three");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSel(e, c.start, c.start);
        Press(c.vk, c.held);
        EXPECT_EQ(Sel(e), c.sel);
    }
    // Shift extends from the anchor, whichever side of it the caret goes.
    SetSel(e, 5, 5);
    Press(VK_RIGHT, {VK_SHIFT});
    Press(VK_RIGHT, {VK_SHIFT});
    EXPECT_EQ(Sel(e), std::make_pair(5, 7));
    for (int i = 0; i < 4; ++i) Press(VK_LEFT, {VK_SHIFT});
    EXPECT_EQ(Sel(e), std::make_pair(3, 5));
    // An arrow without Shift ends the selection, moving from the caret.
    Press(VK_RIGHT);
    EXPECT_EQ(Sel(e), std::make_pair(4, 4));
    EXPECT_TRUE(Codes(e).empty());  // moving is no change
}

TEST_F(EditField, BackspaceDeleteAndTypingReplaceTheSelectionOrOneCharacter) {
    struct Case {
        const char* what;
        std::pair<int, int> sel;
        UINT vk;  // 0: type 'X'
        const char* text;
        int caret;
    } cases[] = {
        {"typing over a selection", {1, 3}, 0, "hXlo", 2},
        {"backspace", {3, 3}, VK_BACK, "helo", 2},
        {"backspace at the start", {0, 0}, VK_BACK, "hello", 0},
        {"backspace on a selection", {1, 4}, VK_BACK, "ho", 1},
        {"delete", {1, 1}, VK_DELETE, "hllo", 1},
        {"delete at the end", {5, 5}, VK_DELETE, "hello", 5},
        {"delete on a selection", {0, 2}, VK_DELETE, "llo", 0},
    };
    HWND e = Focused(ES_AUTOHSCROLL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetWindowText(e, "hello");
        SetSel(e, c.sel.first, c.sel.second);
        if (c.vk)
            Press(c.vk);
        else
            Type("X");
        EXPECT_EQ(Text(e), c.text);
        EXPECT_EQ(Sel(e), std::make_pair(c.caret, c.caret));
    }
}

TEST_F(EditField, ReadOnlyFieldBeepsAtTypingButStillMovesAndCopies) {
    HWND e = Focused(ES_READONLY | ES_AUTOHSCROLL, "fixed");
    Type("a");
    Press(VK_BACK);
    Press(VK_DELETE);
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), "fixed");
    EXPECT_EQ(backend_->beeps, 3);
    Press(VK_END, {VK_SHIFT});
    EXPECT_EQ(Sel(e), std::make_pair(0, 5));
    SendMessage(e, WM_COPY, 0, 0);
    EXPECT_EQ(edit::Clipboard(), "fixed");
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(Text(e), "fixed");

    EXPECT_TRUE(SendMessage(e, EM_SETREADONLY, FALSE, 0));
    EXPECT_FALSE(GetWindowLong(e, GWL_STYLE) & ES_READONLY);
    Type("a");
    EXPECT_EQ(Text(e), "a");
    SendMessage(e, EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(GetWindowLong(e, GWL_STYLE) & ES_READONLY);
}

// ---- the mouse

TEST_F(EditField, AClickPutsTheCaretAtTheNearestCharacterBoundary) {
    HWND e = Make(ES_AUTOHSCROLL, "Hello world");
    const int left = Line(e).left;
    struct Case {
        const char* what;
        int x;
        int caret;
    } cases[] = {
        {"left of the text", 0, 0},
        {"on the first half of 'e'", left + Width("H") + 1, 1},
        {"on the second half of 'e'", left + Width("He") - 1, 2},
        {"just before a boundary", left + Width("Hel") + Width("l") / 2 - 1, 3},
        {"at the middle of a character", left + Width("Hel") + Width("l") / 2, 4},
        {"past the end", 190, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickAt(e, c.x);
        EXPECT_EQ(GetFocus(), e);
        EXPECT_EQ(Sel(e), std::make_pair(c.caret, c.caret));
    }
}

TEST_F(EditField, DraggingSelectsShiftClickExtendsDoubleClickTakesAWord) {
    HWND e = Focused(ES_AUTOHSCROLL, "alpha beta  gamma");
    const int left = Line(e).left;
    auto at = [&](std::string_view prefix) { return left + Width(prefix); };

    Advance(1000);
    InjectMouseButton(MouseButton::Left, true, Screen(e, at("al"), 8));
    InjectMouseMove(Screen(e, at("alpha b"), 8));
    PumpMessages();
    EXPECT_EQ(GetCapture(), e);
    EXPECT_EQ(Sel(e), std::make_pair(2, 7));
    InjectMouseMove(Screen(e, 0, 8));  // back over the anchor: the other way round
    InjectMouseButton(MouseButton::Left, false, Screen(e, 0, 8));
    PumpMessages();
    EXPECT_EQ(Sel(e), std::make_pair(0, 2));
    EXPECT_EQ(GetCapture(), HWND());
    InjectMouseMove(Screen(e, at("alpha beta"), 8));  // no button: no selecting
    PumpMessages();
    EXPECT_EQ(Sel(e), std::make_pair(0, 2));

    ClickAt(e, at("alpha"));
    ClickAt(e, at("alpha beta"), true);
    EXPECT_EQ(Sel(e), std::make_pair(5, 10));
    ClickAt(e, at("al"), true);  // Shift keeps the anchor where the plain click put it
    EXPECT_EQ(Sel(e), std::make_pair(2, 5));

    // A word with the blanks after it; a blank belongs to the word before it.
    struct Case {
        const char* what;
        int x;
        std::pair<int, int> sel;
    } words[] = {
        {"in the first word", at("alp"), {0, 6}},
        {"in the middle word", at("alpha be") + 1, {6, 12}},
        {"on a blank after it", at("alpha beta") + 1, {6, 12}},
        {"in the last word", at("alpha beta  ga"), {12, 17}},
    };
    for (const Case& c : words) {
        SCOPED_TRACE(c.what);
        ClickAt(e, c.x);
        InjectClick(Screen(e, c.x, 8));
        PumpMessages();
        EXPECT_EQ(Sel(e), c.sel);
    }
    EXPECT_EQ(Count(e, EN_CHANGE), 0);
}

// ---- limits, case and scrolling

TEST_F(EditField, TypingPastTheLimitBeepsAndSendsMaxTextAndNothingElse) {
    HWND e = Focused(ES_AUTOHSCROLL);
    SendMessage(e, EM_LIMITTEXT, 3, 0);
    Type("abc");
    Log().clear();
    Type("d");
    EXPECT_EQ(Text(e), "abc");
    EXPECT_EQ(backend_->beeps, 1);
    EXPECT_EQ(Codes(e), std::vector<WORD>{EN_MAXTEXT});
    // Typing over a selection fits again.
    SetSel(e, 1, 2);
    Type("Z");
    EXPECT_EQ(Text(e), "aZc");

    // The limit is for the user: WM_SETTEXT is not held to it, EM_REPLACESEL is cut to it
    // without a beep.
    SetWindowText(e, "longer than three");
    EXPECT_EQ(Text(e), "longer than three");
    SendMessage(e, EM_LIMITTEXT, 20, 0);
    SetSel(e, 0, 0);
    Log().clear();
    backend_->beeps = 0;
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("12345"));
    EXPECT_EQ(Text(e), "123longer than three");
    EXPECT_EQ(backend_->beeps, 0);
    const std::vector<WORD> cut = {EN_MAXTEXT, EN_UPDATE, EN_CHANGE};
    EXPECT_EQ(Codes(e), cut);
}

TEST_F(EditField, DefaultLimitIsThirtyThousandAndLimitZeroTheLargest) {
    HWND e = Focused(ES_AUTOHSCROLL);
    const std::string full(30000, 'x');
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>((full + "y").c_str()));
    EXPECT_EQ(GetWindowTextLength(e), 30000);
    SendMessage(e, EM_LIMITTEXT, 0, 0);
    Type("z");
    EXPECT_EQ(GetWindowTextLength(e), 30001);
    EXPECT_EQ(backend_->beeps, 0);
}

TEST_F(EditField, WithoutAutoScrollTypingStopsWhenTheFieldIsFull) {
    HWND e = Focused(0, "", {10, 10, 70, 34});
    const RECT line = Line(e);
    Type(std::string(40, 'W'));
    const int length = GetWindowTextLength(e);
    EXPECT_GT(length, 0);
    EXPECT_LE(Width(std::string(length, 'W')), line.right - line.left);
    EXPECT_GT(Width(std::string(length + 1, 'W')), line.right - line.left);
    EXPECT_EQ(backend_->beeps, 40 - length);
    EXPECT_EQ(Count(e, EN_MAXTEXT), 40 - length);
    EXPECT_EQ(Count(e, EN_HSCROLL), 0);
}

TEST_F(EditField, AutoScrollKeepsTheCaretInView) {
    // Blanks draw nothing, so the inverted caret is the only dark column.
    HWND e = Focused(ES_AUTOHSCROLL, "", {10, 10, 70, 34});
    const RECT line = Line(e);
    Type(std::string(40, ' '));
    EXPECT_EQ(GetWindowTextLength(e), 40);
    EXPECT_GT(Count(e, EN_HSCROLL), 0);
    std::vector<int> caret = ColumnsOf(e, kBlack);
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_GE(caret[0], line.left);
    EXPECT_LE(caret[0], line.right);

    // Deleting at the end brings hidden text back in from the left: the field stays full.
    for (int i = 0; i < 5; ++i) Press(VK_BACK);
    caret = ColumnsOf(e, kBlack);
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_GT(caret[0], line.right - Width(" "));
    EXPECT_LE(caret[0], line.right);

    Press(VK_HOME);
    EXPECT_EQ(ColumnsOf(e, kBlack), std::vector<int>{line.left});
    Press(VK_END);
    caret = ColumnsOf(e, kBlack);
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_LE(caret[0], line.right);
    // EM_SETSEL scrolls too, unless wParam asks it not to.
    SendMessage(e, EM_SETSEL, TRUE, MAKELPARAM(0, 0));
    EXPECT_NE(ColumnsOf(e, kBlack), std::vector<int>{line.left});
    SendMessage(e, EM_SETSEL, FALSE, MAKELPARAM(0, 0));
    EXPECT_EQ(ColumnsOf(e, kBlack), std::vector<int>{line.left});
}

TEST_F(EditField, CaseStylesConvertTypedSetAndInitialText) {
    HWND upper = Focused(ES_UPPERCASE | ES_AUTOHSCROLL, "start");
    EXPECT_EQ(Text(upper), "START");
    Type("ab\xE9");  // é becomes É in the ANSI code page
    EXPECT_EQ(Text(upper), "AB\xC9" "START");
    SetWindowText(upper, "mixed Case");
    EXPECT_EQ(Text(upper), "MIXED CASE");
    SendMessage(upper, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("x"));
    EXPECT_EQ(Text(upper), "XMIXED CASE");

    HWND lower = Focused(ES_LOWERCASE | ES_AUTOHSCROLL, "LOW", {10, 40, 210, 64});
    Press(VK_END);
    Type("ER");
    EXPECT_EQ(Text(lower), "lower");
}

// ---- messages

TEST_F(EditField, SetSelAndGetSelEdgeCases) {
    struct Case {
        const char* what;
        int start, end;
        std::pair<int, int> sel;
        int caretAfterShiftRight;  // where the selection's moving end goes next
    } cases[] = {
        {"all", 0, -1, {0, 6}, 6},
        {"a range", 2, 4, {2, 4}, 5},
        {"reversed: the caret at the greater end", 4, 2, {2, 4}, 5},
        {"an end past the text", 3, 100, {3, 6}, 6},
        {"a start past the text", 100, 2, {2, 6}, 6},
        {"both past the text", 100, 200, {6, 6}, 6},
        {"an empty range", 3, 3, {3, 3}, 4},
        {"an end of -1 from the middle", 4, -1, {4, 6}, 6},
    };
    HWND e = Focused(ES_AUTOHSCROLL, "abcdef");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSel(e, c.start, c.end);
        EXPECT_EQ(Sel(e), c.sel);
        Press(VK_RIGHT, {VK_SHIFT});
        EXPECT_EQ(Sel(e), std::make_pair(c.sel.first, c.caretAfterShiftRight));
    }
    // A start of -1 removes the selection, leaving the caret.
    SetSel(e, 1, 3);
    SetSel(e, -1, 0);
    EXPECT_EQ(Sel(e), std::make_pair(3, 3));
    EXPECT_TRUE(Codes(e).empty());
}

TEST_F(EditField, LineMessagesTreatTheTextAsOneLine) {
    HWND e = Make(ES_AUTOHSCROLL, "one line");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 0, 0), 0);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, WPARAM(-1), 0), 0);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), -1);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 3, 0), 8);
    SetSel(e, 1, 4);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, WPARAM(-1), 0), 5);  // what the selection leaves

    // EM_GETLINE: the size in the buffer's first word, no terminator written.
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    *reinterpret_cast<WORD*>(buffer) = 4;
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::string(buffer, 6), "one ##");
    *reinterpret_cast<WORD*>(buffer) = sizeof buffer;
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 8);
    EXPECT_EQ(std::string(buffer, 9), "one line#");
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 0, 0), 0);

    char small[4];
    EXPECT_EQ(SendMessage(e, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 3);
    EXPECT_STREQ(small, "one");
    EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), 8);
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(EditField, ModifyFlagFollowsTheUserNotWmSetText) {
    HWND e = Focused(ES_AUTOHSCROLL, "given");
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    Type("x");
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    SetWindowText(e, "again");
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    SendMessage(e, EM_SETMODIFY, TRUE, 0);
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    SendMessage(e, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    // WM_SETTEXT puts the caret at the start.
    EXPECT_EQ(Sel(e), std::make_pair(0, 0));
}

TEST_F(EditField, UndoTakesBackTheLastChangeAndThenRedoesIt) {
    HWND e = Focused(ES_AUTOHSCROLL, "start");
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(e, EM_UNDO, 0, 0));

    Press(VK_END);
    Type(" abc");  // one run of typing is one change
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(e), "start");
    EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(e), "start abc");
    EXPECT_EQ(Sel(e), std::make_pair(5, 9));  // what came back is selected

    struct Case {
        const char* what;
        std::pair<int, int> sel;
        std::vector<UINT> keys;  // 'X' and 'Y' type those letters
        const char* edited;
    } cases[] = {
        {"typing, then Backspace over part of it", {5, 5}, {'X', 'Y', VK_BACK}, "helloX"},
        {"a run of Backspace", {5, 5}, {VK_BACK, VK_BACK, VK_BACK}, "he"},
        {"a run of Delete", {0, 0}, {VK_DELETE, VK_DELETE}, "llo"},
        {"typing over a selection", {1, 4}, {'X', 'Y'}, "hXYo"},
        {"Delete on a selection, then typing", {1, 4}, {VK_DELETE, 'X'}, "hXo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetWindowText(e, "hello");
        EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));  // WM_SETTEXT empties the undo
        SetSel(e, c.sel.first, c.sel.second);
        for (UINT k : c.keys) {
            if (k == 'X' || k == 'Y')
                Type(k == 'X' ? "X" : "Y");
            else
                Press(k);
        }
        EXPECT_EQ(Text(e), c.edited);
        EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
        EXPECT_EQ(Text(e), "hello");
        EXPECT_TRUE(SendMessage(e, WM_UNDO, 0, 0));
        EXPECT_EQ(Text(e), c.edited);
    }

    // A move of the caret ends the run: the undo takes back only the typing after it.
    SetWindowText(e, "");
    Type("ab");
    Press(VK_LEFT);
    Press(VK_RIGHT);
    Type("c");
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), "ab");

    SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    // Alt+Backspace is the undo key.
    Type("d");
    Press(VK_BACK, {VK_MENU});
    EXPECT_EQ(Text(e), "ab");
}

TEST_F(EditField, ClipboardMessagesAndKeys) {
    HWND e = Focused(ES_AUTOHSCROLL, "cut and paste");
    SetSel(e, 0, 4);
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(Text(e), "and paste");
    EXPECT_EQ(edit::Clipboard(), "cut ");
    Press(VK_END);
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), "and pastecut ");
    SetSel(e, 0, 3);
    SendMessage(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(e), " pastecut ");
    EXPECT_EQ(edit::Clipboard(), "cut ");
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));

    // The keys: Ctrl+Insert copies, Shift+Delete cuts, Shift+Insert pastes.
    SetSel(e, 1, 6);
    Press(VK_INSERT, {VK_CONTROL});
    EXPECT_EQ(edit::Clipboard(), "paste");
    Press(VK_DELETE, {VK_SHIFT});
    EXPECT_EQ(Text(e), " cut ");
    Press(VK_HOME);
    Press(VK_INSERT, {VK_SHIFT});
    EXPECT_EQ(Text(e), "paste cut ");

    // A paste ends at a line break; with nothing selected, copy and cut do nothing.
    edit::Clipboard() = "one\r\ntwo";
    SetWindowText(e, "");
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), "one");
    SendMessage(e, WM_CUT, 0, 0);
    SendMessage(e, WM_COPY, 0, 0);
    EXPECT_EQ(edit::Clipboard(), "one\r\ntwo");
}

// ---- notifications

TEST_F(EditField, NotificationsForEachKindOfChange) {
    HWND e = Focused(ES_AUTOHSCROLL, "abc");
    const std::vector<WORD> change = {EN_UPDATE, EN_CHANGE};
    struct Case {
        const char* what;
        void (*act)(HWND);
        std::vector<WORD> codes;
    } cases[] = {
        {"WM_SETTEXT", [](HWND h) { SetWindowText(h, "new"); }, change},
        {"EM_REPLACESEL", [](HWND h) { SendMessage(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("+")); }, change},
        {"an empty EM_REPLACESEL", [](HWND h) { SendMessage(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("")); }, {}},
        {"EM_SETSEL", [](HWND h) { SetSel(h, 0, -1); }, {}},
        {"WM_CLEAR", [](HWND h) { SendMessage(h, WM_CLEAR, 0, 0); }, change},
        {"WM_CLEAR with nothing selected", [](HWND h) { SendMessage(h, WM_CLEAR, 0, 0); }, {}},
        {"EM_UNDO", [](HWND h) { SendMessage(h, EM_UNDO, 0, 0); }, change},
        {"WM_COPY", [](HWND h) { SendMessage(h, WM_COPY, 0, 0); }, {}},
        {"EM_LIMITTEXT", [](HWND h) { SendMessage(h, EM_LIMITTEXT, 2, 0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log().clear();
        c.act(e);
        PumpMessages();
        EXPECT_EQ(Codes(e), c.codes);
    }
}

TEST_F(EditField, FocusNotificationsAndTheCaretAndSelectionOnlyWhileFocused) {
    HWND plain = Make(ES_AUTOHSCROLL, "plain", {10, 10, 210, 34});
    HWND keeps = Make(ES_AUTOHSCROLL | ES_NOHIDESEL, "keeps", {10, 40, 210, 64});
    for (HWND h : {plain, keeps}) SetSel(h, 0, -1);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_FALSE(Has(plain, highlight));
    EXPECT_TRUE(Has(keeps, highlight));

    Log().clear();
    SetFocus(plain);
    PumpMessages();
    EXPECT_EQ(Codes(plain), std::vector<WORD>{EN_SETFOCUS});
    EXPECT_TRUE(Has(plain, highlight));
    // The caret: an inverted line at the boundary, the height of the text.
    SetSel(plain, 2, 2);
    const RECT line = Line(plain);
    const int caretX = line.left + Width("pl");
    EXPECT_EQ(ClientPixel(plain, caretX, line.top), kBlack);
    EXPECT_EQ(ClientPixel(plain, caretX, line.bottom - 1), kBlack);
    EXPECT_EQ(ClientPixel(plain, caretX, line.bottom), GetSysColor(COLOR_WINDOW));

    SetSel(plain, 0, -1);
    Log().clear();
    SetFocus(keeps);
    PumpMessages();
    EXPECT_EQ(Codes(plain), std::vector<WORD>{EN_KILLFOCUS});
    EXPECT_EQ(Codes(keeps), std::vector<WORD>{EN_SETFOCUS});
    EXPECT_FALSE(Has(plain, highlight));
    EXPECT_NE(ClientPixel(plain, caretX, line.top), kBlack);
    EXPECT_EQ(Sel(plain), std::make_pair(0, 5));  // hidden, not forgotten
}

TEST_F(EditField, ParentMayDestroyOrRewriteTheFieldFromItsNotifications) {
    HWND e = Focused(ES_AUTOHSCROLL);
    // Rewriting from EN_CHANGE: the nested change is announced and the outer one ends.
    int rewrites = 0;
    SetParentHandler([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
        if (m == WM_COMMAND && HIWORD(lp) == EN_CHANGE && rewrites++ == 0) SetWindowText(e, "REWRITTEN");
        return false;
    });
    Type("a");
    EXPECT_EQ(Text(e), "REWRITTEN");
    EXPECT_EQ(rewrites, 2);

    for (WORD code : {EN_UPDATE, EN_CHANGE, EN_MAXTEXT, EN_KILLFOCUS}) {
        SCOPED_TRACE(code);
        HWND doomed = Focused(ES_AUTOHSCROLL, "", {10, 40, 210, 64});
        SendMessage(doomed, EM_LIMITTEXT, 1, 0);
        SetParentHandler([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
            if (m == WM_COMMAND && HIWORD(lp) == code && LOWORD(lp) == static_cast<WORD>(doomed)) DestroyWindow(doomed);
            return false;
        });
        Type("ab");
        SetFocus(parent_);
        PumpMessages();
        EXPECT_FALSE(IsWindow(doomed));
        SetParentHandler(nullptr);
    }
}

// ---- the look

// The sunken border, the window colours by default, the parent's brush when it gives one.
TEST_F(EditField, BorderedFieldDrawsASunkenBorderAndTheParentsColours) {
    HWND e = Make(WS_BORDER | ES_AUTOHSCROLL, "", {10, 10, 110, 34});
    RECT client;
    GetClientRect(e, &client);
    EXPECT_EQ(client.right, 96);
    EXPECT_EQ(client.bottom, 20);
    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                   light = GetSysColor(COLOR_BTNHIGHLIGHT);
    struct Case {
        int x, y;
        COLORREF colour;
    } border[] = {{0, 0, shadow}, {50, 0, shadow}, {0, 12, shadow}, {1, 1, kBlack},   {50, 1, kBlack},
                  {99, 23, light}, {99, 0, light}, {50, 23, light}, {98, 22, face}, {50, 22, face}};
    for (const Case& c : border) EXPECT_EQ(WindowPixel(e, c.x, c.y), c.colour) << c.x << "," << c.y;
    EXPECT_EQ(ClientPixel(e, 0, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(SendMessage(e, WM_NCHITTEST, 0, MAKELPARAM(Screen(e, -1, 5).x, Screen(e, -1, 5).y)), HTBORDER);

    // A parent that answers WM_CTLCOLOR paints the field.
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    int asked = 0;
    SetParentHandler([&](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT& result) {
        if (m != WM_CTLCOLOR) return false;
        EXPECT_EQ(LOWORD(lp), static_cast<WORD>(e));
        EXPECT_EQ(HIWORD(lp), CTLCOLOR_EDIT);
        SetTextColor(HDC(wp), RGB(0, 0, 255));
        SetBkMode(HDC(wp), TRANSPARENT);
        ++asked;
        result = static_cast<LRESULT>(static_cast<WORD>(yellow));
        return true;
    });
    SetWindowText(e, "blue");
    PumpMessages();
    EXPECT_GT(asked, 0);
    EXPECT_EQ(ClientPixel(e, 0, 0), RGB(255, 255, 0));
    EXPECT_TRUE(Has(e, RGB(0, 0, 255)));
    EXPECT_FALSE(Has(e, GetSysColor(COLOR_WINDOW)));
    SetParentHandler(nullptr);
    DestroyWindow(e);
    DeleteObject(yellow);
}

TEST_F(EditField, DisabledTextIsGreyAndAlignmentPlacesShortText) {
    HWND e = Make(ES_AUTOHSCROLL, "Text", {10, 10, 210, 34});
    EXPECT_TRUE(Has(e, GetSysColor(COLOR_WINDOWTEXT)));
    EnableWindow(e, FALSE);
    PumpMessages();
    EXPECT_FALSE(Has(e, GetSysColor(COLOR_WINDOWTEXT)));
    EXPECT_TRUE(Has(e, GetSysColor(COLOR_GRAYTEXT)));

    // Where the text's first ink lies for each alignment.
    auto inkFrom = [&](DWORD align) {
        HWND h = Make(align, "Mm", {10, 40, 210, 64});
        const std::vector<int> ink = ColumnsOf(h, GetSysColor(COLOR_WINDOWTEXT));
        DestroyWindow(h);
        return ink.empty() ? -1 : ink.front();
    };
    const int left = inkFrom(ES_LEFT), centre = inkFrom(ES_CENTER), right = inkFrom(ES_RIGHT);
    const RECT line = Line(e);
    const int room = line.right - line.left - Width("Mm");
    EXPECT_LT(left, line.left + 3);
    EXPECT_EQ(centre - left, room / 2);
    EXPECT_EQ(right - left, room);
}

TEST_F(EditField, PasswordFieldShowsOneMaskCharacterPerCharacter) {
    const RECT r{10, 10, 110, 34}, r2{10, 40, 110, 64};
    HWND secret = Make(ES_PASSWORD | ES_AUTOHSCROLL, "abc", r);
    HWND stars = Make(ES_AUTOHSCROLL, "***", r2);
    EXPECT_EQ(Pixels(secret), Pixels(stars));
    EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(Text(secret), "abc");  // the text itself is there

    SendMessage(secret, EM_SETPASSWORDCHAR, '#', 0);
    SetWindowText(stars, "###");
    PumpMessages();
    EXPECT_EQ(Pixels(secret), Pixels(stars));

    // No mask character: the text shows.
    SendMessage(secret, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_FALSE(GetWindowLong(secret, GWL_STYLE) & ES_PASSWORD);
    SetWindowText(stars, "abc");
    PumpMessages();
    EXPECT_EQ(Pixels(secret), Pixels(stars));

    // A password is not copied out.
    SendMessage(secret, EM_SETPASSWORDCHAR, '*', 0);
    edit::Clipboard() = "before";
    SetSel(secret, 0, -1);
    SendMessage(secret, WM_COPY, 0, 0);
    SendMessage(secret, WM_CUT, 0, 0);
    EXPECT_EQ(edit::Clipboard(), "before");
    EXPECT_EQ(Text(secret), "abc");
}

TEST_F(EditField, SetFontChangesTheMetricsAndGetFontGivesItBack) {
    HWND e = Make(ES_AUTOHSCROLL, "WWWW");
    EXPECT_EQ(SendMessage(e, WM_GETFONT, 0, 0), 0);  // the system font
    HFONT big = CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    const int before = Line(e).bottom - Line(e).top;
    SendMessage(e, WM_SETFONT, WPARAM(big), TRUE);
    EXPECT_EQ(SendMessage(e, WM_GETFONT, 0, 0), static_cast<LRESULT>(static_cast<WORD>(big)));
    EXPECT_GT(Line(e).bottom - Line(e).top, before);
    // A click lands by the new widths: past the small font's text, inside the big one's.
    ClickAt(e, Line(e).left + Width("WWWW") + 2);
    EXPECT_LT(Sel(e).first, 4);
    DestroyWindow(e);
    DeleteObject(big);
}

TEST_F(EditField, WithRedrawOffChangesWaitForTheNextPaint) {
    HWND e = Make(ES_AUTOHSCROLL, "");
    const std::vector<COLORREF> blank = Pixels(e);
    SendMessage(e, WM_SETREDRAW, FALSE, 0);
    SetWindowText(e, "hidden for now");
    PumpMessages();
    EXPECT_EQ(Pixels(e), blank);
    SendMessage(e, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(e, nullptr, TRUE);
    PumpMessages();
    EXPECT_NE(Pixels(e), blank);
}

// A dialog-like window of fields as a program shows them; ZQ_EDIT_SCREENSHOT names a PNG
// file to write it to.
TEST_F(EditField, FieldsInTheirStates) {
    parent_ = Top({100, 100, 340, 210}, WS_POPUP | WS_VISIBLE,
                  RecordingClass("ZQ:EditFace", 0, HBRUSH(COLOR_BTNFACE + 1)));
    HWND focused = Make(WS_BORDER | ES_AUTOHSCROLL, "Selected words here", {10, 10, 230, 34});
    HWND disabled = Make(WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, "Disabled field", {10, 42, 230, 66});
    HWND password = Make(WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, "secret", {10, 74, 230, 98});
    SetFocus(focused);
    SetSel(focused, 9, 14);
    PumpMessages();
    EXPECT_TRUE(Has(focused, GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_TRUE(Has(disabled, GetSysColor(COLOR_GRAYTEXT)));
    EXPECT_TRUE(Has(password, kBlack));
    const std::string path = testing::TempDir() + "edit_fields.png";
    EXPECT_TRUE(ZqSaveWindowAsPng(parent_, path.c_str()));
}

}  // namespace
}  // namespace zq::user::test
