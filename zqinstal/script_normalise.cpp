// Normalising "setup.inf" in place, line by line, with one read and one write position.
// A line runs to the next CR. Its leading blanks go; a condition "{op version}" at its
// start keeps or drops it by the Windows version; a ";" starts a comment up to the CR;
// trailing blanks go; each line that produced anything ends with one LF; CRs and LFs
// between lines are dropped. In a file whose lines end with LF alone the LFs are copied
// as they stand, so a comment or a dropped condition there runs on to the next CR.
#include "setup_script.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number read digit by digit in 8-bit arithmetic, as the scripts were written
// for: the value wraps at 256.
BYTE ReadSmallNumber(LPCSTR text, UINT length, UINT& r) {
    BYTE n = 0;
    while (r < length && IsDigit(text[r])) n = static_cast<BYTE>(n * 10 + (text[r++] - '0'));
    return n;
}

void SkipBlanks(LPCSTR text, UINT length, UINT& r) {
    while (r < length && IsBlank(text[r])) ++r;
}

// Reads "{op version}" after its "{"; true when the line is to be kept.
bool ConditionHolds(LPCSTR text, UINT length, UINT& r, WORD windowsVersion, void (*onParseError)()) {
    SkipBlanks(text, length, r);
    char op = '=';
    if (r < length && (text[r] == '!' || text[r] == '=' || text[r] == '<' || text[r] == '>')) {
        op = text[r++];
        SkipBlanks(text, length, r);
    }
    const BYTE a = ReadSmallNumber(text, length, r);
    WORD version;
    if (r < length && text[r] == '.') {
        ++r;
        const BYTE b = ReadSmallNumber(text, length, r);
        version = static_cast<WORD>(a * 256 + b);
    } else {
        version = static_cast<WORD>(3 * 256 + a);  // "{10}" is Windows 3.10
    }
    SkipBlanks(text, length, r);
    if (r < length && text[r] == '}') {
        ++r;
        SkipBlanks(text, length, r);
    } else if (onParseError) {
        onParseError();  // and the line goes on from here
    }
    switch (op) {
    case '!': return windowsVersion != version;
    case '<': return windowsVersion < version;
    case '>': return windowsVersion > version;
    default: return windowsVersion == version;
    }
}

}  // namespace

UINT NormaliseScriptText(LPSTR text, UINT length, WORD windowsVersion, void (*onParseError)()) {
    if (!text) return 0;
    UINT r = 0, w = 0;  // w never passes r, except by the one LF after a last line without CR
    while (r < length) {
        SkipBlanks(text, length, r);
        if (r < length && text[r] == '{') {
            ++r;
            if (!ConditionHolds(text, length, r, windowsVersion, onParseError)) {
                while (r < length && text[r] != '\r') ++r;
                while (r < length && (text[r] == '\r' || text[r] == '\n')) ++r;
                continue;
            }
        }
        const UINT lineStart = w;
        while (r < length && text[r] != ';' && text[r] != '\r') text[w++] = text[r++];
        while (w > lineStart && IsBlank(text[w - 1])) --w;
        while (r < length && text[r] != '\r') ++r;  // the comment
        if (w > 0 && text[w - 1] != '\n') text[w++] = '\n';
        while (r < length && (text[r] == '\r' || text[r] == '\n')) ++r;
    }
    text[w] = '\0';
    return w;
}
