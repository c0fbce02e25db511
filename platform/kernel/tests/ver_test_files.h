// Windows files with version resources, made byte by byte for the tests: version block
// trees in the 16-bit layout (NE files, our resource data) and the 32-bit layout (PE
// files), a 16-bit NE library and PE32 / PE32+ libraries holding one.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kernel/ansi_codepage.h"
#include "kernel/resformat_bytes.h"

namespace zq::kernel::test {

struct VerNode {
    std::string key;
    std::string value;  // a text (ANSI, without terminator) or binary bytes
    bool text = false;
    std::vector<VerNode> children;
};

inline std::string FixedFileInfo(uint32_t versionMs, uint32_t versionLs) {
    std::string v;
    const uint32_t fields[13] = {0xFEEF04BD, 0x00010000, versionMs, versionLs, versionMs, versionLs, 0x3F, 0,
                                 0x00010001, 2, 0, 0, 0};
    for (uint32_t f : fields) PutU32(v, f);
    return v;
}

// The usual tree: the fixed part, a string table for the first translation, and the
// translations (none when the list is empty).
inline VerNode VersionTree(uint32_t versionMs, uint32_t versionLs, std::vector<uint32_t> translations,
                           std::vector<std::pair<std::string, std::string>> strings = {}) {
    VerNode root{"VS_VERSION_INFO", FixedFileInfo(versionMs, versionLs), false, {}};
    if (!strings.empty()) {
        char table[9] = "040904E4";
        if (!translations.empty())
            for (int i = 0; i < 8; ++i) {
                const uint32_t t = translations[0];
                const uint32_t digits = (t & 0xFFFF) << 16 | t >> 16;  // language, then code page
                table[i] = "0123456789ABCDEF"[(digits >> (28 - 4 * i)) & 15];
            }
        VerNode tableNode{table, "", true, {}};
        for (auto& [k, v] : strings) tableNode.children.push_back({k, v, true, {}});
        root.children.push_back({"StringFileInfo", "", true, {tableNode}});
    }
    if (!translations.empty()) {
        std::string list;
        for (uint32_t t : translations) PutU32(list, t);
        root.children.push_back({"VarFileInfo", "", true, {{"Translation", list, false, {}}}});
    }
    return root;
}

inline void NarrowInto(std::string& out, const VerNode& n) {
    PadTo(out, 4);
    const size_t start = out.size();
    PutU16(out, 0);
    PutU16(out, n.text ? (n.value.empty() && !n.children.empty() ? 0 : n.value.size() + 1) : n.value.size());
    PutCString(out, n.key);
    PadTo(out, 4);
    if (n.text && (!n.value.empty() || n.children.empty())) PutCString(out, n.value);
    else out += n.value;
    for (const VerNode& c : n.children) NarrowInto(out, c);
    SetU16At(out, start, static_cast<uint32_t>(out.size() - start));
}

inline std::string NarrowVersion(const VerNode& root) {
    std::string out;
    NarrowInto(out, root);
    return out;
}

inline void PutWide(std::string& out, const std::string& ansi) {
    for (char c : ansi) PutU16(out, static_cast<uint32_t>(AnsiToUnicode(static_cast<unsigned char>(c))));
    PutU16(out, 0);
}

inline void WideInto(std::string& out, const VerNode& n) {
    PadTo(out, 4);
    const size_t start = out.size();
    PutU16(out, 0);
    const bool withText = n.text && (!n.value.empty() || n.children.empty());
    PutU16(out, n.text ? (withText ? n.value.size() + 1 : 0) : n.value.size());
    PutU16(out, n.text ? 1 : 0);
    PutWide(out, n.key);
    PadTo(out, 4);
    if (withText) PutWide(out, n.value);
    else if (!n.text) out += n.value;
    for (const VerNode& c : n.children) WideInto(out, c);
    SetU16At(out, start, static_cast<uint32_t>(out.size() - start));
}

inline std::string WideVersion(const VerNode& root) {
    std::string out;
    WideInto(out, root);
    return out;
}

inline std::string MzHeader(uint32_t newHeader) {
    std::string mz(64, '\0');
    mz[0] = 'M', mz[1] = 'Z';
    SetU16At(mz, 0x08, 4);     // header paragraphs
    SetU16At(mz, 0x18, 0x40);  // relocations at 0x40 or later: a new executable follows
    SetU32At(mz, 0x3C, newHeader);
    return mz;
}

// A 16-bit Windows library: MZ header, NE header, a resource table holding a string
// table (type 6) before the version resource (type 16), names, and the resources.
inline std::string MakeNeFile(const std::string& versionBlock, uint16_t versionId = 0x8001) {
    constexpr uint32_t ne = 0x40;
    constexpr uint16_t shift = 4;
    std::string table;
    PutU16(table, shift);
    // type 6 (a string block) and type 16, one resource each; offsets filled in below
    PutU16(table, 0x8006), PutU16(table, 1), PutU32(table, 0);
    const size_t stringEntry = table.size();
    for (int i = 0; i < 6; ++i) PutU16(table, 0);
    PutU16(table, 0x8010), PutU16(table, 1), PutU32(table, 0);
    const size_t versionEntry = table.size();
    for (int i = 0; i < 6; ++i) PutU16(table, 0);
    PutU16(table, 0);  // end of types
    PutU8(table, 0);   // no resource names
    std::string resident;
    PutU8(resident, 6), resident += "VERLIB", PutU16(resident, 0), PutU8(resident, 0);

    std::string header(64, '\0');
    header[0] = 'N', header[1] = 'E', header[2] = 5, header[3] = 10;
    const uint16_t tableAt = 0x40;
    const uint16_t residentAt = static_cast<uint16_t>(tableAt + table.size());
    const uint16_t endOfTables = static_cast<uint16_t>(residentAt + resident.size());
    SetU16At(header, 0x04, endOfTables);  // entry table: empty
    SetU16At(header, 0x06, 1);
    SetU16At(header, 0x0C, 0x8000 | 0x0002);  // a library with shared data
    SetU16At(header, 0x22, tableAt);          // no segments: the table is where it would be
    SetU16At(header, 0x24, tableAt);
    SetU16At(header, 0x26, residentAt);
    SetU16At(header, 0x28, endOfTables);
    SetU16At(header, 0x2A, endOfTables);
    SetU16At(header, 0x32, shift);
    header[0x36] = 2;                   // Windows
    SetU16At(header, 0x3E, 0x030A);     // expected Windows version 3.10

    std::string file = MzHeader(ne) + header + table + resident;
    file.push_back('\0');  // the entry table's end
    auto place = [&](const std::string& data, size_t entry, uint16_t id) {
        while (file.size() % (1u << shift)) file.push_back('\0');
        const size_t at = file.size();
        file += data;
        while (file.size() % (1u << shift)) file.push_back('\0');
        SetU16At(file, ne + tableAt + entry, static_cast<uint32_t>(at >> shift));
        SetU16At(file, ne + tableAt + entry + 2, static_cast<uint32_t>((data.size() + 15) >> shift));
        SetU16At(file, ne + tableAt + entry + 4, 0x1030);  // moveable, pure, discardable
        SetU16At(file, ne + tableAt + entry + 6, id);
    };
    std::string strings(16, '\0');  // an empty string block
    place(strings, stringEntry, 0x8001);
    place(versionBlock, versionEntry, versionId);
    return file;
}

// A PE library with one section, ".rsrc": an icon type (3) listed before the version type
// (16), each with one name and language. PE32 for i386, PE32+ for x86-64.
enum class PeKind { Pe32, Pe32Plus };
inline std::string MakePeFile(const std::string& versionBlock, PeKind kind = PeKind::Pe32) {
    constexpr uint32_t peAt = 0x80, sectionRva = 0x1000, rawAt = 0x200;
    const bool plus = kind == PeKind::Pe32Plus;
    // The resource section: root (2 types) → per type one name → one language → data.
    std::string rsrc;
    auto dir = [&](uint16_t ids) {
        for (int i = 0; i < 6; ++i) PutU16(rsrc, 0);
        PutU16(rsrc, 0), PutU16(rsrc, ids);
    };
    dir(2);  // 0x00
    PutU32(rsrc, 3), PutU32(rsrc, 0x80000000u | 0x20);
    PutU32(rsrc, 16), PutU32(rsrc, 0x80000000u | 0x38);
    dir(1);  // 0x20: icons
    PutU32(rsrc, 1), PutU32(rsrc, 0x80000000u | 0x50);
    dir(1);  // 0x38: versions
    PutU32(rsrc, 1), PutU32(rsrc, 0x80000000u | 0x68);
    dir(1);  // 0x50: icon language
    PutU32(rsrc, 0x409), PutU32(rsrc, 0x80);
    dir(1);  // 0x68: version language
    PutU32(rsrc, 0x409), PutU32(rsrc, 0x90);
    const std::string icon = "not an icon, never read";
    PutU32(rsrc, sectionRva + 0xA0), PutU32(rsrc, static_cast<uint32_t>(icon.size())), PutU32(rsrc, 0), PutU32(rsrc, 0);
    const uint32_t versionAt = 0xA0 + ((static_cast<uint32_t>(icon.size()) + 3) & ~3u);
    PutU32(rsrc, sectionRva + versionAt), PutU32(rsrc, static_cast<uint32_t>(versionBlock.size())), PutU32(rsrc, 0),
        PutU32(rsrc, 0);
    rsrc += icon;
    PadTo(rsrc, 4);
    rsrc += versionBlock;
    const uint32_t rawSize = (static_cast<uint32_t>(rsrc.size()) + 0x1FF) & ~0x1FFu;

    std::string pe = "PE";
    PutU16(pe, 0);
    PutU16(pe, plus ? 0x8664 : 0x14C);
    PutU16(pe, 1);  // one section
    PutU32(pe, 0), PutU32(pe, 0), PutU32(pe, 0);
    const uint16_t optionalSize = plus ? 240 : 224;
    PutU16(pe, optionalSize);
    PutU16(pe, plus ? 0x2022 : 0x2102);  // a library
    std::string opt;
    PutU16(opt, plus ? 0x20B : 0x10B);
    PutU8(opt, 2), PutU8(opt, 40);
    PutU32(opt, 0), PutU32(opt, rawSize), PutU32(opt, 0);  // code, initialised, uninitialised sizes
    PutU32(opt, 0), PutU32(opt, sectionRva);                // entry point, base of code
    if (plus) {
        PutU32(opt, 0x10000000), PutU32(opt, 0);  // 64-bit image base
    } else {
        PutU32(opt, sectionRva), PutU32(opt, 0x10000000);  // base of data, image base
    }
    PutU32(opt, 0x1000), PutU32(opt, 0x200);  // section and file alignment
    PutU16(opt, 4), PutU16(opt, 0), PutU16(opt, 0), PutU16(opt, 0), PutU16(opt, 4), PutU16(opt, 0);
    PutU32(opt, 0);                                                           // Win32 version
    PutU32(opt, sectionRva + ((rawSize + 0xFFF) & ~0xFFFu)), PutU32(opt, rawAt);  // image and headers size
    PutU32(opt, 0), PutU16(opt, 2), PutU16(opt, 0);                            // checksum, GUI, flags
    for (int i = 0; i < 4; ++i) plus ? (PutU32(opt, 0x100000), PutU32(opt, 0)) : PutU32(opt, 0x100000);
    PutU32(opt, 0), PutU32(opt, 16);  // loader flags, directories
    for (uint32_t i = 0; i < 16; ++i) {
        PutU32(opt, i == 2 ? sectionRva : 0);
        PutU32(opt, i == 2 ? static_cast<uint32_t>(rsrc.size()) : 0);
    }
    pe += opt;
    std::string section = ".rsrc";
    section.resize(8, '\0');
    PutU32(section, static_cast<uint32_t>(rsrc.size())), PutU32(section, sectionRva);
    PutU32(section, rawSize), PutU32(section, rawAt);
    PutU32(section, 0), PutU32(section, 0), PutU16(section, 0), PutU16(section, 0);
    PutU32(section, 0x40000040);  // initialised data, readable
    pe += section;

    std::string file = MzHeader(peAt);
    file.resize(peAt, '\0');
    file += pe;
    file.resize(rawAt, '\0');
    file += rsrc;
    file.resize(rawAt + rawSize, '\0');
    return file;
}

}  // namespace zq::kernel::test
