// Changes to the edit control's text: replacing the selection within the limits, the one
// level of undo, WM_SETTEXT, the selection, the clipboard, and the parent's notifications.
#include <algorithm>
#include <string>

#include "user/edit_internal.h"

namespace zq::user::edit {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

int Length(const Window* w) { return static_cast<int>(w->text.size()); }

// The width of characters not yet in the text, as they would be shown.
int NewWidth(const Window* w, const Edit& e, char c) {
    const bool masked = (w->style & ES_PASSWORD) && e.passwordChar;
    return e.widths[static_cast<unsigned char>(masked ? e.passwordChar : c)];
}

// Notes a change for undo. Typing runs on in one record: characters typed after the last
// one, Backspace over what was typed, and runs of Backspace or Delete.
void RecordUndo(Edit& e, int from, int to, const std::string& removed, int inserted, Source source) {
    UndoRecord& u = e.undo;
    if (source == Source::Typing && u.valid && u.open) {
        const int end = u.pos + u.inserted;
        if (removed.empty() && from == end) {
            u.inserted += inserted;
            return;
        }
        if (inserted == 0 && to == end && from >= u.pos) {
            u.inserted -= to - from;
            return;
        }
        if (inserted == 0 && u.inserted == 0 && to == u.pos) {
            u.pos = from;
            u.removed.insert(0, removed);
            return;
        }
        if (inserted == 0 && u.inserted == 0 && from == u.pos) {
            u.removed += removed;
            return;
        }
    }
    u = UndoRecord{true, source == Source::Typing, from, inserted, removed};
}

// After the text changed: EN_UPDATE before it is shown, EN_CHANGE once it is.
void Announce(HWND hwnd) {
    Edit* e = Find(hwnd);
    if (!e) return;
    const bool scrolled = ScrollCaretIntoView(FindWin(hwnd), *e);
    if (!Notify(hwnd, EN_UPDATE)) return;
    if (scrolled && !Notify(hwnd, EN_HSCROLL)) return;
    Redraw(hwnd);
    Notify(hwnd, EN_CHANGE);
}

}  // namespace

void ConvertCase(const Window* w, std::string& text) {
    if (text.empty()) return;
    if (w->style & ES_UPPERCASE)
        AnsiUpperBuff(text.data(), static_cast<UINT>(text.size()));
    else if (w->style & ES_LOWERCASE)
        AnsiLowerBuff(text.data(), static_cast<UINT>(text.size()));
}

Edit* Notify(HWND hwnd, WORD code) {
    Window* w = FindWin(hwnd);
    if (!w) return nullptr;
    if (const HWND parent = GetParent(hwnd)) SendMessage(parent, WM_COMMAND, w->id, MAKELPARAM(hwnd, code));
    return Find(hwnd);
}

bool Replace(HWND hwnd, int from, int to, std::string_view insert, Source source) {
    Window* w = FindWin(hwnd);
    Edit* e = Find(hwnd);
    if (!e) return false;
    // One line: what follows a line break (or a NUL) is not taken.
    std::string text(insert.substr(0, std::min(insert.find_first_of(std::string_view("\r\n\0", 3)), insert.size())));
    ConvertCase(w, text);
    const int length = Length(w);
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);

    const size_t room = static_cast<size_t>(std::max(0, e->limit - (length - (to - from))));
    bool cut = text.size() > room;
    if (cut) text.resize(room);
    if (!(w->style & ES_AUTOHSCROLL)) {
        // Without scrolling the text must fit the field.
        const RECT line = FormatRect(w, *e);
        int width = TextWidth(w, *e, 0, length) - TextWidth(w, *e, from, to);
        size_t fits = 0;
        while (fits < text.size() && width + NewWidth(w, *e, text[fits]) <= line.right - line.left)
            width += NewWidth(w, *e, text[fits++]);
        if (fits < text.size()) {
            text.resize(fits);
            cut = true;
        }
    }
    if (cut) {
        if (source == Source::Typing) MessageBeep(0);
        if (!(e = Notify(hwnd, EN_MAXTEXT))) return false;
        // The parent may have changed the text meanwhile.
        w = FindWin(hwnd);
        from = std::min(from, Length(w));
        to = std::clamp(to, from, Length(w));
    }
    if (text.empty() && from == to) return false;

    const std::string removed = w->text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    RecordUndo(*e, from, to, removed, static_cast<int>(text.size()), source);
    w->text.replace(static_cast<size_t>(from), removed.size(), text);
    e->modified = true;
    e->anchor = e->caret = from + static_cast<int>(text.size());
    Announce(hwnd);
    return true;
}

void SetText(HWND hwnd, std::string_view text) {
    Window* w = FindWin(hwnd);
    Edit* e = Find(hwnd);
    if (!e) return;
    w->text.assign(text);
    ConvertCase(w, w->text);
    e->anchor = e->caret = e->first = 0;
    e->undo = UndoRecord{};
    e->modified = false;
    Announce(hwnd);
}

bool Undo(HWND hwnd) {
    Window* w = FindWin(hwnd);
    Edit* e = Find(hwnd);
    if (!e || !e->undo.valid) return false;
    const UndoRecord u = e->undo;
    const int pos = std::min(u.pos, Length(w));
    const int inserted = std::min(u.inserted, Length(w) - pos);
    std::string there = w->text.substr(static_cast<size_t>(pos), static_cast<size_t>(inserted));
    w->text.replace(static_cast<size_t>(pos), static_cast<size_t>(inserted), u.removed);
    // Undoing again puts back what this took away; what came back is selected.
    e->undo = UndoRecord{true, false, pos, static_cast<int>(u.removed.size()), std::move(there)};
    e->anchor = pos;
    e->caret = pos + static_cast<int>(u.removed.size());
    e->modified = true;
    Announce(hwnd);
    return true;
}

void Select(HWND hwnd, int anchor, int caret, bool scroll) {
    Window* w = FindWin(hwnd);
    Edit* e = Find(hwnd);
    if (!e) return;
    anchor = std::clamp(anchor, 0, Length(w));
    caret = std::clamp(caret, 0, Length(w));
    const bool moved = anchor != e->anchor || caret != e->caret;
    e->anchor = anchor;
    e->caret = caret;
    if (moved) e->undo.open = false;
    const bool scrolled = scroll && ScrollCaretIntoView(w, *e);
    if (scrolled && !Notify(hwnd, EN_HSCROLL)) return;
    if (moved || scrolled) Redraw(hwnd);
}

std::string& Clipboard() {
    static std::string text;
    return text;
}

void Copy(HWND hwnd) {
    Window* w = FindWin(hwnd);
    Edit* e = Find(hwnd);
    // A password is not given away.
    if (!e || e->selStart() == e->selEnd() || (w->style & ES_PASSWORD)) return;
    Clipboard() = w->text.substr(static_cast<size_t>(e->selStart()), static_cast<size_t>(e->selEnd() - e->selStart()));
}

void Cut(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!Find(hwnd) || (w->style & (ES_READONLY | ES_PASSWORD))) return;
    Copy(hwnd);
    Clear(hwnd);
}

void Paste(HWND hwnd) {
    Window* w = FindWin(hwnd);
    Edit* e = Find(hwnd);
    if (!e || (w->style & ES_READONLY)) return;
    const std::string text = Clipboard();
    Replace(hwnd, e->selStart(), e->selEnd(), text, Source::Program);
}

void Clear(HWND hwnd) {
    Window* w = FindWin(hwnd);
    Edit* e = Find(hwnd);
    if (!e || (w->style & ES_READONLY) || e->selStart() == e->selEnd()) return;
    Replace(hwnd, e->selStart(), e->selEnd(), {}, Source::Program);
}

int PreviousWordStart(std::string_view text, int index) {
    index = std::clamp(index, 0, static_cast<int>(text.size()));
    while (index > 0 && Blank(text[index - 1])) --index;
    while (index > 0 && !Blank(text[index - 1])) --index;
    return index;
}

int NextWordStart(std::string_view text, int index) {
    const int length = static_cast<int>(text.size());
    index = std::clamp(index, 0, length);
    while (index < length && !Blank(text[index])) ++index;
    while (index < length && Blank(text[index])) ++index;
    return index;
}

}  // namespace zq::user::edit
