// DrawText: text laid out in a rectangle — line breaks, word wrapping, tab stops,
// alignment, mnemonic prefixes — and painted with the DC's font and colours.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/raster.h"
#include "gdi/text.h"

namespace zq::gdi {
namespace {

// The text as shown: "&x" becomes x marked for an underline, "&&" becomes "&".
struct Shown {
    std::string text;
    std::vector<bool> marked;
};

Shown TakePrefixes(std::string_view in, bool prefixes) {
    Shown s;
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        bool mark = false;
        if (prefixes && c == '&') {
            if (++i == in.size()) break;  // a lone '&' at the end shows nothing
            c = in[i];
            mark = c != '&';
        }
        s.text.push_back(c);
        s.marked.push_back(mark);
    }
    return s;
}

struct Line {
    size_t begin, end;
    int width;
};

class Layout {
public:
    Layout(const FontFace& face, const std::string& text, int extra, int tabWidth)
        : face_(face), text_(text), extra_(extra), tab_(tabWidth) {}

    // The pixels from the line's start at `begin` to `end`; tabs (when expanded) move to
    // the next stop, counted from the line's start.
    int Width(size_t begin, size_t end) const {
        int x = 0;
        for (size_t i = begin; i < end; ++i) x = Advance(x, static_cast<unsigned char>(text_[i]));
        return x;
    }

    int Advance(int x, unsigned char c) const {
        if (c == '\t' && tab_ > 0) return (x / tab_ + 1) * tab_;
        return x + face_.Advance(c) + extra_;
    }

    void Add(std::vector<Line>& lines, size_t begin, size_t end) const {
        lines.push_back({begin, end, Width(begin, end)});
    }

    // Breaks [begin, end) at spaces so that each line stays within `width` where it can:
    // a word wider than that keeps a line of its own. The spaces at a break are dropped.
    void Wrap(std::vector<Line>& lines, size_t begin, size_t end, int width) const {
        size_t start = begin;
        for (;;) {
            size_t lineEnd = start;
            int lineWidth = 0;
            while (lineEnd < end) {
                size_t word = lineEnd;
                while (word < end && text_[word] == ' ') ++word;
                size_t wordEnd = word;
                while (wordEnd < end && text_[wordEnd] != ' ') ++wordEnd;
                if (wordEnd == word) break;  // only spaces are left
                int w = lineWidth;
                for (size_t i = lineEnd; i < wordEnd; ++i) w = Advance(w, static_cast<unsigned char>(text_[i]));
                if (lineEnd > start && w > width) break;
                lineEnd = wordEnd;
                lineWidth = w;
            }
            lines.push_back({start, lineEnd, lineWidth});
            start = lineEnd;
            while (start < end && text_[start] == ' ') ++start;
            if (start >= end) return;
        }
    }

private:
    const FontFace& face_;
    const std::string& text_;
    int extra_;
    int tab_;  // 0: tabs are characters like any other
};

}  // namespace
}  // namespace zq::gdi

using namespace zq::gdi;

int DrawText(HDC handle, LPCSTR text, int count, LPRECT rect, UINT format) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !text || !rect) return 0;
    if (count < 0) count = static_cast<int>(strlen(text));
    // With DT_TABSTOP the high byte is the tab size in characters, not flags.
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        tabChars = (format >> 8) & 0xFF;
        format &= ~0xFF00u;
        if (tabChars == 0) tabChars = 8;
    }
    if (count == 0) {
        if (format & DT_CALCRECT) rect->right = rect->left, rect->bottom = rect->top;
        return 0;
    }
    const FontFace& face = SelectedFace(*dc);
    const TEXTMETRIC& tm = face.metrics;
    const DcState& s = dc->state;
    const Shown shown = TakePrefixes(std::string_view(text, static_cast<size_t>(count)), !(format & DT_NOPREFIX));
    const std::string& str = shown.text;
    const bool expandTabs = (format & DT_EXPANDTABS) != 0;
    const Layout layout(face, str, s.textExtra, expandTabs ? std::max(1, tabChars * tm.tmAveCharWidth) : 0);

    // Lines end at CR LF, LF or CR, unless the text is one line.
    std::vector<Line> lines;
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool wrap = !single && (format & DT_WORDBREAK);
    for (size_t begin = 0;;) {
        size_t end = single ? str.size() : str.find_first_of("\r\n", begin);
        if (end == std::string::npos) end = str.size();
        if (wrap)
            layout.Wrap(lines, begin, end, rect->right - rect->left);
        else
            layout.Add(lines, begin, end);
        if (end == str.size()) break;
        begin = end + (str[end] == '\r' && end + 1 < str.size() && str[end + 1] == '\n' ? 2 : 1);
    }

    const int lineHeight = tm.tmHeight + (format & DT_EXTERNALLEADING ? tm.tmExternalLeading : 0);
    const int total = static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(lineHeight) * lines.size()));
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    if (!dc->surface) return total;

    int y = rect->top;
    if (single && (format & DT_BOTTOM))
        y = rect->bottom - lineHeight;
    else if (single && (format & DT_VCENTER))
        y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;

    Region clip = SurfaceClip(*dc);
    const POINT origin{dc->surfaceOrigin.x, dc->surfaceOrigin.y};
    if (!(format & DT_NOCLIP)) {
        // As given: an inverted rectangle shows nothing.
        POINT a = ToDevice(s, {rect->left, rect->top}), b = ToDevice(s, {rect->right, rect->bottom});
        clip.Intersect(RECT{a.x + origin.x, a.y + origin.y, b.x + origin.x, b.y + origin.y});
    }
    const uint32_t textPixel = PixelFromColor(s.textColor);
    const int lowest = clip.Box().bottom;
    for (const Line& line : lines) {
        int x = format & DT_CENTER  ? rect->left + (rect->right - rect->left - line.width) / 2
                : format & DT_RIGHT ? rect->right - line.width
                                    : rect->left;
        POINT device = ToDevice(s, {x, y});
        POINT at{device.x + origin.x, device.y + origin.y};
        if (at.y >= lowest) break;  // the rest is below what can be drawn
        if (s.bkMode == OPAQUE)
            FillSurfaceRect(*dc, clip, {at.x, at.y, at.x + line.width, at.y + tm.tmHeight}, PixelFromColor(s.bkColor),
                            R2_COPYPEN);
        // Runs between tabs, each at its stop.
        for (size_t begin = line.begin; begin < line.end;) {
            size_t end = expandTabs ? str.find('\t', begin) : line.end;
            end = std::min(end, line.end);
            int offset = layout.Width(line.begin, begin);
            PaintRun(*dc, face, clip, {at.x + offset, at.y}, std::string_view(str).substr(begin, end - begin), nullptr,
                     s.textExtra);
            begin = end + 1;
        }
        for (size_t i = line.begin; i < line.end; ++i) {
            if (!shown.marked[i]) continue;
            int left = at.x + layout.Width(line.begin, i);
            int right = left + face.Advance(static_cast<unsigned char>(str[i]));
            int row = at.y + face.underlineTop;
            FillSurfaceRect(*dc, clip, {left, row, right, row + 1}, textPixel, R2_COPYPEN);
        }
        y += lineHeight;
    }
    return total;
}
