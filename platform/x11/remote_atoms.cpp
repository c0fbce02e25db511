// The display-wide table of registered window messages (remote_atoms.h).
#include "x11/remote_atoms.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "x11/bus_atoms.h"
#include "x11/connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zq::x11 {
namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr long kCapacity = 0x4000;  // 0xC000 to 0xFFFF

std::vector<Atom> ReadTable(Display* d) {
    std::vector<Atom> out;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), Atoms().messages, 0, kCapacity, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        const long* words = reinterpret_cast<const long*>(data);
        out.assign(words, words + count);
    }
    if (data) XFree(data);
    return out;
}

// The first place of the atom in the table, or -1.
long PlaceOf(const std::vector<Atom>& table, Atom atom) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == atom) return static_cast<long>(i);
    return -1;
}

}  // namespace

UINT RegisteredMessageNumber(std::string_view lowerName) {
    static std::unordered_map<std::string, UINT> known;
    std::string name(lowerName);
    if (auto it = known.find(name); it != known.end()) return it->second;
    Display* d = XConnection();
    if (!d) return 0;
    // Names are interned with a prefix of the suite's, as atoms of their own.
    const std::string atomName = "ZQ_MSG:" + name;
    const Atom atom = XInternAtom(d, atomName.c_str(), False);
    if (!atom) return 0;
    const std::vector<Atom> table = ReadTable(d);
    long place = PlaceOf(table, atom);
    if (place < 0 && table.size() < static_cast<size_t>(kCapacity)) {
        const long value = static_cast<long>(atom);
        XChangeProperty(d, DefaultRootWindow(d), Atoms().messages, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(&value), 1);
        place = PlaceOf(ReadTable(d), atom);
    }
    if (place < 0 || place >= kCapacity) return 0;
    const UINT number = kFirstRegistered + static_cast<UINT>(place);
    known.emplace(std::move(name), number);
    return number;
}

}  // namespace zq::x11
