// The current display backend; headless until another is set.
#include "user/backend.h"

namespace zq::user {
namespace {
std::unique_ptr<DisplayBackend>& Current() {
    static std::unique_ptr<DisplayBackend> backend = std::make_unique<DisplayBackend>();
    return backend;
}
}  // namespace

DisplayBackend& Backend() { return *Current(); }

void SetBackend(std::unique_ptr<DisplayBackend> backend) {
    if (backend) Current() = std::move(backend);
}

}  // namespace zq::user
