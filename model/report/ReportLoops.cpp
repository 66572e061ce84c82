// The loops of report templates over the document: parts, sections holding valued objects,
// the objects of a section and the methods of an object, for the current and the future
// state. Each loop answers its pseudo-fields ("Section", "OBJECT_NAME", ...) through shared
// answer values, so an answer is valid only until the next lookup.
#include "KatastrData.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXReporter.h"
#include "ReportFunctions.h"
#include "ReportInternal.h"

#include <cstring>
#include <memory>

using namespace reportdata;

namespace {

// Walks the document tree for the report engine, with a callback for each kind of loop: Start
// finds the list and its length, Next moves on, and Name answers the fields a template asks for in
// between. The position lives in the engine's TForItem, where Aux is the raw place in the walked
// list and Count the number of passes. Loops nest through the data stack: the part and the section
// found there decide which objects qualify. The answers share one static set of slots, so only one
// merge at a time can use this code.
struct TAnswers {
    bool Bool = false;
    TQXString Text;
    void *Pointer = nullptr;
    TQXBasic *Basic = nullptr;
    TQXDataObject *Data = nullptr;
};

// The slots are static because the engine gets an address and not a value; a local would be gone
// before it is read.
TAnswers &Answers()
{
    static TAnswers answers;
    return answers;
}

// Stands for all parts together: the last pass of the part loop.
TQXDataClassObject &AllParts()
{
    static TQXDataClassObject all(TQXDataClass::FindDataClass("DC_PART"));
    // The static object may be built before DC_PART is registered. The lookup is then repeated on
    // later calls until it finds a class, and the Id is set only once there is one.
    if (all.GetDataClass() == nullptr)
        all.SetDataClass(TQXDataClass::FindDataClass("DC_PART"));
    if (all.GetDataClass() != nullptr)
        all.SetDword("Id", PART_INDEX_ALL);
    return all;
}

// The Answer functions share one pattern: store the value in its slot, set the type, return the
// slot's address. That address is never null, so a loop with nothing to answer has to return null
// itself.
void *AnswerBool(bool value, unsigned char &type)
{
    Answers().Bool = value;
    type = QX_BOOL;
    return &Answers().Bool;
}

void *AnswerText(const TQXString &value, unsigned char &type)
{
    // The text is copied because callers pass temporaries, such as the result of StringItem, which
    // end with the call.
    Answers().Text = value;
    type = QX_STRING;
    // String values are handed out as a pointer to the text.
    static TQXString *text = nullptr;
    text = &Answers().Text;
    return &text;
}

void *AnswerPointer(void *value, unsigned char &type)
{
    Answers().Pointer = value;
    type = QX_POINTER;
    return &Answers().Pointer;
}

void *AnswerBasic(TQXBasic *value, unsigned char &type)
{
    Answers().Basic = value;
    type = QX_BASIC;
    return &Answers().Basic;
}

void *AnswerData(TQXDataObject *value, unsigned char &type)
{
    Answers().Data = value;
    type = QX_DATAOBJECT;
    return &Answers().Data;
}

bool Is(const char *name, const char *what)
{
    return name && std::strcmp(name, what) == 0;
}

// List is also a sign: where it stays null after Start, the loop has no list to walk, and the
// later steps test for that.
void Restart(TForItem *loop)
{
    loop->Index = 0;
    loop->Aux = 0;
    loop->Count = 0;
    loop->List = nullptr;
}

// ---- PART ---------------------------------------------------------------------------------

bool LastPartPass(const TForItem *loop)
{
    // With two parts Count is 3: passes 0 and 1 show the parts, pass 2 shows all parts together.
    // Without a list the single pass is this one.
    return loop->List == nullptr || loop->Aux >= loop->Count - 1;
}

TQXDataObject *PartData(TForItem *loop)
{
    if (LastPartPass(loop))
        return &AllParts();
    auto *part = dynamic_cast<TQXPart *>(static_cast<TQXList *>(loop->List)->GetItem(uint16_t(loop->Aux)));
    return part ? &part->Data : nullptr;
}

void *PartLoop(TForFceMode mode, TForItem *loop, const char *name, unsigned char &type, TDataStack *stack)
{
    if (loop == nullptr)
        return nullptr;
    switch (mode) {
    case ffmStart: {
        Restart(loop);
        TQXReview *review = ReportReview(stack);
        if (review == nullptr)
            return nullptr;
        // Kind 0 means a document not divided into parts: List stays null and one pass runs over
        // AllParts. MakeFilter tests the same item, so that pass takes objects whatever their part
        // index.
        if (UnsignedItem(&review->Data, "Druh casti", 0) == 0) {
            loop->Count = 1;
            return nullptr;
        }
        loop->List = &review->Parts;
        loop->Count = review->Parts.GetSize() + 1;
        // A division with no parts entered still has Count 1, the pass for all parts together,
        // although Start returns null.
        return review->Parts.IsEmpty() ? nullptr : PartData(loop);
    }
    // Next has no end of its own: past the last pass LastPartPass stays true and AllParts is
    // returned again. Count is what bounds the loop.
    case ffmNext:
        ++loop->Index;
        ++loop->Aux;
        return PartData(loop);
    case ffmName:
        if (Is(name, "IS_PARTS"))
            return AnswerBool(loop->List != nullptr, type);
        if (Is(name, "NO_PARTS"))
            return AnswerBool(loop->List == nullptr, type);
        if (Is(name, "Part"))
            return AnswerData(PartData(loop), type);
        if (Is(name, "PART_NAME"))
            return AnswerText(LastPartPass(loop) ? TQXString("Bez rozlišení části"_cz)
                                                 : StringItem(PartData(loop), "Název"_cz),
                              type);
        return DefaultForFce(ffmName, loop, name, type, stack);
    }
    return nullptr;
}

// ---- qualifying objects --------------------------------------------------------------------

struct TFilter {
    TQXMSection *Section = nullptr;
    bool NeedUsed = true;
    // While this is false, PartId is ignored.
    bool ByPart = false;
    uint32_t PartId = 0;
};

TFilter MakeFilter(TDataStack *stack, TQXReview *review, TQXMSection *section, bool needUsed)
{
    TFilter f;
    f.Section = section;
    f.NeedUsed = needUsed;
    TQXDataObject *part = FindPart(stack);
    // In the last pass of the part loop the part's Id is PART_INDEX_ALL. The filter then takes the
    // objects whose own part index holds that value, not the objects of every part.
    if (part && review && UnsignedItem(&review->Data, "Druh casti", 0) != 0) {
        f.ByPart = true;
        f.PartId = UnsignedItem(part, "Id", 0);
    }
    return f;
}

bool Qualifies(TQXBasic *element, const TFilter &f)
{
    auto *o = dynamic_cast<TQXObject *>(element);
    // The section must be tested before its Id is read below; without a section nothing qualifies.
    if (o == nullptr || f.Section == nullptr)
        return false;
    if (StringItem(&o->Data, "Section id") != f.Section->Id)
        return false;
    if (f.NeedUsed && !BoolItem(&o->Data, "Is used"))
        return false;
    // An object without a part index reads as 0xFFFFFFFF and a part without an Id as 0, so two
    // missing values do not match each other.
    return !f.ByPart || UnsignedItem(&o->Data, "Part index", 0xFFFFFFFF) == f.PartId;
}

bool SectionHasObjects(TQXList *objects, const TFilter &f)
{
    for (uint16_t i = 0; objects && i < objects->GetSize(); ++i)
        if (Qualifies(objects->GetItem(i), f))
            return true;
    return false;
}

// ---- SECTION, SECTIONPUDA, SECTIONF -------------------------------------------------------

struct TSectionKind {
    const char *Bundle;
    bool NeedUsed;
    bool FarmlandOnly;
    const char *State;
};

// The caller must have checked the review and its methodology and must keep i below the number of
// sections. A section counts when its group is valued and at least one object qualifies, so a
// template prints no heading without objects under it.
bool SectionCounts(TDataStack *stack, TQXReview *review, const TSectionKind &k, size_t i)
{
    TQXMSection *s = review->Methodology->Sections[i];
    if (s == nullptr || (k.FarmlandOnly && !IsFarmlandGroup(s->GroupCode)) || !ValuesSectionGroup(review, s->GroupCode))
        return false;
    return SectionHasObjects(ListItem(&review->Data, k.Bundle), MakeFilter(stack, review, s, k.NeedUsed));
}

template <const TSectionKind &K>
void *SectionLoop(TForFceMode mode, TForItem *loop, const char *name, unsigned char &type, TDataStack *stack)
{
    if (loop == nullptr)
        return nullptr;
    switch (mode) {
    case ffmStart: {
        // Start only counts the sections and finds the first. It returns null because a section is
        // answered by name, as a pointer, and not as a data object.
        Restart(loop);
        TQXReview *review = ReportReview(stack);
        if (review == nullptr || review->Methodology == nullptr)
            return nullptr;
        loop->List = review;
        const auto &sections = review->Methodology->Sections;
        bool first = true;
        for (size_t i = 0; i < sections.size(); ++i) {
            if (!SectionCounts(stack, review, K, i))
                continue;
            // Aux holds the index among all sections, not among the counted ones. If sections 1
            // and 4 count, Aux starts at 1 and Count becomes 2.
            if (first)
                loop->Aux = int32_t(i);
            first = false;
            ++loop->Count;
        }
        return nullptr;
    }
    case ffmNext: {
        ++loop->Index;
        ++loop->Aux;
        auto *review = static_cast<TQXReview *>(loop->List);
        if (review == nullptr || review->Methodology == nullptr)
            return nullptr;
        const auto &sections = review->Methodology->Sections;
        // This is the test Start counted with, so both agree on the sections as long as the
        // enclosing part on the stack is the same. From section 1 it passes over 2 and 3 and stops
        // at 4.
        while (size_t(loop->Aux) < sections.size() && !SectionCounts(stack, review, K, size_t(loop->Aux)))
            ++loop->Aux;
        return nullptr;
    }
    case ffmName: {
        auto *review = static_cast<TQXReview *>(loop->List);
        TQXMSection *section = nullptr;
        // Once no further section counts, Aux equals the number of sections, section stays null
        // and the section fields have no answer.
        if (review && review->Methodology && size_t(loop->Aux) < review->Methodology->Sections.size())
            section = review->Methodology->Sections[size_t(loop->Aux)];
        if (Is(name, "Section"))
            return section ? AnswerPointer(section, type) : nullptr;
        if (Is(name, "SECTION_NAME"))
            return section ? AnswerText(section->Description, type) : nullptr;
        if (Is(name, "StavSB"))
            return AnswerText(K.State, type);
        return DefaultForFce(ffmName, loop, name, type, stack);
    }
    }
    return nullptr;
}

// These are passed to SectionLoop as template arguments by reference, so they must stay objects of
// static storage. The current state asks for used objects; the future state also takes those not
// marked as used.
const TSectionKind kSection{"Objects", true, false, "Současný stav"_cz};
const TSectionKind kSectionPuda{"Objects", true, true, "Současný stav"_cz};
const TSectionKind kSectionF{"ObjectsF", false, false, "Budoucí stav"_cz};

// ---- OBJECT, OBJECTF ------------------------------------------------------------------------

// The element of the walked list at the loop's position.
template <class T> T *CurrentOf(TForItem *loop)
{
    auto *list = static_cast<TQXList *>(loop->List);
    // A position outside the list gives null, and so does an element of another type. This is how
    // the object and method loops notice their end.
    if (list == nullptr || loop->Aux < 0 || loop->Aux >= list->GetSize())
        return nullptr;
    return dynamic_cast<T *>(list->GetItem(uint16_t(loop->Aux)));
}

TQXObject *ObjectAt(TForItem *loop)
{
    return CurrentOf<TQXObject>(loop);
}

template <bool Future>
void *ObjectLoop(TForFceMode mode, TForItem *loop, const char *name, unsigned char &type, TDataStack *stack)
{
    if (loop == nullptr)
        return nullptr;
    const char *bundle = Future ? "ObjectsF" : "Objects";
    switch (mode) {
    case ffmStart: {
        Restart(loop);
        TQXReview *review = ReportReview(stack);
        TQXMSection *section = FindSection(stack);
        if (review == nullptr || section == nullptr)
            return nullptr;
        // The filter must be the same here and in Next, otherwise Count no longer fits the objects
        // visited.
        const TFilter f = MakeFilter(stack, review, section, !Future);
        TQXList *objects = ListItem(&review->Data, bundle);
        loop->List = objects;
        bool first = true;
        for (uint16_t i = 0; objects && i < objects->GetSize(); ++i) {
            if (!Qualifies(objects->GetItem(i), f))
                continue;
            if (first)
                loop->Aux = i;
            first = false;
            ++loop->Count;
        }
        // With nothing found Aux is still 0, where an object that does not qualify may stand. The
        // test of Count keeps it from being returned.
        TQXObject *o = loop->Count ? ObjectAt(loop) : nullptr;
        return o ? &o->Data : nullptr;
    }
    case ffmNext: {
        ++loop->Index;
        ++loop->Aux;
        TQXReview *review = ReportReview(stack);
        auto *objects = static_cast<TQXList *>(loop->List);
        if (objects == nullptr)
            return nullptr;
        // The filter is not kept between calls but read from the stack again, so section and part
        // must still be the ones Start saw.
        const TFilter f = MakeFilter(stack, review, FindSection(stack), !Future);
        while (loop->Aux < objects->GetSize() && !Qualifies(objects->GetItem(uint16_t(loop->Aux)), f))
            ++loop->Aux;
        TQXObject *o = ObjectAt(loop);
        return o ? &o->Data : nullptr;
    }
    case ffmName: {
        TQXObject *o = ObjectAt(loop);
        if (Is(name, "Object"))
            return o ? AnswerBasic(o, type) : nullptr;
        if (Is(name, "OBJECT_NAME"))
            return o ? AnswerText(StringItem(&o->Data, "Name"), type) : nullptr;
        return DefaultForFce(ffmName, loop, name, type, stack);
    }
    }
    return nullptr;
}

// ---- METHOD, METHODF ------------------------------------------------------------------------

TQXMethod *MethodAt(TForItem *loop)
{
    return CurrentOf<TQXMethod>(loop);
}

void *MethodLoop(TForFceMode mode, TForItem *loop, const char *name, unsigned char &type, TDataStack *stack)
{
    if (loop == nullptr)
        return nullptr;
    switch (mode) {
    case ffmStart: {
        Restart(loop);
        TQXObject *o = ReportObject(stack);
        if (o == nullptr)
            return nullptr;
        loop->List = o->Methods();
        // Methods are not filtered: unused ones are walked too, so Count is simply the length of
        // the list.
        loop->Count = loop->List ? static_cast<TQXList *>(loop->List)->GetSize() : 0;
        TQXMethod *m = MethodAt(loop);
        return m ? &m->Data : nullptr;
    }
    case ffmNext: {
        ++loop->Index;
        ++loop->Aux;
        TQXMethod *m = MethodAt(loop);
        return m ? &m->Data : nullptr;
    }
    case ffmName: {
        TQXMethod *m = MethodAt(loop);
        if (Is(name, "Method"))
            return m ? AnswerBasic(m, type) : nullptr;
        if (Is(name, "METHOD_NAME"))
            return m ? AnswerText(m->Descriptor ? m->Descriptor->ReportName : TQXString(), type) : nullptr;
        // the first error of the method's check: a method with one has no value to print
        if (Is(name, "METHOD_ERROR")) {
            if (m == nullptr)
                return nullptr;
            // An unused method gets an empty text without its check being run.
            if (!m->Used)
                return AnswerText(TQXString(), type);
            TQXConsistList check;
            m->IsConsistent(check);
            TQXString error;
            // The search ends at the first error that has a text; warnings and errors with an
            // empty text are passed over.
            for (unsigned i = 0; i < check.Count() && error.IsEmpty(); ++i)
                if (check.GetItem(i).Kind == ciError)
                    error = check.GetItem(i).Text;
            // printed as a sentence of its own
            if (!error.IsEmpty() && error[error.Length() - 1] != '.')
                error += ".";
            return AnswerText(error, type);
        }
        return DefaultForFce(ffmName, loop, name, type, stack);
    }
    }
    return nullptr;
}

}  // namespace

namespace reportdata {

void RegisterLoops(TQXReporter *reporter)
{
    reporter->InsertForFce(&PartLoop, "PART");
    reporter->InsertForFce(&SectionLoop<kSection>, "SECTION");
    reporter->InsertForFce(&SectionLoop<kSectionPuda>, "SECTIONPUDA");
    reporter->InsertForFce(&ObjectLoop<false>, "OBJECT");
    reporter->InsertForFce(&MethodLoop, "METHOD");
    reporter->InsertForFce(&SectionLoop<kSectionF>, "SECTIONF");
    reporter->InsertForFce(&ObjectLoop<true>, "OBJECTF");
    // METHOD and METHODF share one callback, because the object on the stack already decides which
    // state's methods are walked.
    reporter->InsertForFce(&MethodLoop, "METHODF");
}

}  // namespace reportdata
