// An item read and written again and again by name (the rules' figures, row after row of a
// list): the name is taken apart once and the item looked for where it was found last, so a
// read costs a name comparison instead of a path walk and a look-up. Reads and writes behave
// as the named accessors of TQXDataObject with the same name (fallbacks included).
#pragma once

#include "QXDataObject.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class TQXItemRef {
public:
    // name: a static text, kept by reference.
    explicit TQXItemRef(const char *name);

    const char *Name() const { return FName; }

    bool &Bool(TQXDataObject &object) const;
    uint8_t &Byte(TQXDataObject &object) const;
    double &Double(TQXDataObject &object) const;
    TQXString &String(TQXDataObject &object) const;
    // The value when the object holds a double of that name; null otherwise.
    double *FindDouble(TQXDataObject &object) const { return static_cast<double *>(Find(object, QX_DOUBLE)); }

    void SetBool(TQXDataObject &object, bool value) const;
    void SetDouble(TQXDataObject &object, double value) const;
    void SetString(TQXDataObject &object, const TQXString &value) const;

private:
    void *Find(TQXDataObject &object, uint8_t code) const;

    const char *FName;
    std::size_t FLength;
    bool FPath;  // a dotted name is a path: always the general accessors
    // where the item was found last (TQXDataMirror::SimpleItem); any thread may move it
    mutable std::atomic<uint64_t> FPlace{0};
};
