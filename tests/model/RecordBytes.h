// Record bytes written by hand, as the class library lays them out (docs/records.md), for
// fixtures that must not depend on the writer.
#pragma once

#include "QXDataClass.h"

#include <cstdint>
#include <string>

namespace recordbytes {

struct TBytes {
    std::string B;
    TBytes &U8(uint8_t v)
    {
        B += char(v);
        return *this;
    }
    TBytes &U16(uint16_t v)
    {
        B += char(v);
        B += char(v >> 8);
        return *this;
    }
    TBytes &U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            B += char(v >> (8 * i));
        return *this;
    }
    // A u32 length and the bytes (Windows-1250 for Czech texts).
    TBytes &Text(const std::string &t)
    {
        U32(uint32_t(t.size()));
        B += t;
        return *this;
    }
    // Class name, version 0 and the number of item entries that follow.
    TBytes &Head(const std::string &cls, uint32_t items) { return Text(cls).U16(0).U32(items); }
    // An item entry's name, type and flag byte; its value follows.
    TBytes &Item(const std::string &name, uint8_t type)
    {
        Text(name);
        B += char(type);
        B += char(QX_FLAG_VALID);
        return *this;
    }
    TBytes &String(const std::string &name, const std::string &value) { return Item(name, QX_STRING).Text(value); }
    TBytes &Dword(const std::string &name, uint32_t value) { return Item(name, QX_DWORD).U32(value); }
    // A list of n data-object elements: each element's record follows its class name.
    TBytes &List(const std::string &name, uint16_t n) { return Item(name, QX_LIST).U16(0).U16(n); }
    TBytes &Element() { return Text("TQXDataClassObject"); }
};

}  // namespace recordbytes
