// The owning list: insertion, removal, sorting and its stream form.
//
// Stream form (little-endian):
//   offset  size  meaning
//   0       2     version, 0 (any other version: the reader stops after these 2 bytes)
//   2       2     element count n
//   4       ...   n times: u32 class-name length L, L bytes of the registered class name
//                 (Windows-1250, no terminator), then the element's own stream form
// Ownership is not stored: every element read is owned.
#include "QXList.h"

#include "QXException.h"
#include "QXHooks.h"
#include "QXLifetime.h"
#include "QXStream.h"
#include "Streams.h"

#include <cstring>
#include <memory>
#include <utility>

TQXClassDesc *TQXList::class_desc = nullptr;

namespace {

TQXListPtr gSharedPtr;
TQXReadUnknownProc gReadUnknown = nullptr;

constexpr std::size_t kMaxElements = 0xFFFF;
// Lists nest through the objects they hold; legitimate documents nest a few levels. The
// bound keeps a damaged stream from exhausting the stack.
constexpr int kMaxNesting = 200;
thread_local int gReadDepth = 0;

struct NestingGuard {
    NestingGuard()
    {
        if (gReadDepth >= kMaxNesting)
            throw EQXException("Seznamy jsou vnořeny příliš hluboko"_cz);
        ++gReadDepth;
    }
    ~NestingGuard() { --gReadDepth; }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;
};

TQXString ReadClassName(TStream &stream)
{
    TQXString name;
    name.Read(stream);
    return name;
}

// The stored name must equal a registered one byte for byte, a NUL inside included.
TQXBasic *CreateElement(const TQXString &name)
{
    TQXClassDesc *desc = TQXClass::FindClass(name.ToCharPtr());
    if (desc == nullptr || std::strlen(desc->Name) != name.Length()) {
        TQXString message;
        message.PrintF("Neznámá třída prvku seznamu: \"%s\""_cz, name.ToCharPtr());
        throw EQXException(message);
    }
    return TQXClass(desc).CreateInstance();
}

}  // namespace

TQXList::TQXList(const TQXList &other) : TQXBasic(other)
{
    FItems.reserve(other.FItems.size());
    for (const Entry &e : other.FItems) {
        std::unique_ptr<TQXBasic> copy(e.Object ? e.Object->Duplicate() : nullptr);
        FItems.push_back({copy.get(), false});
        copy.release();
    }
}

TQXList::~TQXList()
{
    if (!FItems.empty())
        Clear(true);
}

TQXBasic *TQXList::CreateObj()
{
    return new TQXList();
}

TQXBasic *TQXList::CopyObj(const TQXBasic *other)
{
    return new TQXList(*static_cast<const TQXList *>(other));
}

void TQXList::CheckIndex(uint16_t index) const
{
    if (index >= FItems.size()) {
        TQXString message;
        message.PrintF("Index seznamu je mimo rozsah (%u)"_cz, unsigned(index));
        throw EQXException(message);
    }
}

TQXBasic *TQXList::GetItem(uint16_t index) const
{
    CheckIndex(index);
    return FItems[index].Object;
}

bool TQXList::IsReference(uint16_t index) const
{
    CheckIndex(index);
    return FItems[index].Reference;
}

TQXListPtr *TQXList::GetPtr(uint16_t index)
{
    gSharedPtr.Set(index, this);
    return &gSharedPtr;
}

void TQXList::InsertAt(TQXBasic *object, std::size_t position, bool reference)
{
    // The 16-bit count of the stream form and of every index cannot say more.
    if (FItems.size() >= kMaxElements)
        throw EQXException("Seznam nemůže mít více než 65535 prvků"_cz);
    if (position > FItems.size())
        position = FItems.size();
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(position), Entry{object, reference});
}

std::size_t TQXList::IndexOf(const TQXBasic *object) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Object == object)
            return i;
    return FItems.size();
}

void TQXList::Insert(TQXBasic *object, uint16_t index)
{
    InsertAt(object, index, false);
}

void TQXList::InsertRef(TQXBasic *object, uint16_t index)
{
    InsertAt(object, index, true);
}

void TQXList::InsertAfter(TQXBasic *object, const TQXBasic *anchor)
{
    const std::size_t i = IndexOf(anchor);
    InsertAt(object, i < FItems.size() ? i + 1 : i, false);
}

void TQXList::InsertRefAfter(TQXBasic *object, const TQXBasic *anchor)
{
    const std::size_t i = IndexOf(anchor);
    InsertAt(object, i < FItems.size() ? i + 1 : i, true);
}

void TQXList::InsertBefore(TQXBasic *object, const TQXBasic *anchor)
{
    InsertAt(object, IndexOf(anchor), false);
}

void TQXList::InsertRefBefore(TQXBasic *object, const TQXBasic *anchor)
{
    InsertAt(object, IndexOf(anchor), true);
}

TQXBasic *TQXList::Extract(uint16_t index)
{
    CheckIndex(index);
    TQXBasic *object = FItems[index].Object;
    FItems.erase(FItems.begin() + index);
    return object;
}

TQXBasic *TQXList::Extract(TQXBasic *object)
{
    const std::size_t i = IndexOf(object);
    if (i < FItems.size())
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
    return object;
}

bool TQXList::Remove(TQXBasic *object)
{
    const std::size_t i = IndexOf(object);
    if (i == FItems.size())
        return false;
    return TakeOut(i);
}

// A borrowed element belongs to another owner, so it is only taken out. Holders of an owned
// one hear while it is still whole and in its place; one of them may take it out meanwhile.
bool TQXList::TakeOut(std::size_t index)
{
    const Entry e = FItems[index];
    if (!e.Reference) {
        QXAnnounceRemoval(e.Object);
        index = IndexOf(e.Object);
        if (index == FItems.size())
            return true;
    }
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
    if (!e.Reference)
        delete e.Object;
    return true;
}

bool TQXList::Remove(uint16_t index)
{
    CheckIndex(index);
    return TakeOut(index);
}

void TQXList::Clear(bool del)
{
    while (!FItems.empty()) {
        const Entry e = FItems.back();
        if (del && !e.Reference)
            QXAnnounceRemoval(e.Object);
        // a holder that heard may have taken elements out meanwhile
        if (FItems.empty() || FItems.back().Object != e.Object)
            continue;
        FItems.pop_back();
        if (del && !e.Reference)
            delete e.Object;
    }
}

void TQXList::Assign(const TQXList *source)
{
    Clear(true);
    if (!source)
        return;
    // Through the data-class object's registered copy callback, which is its copy constructor.
    const TQXClass dataClassObject("TQXDataClassObject");
    if (dataClassObject.IsNull() || !dataClassObject.Desc()->Copy)
        throw EQXException("Třída TQXDataClassObject není registrována"_cz);
    for (const Entry &e : source->FItems) {
        std::unique_ptr<TQXBasic> copy(dataClassObject.Desc()->Copy(e.Object));
        InsertAt(copy.get(), FItems.size(), false);
        copy.release();
    }
}

void TQXList::AssignRef(const TQXList *source)
{
    Clear(false);
    if (!source)
        return;
    for (const Entry &e : source->FItems)
        InsertAt(e.Object, FItems.size(), true);
}

uint16_t TQXList::ExtractFrom(TQXList *source, bool clear)
{
    if (clear)
        Clear(true);
    if (!source || source == this)
        return 0;
    uint16_t moved = 0;
    while (!source->FItems.empty()) {
        const Entry e = source->FItems.front();
        InsertAt(e.Object, FItems.size(), e.Reference);
        source->FItems.erase(source->FItems.begin());
        ++moved;
    }
    return moved;
}

void TQXList::Sort(TQXLessProc less)
{
    if (FItems.size() < 2)
        return;
    FCompare = less;
    SortRange(0, static_cast<int>(FItems.size()) - 1);
}

// Hoare partition around the middle element. The scans are bounded by the range as well,
// so a comparison that is not a strict order cannot walk off the list.
void TQXList::SortRange(int lo, int hi)
{
    TQXBasic *pivot = FItems[static_cast<std::size_t>((lo + hi) / 2)].Object;
    int i = lo;
    int j = hi;
    do {
        while (i < hi && FCompare(FItems[i].Object, pivot))
            ++i;
        while (j > lo && FCompare(pivot, FItems[j].Object))
            --j;
        if (i <= j) {
            std::swap(FItems[i], FItems[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j)
        SortRange(lo, j);
    if (i < hi)
        SortRange(i, hi);
}

void TQXList::Write(TStream &stream) const
{
    ::Write(stream, uint16_t(0));
    ::Write(stream, GetSize());
    for (const Entry &e : FItems) {
        if (!e.Object)
            throw EQXException("Seznam obsahuje prázdný prvek a nelze jej uložit"_cz);
        ::Write(stream, e.Object->GetName(), 0xFFFFFFFF);
        e.Object->Write(stream);
    }
}

// The stored elements replace the content as they are read: an element that cannot be read
// ends the read, and those before it stay, so a damaged file still gives back what it holds.
void TQXList::Read(TStream &stream, bool unknownLayout)
{
    NestingGuard guard;
    uint16_t version = 0;
    ::Read(stream, version);
    if (version != 0)
        return;
    uint16_t count = 0;
    ::Read(stream, count);
    Clear(true);
    // no room reserved for the count: a damaged one must not claim memory the bytes cannot fill
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<TQXBasic> element(CreateElement(ReadClassName(stream)));
        if (unknownLayout && gReadUnknown)
            gReadUnknown(element.get(), stream);
        else
            element->Read(stream);
        FItems.push_back({element.get(), false});
        element.release();
    }
}

TQXReadUnknownProc TQXList::SetReadUnknownProc(TQXReadUnknownProc proc)
{
    RegisterQXHook({[] {
                        return std::function<void()>([p = gReadUnknown] { gReadUnknown = p; });
                    },
                    [] { gReadUnknown = nullptr; }});
    return std::exchange(gReadUnknown, proc);
}

void RegisterQXList()
{
    RegisterQXDefs();
    if (TQXList::class_desc == nullptr)
        TQXList::class_desc =
            TQXClass::RegistryClass("TQXList", "TQXBasic", &TQXList::CreateObj, &TQXList::CopyObj);
    gSharedPtr.Set(0, nullptr);
}
