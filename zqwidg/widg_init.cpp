// WidgInit: the library's classes for the calling program, and its version.
#include "widgets/zqwidg.h"
#include "zqwidg/internal.h"
#include "zqwidg/vu_meter.h"

UINT WidgInit(HINSTANCE instance) {
    zq::widg::RegisterSliderClasses(instance);
    zq::widg::RegisterVuClass(instance);
    return ZQWIDG_VERSION;
}
