// The style, key, menu and version names a resource script may use without a header,
// with their documented values.
#pragma once

#include <cstdint>
#include <string_view>

namespace zqrc {

bool LookupConstant(std::string_view name, uint32_t& value);

}  // namespace zqrc
