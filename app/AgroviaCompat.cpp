// The AGV file of the older land-valuation program, as read (nothing here writes it).
//
// All numbers little-endian; a string is a u32 byte count and Windows-1250 bytes. Data-object
// and list records are the class library's (docs/records.md).
//
//   field                  form                              rule
//   document version       u8                                must be 0
//   methodology name       string                            must be "MRuv Agrovia"
//   document data          data-object record                class DC_REVIEW_DATA_ZP
//   static data            data-object record                class DC_STATIC_DATA_ZP
//   alternatives           list record                       elements "TQXAlternative"
//
// Alternative (version 0 only):
//   u8 version (0) | DC_ALTERNATIVE record | u16 object-list version (0) | u16 count n |
//   n objects: string class name (dropped), u8 version 0 or 1, u8 flag (dropped),
//              DC_OBJECT record, list record of the object's methods (TQXMethod elements)
//
// Old vineyard parcels carry the stored class name "DC_ZC_VINICE_VYNOS_POZEMEK", which no
// current class bears: while the alternatives are read, that name reads as
// DC_ZC_VINICE_VYNOS_POZEMEK_ZP_OLD. Any record of a class that does not resolve stops the
// read (a record without its class cannot be stepped over). Elements of another class than
// the field expects are refused, since the list reader creates whatever class a file names.
#include "AgroviaCompat.h"

#include "Cp1250.h"
#include "ILexikon.h"
#include "KatastrData.h"
#include "LexikonCodes.h"
#include "LexikonView.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QXStream.h"
#include "Streams.h"
#include "System.h"

#include <cmath>
#include <ctime>
#include <vector>

namespace {

// Raised for anything that shows the file to be of another kind: a wrong head, a file over the
// size limit, or a record bound to another class than its place calls for. Damage found later has
// messages of its own.
const char *const kNotAgrovia = "Soubor není odhadem programu Agrovia"_cz;

// The table cannot be const: RegisterAgroviaClasses writes the address class into the param of its
// QX_DATAOBJECT entries. The empty entry at the end is the terminator, since that loop runs until
// it meets a null name.
DataItem kReviewZpItems[] = {
    Stored("Metodika", QX_DWORD),
    Stored("Submetodika", QX_DWORD),
    Stored("Číslo posudku"_cz, QX_STRING),
    Stored("Číslo dokladu"_cz, QX_STRING),
    Stored("Číslo objednávky"_cz, QX_STRING),
    Stored("Datum zaměření"_cz, QX_STRING),
    Stored("Datum vyhotovení"_cz, QX_STRING),
    Stored("Datum objednávky"_cz, QX_STRING),
    Stored("Datum započtení"_cz, QX_STRING),
    Stored("Počet vyhotovení"_cz, QX_BYTE),
    Stored("Počet příloh"_cz, QX_BYTE),
    Stored("Objednatel", QX_DATAOBJECT),  // the address class is set at registration
    Stored("Vlastník"_cz, QX_DATAOBJECT),
    Stored("Znalec", QX_DATAOBJECT),
    Stored("Titulní strana"_cz, QX_RICHTEXT),
    Stored("Nález"_cz, QX_RICHTEXT),
    Stored("Závěrečný text"_cz, QX_RICHTEXT),
    Stored("Seznam příloh"_cz, QX_RICHTEXT),
    Stored("Region", QX_BYTE),
    Stored("Okres", QX_BYTE),
    Stored("Obec", QX_DWORD),
    Stored("KU", QX_DWORD),
    Stored("Kód KU"_cz, QX_DWORD),
    Stored("Počet obyvatel"_cz, QX_DWORD),
    Stored("LV", QX_STRING),
    Temp("PJTC", QX_DOUBLE),
    Temp("PBPJ", QX_DOUBLE),
    Temp("HRRE", QX_DOUBLE),
    Temp("Obecna", QX_DOUBLE),
    {},
};

// Runs as the initialiser of DC_REVIEW_DATA_ZP, so the three nested addresses exist in a new
// record before any field is read into it. It relies on registration having set their class
// already.
void InitReviewZp(TQXDataObject *o)
{
    for (const char *address : {"Objednatel", "Vlastník"_cz, "Znalec"})
        o->CreateDataObject(address);
    o->SetByte("Region", 11);
    o->SetByte("Okres", 0);
    o->SetDword("Obec", 554782);
    // KU and Kód KU start out equal, and WriteLocation keeps them so by writing the same ku into
    // both.
    o->SetDword("KU", 727121);
    o->SetDword("Kód KU"_cz, 727121);
}

DataItem kStaticZpItems[] = {
    Temp("Nothing", QX_BOOL),
    {},
};

// InitReviewZp's counterpart for this table is the small lambda in RegisterAgroviaClasses, which
// sets only Status, to 0.
DataItem kAlternativeItems[] = {
    Described(Stored("Name", QX_STRING), "Název alternativy"_cz),
    Described(Stored("Description", QX_RICHTEXT), "Komentář k alternativě"_cz),
    Described(Stored("Status", QX_BYTE), "Zařazení části [současný stav/budoucí stav/bez zařazení]"_cz),
    Described(Temp("PJTC", QX_DOUBLE), "Výsledná cena stanovená porovnávací metodou JTC"_cz),
    Described(Temp("PBPJ", QX_DOUBLE), "Výsledná cena stanovená porovnávací metodou BPEJ"_cz),
    Described(Temp("HRRE", QX_DOUBLE), "Výsledná cena stanovená výnosovou metodou HRRE"_cz),
    Described(Temp("Obecna", QX_DOUBLE), "Stanovená cena obvyklá"_cz),
    {},
};

// Each of the parcel tables from here on declares PC and Vymera, the two fields InitParcel sets; a
// new parcel table must declare them too if its initialiser is to call InitParcel. BPEJ is
// likewise needed by the tables whose initialisers go through InitBpej.
DataItem kBpejItems[] = {Stored("PC", QX_STRING), Stored("Vymera", QX_DOUBLE), Stored("BPEJ", QX_DWORD), {}};
DataItem kJtcItems[] = {Stored("PC", QX_STRING), Stored("Vymera", QX_DOUBLE), Stored("BPEJ", QX_DWORD),
                        Stored("BPEJ_cena", QX_DOUBLE), Stored("Zakl_cena", QX_DOUBLE), {}};
DataItem kHrreItems[] = {Stored("PC", QX_STRING), Stored("Vymera", QX_DOUBLE), Stored("BPEJ", QX_DWORD), {}};
DataItem kTravaItems[] = {Stored("PC", QX_STRING), Stored("Vymera", QX_DOUBLE), Stored("BPEJ", QX_DWORD),
                          Stored("Oblast", QX_BYTE), {}};
DataItem kChmelItems[] = {Stored("PC", QX_STRING), Stored("Vymera", QX_DOUBLE), Stored("Stari", QX_WORD),
                          Stored("Uprava", QX_INT8), {}};
DataItem kSadItems[] = {Stored("PC", QX_STRING), Stored("Vymera", QX_DOUBLE), Stored("Stari", QX_WORD),
                        Stored("Druh", QX_BYTE), Stored("Srazka", QX_BYTE), Stored("Druh_str", QX_STRING), {}};
DataItem kLesItems[] = {Stored("PC", QX_STRING), Stored("Vymera", QX_DOUBLE), Stored("Stari", QX_WORD),
                        Stored("Druh", QX_BYTE), Stored("Bonita", QX_BYTE), Stored("Druh_str", QX_STRING), {}};
// ConvertOldVineyardParcels reads PC, Vymera, Stari, Srazka, JCPV and Cena from these records by
// name, so a name changed here must be changed there as well. Spon and Spon_str are not carried
// over.
DataItem kViniceItems[] = {Stored("PC", QX_STRING), Stored("Vymera", QX_DOUBLE), Stored("Stari", QX_WORD),
                           Stored("Spon", QX_BYTE), Stored("Srazka", QX_BYTE), Stored("Spon_str", QX_STRING),
                           Stored("JCPV", QX_DOUBLE), Stored("Cena", QX_DOUBLE), {}};

// The common base of the parcel initialisers, which call one another in layers: InitJtc calls
// InitBpej, which calls InitParcel, and each layer adds the fields of its own table.
void InitParcel(TQXDataObject *o)
{
    o->SetString("PC", TQXString());
    o->SetDouble("Vymera", 0);
}
// Serves two classes directly, DC_AG_BPEJPOROV_POZEMEK and DC_AG_HRRE_POZEMEK, because their
// tables hold the same fields.
void InitBpej(TQXDataObject *o)
{
    InitParcel(o);
    o->SetDword("BPEJ", 0);
}
void InitJtc(TQXDataObject *o)
{
    InitBpej(o);
    o->SetDouble("BPEJ_cena", 0);
}
void InitTrava(TQXDataObject *o)
{
    InitBpej(o);
    o->SetByte("Oblast", 1);
}
void InitChmel(TQXDataObject *o)
{
    InitParcel(o);
    o->SetWord("Stari", 1);
    o->SetInt8("Uprava", 0);
}
void InitSad(TQXDataObject *o)
{
    InitParcel(o);
    o->SetWord("Stari", 1);
    o->SetByte("Druh", 1);
    o->SetByte("Srazka", 0);
}
void InitLes(TQXDataObject *o)
{
    InitParcel(o);
    o->SetWord("Stari", 1);
    o->SetByte("Druh", 1);
    o->SetByte("Bonita", 1);
}
void InitVinice(TQXDataObject *o)
{
    InitParcel(o);
    o->SetWord("Stari", 1);
    o->SetByte("Spon", 2);
    o->SetByte("Srazka", 0);
    o->SetDouble("JCPV", 0);
}

// The declared classes; destroying one removes it from the registry.
std::vector<std::unique_ptr<TQXDataClass>> &Classes()
{
    // This vector owns the classes, while others refer to them by plain pointer. Holding them
    // through unique_ptr keeps each class at the same address when the vector grows.
    static std::vector<std::unique_ptr<TQXDataClass>> classes;
    return classes;
}

// Pairs of stored name and name to use instead, ended by the null pair. The second name must be
// one that RegisterAgroviaClasses declares, or the old vineyard records will not resolve.
const TQXDataClassAlias kReadAliases[] = {
    {"DC_ZC_VINICE_VYNOS_POZEMEK", "DC_ZC_VINICE_VYNOS_POZEMEK_ZP_OLD"},
    {nullptr, nullptr},
};

// The alias table for the duration of one read, also when the read fails.
class TAliasScope {
public:
    TAliasScope() : FPrevious(DataClassAliases) { DataClassAliases = kReadAliases; }
    ~TAliasScope() { DataClassAliases = FPrevious; }
    TAliasScope(const TAliasScope &) = delete;
    TAliasScope &operator=(const TAliasScope &) = delete;

private:
    // The table in force before the scope. Putting it back, instead of clearing the pointer,
    // leaves an outer user's aliases intact.
    const TQXDataClassAlias *FPrevious;
};

// Turns a failed lookup into an exception, so callers may use the result without a null test. The
// classes must have been registered first.
TQXDataClass *ClassNamed(const char *name)
{
    TQXDataClass *cls = TQXDataClass::FindDataClass(name);
    if (cls == nullptr) {
        TQXString message("Neznámá datová třída \""_cz);
        message += name;
        message += "\" v záznamu dat"_cz;
        throw EQXException(message);
    }
    return cls;
}

// A record of the file must be of the class the field names: the reader binds a record to
// whatever class it names.
std::unique_ptr<TQXDataClassObject> ReadRecordOf(TStream &stream, const char *className)
{
    auto object = std::make_unique<TQXDataClassObject>(ClassNamed(className));
    object->Read(stream);
    // IsEmpty is tested first, so the class is asked for its id only when the record holds
    // something. The id is compared as text because the record may have bound itself to another
    // class while it was read.
    if (object->IsEmpty() || std::string(object->GetDataClass()->GetDataClassId()) != className)
        throw EQXException(kNotAgrovia);
    return object;
}

// The highest version is itself allowed: with highest 1, versions 0 and 1 pass and 2 raises.
void RequireVersion(uint8_t version, uint8_t highest, const char *className)
{
    if (version > highest) {
        TQXString message("chybná verze třídy "_cz);
        message += className;
        throw EQXException(message);
    }
}

// A null item fails as well, since the cast of null gives null; a class derived from T passes, and
// so does an empty list. Callers rely on this check when they later cast the items.
template <class T> void RequireElements(const TQXList &list, const char *what)
{
    for (uint16_t i = 0; i < list.GetSize(); ++i)
        if (dynamic_cast<T *>(list.GetItem(i)) == nullptr) {
            TQXString message("Soubor programu Agrovia je poškozen: "_cz);
            message += what;
            throw EQXException(message);
        }
}

// Writes the location both as codes and as readable texts. The lexicon must already be set to ku,
// because everything except ku itself is taken from its current answers. The target's class must
// declare these field names.
void WriteLocation(TQXDataObject *target, ILexikon &l, uint32_t ku)
{
    target->SetByte("Region", l.KodKraje());
    target->SetByte("Okres", l.KodOkresu());
    target->SetDword("Obec", l.KodObce());
    target->SetDword("KU", ku);
    target->SetString("Kód region"_cz, RegionCodeText(l.KodKraje()));
    target->SetString("Kód okres"_cz, DistrictCodeText(l.KodKraje(), l.KodOkresu()));
    target->SetDword("Kód obce"_cz, l.KodObce());
    target->SetDword("Kód KU"_cz, ku);
    target->SetString("Kraj TXT", l.NazevKraje());
    target->SetString("Okres TXT", l.NazevOkresu());
    target->SetString("Obec TXT", l.NazevObce());
    target->SetString("KU TXT", l.NazevKU());
}

// Cuts spaces only, at both ends; tabs and inner spaces stay. For " 12 34 " first is 1 and last is
// 5, so 5 characters are kept: "12 34". Text that is empty or all spaces gives an empty string,
// which also keeps npos out of the subtraction.
TQXString Trimmed(const TQXString &text)
{
    std::string s = text.ToCharPtr();
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return TQXString();
    const size_t last = s.find_last_not_of(' ');
    return TQXString(s.substr(first, last - first + 1).c_str());
}

int32_t TodayDay()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The tm structure counts years from 1900 and months from 0, so tm_year 100 with tm_mon 0 is
    // passed as year 2000, month 1. The day of the month already starts at 1.
    return LexikonDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

// ---- classes -------------------------------------------------------------------------------

void RegisterAgroviaClasses()
{
    // The cadastre classes come first because GetAdresaClass below is taken from them for the
    // nested addresses.
    RegisterKatastrData();
    RegisterQXList();
    if (Classes().empty()) {
        TQXDataClass *adresa = GetAdresaClass();
        // The param must be filled in before the TQXDataClass for this table is built below, so
        // that the class is created from a complete table.
        for (DataItem *item = kReviewZpItems; item->name; ++item)
            if (item->type == QX_DATAOBJECT)
                item->param = TQXItemParam(adresa);
        const struct {
            const char *Name;
            DataItem *Items;
            TQXDataInit Init;
        } kClasses[] = {
            {"DC_REVIEW_DATA_ZP", kReviewZpItems, &InitReviewZp},
            {"DC_STATIC_DATA_ZP", kStaticZpItems, [](TQXDataObject *o) { o->SetBool("Nothing", true); }},
            {"DC_ALTERNATIVE", kAlternativeItems, [](TQXDataObject *o) { o->SetByte("Status", 0); }},
            {"DC_AG_BPEJPOROV_POZEMEK", kBpejItems, &InitBpej},
            {"DC_AG_JTCPOROV_POZEMEK", kJtcItems, &InitJtc},
            {"DC_AG_HRRE_POZEMEK", kHrreItems, &InitBpej},
            {"DC_AG_TRAVA_HRRE_POZEMEK", kTravaItems, &InitTrava},
            {"DC_ZC_CHMELNICE_POZEMEK", kChmelItems, &InitChmel},
            {"DC_ZC_SAD_POZEMEK", kSadItems, &InitSad},
            {"DC_ZC_LES_POZEMEK", kLesItems, &InitLes},
            {"DC_ZC_VINICE_VYNOS_POZEMEK_ZP_OLD", kViniceItems, &InitVinice},
        };
        // The classes are built only while the list is empty, so a repeated call creates no second
        // set. They point at the file-level tables, which outlive them; kClasses itself is only a
        // local list for this loop.
        for (const auto &c : kClasses)
            Classes().push_back(std::make_unique<TQXDataClass>(c.Name, 0, c.Items, 0, c.Init));
    }
    for (const auto &cls : Classes())
        TQXDataClass::RegisterDataClass(cls.get());
    // The descriptor doubles as the mark that the class is registered. UnregisterAgroviaClasses
    // does not reset it, so a later registration keeps using the same one.
    if (TQXAlternative::class_desc == nullptr)
        TQXAlternative::class_desc =
            TQXClass::RegistryClass("TQXAlternative", "TQXBasic", &TQXAlternative::CreateObj, &TQXAlternative::CopyObj);
}

// The next RegisterAgroviaClasses finds the list empty and declares everything anew. Objects bound
// to these classes must be gone before this is called, since their class pointers would otherwise
// dangle.
void UnregisterAgroviaClasses()
{
    // Destroying a class removes its registry entry.
    Classes().clear();
}

TQXClassDesc *TQXAlternative::class_desc = nullptr;

// Raises when DC_ALTERNATIVE is not registered, so RegisterAgroviaClasses has to run before any
// alternative is created, including those the list reader makes through CreateObj.
TQXAlternative::TQXAlternative()
    : Data(std::make_unique<TQXDataClassObject>(ClassNamed("DC_ALTERNATIVE"))), Objects(std::make_unique<TQXList>())
{
}

TQXAlternative::~TQXAlternative()
{
    Objects.reset();
    Data.reset();
}

TQXBasic *TQXAlternative::CreateObj()
{
    return new TQXAlternative();
}

// A null source, or one of another class, gives a fresh alternative with an empty object list, not
// null. The caller owns the result.
TQXBasic *TQXAlternative::CopyObj(const TQXBasic *source)
{
    auto *from = dynamic_cast<const TQXAlternative *>(source);
    auto *copy = new TQXAlternative();
    if (from) {
        copy->Data = std::make_unique<TQXDataClassObject>(from->Data.get());
        copy->Objects = std::make_unique<TQXList>(*from->Objects);
    }
    return copy;
}

void TQXAlternative::Write(TStream &) const
{
}

void TQXAlternative::Read(TStream &stream)
{
    // The global Read functions need the :: prefix here, because the member Read hides them inside
    // this class.
    uint8_t version = 0;
    ::Read(stream, version);
    if (version != 0)
        throw EQXException("chybná verze třídy TQXAlternative"_cz);
    auto data = std::make_unique<TQXDataClassObject>(ClassNamed("DC_ALTERNATIVE"));
    data->Read(stream);
    // The object list is taken apart by hand, header included, because each of its entries carries
    // a class name, a version and a flag ahead of its record and a method list behind it.
    uint16_t listVersion = 0;
    ::Read(stream, listVersion);
    if (listVersion != 0)
        throw EQXException("chybná verze třídy TQXList"_cz);
    // Checked before the loop so that a false count fails at once: a count of 1000 is refused
    // unless at least 10000 bytes remain. The 10 is made of 4 bytes of name length, 2 for version
    // and flag, and 4 for the record.
    uint16_t count = 0;
    ::Read(stream, count);
    // Each object takes at least its class name's length, two bytes and an empty record.
    if (static_cast<int64_t>(count) * 10 > stream.Remaining())
        throw EQXException("Špatná délka načítaných dat"_cz);
    auto objects = std::make_unique<TQXList>();
    TQXDataClass *objectClass = ClassNamed("DC_OBJECT");
    for (uint16_t i = 0; i < count; ++i) {
        // Read only to move the stream past it; what the object is gets decided by its record,
        // which is checked against DC_OBJECT below.
        TQXString className;
        ::Read(stream, className);
        uint8_t objectVersion = 0;
        ::Read(stream, objectVersion);
        RequireVersion(objectVersion, 1, "TQXObject");
        uint8_t flag = 0;
        ::Read(stream, flag);
        auto object = std::make_unique<TQXDataClassObject>(objectClass);
        object->Read(stream);
        if (object->GetDataClass() != objectClass)
            throw EQXException(kNotAgrovia);
        auto methods = std::make_unique<TQXList>();
        methods->Read(stream);
        RequireElements<TQXMethod>(*methods, "seznam metod"_cz);
        // The object takes over the method list here. BuildAgroviaReview fetches it again under
        // the same name, "Methods".
        object->SetBundle("Methods", methods.release());
        objects->Insert(object.release());
    }
    // The members are replaced only after everything has been read and checked, so a read that
    // raises leaves the alternative with its former data and objects.
    Data = std::move(data);
    Objects = std::move(objects);
}

// ---- the file --------------------------------------------------------------------------------

TAgroviaFile::TAgroviaFile() = default;
// The special members are defined here and not in the header, where the classes held by the
// unique_ptr members are only forward declared and could not be deleted.
TAgroviaFile::~TAgroviaFile() = default;
TAgroviaFile::TAgroviaFile(TAgroviaFile &&) noexcept = default;

TAgroviaFile ReadAgroviaFile(TStream &stream)
{
    // Has to precede the reading: records are bound to classes by name, and ClassNamed raises for
    // a name that is not registered.
    RegisterAgroviaClasses();
    // Only the head is inside the try, so a failure there is reported as another kind of file.
    // Once the head matches, errors in the records keep their own messages.
    try {
        uint8_t version = 0;
        ::Read(stream, version);
        if (version != 0)
            throw EQXException(kNotAgrovia);
        TQXString methodology;
        ::Read(stream, methodology);
        if (methodology != "MRuv Agrovia")
            throw EQXException(kNotAgrovia);
    } catch (const Exception &) {
        // too short for even the head, or a name longer than the file: another kind of file
        throw EQXException(kNotAgrovia);
    }
    TAgroviaFile file;
    file.ReviewData = ReadRecordOf(stream, "DC_REVIEW_DATA_ZP");
    file.StaticData = ReadRecordOf(stream, "DC_STATIC_DATA_ZP");
    auto alternatives = std::make_unique<TQXList>();
    {
        // The inner block ends the alias right after the list is read, so the review and static
        // records above and the checks below work with the plain names.
        const TAliasScope aliases;
        alternatives->Read(stream);
    }
    // Makes sure that each item really is a TQXAlternative before the list is handed out.
    RequireElements<TQXAlternative>(*alternatives, "seznam alternativ"_cz);
    file.Alternatives = std::move(alternatives);
    return file;
}

TAgroviaFile ReadAgroviaFile(const std::string &path)
{
    struct stat st {};
    // A file of exactly 67108864 bytes is still accepted, one byte more is refused. When Stat
    // fails nothing is decided here, and opening the file is left to LoadFromFile.
    if (os::System().Stat(path, st, true) == 0 && st.st_size > static_cast<off_t>(kAgroviaMaxFileSize))
        throw EQXException(kNotAgrovia);
    TMemoryStream stream;
    stream.LoadFromFile(path);
    // Parsing must begin at the first byte, wherever loading has left the position.
    stream.SetPosition(0);
    return ReadAgroviaFile(stream);
}

// ---- conversion ------------------------------------------------------------------------------

void ConvertOldVineyardParcels(TQXDataObject *vineyard)
{
    // Taken by reference, so this is the method's own list: the new records inserted below land
    // directly in its data. A method without parcels is left as it is.
    TQXList *&parcels = vineyard->GetList("Pozemky");
    if (parcels == nullptr)
        return;
    TQXDataClass *parcelClass = ClassNamed("DC_LV_POZEMEK");
    TQXList old;
    // The old parcels are moved to a local list first, so the loop does not walk the list it is
    // filling. They are released when that list goes out of scope.
    old.ExtractFrom(parcels, false);
    for (uint16_t i = 0; i < old.GetSize(); ++i) {
        auto *p = dynamic_cast<TQXDataObject *>(old.GetItem(i));
        auto record = std::make_unique<TQXDataClassObject>(parcelClass);
        if (p != nullptr) {
            const std::string pc = p->GetString("PC").ToCharPtr();
            const size_t slash = pc.find('/');
            // Splits at the first slash: "123/4" gives PCKmen "123" and PCPoddeleni "4", while
            // "123/4/5" gives "123" and "4/5". Without a slash substr takes the whole text and
            // PCPoddeleni is not set.
            record->SetString("PCKmen", TQXString(pc.substr(0, slash).c_str()));
            if (slash != std::string::npos)
                record->SetString("PCPoddeleni", TQXString(pc.substr(slash + 1).c_str()));
            const double vymera = p->GetDouble("Vymera");
            // The range is tested before the cast, since converting a double that does not fit in
            // uint32_t is undefined. The fraction is dropped, so 1250.7 becomes 1250; NaN,
            // infinity, negative values and anything from 4294967295 up become 0.
            record->SetDword("Vymera", std::isfinite(vymera) && vymera > 0 && vymera < 4294967295.0
                                           ? static_cast<uint32_t>(std::trunc(vymera))
                                           : 0);
            record->SetWord("Stari", p->GetWord("Stari"));
            // A byte holds at most 255, so the value fits the signed 16-bit field unchanged.
            record->SetInt16("Uprava", static_cast<int16_t>(p->GetByte("Srazka")));
            record->SetDouble("JC", p->GetDouble("JCPV"));
            record->SetDouble("CenaC", p->GetDouble("Cena"));
        }
        // Inserted even when the old item was not a data object: a blank record then takes its
        // place, so count and order stay the same.
        parcels->Insert(record.release());
    }
}

// Copies the review data, fills in the location, makes one sheet per name in LV and turns each old
// object into a TQXObject. ReviewData must be set, as ReadAgroviaFile leaves it. The vineyard
// parcels are converted inside file itself, so afterwards file no longer holds their old form.
std::unique_ptr<TQXReview> BuildAgroviaReview(TAgroviaFile &file, TQXMReview *methodology, ILexikon &lexicon)
{
    if (!file.Alternatives || file.Alternatives->GetSize() != 1 || methodology == nullptr)
        return nullptr;
    auto *alternative = dynamic_cast<TQXAlternative *>(file.Alternatives->GetItem(0));
    TQXDataClassObject &r = *file.ReviewData;
    auto review = std::make_unique<TQXReview>(methodology);
    TQXDataObject &d = review->Data;
    // Comes before the single settings below, which replace some of the copied values: "Datum
    // započtení", for one, ends up with the old "Datum zaměření", and Metodika no longer holds
    // what the file said.
    d.Assign(&r);
    d.SetRichText("Popis staveb 1", r.GetRichText("Nález"_cz));
    d.SetRichText("Zduvodneni ceny", r.GetRichText("Závěrečný text"_cz));
    d.SetString("Číslo odhadu"_cz, r.GetString("Číslo posudku"_cz));
    d.SetString("Datum započtení"_cz, r.GetString("Datum zaměření"_cz));
    d.SetDword("Metodika", 256);
    d.SetWord("Typ nemovitosti", 99);

    const TQXString lv = r.GetString("LV");
    const uint32_t ku = r.GetDword("Kód KU"_cz);
    // Date and code are both set before WriteLocation asks the lexicon for anything, as its
    // answers depend on them. The same setting serves the sheets below.
    lexicon.SetDatum(TodayDay());
    lexicon.SetKodKU(ku);
    WriteLocation(&d, lexicon, ku);

    if (d.GetList("Listy vlastnictvi") == nullptr)
        d.SetList("Listy vlastnictvi", new TQXList);
    // Fetched again after the list may have been created; it can still be null, which the loop
    // below checks before inserting.
    TQXList *sheets = d.GetList("Listy vlastnictvi");
    uint32_t added = 0;
    TQXStringParser parser(',', lv);
    while (parser.Next()) {
        const TQXString token = Trimmed(parser.GetToken());
        // A token that is blank after trimming ends the list of sheets; names after it are not
        // taken.
        if (token.IsEmpty())
            break;
        if (sheets == nullptr)
            break;
        auto sheet = std::make_unique<TQXDataClassObject>(ClassNamed("DC_LV"));
        // Ids start at 1, so for "12, 34" the sheets get 1 and 2, and added is left at 2, which
        // sets "Multi LV" below.
        sheet->SetDword("Id", ++added);
        sheet->SetString("Název"_cz, token);
        // Without valid lexicon data the sheet keeps just its id and name.
        if (lexicon.ValidData())
            WriteLocation(sheet.get(), lexicon, ku);
        sheets->Insert(sheet.release());
    }
    if (added > 1)
        d.SetByte("Multi LV", 1);

    // The counter holds the next free UID. Starting at 5, two objects get 5 and 6, and 7 is stored
    // back after the loop, so objects added later do not repeat a number.
    uint32_t uid = d.GetDword("Object UID");
    TQXMSection *section = methodology->FindSectionByGroup("SG_VINICE");
    TQXList *objects = review->Objects();
    for (uint16_t i = 0; alternative && objects && i < alternative->Objects->GetSize(); ++i) {
        auto *old = dynamic_cast<TQXDataClassObject *>(alternative->Objects->GetItem(i));
        if (old == nullptr)
            continue;
        // The parcels must be converted before old is assigned to the new object below, so that
        // the new object receives them in the DC_LV_POZEMEK form.
        if (TQXList *methods = old->GetBundle("Methods"))
            for (uint16_t m = 0; m < methods->GetSize(); ++m) {
                auto *method = dynamic_cast<TQXMethod *>(methods->GetItem(m));
                // An empty method is skipped before its class is asked for its id. Only methods of
                // this one class go through the vineyard conversion; the others are carried over
                // as read.
                if (method && !method->Data.IsEmpty() &&
                    std::string(method->Data.GetDataClass()->GetDataClassId()) == "DC_AG_VINICE_VYNOS_POZEMKY")
                    ConvertOldVineyardParcels(&method->Data);
            }
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(section);
        object->Data.Assign(old);
        // Done after Assign, so that the methods the object then has point to this object and this
        // review. The review pointer stays good on return, because handing over the unique_ptr
        // does not move the review itself.
        for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
            object->GetMethod(m)->Object = object.get();
            object->GetMethod(m)->Review = review.get();
        }
        object->Data.SetDword("UID", uid++);
        objects->Insert(object.release());
    }
    d.SetDword("Object UID", uid);
    return review;
}
