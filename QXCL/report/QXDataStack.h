// TDataStack: the report engine's stack of data objects, loop frames and branch frames,
// through which template names resolve to values; and the callback types through which
// the report functions plug into the template language.
//
// Values are what TQXDataObject::GetData gives: the address of the item's value. For
// String, Expression, File, RichString, RichText, List and Bundle items that value is a
// pointer to the object (TQXString**, TQXList** ...); numbers and Bool are in place.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TQXDataObject;
class TDataStack;
struct TForItem;

enum TForFceMode : uint8_t { ffmStart = 0, ffmName = 1, ffmNext = 2 };

using TFuncFce = TQXDataObject *(*)(TDataStack *stack);
using TIfFce = bool (*)(const char *argument, TDataStack *stack, const char *extra);
using TForFce = void *(*)(TForFceMode mode, TForItem *loop, const char *name, unsigned char &type,
                          TDataStack *stack);

// State of one running loop.
struct TForItem {
    const char *ArgName = nullptr;  // list name or the loop function's argument (borrowed)
    const char *LoopName = nullptr; // the loop's own name (borrowed)
    void *List = nullptr;           // the collection (a TQXList for DefaultForFce)
    int32_t Index = 0;
    int32_t Aux = 0;
    int32_t Count = 0;
    int32_t StartPos = 0; // position of the for command's marker in the template store
};

enum DSITyp : uint8_t { dsiDataObject = 0, dsiFor = 1, dsiIf = 2, dsiInclude = 3 };

struct TDataStackItem {
    DSITyp Kind = dsiDataObject;
    TQXDataObject *Data = nullptr; // borrowed; for dsiFor the current element
    TForFce ForFce = nullptr;
    std::unique_ptr<TForItem> ForItem; // dsiFor
    int32_t ReturnPos = 0;             // dsiInclude
    // The object was made by a report function: its texts are the program's own (code-list
    // texts with their superscript notation), not what a user typed.
    bool ProgramTexts = false;
};

// Entries are owned by the stack; the data objects they refer to are not.
class TDataStack {
public:
    TDataStack() = default;
    TDataStack(const TDataStack &) = delete;
    TDataStack &operator=(const TDataStack &) = delete;

    void Insert(std::unique_ptr<TDataStackItem> item);
    void InsertDataObj(TQXDataObject *data);
    // The topmost entry of the kind, or null.
    TDataStackItem *FindLast(DSITyp kind);
    // The value of a name: the address and, in type, its item type code; null and
    // type 0 when nothing knows it. A non-zero type on entry is passed on to the
    // data objects, which do not compare it with the item's type.
    void *FindData(const char *name, unsigned char &type);
    // The same; programText tells whether a report function answered (a data object it
    // made, or a loop function's own name) rather than the caller's data.
    void *FindData(const char *name, unsigned char &type, bool &programText);
    // Pops data objects down to the nearest frame, then that frame: a loop frame only
    // with mode 7, branch and include frames always.
    void PurgeDataStack(unsigned char mode);
    void ClearDataStack();
    // Pops entries of every kind until at most count remain.
    void PopTo(int32_t count);

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // 0 is the top.
    TDataStackItem *Item(int32_t index) { return FItems[FItems.size() - 1 - static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<TDataStackItem>> FItems; // top at the back
};

// The engine's own loop over a List or Bundle item named by the loop's ArgName. Any
// other item type counts as an empty loop.
void *DefaultForFce(TForFceMode mode, TForItem *loop, const char *name, unsigned char &type,
                    TDataStack *stack);
