// The report engine's data stack and its default loop.
#include "QXDataStack.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <cstring>

namespace {

// The answers live here until the next call overwrites them; the engine runs on one thread.
bool SharedFalse = false;
bool SharedTrue = true;
// Answers of FindData are addresses, so the loop variables need storage that outlives the call.
// IS_FIRST, IS_LAST and IS_ONLY_ONE of every loop share this one: read the answer before asking
// for another.
bool LoopBool = false;
uint32_t LoopDword = 0;

// Null both for an index outside the list and for an element that is no TQXDataObject, so
// DefaultForFce reports the two alike.
TQXDataObject *ElementAt(TQXList *list, int32_t index)
{
    if (!list || index < 0 || index >= list->GetSize())
        return nullptr;
    return dynamic_cast<TQXDataObject *>(list->GetItem(static_cast<uint16_t>(index)));
}

} // namespace

void TDataStack::Insert(std::unique_ptr<TDataStackItem> item)
{
    FItems.push_back(std::move(item));
}

void TDataStack::InsertDataObj(TQXDataObject *data)
{
    auto item = std::make_unique<TDataStackItem>();
    item->Kind = dsiDataObject;
    item->Data = data;
    Insert(std::move(item));
}

TDataStackItem *TDataStack::FindLast(DSITyp kind)
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if ((*it)->Kind == kind)
            return it->get();
    return nullptr;
}

void *TDataStack::FindData(const char *name, unsigned char &type)
{
    bool programText = false;
    return FindData(name, type, programText);
}

// Searches from the top down, so names of an inner loop hide those of outer ones; branch and
// include frames answer nothing. The words "true" and "false" come last, so data items of those
// names win.
void *TDataStack::FindData(const char *name, unsigned char &type, bool &programText)
{
    const unsigned char asked = type;
    programText = false;
    if (name) {
        for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
            TDataStackItem &e = **it;
            void *p = nullptr;
            if (e.Kind == dsiDataObject) {
                // A failed lookup may have overwritten type, so each try starts again from the
                // caller's value.
                type = asked;
                if (e.Data)
                    p = e.Data->GetData(name, type, 0xFFFF);
                programText = p && e.ProgramTexts;
            } else if (e.Kind == dsiFor) {
                // The loop function answers first, then the current element, then the built-in
                // loop variables. With a custom loop function an element's own COUNT therefore
                // hides the built-in one; with DefaultForFce the built-in one wins.
                if (e.ForFce) {
                    type = asked;
                    p = e.ForFce(ffmName, e.ForItem.get(), name, type, this);
                    // DefaultForFce only answers with counters and flags, which are no program
                    // texts.
                    programText = p && e.ForFce != &DefaultForFce;
                }
                if (!p && e.Data) {
                    type = asked;
                    p = e.Data->GetData(name, type, 0xFFFF);
                }
                if (!p) {
                    type = asked;
                    p = DefaultForFce(ffmName, e.ForItem.get(), name, type, this);
                }
            }
            if (p)
                return p;
        }
        if (std::strcmp(name, "false") == 0) {
            type = QX_BOOL;
            return &SharedFalse;
        }
        if (std::strcmp(name, "true") == 0) {
            type = QX_BOOL;
            return &SharedTrue;
        }
    }
    type = 0;
    return nullptr;
}

void TDataStack::PurgeDataStack(unsigned char mode)
{
    while (!FItems.empty()) {
        const DSITyp kind = FItems.back()->Kind;
        if (kind == dsiDataObject) {
            FItems.pop_back();
            continue;
        }
        // With a loop, two data objects above it and mode 0, both objects go and the loop stays;
        // mode 7 removes the loop too.
        if (kind != dsiFor || mode == 7)
            FItems.pop_back();
        break;
    }
}

void TDataStack::PopTo(int32_t count)
{
    // A negative count is taken as 0; otherwise the loop would go on popping an empty vector.
    while (static_cast<int32_t>(FItems.size()) > std::max(count, 0))
        FItems.pop_back();
}

void TDataStack::ClearDataStack()
{
    while (!FItems.empty())
        FItems.pop_back();
}

void *DefaultForFce(TForFceMode mode, TForItem *loop, const char *name, unsigned char &type, TDataStack *stack)
{
    if (!loop)
        return nullptr;
    switch (mode) {
    case ffmStart: {
        // Reset before the lookup, so a missing list or a wrong item type leaves a loop with Count
        // 0.
        loop->Index = 0;
        loop->Count = 0;
        loop->List = nullptr;
        unsigned char t = 0;
        void *p = stack ? stack->FindData(loop->ArgName, t) : nullptr;
        if (!p || (t != QX_LIST && t != QX_BUNDLE))
            return nullptr;
        // The value of a List or Bundle item is itself a pointer, hence the double indirection; it
        // may be null, which gives an empty loop.
        TQXList *list = *static_cast<TQXList **>(p);
        loop->List = list;
        loop->Count = list ? list->GetSize() : 0;
        return ElementAt(list, 0);
    }
    case ffmName: {
        if (!name)
            return nullptr;
        // The tests don't return early, so a later match overrides an earlier one: a loop named
        // "INDEX" answers with its own number from 1.
        void *answer = nullptr;
        if (std::strcmp(name, "IS_FIRST") == 0) {
            LoopBool = loop->Index == 0;
            answer = &LoopBool;
            type = QX_BOOL;
        }
        if (std::strcmp(name, "IS_LAST") == 0) {
            LoopBool = loop->Count == loop->Index + 1;
            answer = &LoopBool;
            type = QX_BOOL;
        }
        if (std::strcmp(name, "IS_ONLY_ONE") == 0) {
            LoopBool = loop->Count == 1;
            answer = &LoopBool;
            type = QX_BOOL;
        }
        if (std::strcmp(name, "COUNT") == 0) {
            LoopDword = static_cast<uint32_t>(loop->Count);
            answer = &LoopDword;
            type = QX_DWORD;
        }
        if (std::strcmp(name, "INDEX") == 0) {
            LoopDword = static_cast<uint32_t>(loop->Index);
            answer = &LoopDword;
            type = QX_DWORD;
        }
        // The loop's own name counts from 1, INDEX from 0: on the second element INDEX is 1 and
        // the name gives 2.
        if (loop->LoopName && std::strcmp(name, loop->LoopName) == 0) {
            LoopDword = static_cast<uint32_t>(loop->Index + 1);
            answer = &LoopDword;
            type = QX_DWORD;
        }
        return answer;
    }
    case ffmNext:
        ++loop->Index;
        return ElementAt(static_cast<TQXList *>(loop->List), loop->Index);
    }
    return nullptr;
}
