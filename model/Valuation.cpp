#include "Valuation.h"

#include "QXClassCast.h"
#include "QXDataClass.h"
#include "QXDataMirror.h"
#include "QXItemRef.h"
#include "QXList.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <string_view>

struct TQXValuationPass::TItemValue {
    uint8_t Type = QX_NONE;
    uint64_t Bits = 0;  // numbers and flags by their bits: a NaN equals the same NaN
    TQXString Text;

    bool operator==(const TItemValue &other) const
    {
        return Type == other.Type && Bits == other.Bits && Text == other.Text;
    }
};

struct TQXValuationPass::TDocumentItem {
    std::string Name;
    uint32_t Position = 0;  // where the item was last found in the data's class: tried first
    uint64_t Stamp = 0;     // the pass that read Value; 0: not read
    bool Plain = false;
    TItemValue Value;
    // what it held when the last pass began
    bool StartPlain = false;
    TItemValue Start;
    // Where its value lies and its type, found once a pass: while a pass runs the data keeps
    // its class and storage, and the methods touch the same few items again and again.
    void *At = nullptr;
    uint8_t AtType = QX_NONE;
    const TQXDataClass *AtClass = nullptr;
    uint64_t AtPass = 0;
};

// Kept small: a commit that values every method reads and writes each method's touches, and
// a document of thousands of objects does not keep them in the processor's cache.
struct TQXValuationPass::TTouch {
    uint32_t Shared = 0;  // the item in FItems, with its name and where it was last found
    bool Plain = false;   // a plain value; the other items make the method uncacheable
    TItemValue Before, After;
};

struct TQXValuationPass::TEntry {
    TQXMethod *Method = nullptr;
    TQXObject *Object = nullptr;
    TQXMVariant *Variant = nullptr;
    bool Kept = false;  // computed by a pass that could record everything it depends on
    uint64_t Began = 0;  // when its last computation began
    std::vector<TTouch> Touches;
};

namespace {

// The pass computing a method now; computations are not nested across documents.
TQXValuationPass *Active = nullptr;

std::atomic<uint64_t> Clock{0};

template <class T> T FromBits(uint64_t bits)
{
    T value{};
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Where a touched item's value lies, and its type (QX_NONE when the data has no such value).
void *Locate(TQXDataClassObject &data, const std::string &item, uint32_t &position, uint8_t &type)
{
    type = 0;
    void *at = data.GetDataAt(item.c_str(), position, type);
    if (at == nullptr)
        type = QX_NONE;
    return at;
}

// Bytes of a number or flag; 0 for the other types.
size_t PlainSize(uint8_t type)
{
    switch (type) {
    case QX_BOOL:
    case QX_BYTE:
    case QX_INT8: return 1;
    case QX_WORD:
    case QX_INT16: return 2;
    case QX_DWORD:
    case QX_INT32: return 4;
    case QX_QWORD:
    case QX_INT64:
    case QX_DOUBLE: return 8;
    default: return 0;
    }
}

const TQXString *TextAt(void *at) { return *static_cast<TQXString *const *>(at); }

// A number or flag read where it was found; false (nothing read) for any other value.
bool ReadPlain(void *at, uint8_t type, TQXValuationPass::TItemValue &value)
{
    const size_t size = PlainSize(type);
    if (at == nullptr || size == 0)
        return false;
    value.Type = type;
    value.Bits = 0;
    if (!value.Text.IsEmpty())
        value.Text.Clear();
    std::memcpy(&value.Bits, at, size);
    return true;
}

// The item's value, in one look-up; false when it is no plain value. where: the value's place.
bool Capture(TQXDataClassObject &data, const std::string &item, uint32_t &position,
             TQXValuationPass::TItemValue &value, void **where = nullptr)
{
    void *at = Locate(data, item, position, value.Type);
    if (where)
        *where = at;
    if (ReadPlain(at, value.Type, value))
        return true;
    value.Bits = 0;
    if (!value.Text.IsEmpty())
        value.Text.Clear();
    if (value.Type == QX_NONE)
        return true;
    if (value.Type == QX_STRING) {
        if (const TQXString *text = TextAt(at))
            value.Text = *text;
        return true;
    }
    return false;
}

void Restore(TQXDataObject &data, const char *item, const TQXValuationPass::TItemValue &value)
{
    switch (value.Type) {
    case QX_BOOL: data.SetBool(item, value.Bits != 0); break;
    case QX_BYTE: data.SetByte(item, static_cast<uint8_t>(value.Bits)); break;
    case QX_WORD: data.SetWord(item, static_cast<uint16_t>(value.Bits)); break;
    case QX_DWORD: data.SetDword(item, static_cast<uint32_t>(value.Bits)); break;
    case QX_QWORD: data.SetQword(item, value.Bits); break;
    case QX_INT8: data.SetInt8(item, FromBits<int8_t>(value.Bits)); break;
    case QX_INT16: data.SetInt16(item, FromBits<int16_t>(value.Bits)); break;
    case QX_INT32: data.SetInt32(item, FromBits<int32_t>(value.Bits)); break;
    case QX_INT64: data.SetInt64(item, FromBits<int64_t>(value.Bits)); break;
    case QX_DOUBLE: data.SetDouble(item, FromBits<double>(value.Bits)); break;
    case QX_STRING: data.SetString(item, value.Text); break;
    default: break;
    }
}

// Restore where the item lies, as its typed setter stores; false when it holds no value of
// the type (Restore then does what the setter does).
bool StoreAt(TQXDataClassObject &data, const std::string &item, uint32_t &position,
             const TQXValuationPass::TItemValue &value)
{
    uint8_t type = 0;
    void *at = Locate(data, item, position, type);
    if (type != value.Type || at == nullptr)
        return false;
    if (type == QX_STRING) {
        TQXString *text = *static_cast<TQXString **>(at);
        if (text == nullptr)
            return false;
        *text = value.Text;
        return true;
    }
    if (type == QX_BOOL) {
        *static_cast<bool *>(at) = value.Bits != 0;
        return true;
    }
    const size_t size = PlainSize(type);
    if (size == 0)
        return false;
    std::memcpy(at, &value.Bits, size);
    return true;
}

// Where a record's texts and nested records lie in its storage, taken once per class so that
// asking for what they point to costs no walk over every item. Only of a named class: those
// live as long as the program (as TQXDataMirror::SimpleItem trusts), so the offsets stay those
// of the class at that address; one that grew since is taken again.
struct TPointerSlots {
    struct TNested {
        uint32_t Value, Owner;  // offsets of the pointer and of its "object is owned" byte
    };
    const TQXDataClass *Class = nullptr;
    uint32_t Count = 0;  // the class's items when the offsets were taken
    std::vector<uint32_t> Texts;
    std::vector<TNested> Records;
};

}  // namespace

// A large document's houses lie far apart in memory, and each valuation would wait for its
// lines one pointer after another: the method, its data and results, the texts and nested
// records these hold, the texts' characters and the nested records' values. While a method
// computes (some microseconds, far more than a wait for memory), the pass asks for these of
// the methods ahead in stages, each stage reading only what the stage before asked for one
// method earlier, so that no stage waits either. Changes nothing: it only asks for lines.
class TQXValuationPass::TPrefetcher {
public:
    static constexpr size_t kAhead = 4;
    // The lines a commit reads of fewer methods stay in the processor's last-level cache
    // between commits (16 MB: the asking paid at 2 000 houses, cost time at 1 000 and 500),
    // and asking for them ahead only costs time.
    static constexpr size_t kFromMethods = 2000;

    // Asks for the lines of the method at the given distance ahead (1 to kAhead).
    void Ahead(size_t distance, TQXMethod &method, const void *touches, size_t touchBytes)
    {
        switch (distance) {
        case 4: Lines(&method, sizeof(TQXMethod)); break;
        case 3:
            Values(method.Data);
            Values(method.Result);
            Lines(touches, touchBytes);
            break;
        case 2:
            Pointed(method.Data, 0, false);
            Pointed(method.Result, 1, false);
            break;
        case 1:
            Pointed(method.Data, 0, true);
            Pointed(method.Result, 1, true);
            break;
        default: break;
        }
    }

private:
    // at most a few lines of a block: a large one is read in part, and asking costs too
    static void Lines(const void *at, size_t bytes)
    {
        const auto *from = static_cast<const char *>(at);
        for (size_t offset = 0; offset < bytes && offset < 512; offset += 64)
            __builtin_prefetch(from + offset);
    }

    static void Values(TQXDataObject &record)
    {
        const TQXDataClass *cls = nullptr;
        std::byte *storage = nullptr;
        if (TQXDataMirror::Storage(record, cls, storage))
            Lines(storage, cls->GetStorageSize());
    }

    template <class T> static T *Held(const std::byte *storage, uint32_t offset)
    {
        T *held = nullptr;
        std::memcpy(&held, storage + offset, sizeof held);
        return held;
    }

    // The objects the record's slots point to; second: what those hold in turn (the texts'
    // characters, the nested records' values), their objects asked for a method earlier.
    // kind: the record's place in the method (data, result), where its class was found last.
    void Pointed(TQXDataObject &record, size_t kind, bool second)
    {
        const TQXDataClass *cls = nullptr;
        std::byte *storage = nullptr;
        if (!TQXDataMirror::Storage(record, cls, storage))
            return;
        const TPointerSlots *slots = SlotsOf(*cls, FLast[kind]);
        if (slots == nullptr)
            return;
        if (!second) {
            for (uint32_t offset : slots->Texts)
                __builtin_prefetch(Held<const TQXString>(storage, offset));
            for (const TPointerSlots::TNested &nested : slots->Records)
                if (Owned(storage, nested))
                    __builtin_prefetch(Held<const TQXDataObject>(storage, nested.Value));
            return;
        }
        for (uint32_t offset : slots->Texts)
            if (const auto *text = Held<const TQXString>(storage, offset);
                text && text->Length() > TQXString::kInlineLength)
                __builtin_prefetch(text->ToCharPtr());
        for (const TPointerSlots::TNested &nested : slots->Records) {
            const TQXDataClass *nestedClass = nullptr;
            std::byte *values = nullptr;
            if (auto *object = Owned(storage, nested) ? Held<TQXDataObject>(storage, nested.Value) : nullptr;
                object && TQXDataMirror::Storage(*object, nestedClass, values))
                Lines(values, nestedClass->GetStorageSize());
        }
    }

    // Whether the record owns the nested object: one it only borrows may have gone since
    // without the record's knowing, and its computation need not read it.
    static bool Owned(const std::byte *storage, const TPointerSlots::TNested &nested)
    {
        return storage[nested.Owner] != std::byte{0};
    }

    const TPointerSlots *SlotsOf(const TQXDataClass &cls, size_t &last)
    {
        if (cls.GetDataClassId() == nullptr)
            return nullptr;
        const auto same = [&](size_t at) { return FSlots[at].Class == &cls && FSlots[at].Count == cls.GetCount(); };
        if (last < FSlots.size() && same(last))
            return &FSlots[last];
        for (last = 0; last < FSlots.size(); ++last)
            if (same(last))
                return &FSlots[last];
        // a pass meets a few classes; should many come, those met before are taken again
        if (FSlots.size() >= 64) {
            FSlots.clear();
            last = 0;
        }
        TPointerSlots &slots = FSlots.emplace_back();
        slots.Class = &cls;
        slots.Count = cls.GetCount();
        for (uint32_t position = 0; position < cls.GetCount(); ++position) {
            const TQXSlot &slot = cls.GetSlot(position);
            if (slot.Size != sizeof(void *) || slot.Count != 1 || slot.Value + sizeof(void *) > cls.GetStorageSize())
                continue;
            if (slot.Type == QX_STRING)
                slots.Texts.push_back(slot.Value);
            else if (slot.Type == QX_DATAOBJECT && slot.Owner != 0 && slot.Owner < cls.GetStorageSize())
                slots.Records.push_back({slot.Value, slot.Owner});
        }
        return &slots;
    }

    std::vector<TPointerSlots> FSlots;
    size_t FLast[2] = {};
};

namespace {

// Whether the data holds a reference to other data (a unit overview of the document): what the
// method reads through it is not reported to the pass.
bool HoldsReference(TQXDataClassObject &data)
{
    const TQXDataClass *cls = data.GetDataClass();
    for (uint32_t i = 0; cls && i < cls->GetCount(); ++i)
        if (const DataItem *item = cls->GetItem(i);
            item && item->type == QX_DATAOBJECTREF && item->count == 0 && data.GetDataObject(item->name) != nullptr)
            return true;
    return false;
}

}  // namespace

TQXValuationPass::~TQXValuationPass() = default;

unsigned TQXValuationPass::Run(TQXReview &review, bool reuse, TGather gather)
{
    if (!review.Valuation)
        review.Valuation = std::make_unique<TQXValuationPass>();
    return review.Valuation->Pass(review, reuse, gather);
}

void TQXValuationPass::NoteCalc(const TQXMethod *method)
{
    // A method computed inside another one's computation (an accessory, the base of a
    // percentage): the outer one depends on another object.
    if (Active && Active->FCurrent && Active->FCurrent->Method != method)
        Active->FReached = Active->FNested = true;
}

void TQXValuationPass::NoteOtherData()
{
    if (Active && Active->FCurrent)
        Active->FReached = true;
}

uint64_t TQXValuationPass::Now()
{
    return Clock.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint64_t TQXValuationPass::UnchangedSince(const TQXDataObject *data)
{
    const TEntry *entry = Active ? Active->FCurrent : nullptr;
    return entry && data == &entry->Method->Data ? Active->FSince : 0;
}

unsigned TQXValuationPass::Pass(TQXReview &review, bool reuse, TGather gather)
{
    FData = &review.Data;
    ++FStamp;  // the document may have changed since the last pass
    ++FPassNumber;
    const bool itemsHold = ItemsHoldTheirStart();
    if (reuse && FQuiet && FEdits == TQXTreeEdits::Count() && itemsHold && ListsHold(review)) {
        // the pass before left the document as this one would: its writes are all it changed
        for (const auto &[item, value] : FLeft)
            Store(item, value);
        FWalked = false;
        FComputed = 0;
        return 0;
    }
    FWalked = true;
    // The methods in order, compared with the last pass's as they come: a list is made only
    // when they differ (a commit mostly finds the same ones, and a large document's list is
    // large).
    bool same = reuse;
    size_t count = 0;
    std::vector<TEntry> order;
    // Per entry: a method of its object is dirty, taken before any computation clears a mark.
    std::vector<bool> dirty;
    if (reuse && FTreeKnown && FEdits == TQXTreeEdits::Count() && ListsHold(review)) {
        // The tree as the last pass left it: a walk would find its methods, records and first
        // objects again, and a method dirty exactly where that pass could not keep it (it
        // marks what it computes so; what it kept was clean). So the objects are not read
        // twice, once to walk and once to value, when a commit values them all.
        count = FEntries.size();
        dirty.resize(count);
        size_t first = 0;
        for (size_t end : FObjectEnds) {
            const bool anyDirty = std::any_of(FEntries.begin() + static_cast<std::ptrdiff_t>(first),
                                              FEntries.begin() + static_cast<std::ptrdiff_t>(end),
                                              [](const TEntry &entry) { return !entry.Kept; });
            for (size_t i = first; i < end; ++i)
                dirty[i] = anyDirty;
            first = end;
        }
    } else {
        size_t records = 0;
        FObjectEnds.clear();
        for (auto &first : FFirstOfSection)
            first.clear();
        for (bool future : {false, true})
            Walk(review, future, order, count, same, dirty, records);
        FObjects.resize(records);
    }
    if (same && count != FEntries.size()) {
        same = false;
        for (size_t i = 0; i < count; ++i)
            order.push_back({FEntries[i].Method, FEntries[i].Object, FEntries[i].Variant, false, {}, {}});
    }
    if (!same)
        FEntries = std::move(order);

    unsigned computed = 0;
    size_t first = 0;
    FNested = FUnbounded = false;
    const bool prefetch = FEntries.size() >= TPrefetcher::kFromMethods;
    if (prefetch && !FPrefetcher)
        FPrefetcher = std::make_unique<TPrefetcher>();
    FReplayed.clear();
    for (size_t r = 0; r < FObjects.size(); ++r) {
        // an object without used methods has nothing the pass could vouch for
        bool kept = first < FObjectEnds[r];
        for (size_t i = first; i < FObjectEnds[r]; ++i) {
            for (size_t ahead = 1; prefetch && ahead <= TPrefetcher::kAhead && i + ahead < FEntries.size(); ++ahead) {
                const TEntry &next = FEntries[i + ahead];
                FPrefetcher->Ahead(ahead, *next.Method, next.Touches.data(), next.Touches.size() * sizeof(TTouch));
            }
            TEntry &entry = FEntries[i];
            const bool unchanged = same && entry.Kept && !dirty[i];
            if (unchanged && Holds(entry)) {
                Replay(entry);
            } else {
                // a method computed inside another may have had its data written
                Compute(entry, unchanged && !FNested);
                ++computed;
                kept = false;
            }
        }
        first = FObjectEnds[r];
        TObjectRecord &record = FObjects[r];
        record.Kept = kept;
        if (!kept) {
            record.Gathered = false;
            if (gather)
                gather(record);
        }
    }
    // A method computed inside another may be of an object the loop had passed already; a
    // computation the pass could not follow may have written one valued before it.
    for (TObjectRecord &record : FObjects) {
        if (FNested)
            record.Kept = false;
        if (FNested || (FUnbounded && !record.Kept))
            record.Gathered = false;
    }
    FComputed = computed;
    // what a pass without a walk needs of this one
    FQuiet = computed == 0 && !FNested;
    FLeft.clear();
    if (FQuiet) {
        std::sort(FReplayed.begin(), FReplayed.end());
        FReplayed.erase(std::unique(FReplayed.begin(), FReplayed.end()), FReplayed.end());
        for (uint32_t item : FReplayed)
            if (const TDocumentItem &now = Current(item); now.Plain)
                FLeft.emplace_back(item, now.Value);
            else
                FQuiet = false;
    }
    FEdits = TQXTreeEdits::Count();
    // a method computed inside another was marked after its entry
    FTreeKnown = !FNested;
    return computed;
}

bool TQXValuationPass::ItemsHoldTheirStart()
{
    // each touched item read once for the whole pass, before anything is written
    bool hold = true;
    for (TDocumentItem &item : FItems) {
        void *at = nullptr;
        item.Plain = Capture(*FData, item.Name, item.Position, item.Value, &at);
        Found(item, at, item.Value.Type);
        item.Stamp = FStamp;
        if (item.Plain != item.StartPlain || !(item.Value == item.Start)) {
            hold = false;
            item.Start = item.Value;
            item.StartPlain = item.Plain;
        }
    }
    return hold;
}

bool TQXValuationPass::ListsHold(TQXReview &review) const
{
    for (bool future : {false, true}) {
        TQXList *objects = review.Objects(future);
        const std::vector<TQXBasic *> &listed = FListed[future];
        if (objects != FLists[future] || (objects ? objects->GetSize() : 0) != listed.size())
            return false;
        for (uint16_t i = 0; objects && i < objects->GetSize(); ++i)
            if (objects->GetItem(i) != listed[i])
                return false;
    }
    return true;
}

void TQXValuationPass::Walk(TQXReview &review, bool future, std::vector<TEntry> &order, size_t &count, bool &same,
                            std::vector<bool> &dirty, size_t &records)
{
    const auto add = [&](TQXMethod *method, TQXObject *object) {
        if (same && count < FEntries.size() && FEntries[count].Method == method &&
            FEntries[count].Object == object && FEntries[count].Variant == method->Variant) {
            ++count;
            return;
        }
        if (same) {
            same = false;
            for (size_t i = 0; i < count; ++i)
                order.push_back({FEntries[i].Method, FEntries[i].Object, FEntries[i].Variant, false, {}, {}});
        }
        order.push_back({method, object, method->Variant, false, {}, {}});
        ++count;
    };
    TQXList *objects = review.Objects(future);
    FLists[future] = objects;
    std::vector<TQXBasic *> &listed = FListed[future];
    listed.clear();
    const TQXMSection *lastSection = nullptr;
    for (uint16_t i = 0; objects && i < objects->GetSize(); ++i) {
        TQXBasic *element = objects->GetItem(i);
        listed.push_back(element);
        auto *object = ClassCast<TQXObject>(element);
        if (object == nullptr)
            continue;
        TQXMSection *section = object->Section;
        if (section != nullptr && section != lastSection) {
            lastSection = section;
            auto &firsts = FFirstOfSection[future];
            const auto known = [&](const auto &first) { return first.first == section; };
            if (std::none_of(firsts.begin(), firsts.end(), known))
                firsts.emplace_back(section, object);
        }
        static const TQXItemRef used("Is used");
        if (!used.Bool(object->Data))
            continue;
        // what a reader kept goes with the record while it is of the same object
        if (records == FObjects.size())
            FObjects.emplace_back();
        TObjectRecord &record = FObjects[records++];
        if (record.Object != object || record.Section != section || record.Future != future)
            record = {object, section, future};
        TQXList *methods = object->Methods();
        record.OnlyMethod = methods && methods->GetSize() == 1 ? ClassCast<TQXMethod>(methods->GetItem(0)) : nullptr;
        bool anyDirty = false;
        for (uint16_t m = 0; methods && m < methods->GetSize(); ++m) {
            auto *method = ClassCast<TQXMethod>(methods->GetItem(m));
            if (method == nullptr)
                continue;
            anyDirty = anyDirty || (method->Used && method->Dirty);
            if (method->Used)
                add(method, object);
        }
        dirty.resize(count, anyDirty);
        FObjectEnds.push_back(count);
    }
}

TQXObject *TQXValuationPass::FirstObjectOf(const char *groupCode, bool future) const
{
    for (const auto &[section, object] : FFirstOfSection[future])
        if (section->GroupCode == groupCode)
            return object;
    return nullptr;
}

size_t TQXValuationPass::Methods() const
{
    return FEntries.size();
}

void TQXValuationPass::Compute(TEntry &entry, bool unchanged)
{
    FSince = unchanged ? entry.Began : 0;
    entry.Began = Now();
    // the touches of the computation before stay as what this one will likely touch, in order
    FUsed = 0;
    entry.Kept = false;
    FCurrent = &entry;
    FReached = false;
    struct TScope {
        TQXValuationPass *Pass;
        TScope(TQXValuationPass *pass) : Pass(pass)
        {
            Active = pass;
            pass->FData->Watcher = pass;
        }
        ~TScope()
        {
            Pass->FData->Watcher = nullptr;
            Active = nullptr;
            Pass->FCurrent->Touches.resize(Pass->FUsed);
            Pass->FCurrent = nullptr;
        }
    } scope(this);
    TQuickValues scratch;
    entry.Method->Calc(scratch);
    entry.Touches.resize(FUsed);
    bool plain = !FReached && !HoldsReference(entry.Method->Data);
    FData->Watcher = nullptr;
    for (TTouch &touch : entry.Touches) {
        TDocumentItem &shared = FItems[touch.Shared];
        plain = touch.Plain &&
                (ReadPlain(Placed(shared), shared.AtType, touch.After) ||
                 Capture(*FData, shared.Name, shared.Position, touch.After)) &&
                plain;
    }
    FUnbounded = FUnbounded || !plain;
    entry.Kept = plain;
    entry.Method->Dirty = !plain;
    ++FStamp;  // a computation may have written any item
}

const TQXValuationPass::TDocumentItem &TQXValuationPass::Current(uint32_t item)
{
    TDocumentItem &shared = FItems[item];
    if (shared.Stamp != FStamp) {
        shared.Plain = Capture(*FData, shared.Name, shared.Position, shared.Value);
        shared.Stamp = FStamp;
    }
    return shared;
}

bool TQXValuationPass::Holds(const TEntry &entry)
{
    for (const TTouch &touch : entry.Touches) {
        const TDocumentItem &now = Current(touch.Shared);
        if (!now.Plain || !(now.Value == touch.Before))
            return false;
    }
    return true;
}

void TQXValuationPass::Replay(const TEntry &entry)
{
    for (const TTouch &touch : entry.Touches) {
        if (touch.After == touch.Before)
            continue;
        Store(touch.Shared, touch.After);
        FReplayed.push_back(touch.Shared);
    }
}

void TQXValuationPass::Store(uint32_t index, const TItemValue &value)
{
    TDocumentItem &item = FItems[index];
    if (StoreAt(*FData, item.Name, item.Position, value)) {
        item.Value = value;
        item.Plain = true;
        item.Stamp = FStamp;
    } else {
        Restore(*FData, item.Name.c_str(), value);
        item.Stamp = 0;  // read again when asked
    }
}

void TQXValuationPass::Found(TDocumentItem &item, void *at, uint8_t type) const
{
    item.At = at;
    item.AtType = type;
    item.AtClass = FData->GetDataClass();
    item.AtPass = FPassNumber;
}

void *TQXValuationPass::Placed(const TDocumentItem &item) const
{
    return item.AtPass == FPassNumber && item.AtClass == FData->GetDataClass() ? item.At : nullptr;
}

void *TQXValuationPass::Touched(const char *path, uint8_t code, uint16_t index)
{
    if (FCurrent == nullptr || path == nullptr)
        return nullptr;
    const char *dot = std::strchr(path, '.');
    const size_t length = dot ? static_cast<size_t>(dot - path) : std::strlen(path);
    // a typed access of a number or flag by a simple name need not look for it again
    const auto place = [&](const TTouch &touch) -> void * {
        const TDocumentItem &shared = FItems[touch.Shared];
        return dot == nullptr && index == 0xFFFF && shared.AtType == code && PlainSize(code) != 0 ? Placed(shared)
                                                                                                  : nullptr;
    };
    std::vector<TTouch> &touches = FCurrent->Touches;
    const auto named = [&](const TTouch &touch) {
        const std::string &name = FItems[touch.Shared].Name;
        return name.size() == length && name.compare(0, length, path, length) == 0;
    };
    for (size_t i = 0; i < FUsed; ++i)
        if (named(touches[i]))
            return place(touches[i]);
    if (FUsed == touches.size() || !named(touches[FUsed])) {
        // touched otherwise than the computation before: from here on the touches are new
        touches.resize(FUsed);
        TTouch &touch = touches.emplace_back();
        const std::string_view name(path, length);
        touch.Shared = 0;
        while (touch.Shared < FItems.size() && FItems[touch.Shared].Name != name)
            ++touch.Shared;
        if (touch.Shared == FItems.size())
            FItems.emplace_back().Name = name;
    }
    TTouch &touch = touches[FUsed++];
    // Read before the access it reports, so a write is seen as a change; the reading itself
    // must not report.
    TQXReviewData::TWatcher *watcher = FData->Watcher;
    FData->Watcher = nullptr;
    TDocumentItem &shared = FItems[touch.Shared];
    if (shared.AtPass != FPassNumber || shared.AtClass != FData->GetDataClass()) {
        uint8_t type = 0;
        void *at = Locate(*FData, shared.Name, shared.Position, type);
        Found(shared, at, type);
    }
    touch.Plain = ReadPlain(Placed(shared), shared.AtType, touch.Before) ||
                  Capture(*FData, shared.Name, shared.Position, touch.Before);
    FData->Watcher = watcher;
    return place(touch);
}
