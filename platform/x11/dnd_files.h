// The dropped-files handles behind WM_DROPFILES (HDROP, of the handle kind Drop).
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace zq::x11 {

// A handle holding the DOS paths of dropped files and the drop point (client coordinates
// of the window it is for); NULL when the handle table is full.
HDROP MakeDropHandle(std::vector<std::string> dosPaths, POINT clientPoint, bool inClientArea);

}  // namespace zq::x11
