// Registration of the platform's own classes, once, on the first class lookup.
#include "user/builtin_classes.h"

namespace zq::user {

void EnsureBuiltinClasses() {
    static bool registering = false, done = false;
    if (done || registering) return;
    registering = true;
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterScrollBarClass();
    RegisterDialogClass();
    RegisterMenuClass();
    registering = false;
    done = true;
}

}  // namespace zq::user
