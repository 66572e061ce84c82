// TQXList: the library's container of polymorphic objects, and TQXListPtr, the cursor that
// walks it.
//
// The list keeps, per element, whether it owns the element (deletes it when the element is
// removed or the list is cleared) or only borrows it. Indexes and counts are 16-bit: a list
// holds at most 65 535 elements, and 0xFFFF as an insertion position means the end. It is
// stored by class name per element and recreated through the class registry (docs/streams.md).
#pragma once

#include "QXDefs.h"

#include <cstdint>
#include <vector>

class TQXList;

// Cursor over a list: {index, list}.
class TQXListPtr {
public:
    TQXListPtr() = default;
    TQXListPtr(uint16_t index, TQXList *list) : Index(index), List(list) {}

    void Set(uint16_t index, TQXList *list)
    {
        Index = index;
        List = list;
    }
    void Assign(const TQXListPtr *other) { *this = *other; }
    void Assign(const TQXListPtr &other) { *this = other; }
    inline bool IsEnd() const;
    inline void Next();
    inline TQXBasic *GetItem() const;

    uint16_t Index = 0;
    TQXList *List = nullptr;
};

// Less-than test of Sort.
using TQXLessProc = bool (*)(TQXBasic *left, TQXBasic *right);
// Reads one element of a list stored without its class layout (installed by the data-object
// module for its data-class objects).
using TQXReadUnknownProc = void (*)(TQXBasic *element, TStream &stream);

class TQXList : public TQXBasic {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    TQXList() = default;
    // Deep: every element is duplicated through its registered copy callback; the copies
    // are owned by the new list.
    TQXList(const TQXList &other);
    TQXList &operator=(const TQXList &) = delete;
    ~TQXList() override;

    static TQXBasic *CreateObj();
    static TQXBasic *CopyObj(const TQXBasic *other);

    uint16_t GetSize() const { return static_cast<uint16_t>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    // EQXException "List index out of bounds" past the end.
    TQXBasic *GetItem(uint16_t index) const;
    // The element at index is borrowed, not owned.
    bool IsReference(uint16_t index) const;
    // One cursor shared by all lists, set to {index, this}: copy it at once.
    TQXListPtr *GetPtr(uint16_t index);

    // Before the element at index; 0xFFFF or any index past the end appends.
    void Insert(TQXBasic *object, uint16_t index = 0xFFFF);
    void InsertRef(TQXBasic *object, uint16_t index = 0xFFFF);
    // Next to the first element equal (by pointer) to anchor; appended when it is absent.
    void InsertAfter(TQXBasic *object, const TQXBasic *anchor);
    void InsertRefAfter(TQXBasic *object, const TQXBasic *anchor);
    void InsertBefore(TQXBasic *object, const TQXBasic *anchor);
    void InsertRefBefore(TQXBasic *object, const TQXBasic *anchor);

    // Takes the element out without deleting it.
    TQXBasic *Extract(uint16_t index);
    // Returns object whether or not it was in the list.
    TQXBasic *Extract(TQXBasic *object);
    // Takes the element out and deletes it when the list owns it (announcing its removal
    // first, QXLifetime.h); false when it is absent.
    bool Remove(TQXBasic *object);
    // Takes the element at index out and deletes it when the list owns it.
    bool Remove(uint16_t index);
    // Empties the list from the end; with del the owned elements are deleted last-first.
    void Clear(bool del = true);

    // Clears, then appends an owned copy of every source element as a data-class object
    // (the elements must be data objects).
    void Assign(const TQXList *source);
    // Clears without deleting, then borrows every source element.
    void AssignRef(const TQXList *source);
    // Moves every source element to the end, keeping its kind; returns how many moved.
    uint16_t ExtractFrom(TQXList *source, bool clear);
    // Quicksort (not stable); each element keeps its own kind.
    void Sort(TQXLessProc less);

    void Write(TStream &stream) const override;
    void Read(TStream &stream) override { Read(stream, false); }
    // unknownLayout: elements are read by the installed unknown-layout reader.
    void Read(TStream &stream, bool unknownLayout);

    // Returns the reader installed before.
    static TQXReadUnknownProc SetReadUnknownProc(TQXReadUnknownProc proc);

private:
    void InsertAt(TQXBasic *object, std::size_t position, bool reference);
    bool TakeOut(std::size_t index);
    std::size_t IndexOf(const TQXBasic *object) const;
    void CheckIndex(uint16_t index) const;
    void SortRange(int lo, int hi);

    struct Entry {
        TQXBasic *Object;
        bool Reference;
    };
    std::vector<Entry> FItems;
    TQXLessProc FCompare = nullptr;
};

// Registers TQXList (and TQXBasic); safe to call more than once.
void RegisterQXList();

inline bool TQXListPtr::IsEnd() const
{
    return !List || Index >= List->GetSize();
}

inline void TQXListPtr::Next()
{
    if (List && Index < List->GetSize())
        ++Index;
}

inline TQXBasic *TQXListPtr::GetItem() const
{
    return List->GetItem(Index);
}
