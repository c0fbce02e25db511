// The single-line edit control's state and what its files (edit.cpp: the window procedure
// and input; edit_text.cpp: changes of the text, undo, notifications; edit_layout.cpp:
// measuring and scrolling; edit_paint.cpp: drawing) call of each other.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "user/window.h"

namespace zq::user::edit {

// The default limit of what the user may type, and the limit EM_LIMITTEXT 0 sets.
inline constexpr int kDefaultLimit = 30000;
inline constexpr int kLargestLimit = 65535;

// The last change, as what undoing it takes: remove `inserted` characters at `pos` and
// put `removed` back there. `open` while typing may still extend it.
struct UndoRecord {
    bool valid = false;
    bool open = false;
    int pos = 0;
    int inserted = 0;
    std::string removed;
};

struct Edit {
    // The selection runs from the anchor to the caret, either way round.
    int anchor = 0;
    int caret = 0;
    int first = 0;  // the first character shown (horizontal scrolling)
    int limit = kDefaultLimit;
    char passwordChar = '*';
    bool modified = false;
    bool focused = false;
    bool redraw = true;    // WM_SETREDRAW
    bool tracking = false;  // the left button went down here and has not come up
    HFONT font;             // NULL: the system font
    std::array<int, 256> widths{};
    int lineHeight = 0;
    UndoRecord undo;

    int selStart() const { return anchor < caret ? anchor : caret; }
    int selEnd() const { return anchor < caret ? caret : anchor; }
};

// The control behind a window of the class; nullptr once it is gone.
Edit* Find(HWND hwnd);

// ---- edit_layout.cpp
// Takes the widths and height of the font the control uses now.
void MeasureFont(Edit& e);
// Where the line of text lies in the client area: inside the margins, centred vertically.
RECT FormatRect(const Window* w, const Edit& e);
// Width in pixels of text[from, to) as it is shown (password characters measured as such).
int TextWidth(const Window* w, const Edit& e, int from, int to);
// The x of the boundary before character `index`, in client coordinates.
int XOfIndex(const Window* w, const Edit& e, int index);
// The character boundary nearest to a client x.
int IndexAt(const Window* w, const Edit& e, int x);
// Scrolls so that the caret is in view with ES_AUTOHSCROLL (or back to the start when all
// the text fits); true when the first shown character changed.
bool ScrollCaretIntoView(const Window* w, Edit& e);

// ---- edit_paint.cpp
// Draws the whole client area into a DC of it.
void Paint(HWND hwnd, HDC dc);
// Draws the client area now, when the control is shown and drawing is on.
void Redraw(HWND hwnd);
// The sunken three-dimensional border of a WS_BORDER edit in its non-client area.
void PaintBorder(HWND hwnd);

// ---- edit_text.cpp
// Who asks for a change: typing merges into the open undo record and beeps at the limit.
enum class Source { Typing, Program };

// Replaces text[from, to) by `insert`, after case conversion and cut to the limit and (without
// ES_AUTOHSCROLL) to the width; the caret lands after it. Notifies the parent (EN_MAXTEXT,
// EN_UPDATE, EN_HSCROLL, EN_CHANGE). False when nothing changed or the control is gone.
bool Replace(HWND hwnd, int from, int to, std::string_view insert, Source source);
// ES_UPPERCASE and ES_LOWERCASE: typed and set text is converted.
void ConvertCase(const Window* w, std::string& text);
// Sets the whole text as WM_SETTEXT does: no limit, undo emptied, not modified.
void SetText(HWND hwnd, std::string_view text);
// EM_UNDO: undoes the last change, and so the next undo redoes it.
bool Undo(HWND hwnd);
// Moves the selection (anchor and caret clamped to the text), scrolls the caret into view
// unless told not to, and redraws what changed.
void Select(HWND hwnd, int anchor, int caret, bool scroll = true);
// Sends WM_COMMAND with a notification code to the parent. The control may be destroyed
// by what the parent does: the state is returned again, or nullptr.
Edit* Notify(HWND hwnd, WORD code);

// The clipboard the edit fields of this process share.
std::string& Clipboard();
void Copy(HWND hwnd);
void Cut(HWND hwnd);
void Paste(HWND hwnd);
void Clear(HWND hwnd);

// Word boundaries for Ctrl+arrows and double clicks: a word is a run of characters other
// than blanks, and the blanks that follow it belong to it.
int PreviousWordStart(std::string_view text, int index);
int NextWordStart(std::string_view text, int index);

}  // namespace zq::user::edit
