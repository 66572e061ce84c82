// Synthetic price-catalogue files in the two publishers' layouts, for tests and benchmarks.
// No real catalogue is at hand, so the fixtures are built from these few records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace thutest {

// Little-endian bytes appended one value at a time.
struct Bytes {
    std::string b;
    // Only the low eight bits are kept, which lets U16 and U32 pass shifted values on without
    // masking them: U16(0x0304) writes 04 03.
    void U8(uint32_t v) { b.push_back(static_cast<char>(v & 0xFF)); }
    void U16(uint32_t v) { U8(v); U8(v >> 8); }
    void U32(uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
    void Text32(const std::string &s) { U32(static_cast<uint32_t>(s.size())); b += s; }
    void Text16(const std::string &s) { U16(static_cast<uint32_t>(s.size())); b += s; }
    void Nul(const std::string &s) { b += s; b.push_back('\0'); }
    // Overwrites four bytes already written and never extends the buffer, so a placeholder must
    // have been appended at this position first.
    void Patch32(std::size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
};

struct UrsRecord {
    std::string Name;
    uint16_t Class = 801;
    uint8_t Group = 10;
    uint8_t Third = 0;
    uint32_t Fourth = 0;
    std::string Description;
    uint32_t P0 = 0;
    std::array<uint8_t, 6> Kinds{};
    std::array<uint32_t, 6> Quantities{};
    std::array<uint32_t, 59> Prices{};
};

// A whole "urs*.dat": header, the item records, the index, the catalogue strings.
inline std::string BuildUrs(const std::string &name, const std::vector<UrsRecord> &records,
                            const std::vector<std::string> &strings = {}, uint16_t version = 1)
{
    Bytes o;
    o.U32(34);
    // The 34 is the length of this text with its closing 0x1A and is also written in front of it;
    // a changed text needs both numbers changed.
    o.b += std::string("Datovy soubor s cenami firmy URS.\x1A", 34);
    o.U16(version);
    o.Text32(name);
    o.U32(static_cast<uint32_t>(records.size()));
    // Remembers where the index position belongs, which is unknown until the records are written.
    // Only the first of the two zeros is patched later.
    const std::size_t indexAt = o.b.size();
    o.U32(0);
    o.U32(0);
    std::vector<uint32_t> offsets;
    for (const auto &r : records) {
        // Offsets count from the start of the file; the index repeats them so that each entry
        // leads to its record.
        offsets.push_back(static_cast<uint32_t>(o.b.size()));
        o.Text32(r.Description);
        o.U32(r.P0);
        for (int i = 0; i < 4; ++i)
            o.U32(0);
        for (auto k : r.Kinds)
            o.U8(k);
        for (auto q : r.Quantities)
            o.U32(q);
        for (auto p : r.Prices)
            o.U32(p);
    }
    o.Patch32(indexAt, static_cast<uint32_t>(o.b.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto &r = records[i];
        o.Text32(r.Name);
        o.U16(r.Class);
        o.U8(r.Group);
        o.U8(r.Third);
        o.U32(r.Fourth);
        o.Text32("");
        o.U32(offsets[i]);
    }
    o.U32(static_cast<uint32_t>(strings.size()));
    for (const auto &s : strings)
        o.Text32(s);
    return o.b;
}

struct RtsRecord {
    std::string Code;
    uint8_t Level = 0;
    std::array<uint32_t, 10> Prices{};
    uint16_t Kind = 0;
    uint16_t ShareTable = 255;
    uint16_t NameGroup = 0;
    std::string Name;
};

// Shares in tenths of a percent by KMCH, then element.
using RtsShares = std::array<std::array<uint16_t, 59>, 10>;
using RtsNames = std::array<std::string, 9>;

// A whole "rts*.dat".
inline std::string BuildRts(const std::string &name, const std::vector<RtsRecord> &records,
                            const std::vector<RtsShares> &tables = {}, const std::vector<RtsNames> &groups = {RtsNames{}})
{
    Bytes o;
    // The signature is 23 bytes with no length in front. The space after \xFD also ends the hex
    // escape, which a following hex digit would extend.
    o.b += std::string("Datov\xFD soubor RTS Brno\x1A", 23);
    o.U8(0);
    o.U16(0);
    o.Text16(name);
    // The count has 16 bits, so more than 65535 records would be cut off silently.
    o.U16(static_cast<uint32_t>(records.size()));
    o.U32(0);
    const std::size_t endAt = o.b.size();
    o.U32(0);
    o.U32(0);
    for (const auto &r : records) {
        // The terminating zero is part of the counted length: a code of three characters is stored
        // with length 4.
        o.Text32(r.Code + std::string(1, '\0'));
        o.U8(r.Level);
        for (auto p : r.Prices)
            o.U32(p);
        o.U16(r.Kind);
        o.U16(r.ShareTable);
        o.U16(r.NameGroup);
    }
    // Names follow in a second pass with nothing but their order to tie them to the records, so
    // both loops must run alike.
    for (const auto &r : records)
        o.Nul(r.Name);
    o.Patch32(endAt, static_cast<uint32_t>(o.b.size()));
    o.U16(static_cast<uint32_t>(tables.size()));
    // Stored by element first, the reverse of the array's index order, hence t[k][e] with k in the
    // inner loop.
    for (const auto &t : tables)
        for (int e = 0; e < 59; ++e)
            for (int k = 0; k < 10; ++k)
                o.U16(t[k][e]);
    o.U16(static_cast<uint32_t>(groups.size()));
    for (const auto &g : groups)
        for (const auto &n : g)
            o.Nul(n);
    return o.b;
}

}  // namespace thutest
