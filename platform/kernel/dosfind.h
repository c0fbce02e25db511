// Internal view of the directory searches of DosFindFirst and DosFindNext.
#pragma once

#include <cstddef>

namespace zq::kernel {

// The number of searches not yet finished or closed (for leak checks in tests). Searches
// that are given up without DosFindClose are dropped, oldest first, beyond this many.
inline constexpr size_t kMaxLiveSearches = 256;
size_t CountLiveSearches();

}  // namespace zq::kernel
