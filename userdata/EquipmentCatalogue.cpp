/*
 * Keeps equipment names in six lists, one per building kind, and serves them to drop-downs
 * filtered by element and decree. Load feeds both data files through Parse, the program's first
 * and the user's second, and Save writes back through Serialize only what did not come from the
 * program's file. Every access by kind goes through one mapping from kind to list, so an unknown
 * kind finds no list. Typed names join as temporary entries whose age grows as other names are
 * typed or chosen again. A user file that could be neither read nor set aside blocks saving until
 * the next Load.
 */
#include "EquipmentCatalogue.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXException.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXStream.h"
#include "Streams.h"
#include "System.h"
#include "UserFolder.h"

#include <string_view>
#include <unordered_set>

namespace {

constexpr uint8_t kVersion = 4;
constexpr char kHeader[] = "Editor vybaveni pro Valmero";
// The header was read into a buffer of 200 bytes.
constexpr uint32_t kHeaderBuffer = 200;
// A typed name is cut to what the drop-down's column shows.
constexpr uint32_t kMaxTypedName = 125;
// Building types of a kind: the rows of its type list.
constexpr uint16_t kColumns = 26;
// A record holds at least its class name's length and its item count.
constexpr uint64_t kSmallestRecord = 8;
const char *const kCaption = "Chyba při načítání souboru:"_cz;

// "Vyhlaska" is a bit mask of decrees and "Stav" holds one grade byte per building type, itself a
// mask of four bits. The empty row ends the table.
DataItem kItems[] = {
    Stored("Nazev", QX_STRING),
    Stored("Counter", QX_BYTE),
    Stored("Vyhlaska", QX_DWORD),
    Stored("Datum", QX_DWORD),
    Stored("Typ", QX_BYTE),
    Stored("Konstrukce", QX_BYTE),
    Stored("Stav", QX_ARRAY, QX_BYTE, kColumns),
    Temp("P", QX_ARRAY, QX_BOOL, kColumns),
    Temp("S", QX_ARRAY, QX_BOOL, kColumns),
    Temp("N", QX_ARRAY, QX_BOOL, kColumns),
    Temp("C", QX_ARRAY, QX_BOOL, kColumns),
    Temp("Private", QX_BOOL),
    {},
};

void InitItem(TQXDataObject *o)
{
    // An entry starts as permanent, with grade 2 in every column, which GradeImage turns into
    // image 1. AddUserItem and Parse overwrite what differs for their entries.
    o->SetByte("Counter", 0);
    o->SetByte("Typ", evPermanent);
    o->SetByte("Konstrukce", 0);
    for (uint16_t i = 0; i < kColumns; ++i)
        o->SetByte("Stav", 2, i);
    o->SetBool("Private", false);
}

int ListIndex(uint32_t kind)
{
    // Two numberings of the kinds meet here: 0 and 101 share the first list, 1 and 102 the second,
    // 2 and 103 the third. The result is also the section's place in the file, so reordering it
    // would attach stored sections to other kinds.
    switch (kind) {
    case 0:
    case 101:
        return 0;
    case 1:
    case 102:
        return 1;
    case 2:
    case 103:
        return 2;
    case 3:
        return 3;
    case 4:
        return 4;
    case 9:
        return 5;
    default:
        return -1;
    }
}

// The lists hold only data objects: InsertItem takes them, Parse makes them.
TQXDataObject *Entry(const TQXList &list, uint16_t i)
{
    return static_cast<TQXDataObject *>(list.GetItem(i));
}

bool SameName(TQXDataObject &entry, const TQXString &name)
{
    // An entry without text may give a null pointer, which std::string must not be built from, so
    // it compares as an empty name. The comparison is by bytes and case counts.
    const char *a = entry.GetString("Nazev").ToCharPtr();
    const char *b = name.ToCharPtr();
    return std::string(a ? a : "") == std::string(b ? b : "");
}

// The image of a grade: its first bit of P, S, N, C; none counts as S.
uint16_t GradeImage(uint8_t grade)
{
    if (grade & 1)
        return 0;
    // The lowest set bit wins: grade 6 has bits 2 and 4 and gives image 1, not 2.
    if (grade & 2)
        return 1;
    if (grade & 4)
        return 2;
    if (grade & 8)
        return 3;
    return 1;
}

}  // namespace

TQXDataClass *EditorItemClass()
{
    // One class object serves the whole process, so Parse can tell a foreign record by comparing
    // addresses.
    static TQXDataClass cls("DC_EDITOR_ITEM", 0, kItems, 0, &InitItem);
    TQXDataClass::RegisterDataClass(&cls);
    return &cls;
}

TEditorVybaveni::TEditorVybaveni()
{
    EditorItemClass();
    for (auto &list : FLists)
        list = std::make_unique<TQXList>();
}

// Defined here because the header only declares TQXList, and destroying the unique pointers needs
// the complete type.
TEditorVybaveni::~TEditorVybaveni() = default;

TQXList *TEditorVybaveni::List(uint32_t kind) const
{
    // Callers must expect null for a kind without a list.
    const int i = ListIndex(kind);
    return i < 0 ? nullptr : FLists[static_cast<size_t>(i)].get();
}

void TEditorVybaveni::Clear()
{
    // Neither Load nor Parse empties the lists, so loading again without this call first adds the
    // entries a second time. Names handed out by Choices must not be used afterwards.
    for (auto &list : FLists)
        list->Clear();
}

void TEditorVybaveni::Parse(const std::string &bytes, bool supplied, const char *name)
{
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    const TQXString file(name);
    uint8_t version = 0;
    stream.ReadBuffer(&version, 1);
    if (version > kVersion)
        throw EQXException(TQXString("Soubor editoru vybavení "_cz) + file + " obsahuje chybná data nebo se jendá o novou verzi"_cz);
    char header[kHeaderBuffer];
    ::Read(stream, header, kHeaderBuffer);
    if (std::string(header) != kHeader)
        throw EQXException(TQXString("Soubor editoru vybavení "_cz) + file + " obsahuje chybná data"_cz);
    // Older files stop after four sections; the last two lists then simply gain nothing.
    const size_t sections = version > 2 ? FLists.size() : 4;
    for (size_t s = 0; s < sections; ++s) {
        uint16_t count = 0;
        stream.ReadBuffer(&count, 2);
        // The count comes from the file, so it is held against the bytes left before any entry is
        // made: a count of 1000 claims at least 8000 bytes.
        CheckRemaining(stream, count, kSmallestRecord, "DC_EDITOR_ITEM");
        for (uint16_t i = 0; i < count; ++i) {
            // The pointer owns the entry until the list takes it, so an exception while reading or
            // checking does not leak it.
            std::unique_ptr<TQXDataClassObject> entry(TQXDataClassObject::CreateDCO(EditorItemClass()));
            entry->Read(stream);
            // an empty record or one of another class is no entry
            if (entry->IsEmpty() || entry->GetDataClass() != EditorItemClass())
                throw EQXException(TQXString("Soubor editoru vybavení "_cz) + file + " obsahuje chybná data"_cz);
            // The type stored in the program's file is overruled, which keeps its entries out of
            // the user's file when Serialize skips evSupplied.
            if (supplied)
                entry->SetByte("Typ", evSupplied);
            FLists[s]->Insert(entry.release());
        }
    }
}

std::string TEditorVybaveni::Serialize(bool userOnly) const
{
    TMemoryStream stream;
    stream.WriteBuffer(&kVersion, 1);
    ::Write(stream, kHeader, 0xFFFFFFFF);
    for (const auto &list : FLists) {
        const int64_t at = stream.Position();
        // How many entries pass the filter is known only after the walk, so a zero holds the place
        // and is overwritten later. A list of three supplied and two temporary entries gets the
        // count 2 when userOnly is set.
        uint16_t count = 0;
        stream.WriteBuffer(&count, 2);
        for (uint16_t i = 0; i < list->GetSize(); ++i) {
            TQXDataObject *entry = Entry(*list, i);
            if (!entry || (userOnly && entry->GetByte("Typ") == evSupplied))
                continue;
            entry->Write(stream);
            ++count;
        }
        const int64_t end = stream.Position();
        stream.SetPosition(at);
        stream.WriteBuffer(&count, 2);
        // Back to the end, or the next section would overwrite the records just written.
        stream.SetPosition(end);
    }
    return std::string(stream.Memory(), static_cast<size_t>(stream.Size()));
}

void TEditorVybaveni::Load(const std::string &programDir, const std::string &userDir)
{
    FUserDir = userDir;
    // A refusal left by an earlier Load must not block saves to the folder now given.
    FUserNotRead = false;
    const unsigned flags = MB_OK | MB_ICONWARNING;
    try {
        std::string bytes;
        const std::string path = InFolder(programDir, "EVYB_OWN.DAT");
        if (!os::ReadWholeFile(path, bytes))
            throw EQXException(("Soubor " + path + " nelze přečíst."_cz).c_str());
        Parse(bytes, true, "EVYB_OWN.DAT");
    } catch (const std::exception &) {
        // A failure of the program's file does not stop the user's file from being loaded below.
        QXMessageBox("Soubory editoru vybavení se nepodařilo korektně načíst."_cz, kCaption, flags);
    }
    const std::string path = InFolder(userDir, "EVYB_USR.DAT");
    // A user file that does not exist yet is no error: no message appears, and Save may create it.
    if (userDir.empty() || !os::IsRegularFile(path))
        return;
    std::string bytes;
    // Declared outside the try block because the rescue below depends on it: damaged content is in
    // bytes and can be copied, while an unreadable file can only be renamed.
    bool read = false;
    try {
        read = os::ReadWholeFile(path, bytes);
        if (!read)
            throw std::runtime_error(path);
        Parse(bytes, false, "EVYB_USR.DAT");
        return;
    } catch (const EQXException &e) {
        QXMessageBox(e.Message(), kCaption, flags);
    } catch (const std::exception &) {
        QXMessageBox("Soubory editoru vybavení se nepodařilo korektně načíst."_cz, kCaption, flags);
    }
    // the next save writes what was read: the damaged file is kept aside first; one that
    // could not be read at all is moved aside, or else never written over
    const bool kept = read ? os::WriteFileAtomic(AsideName(path), bytes.data(), bytes.size(), nullptr, 0600)
                           : os::System().Rename(path, AsideName(path), false) == 0;
    FUserNotRead = !kept;
}

bool TEditorVybaveni::Save(std::string *error)
{
    if (FUserDir.empty()) {
        if (error)
            *error = "Není zadán adresář pro uživatelská data."_cz;
        return false;
    }
    const std::string path = InFolder(FUserDir, "EVYB_USR.DAT");
    if (FUserNotRead) {
        if (error)
            *error = "Soubor "_cz + path + " nebyl načten, změny se do něj nezapíší."_cz;
        return false;
    }
    // Supplied entries are left out, since Load takes them from the program's file each time.
    const std::string bytes = Serialize(true);
    std::string reason;
    if (os::WriteFileAtomic(path, bytes.data(), bytes.size(), &reason, 0600))
        return true;
    if (error)
        *error = "Soubor "_cz + path + " nelze uložit: "_cz + reason;
    return false;
}

bool TEditorVybaveni::IsShadowed(const TQXDataObject &entry, uint32_t kind) const
{
    const TQXList *list = List(kind);
    auto &e = const_cast<TQXDataObject &>(entry);
    // Only supplied entries can be shadowed; an unknown kind also answers false.
    if (!list || e.GetByte("Typ") != evSupplied)
        return false;
    for (uint16_t i = 0; i < list->GetSize(); ++i) {
        TQXDataObject *other = Entry(*list, i);
        if (other && other->GetByte("Typ") == evPermanent && other->GetByte("Konstrukce") == e.GetByte("Konstrukce") &&
            SameName(*other, e.GetString("Nazev")))
            return true;
    }
    return false;
}

std::vector<TEquipmentChoice> TEditorVybaveni::Choices(uint8_t decree, uint32_t kind, uint8_t construction,
                                                       uint8_t column) const
{
    std::vector<TEquipmentChoice> out;
    const TQXList *list = List(kind);
    if (!list)
        return out;
    // Decree 5 tests bit 4, the value 16. A decree outside 1 to 13 is treated as decree 1.
    const uint32_t bit = decree >= 1 && decree <= 13 ? 1u << (decree - 1) : 1u;
    // each item is looked up once per entry: the drop-down opens on catalogues of thousands
    std::unordered_set<std::string_view> permanent;
    struct TValid {
        TQXDataObject *Entry;
        const TQXString *Name;
        uint8_t Type;
    };
    std::vector<TValid> valid;
    valid.reserve(list->GetSize());
    for (uint16_t i = 0; i < list->GetSize(); ++i) {
        TQXDataObject *entry = Entry(*list, i);
        if (!entry || entry->GetByte("Konstrukce") != construction)
            continue;
        const uint8_t type = entry->GetByte("Typ");
        const bool offered = (entry->GetDword("Vyhlaska") & bit) != 0;
        // A permanent entry goes on even when the decree does not offer it, because it still hides
        // the supplied entry of its name, as in IsShadowed.
        if (type != evPermanent && !offered)
            continue;
        const TQXString &name = entry->GetString("Nazev");
        if (type == evPermanent)
            permanent.insert(name.ToCharPtr() ? name.ToCharPtr() : "");
        if (offered)
            valid.push_back({entry, &name, type});
    }
    out.reserve(valid.size());
    // Hiding needs a second pass: Load puts supplied entries first, so a permanent one of the same
    // name may come later in the list. The set's views point into the entries' own texts, so the
    // list must not change in between.
    for (const TValid &v : valid) {
        if (v.Type == evSupplied && !permanent.empty() &&
            permanent.count(v.Name->ToCharPtr() ? v.Name->ToCharPtr() : ""))
            continue;
        // A column beyond the 26 grades counts as grade 0, which gives image 1.
        out.push_back({v.Name, v.Type == evTemporary
                                   ? uint16_t(8)
                                   : GradeImage(column < kColumns ? v.Entry->GetByte("Stav", column) : 0)});
    }
    return out;
}

void TEditorVybaveni::AddUserItem(const TQXString &typed, uint32_t kind, uint8_t construction)
{
    TQXList *list = List(kind);
    if (typed.IsEmpty() || !list)
        return;
    TQXString name = typed;
    // Cut before the search, so that a long name typed again matches the shortened one already
    // stored.
    name.Cut(kMaxTypedName);
    for (uint16_t i = 0; i < list->GetSize(); ++i) {
        TQXDataObject *entry = Entry(*list, i);
        // An entry of any type with this name ends the call, and then no entry ages.
        if (entry && entry->GetByte("Konstrukce") == construction && SameName(*entry, name))
            return;
    }
    std::unique_ptr<TQXDataClassObject> added(TQXDataClassObject::CreateDCO(EditorItemClass()));
    added->SetString("Nazev", name);
    added->SetByte("Typ", evTemporary);
    added->SetByte("Konstrukce", construction);
    added->SetDword("Datum", GetTimeStamp());
    for (uint16_t i = 0; i < kColumns; ++i)
        added->SetByte("Stav", 0, i);
    // The index moves on only when nothing was removed, as the next entry slides into the freed
    // place. Ageing comes before the insertion, so the new entry keeps age 0. With EvCount 10, an
    // entry at 9 becomes 10 and goes.
    for (uint16_t i = 0; i < list->GetSize();) {
        TQXDataObject *entry = Entry(*list, i);
        if (entry && entry->GetByte("Typ") == evTemporary && entry->GetByte("Konstrukce") == construction) {
            const auto age = static_cast<uint8_t>(entry->GetByte("Counter") + 1);
            entry->SetByte("Counter", age);
            if (age >= EvCount) {
                list->Remove(i);
                continue;
            }
        }
        ++i;
    }
    list->Insert(added.release());
}

void TEditorVybaveni::MarkItemUsed(const TQXString &name, uint32_t kind, uint8_t construction)
{
    TQXList *list = List(kind);
    if (name.IsEmpty() || !list)
        return;
    TQXDataObject *used = nullptr;
    for (uint16_t i = 0; i < list->GetSize() && !used; ++i) {
        TQXDataObject *entry = Entry(*list, i);
        if (entry && entry->GetByte("Typ") == evTemporary && entry->GetByte("Konstrukce") == construction &&
            SameName(*entry, name))
            used = entry;
    }
    // Choosing a supplied or permanent name finds nothing here and ages no entry.
    if (!used)
        return;
    used->SetByte("Counter", 0);
    for (uint16_t i = 0; i < list->GetSize(); ++i) {
        TQXDataObject *entry = Entry(*list, i);
        // Entries only age here and none is removed: one going from 9 to 10 stays until the next
        // new name makes AddUserItem check the limit.
        if (entry && entry != used && entry->GetByte("Typ") == evTemporary && entry->GetByte("Konstrukce") == construction)
            entry->SetByte("Counter", static_cast<uint8_t>(entry->GetByte("Counter") + 1));
    }
}

uint16_t TEditorVybaveni::GetCount(uint32_t kind) const
{
    const TQXList *list = List(kind);
    return list ? list->GetSize() : 0;
}

TQXDataObject *TEditorVybaveni::GetItem(uint16_t index, uint32_t kind) const
{
    const TQXList *list = List(kind);
    // The catalogue keeps ownership of the entry returned.
    return list && index < list->GetSize() ? Entry(*list, index) : nullptr;
}

void TEditorVybaveni::InsertItem(TQXDataObject *entry, uint32_t kind)
{
    // The entry is taken over in every case: with an unknown kind it is deleted, so the caller
    // must not delete it or rely on it afterwards.
    if (TQXList *list = List(kind))
        list->Insert(entry);
    else
        delete entry;
}

void TEditorVybaveni::RemoveItem(TQXDataObject *entry, uint32_t kind)
{
    // Unlike InsertItem, an unknown kind leaves the entry untouched.
    if (TQXList *list = List(kind))
        list->Remove(entry);
}

TEditorVybaveni &EditorVybaveni()
{
    static TEditorVybaveni catalogue;
    return catalogue;
}
