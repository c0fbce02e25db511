// Interning of the backend's atoms.
#include "x11/display_atoms.h"

#include <iterator>

#include "x11/connection.h"

namespace zq::x11 {

const Atoms& A() {
    static const Atoms atoms = [] {
        Atoms a;
        Display* d = XConnection();
        if (!d) return a;
        char* names[] = {
#define ZQ_X11_ATOM_NAME(name) const_cast<char*>(#name),
            ZQ_X11_ATOMS(ZQ_X11_ATOM_NAME)
#undef ZQ_X11_ATOM_NAME
                const_cast<char*>("text/uri-list")};
        Atom* fields[] = {
#define ZQ_X11_ATOM_ADDRESS(name) &a.name,
            ZQ_X11_ATOMS(ZQ_X11_ATOM_ADDRESS)
#undef ZQ_X11_ATOM_ADDRESS
                &a.text_uri_list};
        static_assert(std::size(names) == std::size(fields));
        Atom values[std::size(names)] = {};
        if (XInternAtoms(d, names, static_cast<int>(std::size(names)), False, values))
            for (size_t i = 0; i < std::size(names); ++i) *fields[i] = values[i];
        return a;
    }();
    return atoms;
}

}  // namespace zq::x11
