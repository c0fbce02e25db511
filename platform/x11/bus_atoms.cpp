// Interning the bus's atoms in one request.
#include "x11/bus_atoms.h"

#include <string>
#include <vector>

#include "x11/connection.h"

#include <X11/Xlib.h>

namespace zq::x11 {

const BusAtoms& Atoms() {
    static const BusAtoms atoms = [] {
        std::vector<std::string> names = {"_ZQ_BUS",      "_ZQ_BUS_PROGRAM", "_ZQ_BUS_WINDOWS",
                                          "_ZQ_BUS_REGISTRY", "_ZQ_MESSAGES", "_ZQ_BUS_REQUEST",
                                          "_ZQ_BUS_REPLY", "_ZQ_BUS_POST",   "_ZQ_BUS_NOTICE"};
        for (int i = 0; i < kPayloadSlots; ++i) names.push_back("_ZQ_BUS_DATA" + std::to_string(i));
        for (int i = 0; i < kPayloadSlots; ++i) names.push_back("_ZQ_BUS_ANSWER" + std::to_string(i));
        std::vector<char*> pointers;
        for (std::string& n : names) pointers.push_back(n.data());
        std::vector<Atom> got(names.size(), 0);
        XInternAtoms(XConnection(), pointers.data(), static_cast<int>(pointers.size()), False, got.data());
        BusAtoms a{};
        size_t i = 0;
        a.marker = got[i++];
        a.program = got[i++];
        a.windows = got[i++];
        a.registry = got[i++];
        a.messages = got[i++];
        a.request = got[i++];
        a.reply = got[i++];
        a.post = got[i++];
        a.notice = got[i++];
        for (auto& slot : a.requestData) slot = got[i++];
        for (auto& slot : a.replyData) slot = got[i++];
        return a;
    }();
    return atoms;
}

}  // namespace zq::x11
