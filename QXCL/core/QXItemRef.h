// An item read and written again and again by name (the rules' figures, row after row of a
// list): the name is taken apart once and the item looked for where it was found last, so a
// read costs a name comparison instead of a path walk and a look-up; so does "object.item" of a
// nested data object. Reads and writes behave as the named accessors of TQXDataObject with the
// same name (fallbacks included).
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
    // The value when the object holds a double (a flag) of that name; null otherwise.
    double *FindDouble(TQXDataObject &object) const { return static_cast<double *>(Find(object, QX_DOUBLE)); }
    bool *FindBool(TQXDataObject &object) const { return static_cast<bool *>(Find(object, QX_BOOL)); }

    void SetBool(TQXDataObject &object, bool value) const;
    void SetDouble(TQXDataObject &object, double value) const;
    void SetString(TQXDataObject &object, const TQXString &value) const;

private:
    void *Find(TQXDataObject &object, uint8_t code) const;

    const char *FName;
    std::size_t FLength;
    bool FPath;  // a dotted name is a path: the general accessors, but for "object.item"
    std::size_t FHeadLength = 0;  // "object" of "object.item"; 0 for any other name
    // where the item was found last (TQXDataMirror::SimpleItem); any thread may move it
    mutable std::atomic<uint64_t> FPlace{0};
    mutable std::atomic<uint64_t> FHeadPlace{0};
};
