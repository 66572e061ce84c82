/*
 * Holds an appraisal document together with its parts, its objects and the valuation methods of
 * those objects. The methodology supplies the sections. A section gives an object its method
 * descriptors, and each method picks a variant that brings the data class, the change hook and the
 * calculation. When the methodology or section changes, an object's methods are rebuilt from the
 * descriptors and take over the data of the old ones, matched by decree method. Prices run from
 * the object down to the variant's calculation, and checks run from the document through objects
 * to methods, gathering messages in one shared list. RegisterModel has to run before the class
 * registry can create these types, and a method needs its document pointer before it can tell
 * which variants are disabled.
 */
#include "Posudek.h"

#include "DevelopOverview.h"
#include "ImportContract.h"
#include "KatastrData.h"
#include "UnitOverview.h"
#include "Valuation.h"

#include "Lexikon.h"
#include "QXClassCast.h"
#include "QXConsistList.h"
#include "QXDate.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXMessageSink.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

// These stay null until RegisterModel fills them. It tests each for null first, so a second call
// does not register a class twice.
TQXClassDesc *TQXReview::class_desc = nullptr;
TQXClassDesc *TQXPart::class_desc = nullptr;
TQXClassDesc *TQXObject::class_desc = nullptr;
TQXClassDesc *TQXMethod::class_desc = nullptr;
TQXClassDesc *TQXObjectData::class_desc = nullptr;

// OpenLexicon gets its lexicon through this replaceable function, so the source of the lexicon can
// be swapped without touching the document class.
TQXSeam<std::function<std::unique_ptr<ILexikon>()>> TQXReview::LexiconFactory = [] {
    return std::unique_ptr<ILexikon>(std::make_unique<Lexikon>());
};

namespace {

// ---- data classes ----------------------------------------------------------------------

DataItem ObjectItems[] = {
    Described(Stored("Name", QX_STRING), "Název objektu"_cz),
    Described(Stored("Description", QX_RICHTEXT), "Popis objektu"),
    Described(Stored("Part index", QX_DWORD), "Index části do které objekt patří"_cz),
    Described(Temp("Method index", QX_WORD), "Index do seznamu možných metod ocenění objektu"_cz),
    Described(Temp("Variant index", QX_WORD), "Index do seznamu možných variant metody"_cz),
    Described(Stored("Section id", QX_STRING), "Identifikátor sekce do které objekt patří"_cz),
    Described(Stored("Methods", QX_BUNDLE, "TQXMethod"), "Pole použitých metod <TQXMethod>"_cz),
    Described(Stored("Is used", QX_BOOL), "Metoda je použitá v ocenění"_cz),
    Described(Stored("UID", QX_DWORD), "Unikátní identifikátor objektu v odhadu"_cz),
    {},
};

// Starting values of a new object. The two Temp indexes start at the first entry of their lists,
// and the object counts as used until something switches it off.
void InitObject(TQXDataObject *o)
{
    o->SetDword("Part index", 0);
    o->SetWord("Method index", 0);
    o->SetWord("Variant index", 0);
    o->SetBool("Is used", true);
}

// The address and the cadastre lists of a part take the classes of the cadastre
// identification data when the class is made.
DataItem PartItems[] = {
    Stored("Id", QX_DWORD),
    Stored("IdKN", QX_STRING),
    Stored("Název"_cz, QX_STRING),
    Stored("Poznámka"_cz, QX_STRING),
    Stored("Nemovitost", QX_DATAOBJECT),
    Stored("Část obce"_cz, QX_STRING),
    Stored("Koeficient K5", QX_DOUBLE),
    Stored("Index K5", QX_BYTE),
    Stored("Stat", QX_STRING),
    Stored("Region", QX_BYTE),
    Stored("Okres", QX_BYTE),
    Stored("Obec", QX_DWORD),
    Stored("Obec pn", QX_STRING),
    Stored("Statut obce", QX_BYTE),
    Stored("KU", QX_DWORD),
    Stored("KU pn", QX_STRING),
    Stored("LV", QX_STRING),
    Stored("Kód KU"_cz, QX_DWORD),
    Stored("Kód obce"_cz, QX_DWORD),
    Stored("Kód okres"_cz, QX_STRING),
    Stored("Kód region"_cz, QX_STRING),
    Stored("Korekce KP", QX_DOUBLE),
    Stored("Počet obyvatel"_cz, QX_DWORD),
    Stored("Prirazka ZP", QX_BYTE),
    Stored("Auto cena STP", QX_BYTE),
    Stored("Is prirazka ZP", QX_BOOL),
    Stored("Is auto STP", QX_BOOL),
    Stored("Is VPodil", QX_BOOL),
    Stored("Podil 1", QX_DWORD),
    Stored("Podil 2", QX_DWORD),
    Stored("Kraj TXT", QX_STRING),
    Stored("Okres TXT", QX_STRING),
    Stored("Obec TXT", QX_STRING),
    Stored("KU TXT", QX_STRING),
    Stored("Cena ZPoz", QX_DOUBLE),
    Stored("Cena SPoz", QX_DOUBLE),
    Stored("Is satelit", QX_BOOL),
    Stored("Datum započtení"_cz, QX_STRING),
    Stored("Obvyklá cena SS"_cz, QX_DOUBLE),
    Stored("Obvyklá cena BS"_cz, QX_DOUBLE),
    Stored("LVStavba", QX_STRING),
    Stored("LVPozemek", QX_STRING),
    Stored("IdLVStavba", QX_STRING),
    Stored("IdLVPozemek", QX_STRING),
    Stored("LVIdxStavba", QX_DWORD),
    Stored("LVIdxPozemek", QX_DWORD),
    Stored("SPodilS 1", QX_DWORD),
    Stored("SPodilS 2", QX_DWORD),
    Stored("SPodilP 1", QX_DWORD),
    Stored("SPodilP 2", QX_DWORD),
    Stored("DttoLV", QX_BOOL),
    Stored("DttoPodil", QX_BOOL),
    Temp("IsValidated", QX_BOOL),
    Stored("Vlastnici", QX_LIST),
    Stored("Stavby", QX_LIST),
    Stored("Pozemky", QX_LIST),
    Stored("Jednotky", QX_LIST),
    Stored("Ulice", QX_STRING),
    Stored("ČO"_cz, QX_STRING),
    {},
};

// Starting values of a new part. The Id of 1 is provisional: a part made for a document gets its
// number from the document's NextPartId instead.
void InitPart(TQXDataObject *o)
{
    o->SetDword("Id", 1);
    o->SetDouble("Koeficient K5", 1.0);
    o->SetByte("Index K5", 0);
    o->SetString("Stat", "ČR"_cz);
    o->SetByte("Region", 11);
    o->SetByte("Okres", 0);
    o->SetDword("Obec", 554782);
    o->SetDword("Kód KU"_cz, 727121);
    o->SetDword("Kód obce"_cz, 110050);
    o->SetDouble("Korekce KP", 0.0);
    o->SetByte("Prirazka ZP", 0);
    o->SetBool("Is prirazka ZP", true);
    o->SetBool("Is auto STP", true);
    o->SetBool("Is VPodil", false);
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 1);
    // The address object exists from the start, so code can address items below "Nemovitost"
    // without creating it. DCPart has put the address class on that item before the part class,
    // and so this function, can be used.
    o->CreateDataObject("Nemovitost");
}

DataItem ObjTmpItems[] = {
    Temp("Object", QX_BASIC),
    Temp("Method", QX_BASIC),
    Temp("Tisk popis", QX_BOOL),
    Temp("idx", QX_BYTE),
    Temp("index", QX_BYTE),
    Temp("StavSB", QX_STRING),
    {},
};

void InitObjTmp(TQXDataObject *o)
{
    o->SetBool("Tisk popis", true);
    o->SetByte("idx", 1);
    o->SetByte("index", 1);
}

// The class is built on the first call and then shared, so it does not depend on the order in
// which static objects of different sources are initialised.
TQXDataClass &DCObject()
{
    static TQXDataClass cls("DC_OBJECT", 0, ObjectItems, 0, &InitObject);
    return cls;
}

TQXDataClass &DCPart()
{
    // The part's cadastre lists hold the rows of a title deed's lists; their classes are put
    // into the table before the class is made from it.
    static TQXDataClass &cls = []() -> TQXDataClass & {
        // The title deed class has to exist first, because the row classes are read from it by
        // item name. "Stavby" of a part, for example, takes the row class of "Stavby" of a title
        // deed. A list with no namesake there keeps the class it had. The loop stops at the empty
        // entry whose name is null.
        const TQXDataClass *lv = GetLvClass();
        for (DataItem *item = PartItems; item->name; ++item)
            if (item->type == QX_LIST)
                if (const DataItem *rows = lv->GetItem(item->name))
                    item->param.Class = rows->param.Class;
        for (DataItem *item = PartItems; item->name; ++item)
            if (std::strcmp(item->name, "Nemovitost") == 0)
                item->param.Class = GetAdresaClass();
        // This static is made after both loops, so the class sees the completed table. The
        // reference outside makes the whole step run once.
        static TQXDataClass part("DC_PART", 0, PartItems, 0, &InitPart);
        return part;
    }();
    return cls;
}

TQXDataClass &DCObjTmp()
{
    static TQXDataClass cls("DC_OBJ_TMP", 0, ObjTmpItems, 0, &InitObjTmp);
    return cls;
}

// ---- helpers -------------------------------------------------------------------------------

// Serial of unnamed documents' captions: grows with every such caption.
std::atomic<int> UnnamedCaptionCounter{0};

const char *Text(const TQXString &s)
{
    return s.ToCharPtr();
}

// Null means there is no decree method to compare. Matches treats that as fitting anything, while
// IsSameDecreeMethod treats it as fitting nothing.
TQXMMethod *DecreeMethodOf(const TQXMethodDesc *descriptor)
{
    return descriptor ? descriptor->DecreeMethod : nullptr;
}

// A missing list or an index past the end gives null, so loops by index can test the element
// instead of the bounds.
template <class T> T *ElementAs(TQXList *list, uint16_t index)
{
    return list && index < list->GetSize() ? ClassCast<T>(list->GetItem(index)) : nullptr;
}

}  // namespace

// ---- TQXReviewData -------------------------------------------------------------------------

void TQXReviewData::CreateDataObject(const char *path, uint16_t index)
{
    // Touch runs before the base call here and in the next three accessors, so the access is noted
    // before the caller can get a pointer into the data.
    Touch(path);
    TQXDataClassObject::CreateDataObject(path, index);
}

void *TQXReviewData::GetData(const char *path, uint8_t &type, uint16_t index)
{
    Touch(path);
    return TQXDataClassObject::GetData(path, type, index);
}

uint8_t *TQXReviewData::GetFlagData(const char *path, uint8_t &type, uint16_t index)
{
    Touch(path);
    return TQXDataClassObject::GetFlagData(path, type, index);
}

uint16_t TQXReviewData::GetRichTextDefaultEC(const char *path, uint16_t index)
{
    Touch(path);
    return TQXDataClassObject::GetRichTextDefaultEC(path, index);
}

// A watcher may answer the access itself. A non-null address from it is returned in place of the
// item's own, with no element attached. On null the normal look-up goes on.
void *TQXReviewData::GetTypedData(const char *path, uint8_t code, uint16_t index, TQXBasic *&element)
{
    if (Watcher)
        if (void *at = Watcher->Touched(path, code, index)) {
            element = nullptr;
            return at;
        }
    return TQXDataClassObject::GetTypedData(path, code, index, element);
}

// The accessors of an object's or method's data report to TQXTreeEdits before they do their work.
// A plain look-up counts too, because the pointer it returns can be written through later without
// any further call.
void TQXObjectData::CreateDataObject(const char *path, uint16_t index)
{
    TQXTreeEdits::Note();
    TQXDataClassObject::CreateDataObject(path, index);
}

void *TQXObjectData::GetData(const char *path, uint8_t &type, uint16_t index)
{
    TQXTreeEdits::Note();
    return TQXDataClassObject::GetData(path, type, index);
}

void TQXObjectData::Assign(const TQXDataObject *source)
{
    TQXTreeEdits::Note();
    TQXDataClassObject::Assign(source);
}

uint8_t *TQXObjectData::GetFlagData(const char *path, uint8_t &type, uint16_t index)
{
    TQXTreeEdits::Note();
    return TQXDataClassObject::GetFlagData(path, type, index);
}

void *TQXObjectData::GetTypedData(const char *path, uint8_t code, uint16_t index, TQXBasic *&element)
{
    TQXTreeEdits::Note();
    return TQXDataClassObject::GetTypedData(path, code, index, element);
}

// ---- TQXReview -----------------------------------------------------------------------------

TQXReview::TQXReview()
{
    MakeBackup = true;
    // Throws when no lexicon can be had, so a document without one is never constructed.
    OpenLexicon();
}

// The data class is set before the default values are assigned, because the class determines which
// items can receive them. None of the methodology's hooks run here; those belong to
// SetMethodology.
TQXReview::TQXReview(TQXMReview *methodology) : TQXReview()
{
    Methodology = methodology;
    if (methodology == nullptr)
        return;
    if (methodology->DefaultData) {
        Data.SetDataClass(methodology->DefaultData.get());
        Data.Assign(methodology->DefaultData.get());
    }
    if (methodology->StaticDefaultData) {
        StaticData.SetDataClass(methodology->StaticDefaultData.get());
        StaticData.Assign(methodology->StaticDefaultData.get());
    }
    InterfaceItems = methodology->InterfaceItems;
}

TQXReview::~TQXReview() = default;

TQXBasic *TQXReview::CreateObj()
{
    return new TQXReview;
}

// A factory that throws and a factory that returns null end the same way: a message box, then an
// exception. The exception carries an empty text because the user has already been told.
void TQXReview::OpenLexicon()
{
    try {
        Lexicon = LexiconFactory();
    } catch (const std::exception &) {
        Lexicon.reset();
    }
    if (!Lexicon) {
        QXMessageBox("Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován."_cz, "Chyba",
                     MB_OK | MB_ICONWARNING);
        throw EQXException(TQXString());
    }
}

// Checks first, then switches, then rebuilds the objects. Setting the current methodology again
// does nothing, so it neither clears Saved nor runs the hooks. A null methodology skips the check
// and just detaches the document.
void TQXReview::SetMethodology(TQXMReview *methodology)
{
    if (methodology == Methodology)
        return;
    // Refused before anything changes: an object left in a section of the old methodology
    // would be saved under a section the document's methodology does not know, and the file
    // could not be read again; a section without a variant cannot take the object either.
    for (const bool future : {false, true})
        for (uint16_t i = 0; methodology && i < GetObjectCount(future); ++i) {
            TQXObject *object = GetObject(i, future);
            if (object == nullptr || object->Section == nullptr)
                continue;
            // Sections are matched by group code, not by id, since two methodologies may use
            // different ids for the same kind of object. SetSection later stores the new id.
            const TQXMSection *section = methodology->FindSectionByGroup(Text(object->Section->GroupCode));
            bool usable = section != nullptr;
            // One descriptor without variants spoils the section: with descriptors A (three
            // variants) and B (none), SetDescriptor would throw on B halfway through the rebuild.
            for (const TQXMethodDesc *d : section ? section->Descriptors : std::vector<TQXMethodDesc *>{})
                usable = usable && !d->Variants.empty();
            if (usable)
                continue;
            TQXString reason = "Metodiku posudku nelze změnit: metodika \""_cz;
            reason += methodology->Name;
            reason += "\" neumí ocenit objekt \""_cz;
            reason += object->Data.GetString("Name");
            reason += "\" (";
            reason += object->Section->Caption;
            reason += ").";
            throw EQXException(reason);
        }
    // The old methodology is kept for the MethodologyChanged hook, which needs both sides.
    TQXMReview *previous = Methodology;
    Methodology = methodology;
    // Data gets the new class here but not the new defaults, unlike StaticData below, which is
    // filled from them again.
    Data.SetDataClass(methodology ? methodology->DefaultData.get() : nullptr);
    StaticData.SetDataClass(methodology ? methodology->StaticDefaultData.get() : nullptr);
    if (methodology && methodology->StaticDefaultData)
        StaticData.Assign(methodology->StaticDefaultData.get());
    Saved = false;
    // Detaching ends here. Interface items, disabled variants and the sections of the objects stay
    // as they were.
    if (methodology == nullptr)
        return;
    // The hook runs before the objects move, so it still finds them in their old sections with
    // their old methods.
    if (previous && methodology->MethodologyChanged)
        methodology->MethodologyChanged(this, previous);
    for (uint16_t i = 0; i < GetObjectCount(); ++i) {
        TQXObject *object = GetObject(i);
        if (object == nullptr || object->Section == nullptr)
            continue;
        if (TQXMSection *section = methodology->FindSectionByGroup(Text(object->Section->GroupCode)))
            object->SetSection(section);
    }
    InterfaceItems = methodology->InterfaceItems;
    if (methodology->Notify)
        methodology->Notify(this, 0);
    SetDisabledVariants(methodology->GetDisabledVariants ? methodology->GetDisabledVariants(methodology) : nullptr);
}

// The hook hands the object back through the reference parameter, and the caller owns it:
// PrepareSummary deletes it. Null when there is no methodology or no hook.
TQXDataObject *TQXReview::PrepareData()
{
    TQXDataObject *data = nullptr;
    if (Methodology && Methodology->PrepareData)
        Methodology->PrepareData(this, data);
    return data;
}

// Without a summary hook the full data is built and thrown away, which leaves behind whatever the
// data hook wrote elsewhere. Deleting null is harmless when there is no such hook either.
void TQXReview::PrepareSummary()
{
    if (Methodology && Methodology->PrepareSummary)
        Methodology->PrepareSummary(this);
    else
        delete PrepareData();
}

void TQXReview::NotifyChange(int code)
{
    if (Methodology && Methodology->Notify)
        Methodology->Notify(this, code);
}

// The pointer leads into the document's own list. SetMethodology assigns that list anew, so the
// pointer must not be kept across a change of methodology.
TQXReviewInterfaceItem *TQXReview::FindInterfaceItem(int32_t key)
{
    for (TQXReviewInterfaceItem &item : InterfaceItems)
        if (item.Key == key)
            return &item;
    return nullptr;
}

bool TQXReview::SetInterfaceItemFlag(int32_t key, bool visible)
{
    TQXReviewInterfaceItem *item = FindInterfaceItem(key);
    if (item)
        item->Visible = visible;
    return item != nullptr;
}

// The meaning of the two numbers belongs to the item. The result tells whether the key exists in
// the current methodology, not whether anything changed.
bool TQXReview::SetInterfaceItemRange(int32_t key, int32_t first, int32_t second)
{
    TQXReviewInterfaceItem *item = FindInterfaceItem(key);
    if (item) {
        item->Param1 = first;
        item->Param2 = second;
    }
    return item != nullptr;
}

namespace {

// The variant must be the same object, while a null decree method on either side fits any. A pair
// {V, A} fits a query for (V, A) or (V, null) but not (V, B); a pair {V, null} fits all three.
bool Matches(const TDisabledVariantItem &pair, const TQXMVariant *variant, const TQXMMethod *decreeMethod)
{
    return pair.Variant == variant &&
           (pair.DecreeMethod == nullptr || decreeMethod == nullptr || pair.DecreeMethod == decreeMethod);
}

}  // namespace

// Pairs are appended without a look for duplicates. Repeats do no harm, because EnableVariant
// removes all matching pairs at once. Methods that already use the variant are not changed here.
void TQXReview::DisableVariant(TQXMVariant *variant, TQXMMethod *decreeMethod)
{
    if (variant)
        DisabledVariants.push_back({variant, decreeMethod});
}

// Follows the wildcard rule of Matches: with a null decree method it lifts the variant's ban
// everywhere, and a pair stored without a decree method goes as well.
void TQXReview::EnableVariant(TQXMVariant *variant, TQXMMethod *decreeMethod)
{
    std::erase_if(DisabledVariants,
                  [&](const TDisabledVariantItem &pair) { return Matches(pair, variant, decreeMethod); });
}

bool TQXReview::IsVariantDisabled(const TQXMVariant *variant, const TQXMMethod *decreeMethod) const
{
    for (const TDisabledVariantItem &pair : DisabledVariants)
        if (Matches(pair, variant, decreeMethod))
            return true;
    return false;
}

// Replaces the whole list. The table ends at the entry with a null Variant, and a null table just
// clears the list.
void TQXReview::SetDisabledVariants(const TDisabledVariantItem *items)
{
    DisabledVariants.clear();
    for (; items && items->Variant; ++items)
        DisabledVariants.push_back(*items);
}

bool TQXReview::IsPartitioned()
{
    return Data.GetByte("Druh casti") != 0;
}

// Returns the first part with the Id. Parts get distinct Ids from NextPartId, both when made for a
// document and when copied from a part that belongs to one.
TQXPart *TQXReview::FindPart(uint32_t id) const
{
    TQXValuationPass::NoteOtherData();
    for (uint16_t i = 0; i < Parts.GetSize(); ++i) {
        auto *part = dynamic_cast<TQXPart *>(Parts.GetItem(i));
        if (part && part->Data.GetDword("Id") == id)
            return part;
    }
    return nullptr;
}

TQXString TQXReview::GetPartName(uint32_t id) const
{
    // This value stands for all parts and is no part's Id, so it is answered before the search,
    // which would report it as unassigned.
    if (id == PART_INDEX_ALL)
        return "pro všechny části"_cz;
    if (TQXPart *part = FindPart(id))
        return part->Data.GetString("Název"_cz);
    return "nezařazeno"_cz;
}

// The text still belongs to the object's data, so the pointer is good only while that object and
// its name stay unchanged. The value 0xFFFFFFFF means no object and is answered without a search.
const TQXString *TQXReview::GetObjectName(uint32_t uid)
{
    if (uid == 0xFFFFFFFFu)
        return nullptr;
    for (uint16_t i = 0; i < GetObjectCount(); ++i) {
        TQXObject *object = GetObject(i);
        if (object && object->Data.GetDword("UID") == uid)
            return &object->Data.GetString("Name");
    }
    return nullptr;
}

TQXList *TQXReview::Objects(bool future)
{
    // one look-up: the summary of a commit walks the objects by index, a look-up per object
    uint8_t type = 0;
    void *at = Data.GetData(future ? "ObjectsF" : "Objects", type);
    // The item stores a pointer to the list, so the address found is a TQXList**. The type test
    // must come before the cast. The list stays owned by the data; callers borrow it.
    return at && type == QX_BUNDLE ? *static_cast<TQXList **>(at) : nullptr;
}

uint16_t TQXReview::GetObjectCount(bool future)
{
    TQXList *list = Objects(future);
    return list ? list->GetSize() : 0;
}

TQXObject *TQXReview::GetObject(uint16_t index, bool future)
{
    return ElementAs<TQXObject>(Objects(future), index);
}

// The methodology's own check comes first and ends the run if the list then holds an error.
// Otherwise the result is 0 even when objects or parts add errors, so callers must ask the list,
// as IsConsistent does.
int TQXReview::CheckConsistency(TQXConsistList &list)
{
    if (Methodology && Methodology->Check) {
        const int result = Methodology->Check(this, list);
        if (list.IsError())
            return result;
    }
    for (uint16_t i = 0; i < GetObjectCount(); ++i)
        if (TQXObject *object = GetObject(i))
            object->IsConsistent(list);
    for (uint16_t i = 0; i < Parts.GetSize(); ++i)
        Parts.GetItem(i)->IsConsistent(list);
    return 0;
}

bool TQXReview::IsConsistent(TQXConsistList &list)
{
    CheckConsistency(list);
    return !list.IsError();
}

// An unnamed document gets a proposed name: number "125" with a date in 2023 gives "Pos_125_2023"
// before SafeBaseName. A date that cannot be read falls back to the current year, so the proposal
// can then change from one year to the next.
TQXString TQXReview::GetFileName() const
{
    if (IsFileName())
        return FileName;
    // The string getter is not const, because looking up an item also notes the access; hence the
    // cast in a const method.
    auto &data = const_cast<TQXReviewData &>(Data);
    TQXDateTime date;
    uint16_t year = 0;
    if (date.DateFromString(data.GetString("Datum vyhotovení"_cz), dfGeneral))
        year = date.DecodeDate().Year;
    else
        year = Today().DecodeDate().Year;
    TQXString name("Pos_");
    name += data.GetString("Číslo odhadu"_cz);
    name.PrintF(name.Length(), "_%u", static_cast<unsigned>(year));
    return SafeBaseName(name);
}

TQXString TQXReview::GetExtension() const
{
    return "*.pos";
}

TQXString TQXReview::GetFilter() const
{
    return "Odhad programu Valmero (*.pos)|*.pos|Záložní kopie odhadu programu Valmero (*.bak)|*.bak|"
           "Všechny soubory (*.*)|*.*"_cz;
}

TQXString TQXReview::GetTitle() const
{
    return "odhad";
}

// For an unnamed document two calls give two captions, such as "Odhad - Nepojmenovaný 1" and then
// "Odhad - Nepojmenovaný 2". A caller that needs a stable caption has to keep the first one.
TQXString TQXReview::GetWindowCaption() const
{
    TQXString caption("Odhad - ");
    if (IsFileName()) {
        caption += TrimDir(GetFileName(), GetExeDir());
    } else {
        caption += "Nepojmenovaný"_cz;
        caption.PrintF(caption.Length(), " %d", ++UnnamedCaptionCounter);
    }
    return caption;
}

TQXAppWindow *TQXReview::CreateWindow()
{
    return Methodology && Methodology->CreateWindow ? Methodology->CreateWindow(this) : nullptr;
}

// ---- TQXPart -------------------------------------------------------------------------------

TQXPart::TQXPart() : Data(&DCPart()) {}

// The document's counter moves on with each part made, so the number of a removed part is not
// handed out again by it.
TQXPart::TQXPart(TQXReview *review) : TQXPart()
{
    Review = review;
    if (review)
        Data.SetDword("Id", review->NextPartId++);
}

// The copy takes a new Id, otherwise FindPart could not tell it from the original. Objects that
// refer to the original by "Part index" keep referring to the original.
TQXPart::TQXPart(const TQXPart &other) : TQXBasic(other), Review(other.Review), Data(&other.Data)
{
    if (Review)
        Data.SetDword("Id", Review->NextPartId++);
}

TQXBasic *TQXPart::CreateObj()
{
    return new TQXPart;
}

TQXBasic *TQXPart::CopyObj(const TQXBasic *other)
{
    return new TQXPart(*dynamic_cast<const TQXPart *>(other));
}

// ---- TQXObject -----------------------------------------------------------------------------

// An object or method made or freed may take the place of another in a list.
TQXObject::TQXObject() : Data(&DCObject())
{
    TQXTreeEdits::Note();
}

TQXObject::TQXObject(const TQXObject &other)
    : TQXBasic(other), Review(other.Review), Section(other.Section), Data(&other.Data),
      ShareInputData(other.ShareInputData)
{
    TQXTreeEdits::Note();
    // The copied methods still name the source object as their owner. Without this loop they would
    // work with an object that may be freed before the copy is.
    for (uint16_t i = 0; i < GetMethodCount(); ++i)
        if (TQXMethod *method = GetMethod(i)) {
            method->Object = this;
            method->Review = Review;
        }
}

TQXObject::~TQXObject()
{
    TQXTreeEdits::Note();
}

TQXBasic *TQXObject::CreateObj()
{
    return new TQXObject;
}

TQXBasic *TQXObject::CopyObj(const TQXBasic *other)
{
    return new TQXObject(*dynamic_cast<const TQXObject *>(other));
}

TQXList *TQXObject::Methods()
{
    // one look-up: every commit on the appraisal window asks each object for its methods
    uint8_t type = 0;
    void *at = Data.GetData("Methods", type);
    return at && type == QX_BUNDLE ? *static_cast<TQXList **>(at) : nullptr;
}

uint16_t TQXObject::GetMethodCount()
{
    TQXList *list = Methods();
    return list ? list->GetSize() : 0;
}

TQXMethod *TQXObject::GetMethod(uint16_t index)
{
    return ElementAs<TQXMethod>(Methods(), index);
}

// Completes an object just read from a file, where the section is known by its stored id alone.
// Review is set first because both ways below ask the document which variants are disabled. An
// unknown or missing section stops the loading with a message that names the object.
void TQXObject::AttachToReview(TQXReview *review)
{
    Review = review;
    const TQXString &id = Data.GetString("Section id");
    TQXMSection *section = review && review->Methodology ? review->Methodology->FindSection(Text(id)) : nullptr;
    if (section == nullptr) {
        TQXString message("Objekt \"");
        message += Data.GetString("Name");
        message += "\" patří do sekce \""_cz;
        message += id;
        message += "\", kterou metodika posudku nezná; odhad nelze načíst."_cz;
        throw EQXException(message);
    }
    if (ReadMethodsFit(*section))
        KeepReadMethods(*section);
    else
        SetSection(section);
    for (uint16_t i = 0; i < GetMethodCount(); ++i)
        if (TQXMethod *method = GetMethod(i))
            method->Review = review;
}

// Tells whether the methods as read are already what SetSection would produce, so the rebuild can
// be skipped. Number and order must agree with the descriptors: for a section [A, B], methods read
// as [B, A] fail and are rebuilt in the section's order.
bool TQXObject::ReadMethodsFit(const TQXMSection &section)
{
    TQXList *methods = Methods();
    if (methods == nullptr || methods->GetSize() != section.Descriptors.size())
        return false;
    for (uint16_t i = 0; i < methods->GetSize(); ++i) {
        auto *method = dynamic_cast<TQXMethod *>(methods->GetItem(i));
        if (method == nullptr || methods->IsReference(i) || method->Descriptor != section.Descriptors[i] ||
            method->Variant == nullptr)
            return false;
        // the rebuild asks the document which variants it allows
        method->Review = Review;
        // A variant that is now disabled, data of a class other than the variant's, or data that
        // an Assign would alter all call for the rebuild. The cast in the inner loop needs no
        // test, since earlier elements passed the dynamic_cast above.
        if (!method->HasVariant(method->Variant) || method->Data.GetDataClass() != method->Variant->InputClass ||
            !method->Data.AssignsAsIs())
            return false;
        // two methods of one decree method: the rebuild gives both the data of one
        for (uint16_t j = 0; j < i; ++j)
            if (method->IsSameDecreeMethod(static_cast<TQXMethod *>(methods->GetItem(j))))
                return false;
    }
    return true;
}

void TQXObject::KeepReadMethods(const TQXMSection &section)
{
    // what SetSection does last to each method rebuilt from its own data
    for (uint16_t i = 0; i < GetMethodCount(); ++i) {
        // No test for null here: ReadMethodsFit has just proved that each element is a method with
        // a variant. Call this only after it has returned true for the same section.
        TQXMethod *method = GetMethod(i);
        method->Object = this;
        method->Dirty = true;
        // The variant is passed as its own predecessor, just as CopyMatchingData does when a
        // method takes over data from one with the same variant.
        if (method->Variant->OnVariantChange)
            method->Variant->OnVariantChange(method, method->Variant);
    }
    Section = const_cast<TQXMSection *>(&section);
    Data.SetString("Section id", section.Id);
}

namespace {
// Set through SetNewMethodDataProc. While it is empty, SetVariant and SetSingleMethod skip the
// call.
TQXSeam<TNewMethodDataProc> NewMethodData;
}  // namespace

// Rebuilds the method list with one method per descriptor, in the section's order. Each new method
// looks among the old ones for its decree method and takes over the variant, the used flag and the
// data. Old methods without a counterpart disappear, though their data may still fill items of the
// new ones through CopyMatchingData.
void TQXObject::SetSection(TQXMSection *section)
{
    if (section == nullptr)
        throw EQXException("Objekt nelze zařadit do neexistující sekce."_cz);
    TQXList *methods = Methods();
    if (methods == nullptr)
        throw EQXException("Objekt nemá seznam metod."_cz);
    // The old methods are read from this list after the object's own list has been cleared.
    TQXList old(*methods);
    methods->Clear();
    for (TQXMethodDesc *descriptor : section->Descriptors) {
        auto method = std::make_unique<TQXMethod>(this);
        method->SetDescriptor(descriptor);
        TQXMVariant *variant = nullptr;
        bool matched = false;
        bool matchedUsed = false;
        for (uint16_t i = 0; i < old.GetSize(); ++i) {
            auto *candidate = dynamic_cast<TQXMethod *>(old.GetItem(i));
            if (candidate == nullptr || !method->IsSameDecreeMethod(candidate))
                continue;
            // An old method with the very same variant, still allowed, ends the search. Otherwise
            // a variant of the same Kind is tried and the search goes on. If V1 is no longer
            // allowed and the descriptor offers V2 of the same Kind, the method moves to V2.
            variant = candidate->Variant;
            matched = true;
            matchedUsed = candidate->Used;
            if (method->HasVariant(variant))
                break;
            variant = method->FindEquivalentVariant(variant);
        }
        if (variant == nullptr)
            variant = method->Variant;  // SetDescriptor chose the first allowed one
        method->SetVariant(variant);
        // A matched method keeps its own choice, so a method the user switched off stays
        // off when the document is read again; only a new method takes the default.
        method->Used = matched ? matchedUsed : descriptor->DefaultUsed;
        // Has to follow SetVariant, because the values go into the data class of the chosen
        // variant, and a later change of class would come after the old values were placed.
        method->CopyMatchingData(&old);
        methods->Insert(method.get());
        // The list owns the method from Insert on. Releasing only afterwards keeps the method
        // owned if Insert throws.
        method.release();
    }
    Section = section;
    // This id is what AttachToReview looks up when the document is read again, so it must change
    // together with Section.
    Data.SetString("Section id", section->Id);
}

// Replaces all methods of the object by one and leaves Section alone. If the variant is null or
// has no equivalent under the descriptor, the method keeps the first allowed variant that
// SetDescriptor chose.
void TQXObject::SetSingleMethod(TQXMethodDesc *descriptor, TQXMVariant *variant)
{
    TQXList *methods = Methods();
    if (methods == nullptr)
        return;
    TQXList old(*methods);
    methods->Clear();
    auto method = std::make_unique<TQXMethod>(this);
    method->SetDescriptor(descriptor);
    // The variant itself when the descriptor allows it (a bank twin keeps its identity), else
    // the descriptor's variant of the same kind.
    if (variant && method->HasVariant(variant))
        method->SetVariant(variant);
    else if (TQXMVariant *equivalent = method->FindEquivalentVariant(variant))
        method->SetVariant(equivalent);
    method->CopyMatchingData(&old);
    // what came over from another variant's defaults must suit this one
    if (method->Variant && NewMethodData)
        NewMethodData(method.get());
    methods->Insert(method.get());
    method.release();
}

void TQXObject::SetDescriptorUsed(const TQXMethodDesc *descriptor, bool used)
{
    for (uint16_t i = 0; i < GetMethodCount(); ++i)
        if (TQXMethod *method = GetMethod(i); method && method->Descriptor == descriptor)
            method->Used = used;
}

// Copies the object's own items, then lets each method find its data among the other's methods by
// decree method, so the two lists need not be in the same order.
void TQXObject::AssignData(TQXObject *other)
{
    if (other == nullptr)
        return;
    Data.Assign(&other->Data);
    for (uint16_t i = 0; i < GetMethodCount(); ++i)
        if (TQXMethod *method = GetMethod(i)) {
            method->Object = this;
            method->Review = Review;
            method->CopyMatchingData(other->Methods());
        }
}

// The source's section is looked up again by group code in its document's methodology. If none is
// found, SetSection throws.
void TQXObject::BasicAssign(const TQXBasic *other)
{
    auto *source = const_cast<TQXObject *>(dynamic_cast<const TQXObject *>(other));
    if (source == nullptr)
        return;
    Review = source->Review;
    TQXMSection *section = nullptr;
    if (Review && Review->Methodology && source->Section)
        section = Review->Methodology->FindSectionByGroup(Text(source->Section->GroupCode));
    if (TQXList *methods = Methods()) {
        for (uint16_t i = 0; i < source->GetMethodCount(); ++i)
            if (TQXMethod *method = source->GetMethod(i)) {
                // These copies serve as the old methods from which the SetSection call below takes
                // variants, used flags and data.
                auto *copy = new TQXMethod(*method);
                copy->Object = this;
                copy->Review = Review;
                methods->Insert(copy);
            }
    }
    SetSection(section);
    AssignData(source);
}

// Computes anew on each call and sums the methods in use: with 100 from a used method and 50 from
// an unused one the price is 100. Each method gets its own scratch values, so nothing passes
// between methods that way.
double TQXObject::GetPrice()
{
    double price = 0;
    for (uint16_t i = 0; i < GetMethodCount(); ++i) {
        TQXMethod *method = GetMethod(i);
        if (method && method->Used) {
            TQuickValues scratch;
            price += method->Calc(scratch);
        }
    }
    return price;
}

// Methods not in use are not checked, so they cannot block the document. The result speaks for the
// whole list, including errors that were there before this object.
bool TQXObject::IsConsistent(TQXConsistList &list)
{
    uint16_t used = 0;
    for (uint16_t i = 0; i < GetMethodCount(); ++i)
        if (TQXMethod *method = GetMethod(i); method && method->Used)
            ++used;
    // the methods of one object may report the same fault: each message names its method
    const TQXString prefix = list.GetPrefixM();
    for (uint16_t i = 0; i < GetMethodCount(); ++i)
        if (TQXMethod *method = GetMethod(i); method && method->Used) {
            if (used > 1 && method->Descriptor)
                list.SetPrefixM(prefix + method->Descriptor->Name + ": ");
            method->IsConsistent(list);
        }
    // The prefix goes back to what the caller set, otherwise the last method's name would also
    // head the messages of the next object.
    list.SetPrefixM(prefix);
    return !list.IsError();
}

// ---- TQXMethod -----------------------------------------------------------------------------

TQXMethod::TQXMethod()
{
    TQXTreeEdits::Note();
}

// Ties the method to the object and its document but does not put it into the object's list; the
// caller inserts it.
TQXMethod::TQXMethod(TQXObject *object) : Object(object), Review(object ? object->Review : nullptr)
{
    TQXTreeEdits::Note();
}

// The copy still points to the source's object and document, so whoever places it in another
// object must set both. Result is not taken over; Calc builds it afresh.
TQXMethod::TQXMethod(const TQXMethod &other)
    : TQXBasic(other), Used(other.Used), Object(other.Object), Review(other.Review), Data(&other.Data),
      Variant(other.Variant), Descriptor(other.Descriptor)
{
    TQXTreeEdits::Note();
}

TQXMethod::~TQXMethod()
{
    TQXTreeEdits::Note();
}

TQXBasic *TQXMethod::CreateObj()
{
    return new TQXMethod;
}

TQXBasic *TQXMethod::CopyObj(const TQXBasic *other)
{
    return new TQXMethod(*dynamic_cast<const TQXMethod *>(other));
}

// A method without a document has no disabled variants. Code that depends on the ban must
// therefore set Review first.
bool TQXMethod::IsDisabled(const TQXMVariant *variant) const
{
    return Review && Review->IsVariantDisabled(variant, DecreeMethodOf(Descriptor));
}

// With V1 disabled among [V1, V2, V3] the answer is V2; with all three disabled it is V3, so a
// method is never left without a variant. Needs a descriptor with at least one variant, which
// SetDescriptor checks before calling.
TQXMVariant *TQXMethod::FirstAllowedVariant() const
{
    for (TQXMVariant *variant : Descriptor->Variants)
        if (!IsDisabled(variant))
            return variant;
    return Descriptor->Variants.back();
}

void TQXMethod::SetDescriptor(TQXMethodDesc *descriptor)
{
    Descriptor = descriptor;
    if (descriptor == nullptr || descriptor->Variants.empty())
        throw EQXException("nelze provést nastavení descriptoru, protože nexistuje žádná varianta"_cz);
    SetVariant(FirstAllowedVariant());
}

void SetNewMethodDataProc(TNewMethodDataProc proc)
{
    NewMethodData.Set(proc);
}

// The data class changes before the hooks run, because they work on the data of the new variant.
// Setting the current variant again does nothing, so the hooks do not run and entered values stay.
void TQXMethod::SetVariant(TQXMVariant *variant)
{
    if (variant == Variant)
        return;
    TQXMVariant *previous = Variant;
    Variant = variant;
    Dirty = true;
    Data.SetDataClass(variant ? variant->InputClass : nullptr);
    if (variant && variant->OnVariantChange)
        variant->OnVariantChange(this, previous);
    if (variant && NewMethodData)
        NewMethodData(this);
}

// Compares by identity, so a variant of the same Kind from another descriptor does not count;
// FindEquivalentVariant covers that case.
bool TQXMethod::HasVariant(const TQXMVariant *variant) const
{
    if (variant == nullptr || Descriptor == nullptr || IsDisabled(variant))
        return false;
    for (const TQXMVariant *allowed : Descriptor->Variants)
        if (allowed == variant)
            return true;
    return false;
}

TQXMVariant *TQXMethod::FindEquivalentVariant(const TQXMVariant *variant) const
{
    if (variant == nullptr || Descriptor == nullptr)
        return nullptr;
    for (TQXMVariant *candidate : Descriptor->Variants)
        if (!IsDisabled(candidate) && candidate->Kind == variant->Kind)
            return candidate;
    return nullptr;
}

// Compared by ShortId, so methods can match even when their descriptors come from different
// methodologies. Two methods without a decree method are not the same.
bool TQXMethod::IsSameDecreeMethod(const TQXMethod *other) const
{
    const TQXMMethod *mine = DecreeMethodOf(Descriptor);
    const TQXMMethod *theirs = other ? DecreeMethodOf(other->Descriptor) : nullptr;
    return mine && theirs && mine->ShortId == theirs->ShortId;
}

// Fills the data from a list of other methods, the best match last. If this method matches B in
// [A, B, C] and B has another variant, A and C are assigned first and B over them. If B has the
// same variant, the search stops there: A is assigned, then B, and C is not read.
void TQXMethod::CopyMatchingData(TQXList *methods)
{
    Dirty = true;
    if (methods == nullptr)
        return;
    // The source's variant is passed as the previous one, so the hook can adapt values that were
    // entered under it.
    auto takeOver = [this](TQXMethod *from) {
        Data.Assign(&from->Data);
        if (Variant && Variant->OnVariantChange)
            Variant->OnVariantChange(this, from->Variant);
    };
    TQXMethod *candidate = nullptr;
    for (uint16_t i = 0; i < methods->GetSize(); ++i) {
        auto *other = dynamic_cast<TQXMethod *>(methods->GetItem(i));
        if (other == nullptr || other == this)
            continue;
        if (!IsSameDecreeMethod(other)) {
            takeOver(other);
            continue;
        }
        // Of several matches the last one counts, unless one has this very variant. The others are
        // not assigned at all.
        candidate = other;
        if (other->Variant == Variant)
            break;
    }
    // The method of the same decree method comes last, so its data wins.
    if (candidate)
        takeOver(candidate);
}

double TQXMethod::Calc(TQuickValues &values)
{
    Dirty = true;
    TQXValuationPass::NoteCalc(this);
    if (Variant == nullptr || Variant->Calculate == nullptr)
        return 0;
    // Objects that price each other (an income among the buildings whose cost it sums) would
    // compute without end: a method reached again from its own computation counts nothing there.
    static thread_local std::vector<const TQXMethod *> computing;
    // This test must stay ahead of the renewal of Result below, or the inner call would wipe the
    // result that the outer one is still filling.
    if (std::find(computing.begin(), computing.end(), this) != computing.end())
        return 0;
    computing.push_back(this);
    // Takes the method off the chain on return and also when the calculation throws; otherwise it
    // would count as 0 from then on. Nested calls have already removed themselves, so the last
    // entry is this method.
    struct TLeave {
        ~TLeave() { computing.pop_back(); }
    } leave;
    // a fresh result, as the reopened document's first computation has: nothing the previous
    // computation or variant wrote outlives it
    if (Result.GetDataClass() == Variant->ResultClass) {
        Result.Renew();
    } else {
        // The cast picks the overload for a data class, since SetDataClass also takes a data
        // object. Going through null drops the old class together with its values.
        Result.SetDataClass(static_cast<TQXDataClass *>(nullptr));
        Result.SetDataClass(Variant->ResultClass);
    }
    return Variant->Calculate(this, values, &Result);
}

// Variant is assigned directly instead of through SetVariant, so no hook alters the data just
// copied. Object and Review stay those of this method, which keeps its place in its own object.
void TQXMethod::BasicAssign(const TQXBasic *other)
{
    auto *source = dynamic_cast<const TQXMethod *>(other);
    if (source == nullptr)
        return;
    Dirty = true;
    Data.SetDataClass(&source->Data);
    Data.Assign(&source->Data);
    Used = source->Used;
    Variant = source->Variant;
    Descriptor = source->Descriptor;
}

bool TQXMethod::IsConsistent(TQXConsistList &list)
{
    // Part membership is checked only for this kind of division. A missing part list is an error;
    // an object whose part no longer exists gives just a warning.
    if (Review && Review->Data.GetByte("Druh casti") == 2) {
        if (Review->Parts.IsEmpty())
            list.AddError("chybí vyplnit seznam části v identifikaci posudku"_cz, "Part index");
        // A method without an object is treated as belonging to all parts, which leaves out the
        // warning below.
        const uint32_t part = Object ? Object->Data.GetDword("Part index") : PART_INDEX_ALL;
        // Reported only: a check never changes the document.
        if (part != PART_INDEX_ALL && Review->FindPart(part) == nullptr)
            list.AddWarning("není určena část posudku"_cz, "Part index");
    }
    // The variant's own check runs last and may add errors of its own to the same list.
    if (Variant && Variant->Validate)
        Variant->Validate(this, list);
    return !list.IsError();
}

// ---- registration ----------------------------------------------------------------------------

void RegisterModel()
{
    // The base classes come first, because the classes registered below name their parents, such
    // as "TQXDocument" and "TQXDataClassObject", by text.
    RegisterQXDataObject();
    RegisterQXList();
    RegisterQXDocument();
    // The cadastre and overview classes come first: document data nests them, and classes
    // made first are freed last, after the registry's default documents.
    RegisterKatastrData();
    RegisterUnitOverview();
    RegisterDevelopOverview();
    RegisterImportContract();
    TQXDataClass::RegisterDataClass(&DCObjTmp());
    // Building this class reads the title deed and address classes, so it has to come after
    // RegisterKatastrData.
    TQXDataClass::RegisterDataClass(&DCPart());
    TQXDataClass::RegisterDataClass(&DCObject());
    // The last argument is the copy function. The document passes null there, while parts, objects
    // and methods supply one.
    if (TQXReview::class_desc == nullptr)
        TQXReview::class_desc = TQXClass::RegistryClass("TQXReview", "TQXDocument", &TQXReview::CreateObj, nullptr);
    if (TQXPart::class_desc == nullptr)
        TQXPart::class_desc = TQXClass::RegistryClass("TQXPart", "TQXBasic", &TQXPart::CreateObj, &TQXPart::CopyObj);
    if (TQXObject::class_desc == nullptr)
        TQXObject::class_desc =
            TQXClass::RegistryClass("TQXObject", "TQXBasic", &TQXObject::CreateObj, &TQXObject::CopyObj);
    if (TQXMethod::class_desc == nullptr)
        TQXMethod::class_desc =
            TQXClass::RegistryClass("TQXMethod", "TQXBasic", &TQXMethod::CreateObj, &TQXMethod::CopyObj);
    if (TQXObjectData::class_desc == nullptr)
        TQXObjectData::class_desc = TQXClass::RegistryClass(
            "TQXObjectData", "TQXDataClassObject", [] { return static_cast<TQXBasic *>(new TQXObjectData); },
            [](const TQXBasic *other) {
                return static_cast<TQXBasic *>(new TQXObjectData(dynamic_cast<const TQXDataClassObject *>(other)));
            });
}
