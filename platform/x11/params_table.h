// The table of message parameter kinds (win/msgparams.h): for each message, what its word
// and long parameters hold, so that the transport translates handles and carries strings
// for the receiver. System messages are built in; programs add their own from WM_USER up.
#pragma once

#include <string>
#include <string_view>

#include "windows.h"

namespace zq::x11 {

// Kinds beyond the public ZQMP_* values, for messages whose parameters need a rule.
inline constexpr UINT kParamMenuIfPopup = 16;  // WM_MENUSELECT's word: a menu when the item opens one
inline constexpr UINT kParamDde = 17;          // WM_DDE_*'s long: atoms and memory handles

struct MessageParams {
    UINT wParam = ZQMP_VALUE;
    UINT lParam = ZQMP_VALUE;
    // Whether the message can cross to another process at all.
    bool Crosses() const { return wParam != ZQMP_LOCAL && lParam != ZQMP_LOCAL; }
};

// The kinds of a message (plain values when nothing is known of it). Thread-safe.
MessageParams ParamsOf(UINT message);

// The DDE work's translation of WM_DDE_* long parameters (global atoms and memory
// handles): the sender turns its value into bytes that travel with the message, the
// receiver makes a value of its own of them. Until it is set the value travels as it is.
struct DdeParamTranslator {
    bool (*encode)(UINT message, LPARAM value, std::string& bytes) = nullptr;
    bool (*decode)(UINT message, std::string_view bytes, LPARAM& value) = nullptr;
};
void SetDdeParamTranslator(const DdeParamTranslator& translator);
const DdeParamTranslator& DdeParams();

}  // namespace zq::x11
