// A list box's contents and selection: adding (in sorted order for LBS_SORT), inserting,
// deleting and finding items, and the selection kept across those changes.
//
// Sorting and finding compare without regard to case, as lstrcmpi does; owner-drawn items
// without strings are ordered by the owner's WM_COMPAREITEM and found by their data.
#include <algorithm>
#include <cstring>
#include <new>

#include "user/listbox_internal.h"
#include "zq/bounded.h"

namespace zq::user::listbox {
namespace {

std::string TextOf(LPARAM value) {
    auto text = reinterpret_cast<LPCSTR>(value);
    return IS_INTRESOURCE(text) ? std::string() : std::string(text);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    return lstrcmpi(text.substr(0, prefix.size()).c_str(), prefix.c_str()) == 0;
}

}  // namespace

LRESULT ListBox::Insert(int index, LPARAM value) {
    if (index == -1) index = Count();
    if (index < 0 || index > Count()) return LB_ERR;
    if (Count() >= kMaxItems) {
        Notify(LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    Item item;
    if (HasStrings()) item.text = TextOf(value);
    else item.data = static_cast<DWORD>(value);
    if (Variable()) {
        item.height = MeasureVariable(index, item.data);
        if (!Alive()) return LB_ERR;
        index = std::min(index, Count());
    }
    const bool wasEmpty = items.empty();
    try {
        items.insert(items.begin() + index, std::move(item));
    } catch (const std::bad_alloc&) {
        Notify(LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    // Indices at or after the new item move on with their items.
    if (current >= index) ++current;
    if (!wasEmpty && caret >= index) ++caret;
    if (!wasEmpty && anchor >= index) ++anchor;
    UpdateScrollBar();
    InvalidateAll();
    return index;
}

LRESULT ListBox::Add(LPARAM value) {
    if (!(Style() & LBS_SORT)) return Insert(-1, value);
    // After any equal items, found by halving.
    int low = 0, high = Count();
    if (HasStrings()) {
        const std::string text = TextOf(value);
        while (low < high) {
            const int middle = (low + high) / 2;
            if (lstrcmpi(items[middle].text.c_str(), text.c_str()) <= 0) low = middle + 1;
            else high = middle;
        }
    } else {
        while (low < high) {
            const int middle = (low + high) / 2;
            COMPAREITEMSTRUCT cis{ODT_LISTBOX, id, hwnd, static_cast<UINT>(-1), static_cast<DWORD>(value),
                                  static_cast<UINT>(middle), items[middle].data};
            const LONG order =
                static_cast<LONG>(SendMessage(owner, WM_COMPAREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&cis)));
            if (!Alive()) return LB_ERR;
            // The owner may have changed the list while it compared.
            high = std::min(high, Count());
            if (middle >= high) break;
            if (order >= 0) low = middle + 1;
            else high = middle;
        }
        low = std::min(low, Count());
    }
    return Insert(low, value);
}

void ListBox::SendDeleteItems() {
    if (!OwnerDraw()) return;
    // The owner may delete items itself meanwhile: each is looked up as it comes.
    for (int i = 0; i < Count(); ++i) {
        DELETEITEMSTRUCT dis{ODT_LISTBOX, id, static_cast<UINT>(i), hwnd, items[i].data};
        SendMessage(owner, WM_DELETEITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&dis));
        if (!Alive()) return;
    }
}

LRESULT ListBox::Delete(int index) {
    if (!Valid(index)) return LB_ERR;
    if (OwnerDraw()) {
        DELETEITEMSTRUCT dis{ODT_LISTBOX, id, static_cast<UINT>(index), hwnd, items[index].data};
        SendMessage(owner, WM_DELETEITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&dis));
        if (!Alive() || !Valid(index)) return LB_ERR;
    }
    items.erase(items.begin() + index);
    if (current == index) current = -1;
    else if (current > index) --current;
    const int last = std::max(0, Count() - 1);
    if (caret > index) --caret;
    if (anchor > index) --anchor;
    caret = std::min(caret, last);
    anchor = std::min(anchor, last);
    top = std::min(top, MaxTop());
    UpdateScrollBar();
    InvalidateAll();
    return Count();
}

void ListBox::Reset() {
    SendDeleteItems();
    if (!Alive()) return;
    items.clear();
    current = -1;
    caret = anchor = top = 0;
    UpdateScrollBar();
    InvalidateAll();
}

LRESULT ListBox::Find(int start, LPARAM value, bool exact) const {
    const int n = Count();
    if (n == 0) return LB_ERR;
    // The search begins after `start` and comes round to it last.
    const int from = Valid(start) ? start : -1;
    const std::string text = HasStrings() ? TextOf(value) : std::string();
    for (int k = 1; k <= n; ++k) {
        const int i = (from + k) % n;
        const Item& item = items[i];
        const bool found = !HasStrings() ? item.data == static_cast<DWORD>(value)
                           : exact       ? lstrcmpi(item.text.c_str(), text.c_str()) == 0
                                         : StartsWith(item.text, text);
        if (found) return i;
    }
    return LB_ERR;
}

LRESULT ListBox::GetText(int index, LPSTR out) const {
    if (!Valid(index) || !out) return LB_ERR;
    const Item& item = items[index];
    if (!HasStrings()) {
        // The item is its data: the four bytes are what the caller gets.
        std::memcpy(out, &item.data, sizeof item.data);
        return sizeof item.data;
    }
    // The caller sized the buffer by LB_GETTEXTLEN.
    return static_cast<LRESULT>(CopyString(out, item.text.size() + 1, item.text));
}

LRESULT ListBox::TextLength(int index) const {
    if (!Valid(index)) return LB_ERR;
    return HasStrings() ? static_cast<LRESULT>(items[index].text.size()) : static_cast<LRESULT>(sizeof(DWORD));
}

// ---- selection

bool ListBox::IsSelected(int i) const {
    if (!Valid(i)) return false;
    return MultipleSel() ? items[i].selected : i == current;
}

int ListBox::SelectedCount() const {
    if (!MultipleSel()) return current >= 0 ? 1 : 0;
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const Item& it) { return it.selected; }));
}

void ListBox::SelectOnly(int i) {
    if (MultipleSel()) {
        for (Item& item : items) item.selected = false;
        if (Valid(i)) items[i].selected = true;
    } else {
        current = Valid(i) ? i : -1;
    }
    if (Valid(i)) caret = i;
}

void ListBox::SelectRange(int from, int to, bool select) {
    if (!MultipleSel() || items.empty()) return;
    const int low = std::clamp(std::min(from, to), 0, Count() - 1);
    const int high = std::clamp(std::max(from, to), 0, Count() - 1);
    for (int i = low; i <= high; ++i) items[i].selected = select;
}

void ListBox::ChangeSelection(const std::function<void()>& change) {
    const int oldCaret = caret;
    std::vector<bool> before(items.size());
    for (int i = 0; i < Count(); ++i) before[i] = IsSelected(i);
    change();
    const bool caretMoved = caret != oldCaret;
    std::vector<int> changed;
    for (int i = 0; i < Count() && i < static_cast<int>(before.size()); ++i)
        if (IsSelected(i) != before[i]) changed.push_back(i);
    // Drawing may call the owner, which may change the list box or destroy it.
    if (focused && caretMoved && Valid(oldCaret)) DrawNow(oldCaret, ODA_FOCUS);
    for (int i : changed) {
        if (!Alive()) return;
        if (Valid(i)) DrawNow(i, ODA_SELECT);
    }
    if (Alive() && focused && caretMoved && Valid(caret)) DrawNow(caret, ODA_FOCUS);
}

}  // namespace zq::user::listbox
