// Root object of the class library, its class registry, selection tables, no-value
// sentinels and the 32-bit time stamp.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <vector>

class TStream;
class TQXConsistList;
class TQXBasic;

// Registry key handle: a predefined root key or a key opened by TQXRegistry.
struct TQXRegKey;
using HKEY = TQXRegKey *;

using TQXCreateProc = TQXBasic *(*)();
using TQXCopyProc = TQXBasic *(*)(const TQXBasic *);

// One registered class. Names are kept by pointer: they must be static texts.
struct TQXClassDesc {
    const char *Name = nullptr;
    const char *ParentName = nullptr;
    TQXClassDesc *Parent = nullptr;
    std::vector<TQXClassDesc *> Children;
    TQXCreateProc Create = nullptr;
    TQXCopyProc Copy = nullptr;
};

// Handle of a registered class; null when the class is not registered. Owns nothing.
class TQXClass {
public:
    TQXClass() = default;
    TQXClass(const TQXClass &) = default;
    TQXClass &operator=(const TQXClass &) = default;
    explicit TQXClass(const TQXBasic *object);
    explicit TQXClass(const char *name) : FDesc(FindClass(name)) {}
    explicit TQXClass(TQXClassDesc *desc) : FDesc(desc) {}

    // Registers a class; a class registered before its parent is linked when the parent arrives.
    static TQXClassDesc *RegistryClass(const char *name, const char *parentName,
                                       TQXCreateProc create, TQXCopyProc copy);
    // First registered description of that name (case-sensitive), or null.
    static TQXClassDesc *FindClass(const char *name);
    // All descriptions in registration order; the registry owns them.
    static const std::vector<TQXClassDesc *> &Registry();

    TQXClassDesc *Desc() const { return FDesc; }
    bool IsNull() const { return FDesc == nullptr; }
    // Never null: "" for a null handle.
    const char *GetName() const;
    // other is a proper ancestor of this class.
    bool IsParent(const TQXClass &other) const;
    // other is a proper descendant of this class.
    bool IsChild(const TQXClass &other) const;
    // A new empty instance owned by the caller; null for a null handle. Throws EQXException
    // when the class has no create callback.
    TQXBasic *CreateInstance() const;

    bool operator==(const TQXClass &other) const { return FDesc == other.FDesc; }

private:
    TQXClassDesc *FDesc = nullptr;
};

// Root of every polymorphic value object of the library.
class TQXBasic {
public:
    static TQXClassDesc *class_desc;

    TQXBasic() = default;
    TQXBasic(const TQXBasic &) = default;
    TQXBasic &operator=(const TQXBasic &) = default;
    // Announces its removal (QXLifetime.h): a holder that heard nothing before still hears.
    virtual ~TQXBasic();

    virtual TQXClassDesc *_get_class_desc() const { return class_desc; }
    // Adds what it finds to the list; callers judge by the list, not by the flag.
    virtual bool IsConsistent(TQXConsistList &list);
    virtual void Write(TStream &stream) const;
    virtual void Read(TStream &stream);
    virtual void BasicAssign(const TQXBasic *other);
    // Mirror of the object's record as the values "data" and "data_size" of a registry key.
    virtual void WriteToRegistry(HKEY root, const TQXString &key) const;
    virtual void ReadFromRegistry(HKEY root, const TQXString &key);
    virtual void *GetInternalData() { return nullptr; }

    // Never null: "" when the class is not registered.
    const char *GetName() const;
    // A deep copy owned by the caller; throws EQXException when the class has no copy callback.
    TQXBasic *Duplicate() const;
};

// Registers TQXBasic; safe to call more than once.
void RegisterQXDefs();

// No-value sentinels: one value per numeric width means "nothing entered".
inline bool is_NaN(int8_t v) { return v == INT8_MIN; }
inline bool is_NaN(uint8_t v) { return v == UINT8_MAX; }
inline bool is_NaN(int16_t v) { return v == INT16_MIN; }
inline bool is_NaN(uint16_t v) { return v == UINT16_MAX; }
inline bool is_NaN(int32_t v) { return v == INT32_MIN; }
inline bool is_NaN(uint32_t v) { return v == UINT32_MAX; }
inline bool is_NaN(int64_t v) { return v == INT64_MIN; }
inline bool is_NaN(uint64_t v) { return v == UINT64_MAX; }
inline bool is_NaN(double v) { return v != v; }

// The quiet NaN 0x7FF8000000000000: the no-value value of doubles.
extern const double NaNValue;

// Selection-table entry. Reserved ids open and close a group and end the table.
struct SelItem {
    int32_t id;
    const char *text;
    const void *data;
    int16_t image;  // -1: no picture
};

constexpr int32_t SEL_GROUP_BEGIN = static_cast<int32_t>(0xFFFF0000u);
constexpr int32_t SEL_GROUP_END = static_cast<int32_t>(0xFFFF0001u);
constexpr int32_t SEL_TABLE_END = static_cast<int32_t>(0xFFFF0002u);

// First entry with that id before the table's end, or null.
const SelItem *FindSelItem(int32_t id, const SelItem *table);

// Grows with time but counts every month as 31 days and every year as 372; wraps modulo 2^32.
uint32_t GetTimeStamp();
