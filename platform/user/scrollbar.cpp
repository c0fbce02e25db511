// Placeholder until the class is written: registers nothing.
#include "user/builtin_classes.h"

namespace zq::user {
void RegisterScrollBarClass() {}
}  // namespace zq::user
