// The platform module "MSACM": the compression manager's entries, so that a program finds
// them with LoadLibrary("MSACM.DLL") and GetProcAddress, as it finds an installed ACM.
//
// Programs never call these entries by name at link time, so nothing would pull this file
// out of the library: the library's users are linked with "-u ZqMsacmModuleAnchor" (see
// CMakeLists.txt), which does, and the module is registered as the program starts.
#include "kernel/module.h"
#include "msacm.h"

namespace zq::mm {
namespace {

template <class F>
FARPROC Proc(F* f) {
    return reinterpret_cast<FARPROC>(f);
}

const kernel::ExportEntry kExports[] = {
    {"acmGetVersion", Proc(&acmGetVersion)},
    {"acmMetrics", Proc(&acmMetrics)},
    {"acmFormatTagDetails", Proc(&acmFormatTagDetails)},
    {"acmFormatTagEnum", Proc(&acmFormatTagEnum)},
    {"acmFormatDetails", Proc(&acmFormatDetails)},
    {"acmFormatEnum", Proc(&acmFormatEnum)},
    {"acmFormatSuggest", Proc(&acmFormatSuggest)},
    {"acmFormatChoose", Proc(&acmFormatChoose)},
};

const bool g_registeredAtStart =
    (kernel::RegisterPlatformModule("MSACM", kExports, std::size(kExports)), true);

}  // namespace
}  // namespace zq::mm

extern "C" void ZqMsacmModuleAnchor() {}
