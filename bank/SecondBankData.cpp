// The data classes of the second bank's appraisals (Varnesa): its document data, valuation,
// land, income, unit, recapitulation and supervision records and the protocol export. The bank
// document uses the protocol classes and the land record; the others are registered so that
// files holding them read completely. Classes are never freed (as in BankData.cpp).
#include "SecondBankData.h"

#include "BankData.h"
#include "CodeLists.h"
#include "Cp1250.h"
#include "KatastrData.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXList.h"
#include "ValmeroVersion.h"

#include <cmath>
#include <iterator>

// Points to the function that hands over the second bank's options group. InitOdhad and InitOdhadV
// both test the pointer before calling it and test the returned object as well, so a record can be
// created while no function is set or no group exists; they then fall back to type 0 and to empty
// contact data.
TQXSeam<TQXDataObject *(*)()> SecondBankOptions;

namespace {

// A class another module registers (the rules' floor, volume and wear classes, the address and
// the protocol classes); looked up when the class is first made, after they are registered.
TQXDataClass *Registered(const char *name) { return TQXDataClass::FindDataClass(name); }

// Marks numbers that have no value yet, so that an unset price differs from a price of 0. NaN
// compares unequal even to itself, so code reading these items has to test with isnan, and a sum
// that includes one of them becomes NaN too.
void SetNaN(TQXDataObject *o, std::initializer_list<const char *> names)
{
    // Each name has to be a QX_DOUBLE item of the class whose init function calls this; renaming
    // an item in a class table means renaming it in these lists too.
    for (const char *name : names)
        o->SetDouble(name, NAN);
}

// Init function of DC_YB_POZEMEK, handed to the class in DCYBPozemek.
void InitPozemek(TQXDataObject *o)
{
    // Only the two unit prices start as NaN. The items "Cena" and "Cena B" are not touched here,
    // so they keep whatever a new object of the class holds.
    SetNaN(o, {"Jednotková cena"_cz, "Jednotková cena B"_cz});
    // Both numbers of the share start at 1; read as a fraction they give 1/1, and the second one
    // never starts at 0, where it could not serve as a divisor.
    o->SetDword("SPodil 1", 1);
    o->SetDword("SPodil 2", 1);
    o->SetByte("KindOfPart", 0);
    // The parcel number is an object of class DC_PC and not a text, so a new land record needs it
    // made before anything can be written into it.
    o->CreateDataObject("Parcelní číslo"_cz);
}

// Twenty of the default construction rows: those whose shares make the whole building.
constexpr size_t kOceneniRows = 20;

// Init function of DC_YB_OCENENI. The same class serves the present state, the future state and
// both states of each building in "Objekty", so a default changed here changes all of them.
void InitOceneni(TQXDataObject *o)
{
    // The rows go into the list item itself, whose element class is DC_YB_KONSTRUKCE; that class
    // has to be registered before DCYBOceneni is first called. kOceneniRows limits the fill to the
    // first 20 default rows.
    FillDefaultConstructionRows(o->GetList("Konstrukce"), kOceneniRows, false);
    o->SetByte("Rozestavěnost typ"_cz, 0);
    // Starts at 100 here and in the unit rows (InitJednotkyItem), while the DC_YB_OCENENI_BS
    // record starts the item of the same name at NaN.
    o->SetDouble("Rozestavěnost"_cz, 100.0);
    for (const char *name : {"Typ budovy", "Typ jednotky", "Stav stavby"})
        o->SetByte(name, 0);
    // "Počet stání" is a QX_WORD item, so it is set apart from the byte items in the loop above;
    // the setter has to fit the type given in the class table.
    o->SetWord("Počet stání"_cz, 0);
    // A default text and not a code: the item is a QX_STRING, so the user's own wording can
    // replace it without any list being involved.
    o->SetString("Převažující užívání"_cz, "bydlení"_cz);
    // The wear object comes from DC_OPOTREBENI_ANALYT, a class registered elsewhere, and is made
    // together with the record.
    o->CreateDataObject("Opotrebeni");
}

// Init function of DC_YB_OCENENI_BS. Unlike InitOceneni it adds no construction rows and no
// default texts: nearly all its numbers start as NaN, so that a value nobody filled in can be told
// from a real zero.
void InitOceneniBS(TQXDataObject *o)
{
    o->SetByte("Podlaží"_cz, 0);
    o->SetByte("Stav stavby", 0);
    // These sixteen names are QX_DOUBLE items of DCYBOceneniBs. Four other doubles of that class,
    // "Opotřebení budovy", "Cena jednotky", "Výměra hlavní" and "Výměra ostatní", are not in the
    // list and so do not start as NaN.
    SetNaN(o, {"Podíl bytových jednotek"_cz, "Podíl nebytových jednotek"_cz, "Procento užívání nemovitosti"_cz,
               "Jednotková cena celkem"_cz, "Jednotková cena balkonů"_cz, "Jednotková cena příslušenství"_cz,
               "Plocha celkem", "Plocha J celkem", "Plocha B celkem", "Plocha T celkem", "Opotřebení"_cz,
               "Rozestavěnost"_cz, "Jednotková cena"_cz, "Obestavěný prostor celkem"_cz,
               "Jednotková cena pozemku"_cz, "Výměra celkem"_cz});
    o->CreateDataObject("Opotrebeni");
}

// Runs for rows of both "Výnosy" and "Výnosy tisk", which share the class. The monthly rent and
// the yearly rent per square metre start as NaN; "Roční nájem" is left alone.
void InitVynosItem(TQXDataObject *o) { SetNaN(o, {"Měsíční nájem"_cz, "Roční nájem m2"_cz}); }

// Init function of DC_YB_VYNOS. Just the two rates and the three choices get a start value; the
// yields, costs and the resulting "Výnosová hodnota" are not set here.
void InitVynos(TQXDataObject *o)
{
    // The loss of rent has two items, this one and "Ztráta nájemného Kč" for the amount in crowns.
    // The default of 10 belongs to the rate; the amount gets none.
    o->SetDouble("Ztráta nájemného"_cz, 10.0);
    for (const char *name : {"Pojištění typ"_cz, "Odpisy typ", "Stav"})
        o->SetByte(name, 0);
    // A start value other than 0 matters for a capitalisation rate, because such a rate is
    // normally used as a divisor.
    o->SetDouble("Kapitalizace", 7.0);
}

// Init function of the unit rows, so each row added to the table begins with these values, in
// "Jednotky" as well as in "Jednotky tisk".
void InitJednotkyItem(TQXDataObject *o)
{
    o->SetDouble("Rozestavěnost"_cz, 100.0);
    // Both flags start as true, so a new row takes part in the present and the future price until
    // one of them is cleared; a flag that defaulted to false would leave new rows out.
    o->SetBool("Spočítat budoucí"_cz, true);
    o->SetBool("Spočítat stávající"_cz, true);
}

// Init function of DC_YB_NALEZ. ConvertNalez may replace the risk grade set here when an older
// record is read.
void InitNalez(TQXDataObject *o)
{
    // The one byte choice of this record that does not start at 0, which is why it stands outside
    // the loop.
    o->SetByte("Poloha vzhledem k užívání"_cz, 2);
    for (const char *name : {"Nemovitost v KN", "Vznikla věc"_cz, "Záplavové území"_cz, "Pojištění proti povodni"_cz,
                             "Omezení zahrnutá v ceně"_cz})
        o->SetByte(name, 0);
    // The item is unsigned, so -1 is kept as 4294967295. A comparison with a plain signed -1 in a
    // wider type would fail; cast the same way when testing for it. ConvertNalez uses the same
    // cast for the code it looks up.
    o->SetDword("RPZ", static_cast<uint32_t>(-1));
}

// Comparable properties start with equal weights, so a new row counts as much as the others until
// its weight is changed.
void InitSN(TQXDataObject *o) { o->SetDouble("Váha"_cz, 1.0); }

// Init function of DC_YB_REKAPITULACE. The five prices the user decides on start as NaN, while the
// computed values such as "Věcná hodnota" are left as a new object has them.
void InitRekapitulace(TQXDataObject *o)
{
    // Not to be mixed up with "Is porovnávací hodnota", a separate flag of the same class with a
    // small p; only the "auto" flag is switched on for a new record.
    o->SetBool("Is Porovnávací hodnota auto"_cz, true);
    o->SetByte("Obchodovatelnost", 0);
    // Present price, future price and their variants plus the minimum, which exists for the future
    // state only. Zero would look like a price that had been entered.
    SetNaN(o, {"Obvyklá cena stávající"_cz, "Varianta cena stávající"_cz, "Obvyklá cena budoucí"_cz,
               "Varianta cena budoucí"_cz, "Minimální cena budoucí"_cz});
    for (const char *name : {"Reálnost nákladů"_cz, "Typ nákladů"_cz, "Typ provádění stavby"_cz})
        o->SetByte(name, 0);
}

// Init function of DC_YB_SUPERVIZE. The codes are set with SetDword and the small choices with
// SetByte, matching the types in DCYBSupervize.
void InitSupervize(TQXDataObject *o)
{
    o->SetDword("SP útvar"_cz, 0);
    o->SetDword("Účel úvěru code"_cz, 0);
    o->SetDword("Forma užívání"_cz, 1);
    o->SetByte("Supervizi schválí"_cz, 0);
    // 1.0 is the neutral factor: multiplying by it leaves a value as it is, whereas 0 would wipe
    // it out.
    o->SetDouble("Koeficient nemovitosti", 1.0);
    o->SetByte("Zástavní hodnota alt"_cz, 0);
    // The client is a DC_ADRESA object owned by this record and separate from the "Objednatel"
    // address of the appraisal, even when "Klient je objednatel" is set.
    o->CreateDataObject("Klient");
}

// Init function of one building in the "Objekty" list. Each building has its own pair of
// DC_YB_OCENENI objects, independent of the pair held by the appraisal itself.
void InitArealItem(TQXDataObject *o)
{
    o->CreateDataObject("Ocenění"_cz);
    o->CreateDataObject("Ocenění - budoucí stav"_cz);
}

// Init function of DC_YB_ODHAD, the record that holds the others. It sets the choices, the place
// and the date, takes the appraisal type from the options and makes the nested objects last.
void InitOdhad(TQXDataObject *o)
{
    o->SetByte("Stavby na pozemku", 1);
    o->SetWord("Typ nemovitosti", 11);
    // The building type is kept as a code computed from the letters "CP". It has to agree with
    // "Typ ČPČE" 0 set below, since ConvertOdhad also pairs numbering 0 with "CP"; change both
    // defaults together.
    o->SetDword("Typ budovy", static_cast<uint32_t>(ParseCodeListCode("CP")));
    o->SetDword("Typ stavby", 1);
    o->SetByte("Typ pozemku", 0);
    o->SetByte("Typ ČPČE"_cz, 0);
    o->SetByte("Vypracovat jako", 1);
    o->SetByte("Kraj", 11);
    o->SetByte("Okres", 0);
    o->SetDword("Obec", 554782);
    // "Kód KU" and "Katastrální území" are two items for the same number and start out equal. A
    // different default has to be written to both and has to fit the default "Obec" above.
    o->SetDword("Kód KU"_cz, 727121);
    o->SetDword("Katastrální území"_cz, 727121);
    o->SetDword("Počet obyvatel"_cz, 0);
    // The date is kept as text in the dotted format and is taken once, when the record is made; it
    // does not move on when the record is opened on a later day.
    o->SetString("Datum vyhotovení"_cz, Today().DateToString(dfDot));
    TQXDataObject *options = *SecondBankOptions ? (*SecondBankOptions)() : nullptr;
    // Without options the type is 0. With "External" set it is 1, whatever "Interní odhad" holds;
    // otherwise it is the value of "Interní odhad". So External true with a stored 2 gives 1, and
    // External false with a stored 2 gives 2.
    o->SetByte("Typ odhadu", options == nullptr              ? 0
                             : options->GetBool("External") ? 1
                                                            : options->GetByte("Interní odhad"_cz));
    // These fourteen names are exactly the QX_DATAOBJECT items of DCYBOdhad, so every nested
    // object exists in a new record. An object item added to that table belongs here too. The
    // lists "Protokoly" and "Objekty" are not objects of this kind and start without rows from
    // here.
    for (const char *name : {"Ocenění"_cz, "Ocenění - budoucí stav"_cz, "Ocenění pozemku"_cz, "Objednatel", "Znalec",
                             "VPodil", "SPodíl"_cz, "Výnosová metoda"_cz, "Tabulka jednotek", "Místopis a rizika"_cz,
                             "Podklady", "Rekapitulace", "Supervize", "Parcelní číslo"_cz})
        o->CreateDataObject(name);
}

// The expert block of the second bank's outputs names the bank; its contact data are the
// settings of the second bank's options group where the user entered them.
void InitOdhadV(TQXDataObject *o)
{
    // Set unconditionally and not read from the options, unlike the five contact items below.
    o->SetString("Jmeno znalce", "Varnesa");
    TQXDataObject *options = *SecondBankOptions ? (*SecondBankOptions)() : nullptr;
    // A setting is copied only when the group holds it as a string. A missing group, a missing
    // setting or one of another type gives an empty text, so the output shows a blank instead of a
    // wrongly read value.
    for (const char *name : {"Ulice znalce", "Mesto znalce", "Telefon", "Fax", "E-mail"})
        o->SetString(name, options && options->TestData(name) == QX_STRING ? options->GetString(name) : TQXString());
    // The version of the running program as text, taken when the output record is made; it is not
    // the "Valmero version" stored in the appraisal.
    o->SetString("Verze", TValmeroVersion::ToString(ProgramVersion()));
    // Made here so that the DC_YB_OCENENI_BS object is there before its items are filled;
    // InitOceneniBS gives it its NaN values.
    o->CreateDataObject("BS");
}

// Init function of DC_YB_PROTOKOL_ITEM_EXPORT. It makes the two object items of the class; the
// remaining items get no defaults.
void InitProtokolItemExport(TQXDataObject *o)
{
    o->CreateDataObject("Objednatel");
    o->CreateDataObject("Parcelní číslo"_cz);
}

// The type of an item in the stored layout, 0 when the layout has no such item.
uint8_t StoredType(TQXDataObject *old, const char *name)
{
    // An object read from a file can carry its own class that describes the stored layout, and
    // that layout may differ from the current class. The dynamic_cast yields null for a null
    // object and for one of another kind, so both cases end in 0, like a missing item.
    auto *stored = dynamic_cast<TQXDataClassObject *>(old);
    const DataItem *item = stored && stored->GetDataClass() ? stored->GetDataClass()->GetItem(name) : nullptr;
    return item ? item->type : 0;
}

uint16_t StoredVersion(TQXDataObject *old)
{
    // An object without a class of its own counts as version 0, the oldest, and so goes through
    // every conversion step. That does no harm by itself, as ConvertOdhad also checks the stored
    // type before it reinterprets an item.
    auto *stored = dynamic_cast<TQXDataClassObject *>(old);
    return stored && stored->GetDataClass() ? stored->GetDataClass()->GetVersion() : 0;
}

// The result of the helper is passed on as the result of the conversion. ConvertOdhad calls the
// same helper but goes on afterwards and returns true itself.
bool ConvertPozemek(TQXDataObject *old, TQXDataObject *now) { return ConvertTextParcelNumber(old, now); }

// Version 0 kept the risk grade's position in the list; later versions its code.
bool ConvertNalez(TQXDataObject *old, TQXDataObject *now)
{
    // The general copy has to come first: done after the lookup, it could put the old value over
    // the code that was just found.
    now->Assign(old);
    // The stored type tells the two meanings apart: a byte is a position in the list, a double
    // word is already a code. A record with "RPZ" as QX_DWORD, or without the item, keeps what
    // Assign left. A stored byte 3, for instance, becomes the code that RpzCodeList has under key
    // 3.
    if (StoredType(old, "RPZ") == QX_BYTE)
        now->SetDword("RPZ", static_cast<uint32_t>(FindCodeListCodeByKey(old->GetByte("RPZ"), RpzCodeList())));
    return true;
}

// Version 0 kept the parcel number as a text; versions 0 and 1 the positions of the branch and
// of the building state in their lists, and no building type.
bool ConvertOdhad(TQXDataObject *old, TQXDataObject *now)
{
    // Has to run before the rest, because the steps below overwrite items of the new record and
    // read "Typ ČPČE" and "ČP nepřiděleno" from it. Its result is not used here: the later steps
    // apply whether or not there was a text parcel number.
    ConvertTextParcelNumber(old, now);
    // From version 2 on the branch, the building state and the building type are stored as codes.
    // Going on would derive "Typ budovy" again from the house number and lose the type the user
    // chose.
    if (StoredVersion(old) > 1)
        return true;
    // An old branch is a byte holding a list position; the current item is a double word holding
    // the code. The type check leaves a record alone in which the item is absent or already has
    // the new type.
    if (StoredType(old, "Pobočka"_cz) == QX_BYTE)
        now->SetDword("Pobočka"_cz,
                      static_cast<uint32_t>(FindCodeListCodeByKey(old->GetByte("Pobočka"_cz), PobockyCodeList())));
    // The same step for the building state, except that its old position was stored as a word and
    // not as a byte, hence the other type and getter.
    if (StoredType(old, "Typ stavby") == QX_WORD)
        now->SetDword("Typ stavby",
                      static_cast<uint32_t>(FindCodeListCodeByKey(old->GetWord("Typ stavby"), StavStavbyCodeList())));
    // Older versions have no building type, so it is worked out from how the house is numbered.
    const uint8_t numbering = now->GetByte("Typ ČPČE"_cz);
    // The flag for a number not yet assigned wins over the kind of numbering: with the flag set
    // and numbering 1 the result is "BC", not "CE". Without the flag, 0 gives "CP" and 1 gives
    // "CE"; any other value gives null.
    const char *type = now->GetBool("ČP nepřiděleno"_cz) ? "BC" : numbering == 0 ? "CP" : numbering == 1 ? "CE" : nullptr;
    // With null the item is left alone and the new record keeps the building type it already has.
    if (type)
        now->SetDword("Typ budovy", static_cast<uint32_t>(ParseCodeListCode(type)));
    return true;
}

// Two name and text pairs side by side, so one printed row takes two constructions. Like the
// functions below, it builds its class on the first call and returns that same object afterwards,
// so the address can be used as the element class of a list.
TQXDataClass &DCYBKonstrukceTisk()
{
    // The table is passed without a length; the empty entry at the end marks where it stops, so
    // new items go before it.
    static DataItem items[] = {
        Temp("Název1"_cz, QX_STRING), Temp("Popis1", QX_STRING), Temp("Název2"_cz, QX_STRING),
        Temp("Popis2", QX_STRING), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_KONSTRUKCE_TISK", 0, items);
    return *cls;
}

// One parcel row, used by both parcel lists of DCYBOceneniPozemek.
TQXDataClass &DCYBPozemek()
{
    // Registered runs once, while this static table is being set up, and its result stays in the
    // table. DC_PC therefore has to be registered before the first call; registering it later does
    // not change the entry.
    static DataItem items[] = {
        Stored("Index", QX_DWORD), Stored("Název"_cz, QX_STRING),
        Stored("Parcelní číslo"_cz, QX_DATAOBJECT, Registered("DC_PC")), Stored("Katastrální území"_cz, QX_STRING),
        Stored("CislovaniCode", QX_DWORD), Stored("KU", QX_DWORD), Stored("Rozloha", QX_DOUBLE),
        Stored("Rozloha celkem", QX_DOUBLE), Stored("Jednotková cena"_cz, QX_DOUBLE),
        Stored("Jednotková cena B"_cz, QX_DOUBLE), Stored("Cena", QX_DOUBLE), Stored("Cena B", QX_DOUBLE),
        Stored("SPodil", QX_BOOL), Stored("SPodil 1", QX_DWORD), Stored("SPodil 2", QX_DWORD),
        Stored("Zastavěno"_cz, QX_BOOL), Stored("IsValid", QX_BOOL), Stored("KindOfPart", QX_BYTE), {},
    };
    // Version 1 goes with ConvertPozemek, which takes over records that kept the parcel number as
    // text. A change to the stored meaning of an item needs a higher version and a step in that
    // function.
    static auto *cls = new TQXDataClass("DC_YB_POZEMEK", 1, items, 0, &InitPozemek, &ConvertPozemek);
    return *cls;
}

// The valuation of one building or unit. Choices are stored as numbers, and their wording sits
// beside them in items ending in "txt" that are declared with Temp.
TQXDataClass &DCYBOceneni()
{
    // DC_PODLAZI, DC_OP and DC_OPOTREBENI_ANALYT do not appear in the order of SecondBankClasses,
    // so other modules have to register them before this function is first called.
    // DC_YB_KONSTRUKCE is the first entry of that order.
    static DataItem items[] = {
        Stored("Název"_cz, QX_STRING), Stored("Popis", QX_RICHTEXT), Stored("Počet PP podlaží"_cz, QX_WORD),
        Stored("Počet NP podlaží"_cz, QX_WORD), Stored("Počet bytových jednotek"_cz, QX_DWORD),
        Stored("Počet nebytových jednotek"_cz, QX_DWORD), Stored("Podíl bytových jednotek"_cz, QX_DOUBLE),
        Stored("Podíl nebytových jednotek"_cz, QX_DOUBLE), Stored("Typy bytových jednotek"_cz, QX_STRING),
        Stored("Zastavěná plocha 1NP"_cz, QX_EXPRESSION), Stored("Celková užitná plocha"_cz, QX_EXPRESSION),
        Stored("Garáže"_cz, QX_BOOL), Stored("Počet stání"_cz, QX_WORD), Stored("Rekonstrukce", QX_STRING),
        Stored("Rekonstrukce rok", QX_STRING), Stored("Rekolaudace", QX_STRING), Stored("Rekolaudace rok", QX_WORD),
        Stored("Užívání nemovitosti"_cz, QX_BYTE), Stored("Procento užívání nemovitosti"_cz, QX_DOUBLE),
        Temp("Is procento užívání"_cz, QX_BOOL), Stored("Druh konstrukce", QX_BYTE),
        Stored("Jiný druh konstrukce"_cz, QX_STRING), Temp("Is jiný druh konstrukce"_cz, QX_BOOL),
        Stored("Vhodnost k trvalému bydlení"_cz, QX_BYTE), Temp("IsNebyty", QX_BOOL),
        Stored("Podlahová plocha nebytových prostor"_cz, QX_EXPRESSION), Stored("Typ jednotky", QX_BYTE),
        Temp("Typ jednotky txt", QX_STRING), Stored("Dispozice jednotek", QX_STRING), Stored("Podlaží"_cz, QX_BYTE),
        Temp("Podlaží txt"_cz, QX_STRING), Stored("Orientace", QX_STRING), Stored("Vytápění"_cz, QX_STRING),
        Stored("Převažující užívání"_cz, QX_STRING), Stored("Popis jednotky", QX_STRING),
        Stored("Jednotková cena"_cz, QX_DOUBLE), Stored("Jednotková cena balkonů"_cz, QX_DOUBLE),
        Stored("Jednotková cena příslušenství"_cz, QX_DOUBLE), Stored("Jednotková cena celkem"_cz, QX_DOUBLE),
        Stored("Popis budovy", QX_STRING), Stored("Typ budovy", QX_BYTE), Temp("Typ budovy txt", QX_STRING),
        Stored("Počet sekcí"_cz, QX_WORD), Stored("Výtah"_cz, QX_BYTE), Stored("Stáří budovy"_cz, QX_WORD),
        Stored("Další životnost"_cz, QX_WORD), Stored("Opotřebení"_cz, QX_DOUBLE),
        Stored("Opotřebení budovy"_cz, QX_DOUBLE), Stored("Závady"_cz, QX_STRING),
        Stored("Plocha", QX_LIST, Registered("DC_PODLAZI")), Stored("Plocha B", QX_LIST, Registered("DC_PODLAZI")),
        Stored("Plocha T", QX_LIST, Registered("DC_PODLAZI")), Stored("Plocha celkem", QX_DOUBLE),
        Stored("Plocha J celkem", QX_DOUBLE), Stored("Plocha B celkem", QX_DOUBLE),
        Stored("Plocha T celkem", QX_DOUBLE), Stored("Obestavěný prostor"_cz, QX_LIST, Registered("DC_OP")),
        Stored("Konstrukce", QX_LIST, Registered("DC_YB_KONSTRUKCE")),
        Temp("Konstrukce tisk", QX_LIST, &DCYBKonstrukceTisk()), Temp("Popis konstrukcí"_cz, QX_STRING),
        Stored("Opotrebeni", QX_DATAOBJECT, Registered("DC_OPOTREBENI_ANALYT")), Stored("Stav stavby", QX_BYTE),
        Temp("Stav stavby txt", QX_STRING), Stored("Stav jednotky", QX_BYTE), Temp("Stav jednotky txt", QX_STRING),
        Temp("Cena jednotky", QX_DOUBLE), Stored("IsZávady"_cz, QX_BOOL), Stored("IsZávadyJednotky"_cz, QX_BOOL),
        Stored("Závady stavby"_cz, QX_RICHTEXT), Stored("Závady jednotky"_cz, QX_RICHTEXT),
        Stored("Ocenění nedokončené stavby"_cz, QX_BOOL), Stored("Rozestavěnost typ"_cz, QX_BYTE),
        Stored("Rozestavěnost"_cz, QX_DOUBLE), Stored("Popis nedokončené stavby"_cz, QX_RICHTEXT),
        Temp("Obestavěný prostor celkem"_cz, QX_DOUBLE), Temp("Reprodukční hodnota"_cz, QX_DOUBLE),
        Temp("Věcná hodnota"_cz, QX_DOUBLE), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_OCENENI", 0, items, 0, &InitOceneni);
    return *cls;
}

// Gathers in one flat record the items of the valuation, the land and the findings for the output
// part called BS. Item names are the same as in DCYBOceneni, DCYBOceneniPozemek and DCYBNalez
// where the values correspond, so a renamed item has to be followed here.
TQXDataClass &DCYBOceneniBs()
{
    // All items are declared with Temp, since the values already live in the stored records; this
    // record is just the "BS" object of DCYBOdhadV.
    static DataItem items[] = {
        Temp("Název"_cz, QX_STRING), Temp("Počet PP podlaží"_cz, QX_WORD), Temp("Počet NP podlaží"_cz, QX_WORD),
        Temp("Počet bytových jednotek"_cz, QX_DWORD), Temp("Počet nebytových jednotek"_cz, QX_DWORD),
        Temp("Podíl bytových jednotek"_cz, QX_DOUBLE), Temp("Podíl nebytových jednotek"_cz, QX_DOUBLE),
        Temp("Typy bytových jednotek"_cz, QX_STRING), Temp("Zastavěná plocha 1NP"_cz, QX_EXPRESSION),
        Temp("Celková užitná plocha"_cz, QX_EXPRESSION), Temp("Garáže"_cz, QX_BOOL), Temp("Počet stání"_cz, QX_WORD),
        Temp("Rekonstrukce", QX_STRING), Temp("Rekonstrukce rok", QX_STRING), Temp("Rekolaudace", QX_STRING),
        Temp("Rekolaudace rok", QX_WORD), Temp("Užívání nemovitosti"_cz, QX_BYTE),
        Temp("Procento užívání nemovitosti"_cz, QX_DOUBLE), Temp("Is procento užívání"_cz, QX_BOOL),
        Temp("Druh konstrukce", QX_BYTE), Temp("Jiný druh konstrukce"_cz, QX_STRING),
        Temp("Is jiný druh konstrukce"_cz, QX_BOOL), Temp("Vhodnost k trvalému bydlení"_cz, QX_BYTE),
        Temp("IsNebyty", QX_BOOL), Temp("Podlahová plocha nebytových prostor"_cz, QX_EXPRESSION),
        Temp("Typ jednotky", QX_BYTE), Temp("Typ jednotky txt", QX_STRING), Temp("Dispozice jednotek", QX_STRING),
        Temp("Podlaží"_cz, QX_BYTE), Temp("Podlaží txt"_cz, QX_STRING), Temp("Orientace", QX_STRING),
        Temp("Vytápění"_cz, QX_STRING), Temp("Převažující užívání"_cz, QX_STRING), Temp("Popis jednotky", QX_STRING),
        Temp("Jednotková cena"_cz, QX_DOUBLE), Temp("Jednotková cena balkonů"_cz, QX_DOUBLE),
        Temp("Jednotková cena příslušenství"_cz, QX_DOUBLE), Temp("Jednotková cena celkem"_cz, QX_DOUBLE),
        Temp("Popis budovy", QX_STRING), Temp("Typ budovy", QX_BYTE), Temp("Typ budovy txt", QX_STRING),
        Temp("Počet sekcí"_cz, QX_WORD), Temp("Výtah"_cz, QX_BYTE), Temp("Stáří budovy"_cz, QX_WORD),
        Temp("Další životnost"_cz, QX_WORD), Temp("Opotřebení"_cz, QX_DOUBLE),
        Temp("Opotřebení budovy"_cz, QX_DOUBLE), Temp("Závady"_cz, QX_STRING),
        Temp("Plocha", QX_LIST, Registered("DC_PODLAZI")), Temp("Plocha B", QX_LIST, Registered("DC_PODLAZI")),
        Temp("Plocha T", QX_LIST, Registered("DC_PODLAZI")), Temp("Plocha celkem", QX_DOUBLE),
        Temp("Plocha J celkem", QX_DOUBLE), Temp("Plocha B celkem", QX_DOUBLE), Temp("Plocha T celkem", QX_DOUBLE),
        Temp("Obestavěný prostor"_cz, QX_LIST, Registered("DC_OP")),
        Temp("Konstrukce", QX_LIST, Registered("DC_YB_KONSTRUKCE")), Temp("Popis konstrukcí"_cz, QX_STRING),
        Temp("Rozestavěnost"_cz, QX_DOUBLE), Temp("Rozestavěnost typ"_cz, QX_BYTE),
        Temp("Opotrebeni", QX_DATAOBJECT, Registered("DC_OPOTREBENI_ANALYT")), Temp("Stav stavby", QX_BYTE),
        Temp("Stav stavby txt", QX_STRING), Temp("Stav jednotky", QX_BYTE), Temp("Stav jednotky txt", QX_STRING),
        Temp("Cena jednotky", QX_DOUBLE), Temp("IsZávady"_cz, QX_BOOL), Temp("IsZávadyJednotky"_cz, QX_BOOL),
        Temp("Závady stavby"_cz, QX_RICHTEXT), Temp("Závady jednotky"_cz, QX_RICHTEXT),
        Temp("Obestavěný prostor celkem"_cz, QX_DOUBLE), Temp("Popis nedokončené stavby"_cz, QX_RICHTEXT),
        Temp("Název BS"_cz, QX_STRING), Temp("Jednotková cena pozemku"_cz, QX_DOUBLE),
        Temp("Výměra celkem"_cz, QX_DOUBLE), Temp("Výměra hlavní"_cz, QX_DOUBLE),
        Temp("Výměra ostatní"_cz, QX_DOUBLE), Temp("Elektřina"_cz, QX_BOOL), Temp("Vodovod", QX_BOOL),
        Temp("Vodovod vlastní"_cz, QX_BOOL), Temp("Kanalizace", QX_BOOL), Temp("Kanalizace vlastní"_cz, QX_BOOL),
        Temp("Plynovod", QX_BOOL), Temp("Plynovod vlastní"_cz, QX_BOOL), Temp("Přístup"_cz, QX_BOOL),
        Temp("Užívání pozemku"_cz, QX_STRING), Temp("Územní plán"_cz, QX_BYTE), Temp("Regulační plán"_cz, QX_BYTE),
        Temp("Územní rozhodnutí"_cz, QX_BYTE), Temp("Stavební povolení"_cz, QX_BYTE),
        Temp("Is Omezení práv"_cz, QX_BYTE), Temp("Záplavové území"_cz, QX_BYTE),
        Temp("Rok poškození"_cz, QX_STRING), Temp("Pojištění proti povodni"_cz, QX_BYTE),
        Temp("Omezení zahrnutá v ceně"_cz, QX_BYTE), Temp("Poznámka omezení zahrnutá v ceně"_cz, QX_STRING), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_OCENENI_BS", 0, items, 0, &InitOceneniBS);
    return *cls;
}

// "Parcelní číslo" is plain text in these rows, not a DC_PC object as in DCYBPozemek, so the
// parcel number conversion does not concern them.
TQXDataClass &DCYBPrislusenstviItem()
{
    static DataItem items[] = {
        Stored("Název"_cz, QX_STRING), Stored("Popis", QX_STRING), Stored("Parcelní číslo"_cz, QX_STRING),
        Stored("Poznámka"_cz, QX_STRING), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_PRISLUSENSTVI_ITEM", 0, items);
    return *cls;
}

// The land part of the appraisal. It has no init function, so its flags and unit prices get no
// special start values, unlike the parcels in its lists.
TQXDataClass &DCYBOceneniPozemek()
{
    // "Pozemky" and "Pozemky ostatní" share one row class, so the defaults and the conversion of a
    // parcel apply to both. The utility connections appear twice, once plain and once with the
    // ending "BS"; the two sets are separate items and setting one does not set the other.
    static DataItem items[] = {
        Stored("Název"_cz, QX_STRING), Stored("Popis pozemku", QX_RICHTEXT), Stored("Separator", QX_STRING),
        Stored("Pozemky ruzne KU", QX_BOOL), Stored("IsPozemkyPrehled", QX_BOOL),
        Stored("Pozemky", QX_LIST, &DCYBPozemek()), Stored("Pozemky ostatní"_cz, QX_LIST, &DCYBPozemek()),
        Stored("Příslušenství"_cz, QX_LIST, &DCYBPrislusenstviItem()), Temp("Příslušenství txt"_cz, QX_STRING),
        Stored("Jednotková cena"_cz, QX_DOUBLE), Stored("Jednotková cena B"_cz, QX_DOUBLE),
        Temp("Celková cena"_cz, QX_DOUBLE), Temp("Celková cena B"_cz, QX_DOUBLE),
        Temp("Výměra celkem"_cz, QX_DOUBLE), Stored("Užívání pozemku"_cz, QX_STRING),
        Stored("Elektřina"_cz, QX_BOOL), Stored("Vodovod", QX_BOOL), Stored("Vodovod vlastní"_cz, QX_BOOL),
        Stored("Kanalizace", QX_BOOL), Stored("Kanalizace vlastní"_cz, QX_BOOL), Stored("Plynovod", QX_BOOL),
        Stored("Plynovod vlastní"_cz, QX_BOOL), Stored("Přístup"_cz, QX_BOOL), Stored("Elektřina BS"_cz, QX_BOOL),
        Stored("Vodovod BS", QX_BOOL), Stored("Vodovod vlastní BS"_cz, QX_BOOL), Stored("Kanalizace BS", QX_BOOL),
        Stored("Kanalizace vlastní BS"_cz, QX_BOOL), Stored("Plynovod BS", QX_BOOL),
        Stored("Plynovod vlastní BS"_cz, QX_BOOL), Stored("Přístup BS"_cz, QX_BOOL),
        Stored("Stavebně právní vztah"_cz, QX_STRING), Stored("Územní plán"_cz, QX_BYTE),
        Stored("Regulační plán"_cz, QX_BYTE), Stored("Územní rozhodnutí"_cz, QX_BYTE),
        Stored("Stavební povolení"_cz, QX_BYTE), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_OCENENI_POZEMEK", 0, items);
    return *cls;
}

// A row of the income table. "Index" is declared with Temp, unlike the row's other items, so it
// should not be relied on as a lasting identifier of the row.
TQXDataClass &DCYBVynosItem()
{
    static DataItem items[] = {
        Temp("Index", QX_WORD), Stored("Název"_cz, QX_STRING), Stored("Podlaží"_cz, QX_STRING),
        Stored("Plocha", QX_EXPRESSION), Stored("Měsíční nájem"_cz, QX_DOUBLE),
        Stored("Roční nájem m2"_cz, QX_DOUBLE), Stored("Roční nájem"_cz, QX_DOUBLE), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_VYNOS_ITEM", 0, items, 0, &InitVynosItem);
    return *cls;
}

// The insurance and the depreciation each have a type, a value and a "cena" item, so whoever reads
// them has to look at the type before using the value.
TQXDataClass &DCYBVynos()
{
    // "Výnosy" holds the rows as entered and "Výnosy tisk" a separate list of the same row class
    // for printing; changes to the printed rows do not reach the entered ones.
    static DataItem items[] = {
        Stored("Výnosy"_cz, QX_LIST, &DCYBVynosItem()), Temp("Výnosy tisk"_cz, QX_LIST, &DCYBVynosItem()),
        Stored("Hrubý výnos"_cz, QX_DOUBLE), Stored("Hrubý výnos celkem"_cz, QX_DOUBLE),
        Stored("Výnos celkem"_cz, QX_DOUBLE), Stored("Výnos"_cz, QX_DOUBLE),
        Stored("Ztráta nájemného"_cz, QX_DOUBLE), Stored("Ztráta nájemného Kč"_cz, QX_DOUBLE),
        Stored("Daň"_cz, QX_DOUBLE), Stored("Pojištění typ"_cz, QX_BYTE), Stored("Pojištění"_cz, QX_DOUBLE),
        Stored("Pojištění cena"_cz, QX_DOUBLE), Stored("Odpisy typ", QX_BYTE), Stored("Odpisy", QX_DOUBLE),
        Stored("Odpisy cena", QX_DOUBLE), Stored("Údržba"_cz, QX_DOUBLE), Stored("Ostatní výdaje"_cz, QX_DOUBLE),
        Stored("Ostatní výdaje popis"_cz, QX_STRING), Stored("Kapitalizace", QX_DOUBLE),
        Temp("Výdaje celkem"_cz, QX_DOUBLE), Stored("Popis", QX_RICHTEXT), Stored("Výnosová hodnota"_cz, QX_DOUBLE),
        Stored("Stav", QX_BYTE), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_VYNOS", 0, items, 0, &InitVynos);
    return *cls;
}

// A row of the unit table. Areas and unit prices come in matching triples for the unit, its
// balconies and its accessories, so a new kind of area needs an item in each group.
TQXDataClass &DCYBJednotkyItem()
{
    static DataItem items[] = {
        Stored("Číslo"_cz, QX_STRING), Stored("Typ", QX_STRING), Stored("Podlaží"_cz, QX_STRING),
        Stored("Materiál"_cz, QX_STRING), Stored("PP jednotka", QX_EXPRESSION), Stored("PP balkony", QX_EXPRESSION),
        Stored("PP příslušenství"_cz, QX_EXPRESSION), Stored("JC jednotka", QX_DOUBLE),
        Stored("JC balkony", QX_DOUBLE), Stored("JC příslušenství"_cz, QX_DOUBLE),
        Stored("Obvyklá cena stávající"_cz, QX_DOUBLE), Stored("Obvyklá cena budoucí"_cz, QX_DOUBLE),
        Stored("Nabídková cena"_cz, QX_DOUBLE), Stored("Poznámka"_cz, QX_STRING),
        Stored("Spočítat stávající"_cz, QX_BOOL), Stored("Spočítat budoucí"_cz, QX_BOOL),
        Stored("Rozestavěnost"_cz, QX_DOUBLE), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_JEDNOTKY_ITEM", 0, items, 0, &InitJednotkyItem);
    return *cls;
}

// The unit table with its two totals, one for the present and one for the future state, matching
// the two "Spočítat" flags of the rows.
TQXDataClass &DCYBJednotky()
{
    static DataItem items[] = {
        Stored("Jednotky", QX_LIST, &DCYBJednotkyItem()), Temp("Jednotky tisk", QX_LIST, &DCYBJednotkyItem()),
        Stored("Cena celkem stávající"_cz, QX_DOUBLE), Stored("Cena celkem budoucí"_cz, QX_DOUBLE), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_JEDNOTKY", 0, items);
    return *cls;
}

// Findings on the place and the risks. Every restriction has a flag and a separate rich text with
// the same name plus "popis", so clearing a flag does not by itself remove the text.
TQXDataClass &DCYBNalez()
{
    static DataItem items[] = {
        Stored("Popis", QX_RICHTEXT), Stored("Počet obyvatel"_cz, QX_DWORD),
        Stored("Poloha vzhledem k užívání"_cz, QX_BYTE), Stored("Nemovitost v KN", QX_BYTE),
        Stored("Vznikla věc"_cz, QX_BYTE), Stored("Poznámka vztah ke KN"_cz, QX_STRING),
        Stored("Záplavové území"_cz, QX_BYTE), Stored("Pojištění proti povodni"_cz, QX_BYTE),
        Stored("Rok poškození"_cz, QX_STRING), Stored("RPZ", QX_DWORD), Stored("RPZ Key", QX_DWORD),
        Stored("RPZ P1", QX_STRING), Stored("Poznámka povodně a záplavy"_cz, QX_STRING),
        Stored("Nedořešený přístup"_cz, QX_BOOL), Stored("Věcné břemeno"_cz, QX_BOOL),
        Stored("Předkupní právo"_cz, QX_BOOL), Stored("Ostatní omezení"_cz, QX_BOOL),
        Stored("Omezení zahrnutá v ceně"_cz, QX_BYTE), Stored("Poznámka omezení zahrnutá v ceně"_cz, QX_STRING),
        Stored("Is Majetkoprávní vztah"_cz, QX_BOOL), Stored("Majetkoprávní vztah"_cz, QX_RICHTEXT),
        Stored("Nedořešený přístup popis"_cz, QX_RICHTEXT), Stored("Věcné břemeno popis"_cz, QX_RICHTEXT),
        Stored("Předkupní právo popis"_cz, QX_RICHTEXT), Stored("Ostatní omezení popis"_cz, QX_RICHTEXT),
        Temp("RPZ txt", QX_STRING), Temp("Is Omezení práv"_cz, QX_BOOL),
        Temp("Omezení vlastnických práv txt"_cz, QX_STRING), Temp("Pojištění proti povodni txt"_cz, QX_STRING),
        Temp("Poloha vzhledem k užívání txt"_cz, QX_STRING), {},
    };
    // Version 1 marks the change of "RPZ" from a list position in a byte to a code in a double
    // word. ConvertNalez recognises the old form by the item's type, so the item must not become a
    // byte again with a new meaning.
    static auto *cls = new TQXDataClass("DC_YB_NALEZ", 1, items, 0, &InitNalez, &ConvertNalez);
    return *cls;
}

// A purchase document in "Nabývací doklady" of the recapitulation. The date is text, so sorting by
// it as it stands would compare characters, not days.
TQXDataClass &DCYBNakladItem()
{
    static DataItem items[] = {
        Stored("Cena", QX_DOUBLE), Stored("Převodce"_cz, QX_STRING), Stored("Druh dokladu", QX_STRING),
        Stored("Datum", QX_STRING), Stored("Poznámka"_cz, QX_STRING), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_NAKLAD_ITEM", 0, items);
    return *cls;
}

// A comparable property in "Srovnatelné nemovitosti" of the recapitulation, with its price and its
// weight; InitSN supplies the weight.
TQXDataClass &DCYBSn()
{
    static DataItem items[] = {
        Stored("Název"_cz, QX_STRING), Stored("Popis", QX_STRING), Stored("Cena", QX_DOUBLE),
        Stored("Váha"_cz, QX_DOUBLE), Stored("Poznámka"_cz, QX_STRING), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_SN", 0, items, 0, &InitSN);
    return *cls;
}

// Results of the methods and the final prices. Values of the future state are separate items with
// "budoucí" in the name, so a change to the set for the present state usually needs its
// counterpart as well.
TQXDataClass &DCYBRekapitulace()
{
    static DataItem items[] = {
        Stored("Věcná hodnota"_cz, QX_DOUBLE), Stored("VH stavby", QX_DOUBLE), Stored("VH ostatní"_cz, QX_DOUBLE),
        Stored("VH pozemku", QX_DOUBLE), Stored("Reprodukční hodnota"_cz, QX_DOUBLE),
        Stored("Věcná hodnota budoucí"_cz, QX_DOUBLE), Stored("VH stavby budoucí"_cz, QX_DOUBLE),
        Stored("VH ostatní budoucí"_cz, QX_DOUBLE), Stored("VH pozemku budoucí"_cz, QX_DOUBLE),
        Stored("Reprodukční hodnota budoucí"_cz, QX_DOUBLE), Stored("Výnosová hodnota"_cz, QX_DOUBLE),
        Stored("Výnosová hodnota budoucí"_cz, QX_DOUBLE), Stored("Srovnávací hodnota"_cz, QX_DOUBLE),
        Stored("Is porovnávací hodnota"_cz, QX_BOOL), Stored("Popis srovnatelných nemovitostí"_cz, QX_RICHTEXT),
        Stored("Srovnatelné nemovitosti"_cz, QX_LIST, &DCYBSn()), Stored("Is Porovnávací hodnota auto"_cz, QX_BOOL),
        Stored("Porovnávací hodnota"_cz, QX_DOUBLE), Stored("Zdůvodnění obvyklé ceny"_cz, QX_RICHTEXT),
        Stored("Obchodovatelnost", QX_BYTE), Temp("Obchodovatelnost txt", QX_STRING),
        Stored("Obchodovatelnost popis", QX_STRING), Stored("Is varianta stávající"_cz, QX_BOOL),
        Stored("Is varianta budoucí"_cz, QX_BOOL), Stored("Is varianta minimální"_cz, QX_BOOL),
        Stored("Obvyklá cena stávající"_cz, QX_DOUBLE), Stored("Varianta cena stávající"_cz, QX_DOUBLE),
        Stored("Obvyklá cena budoucí"_cz, QX_DOUBLE), Stored("Varianta cena budoucí"_cz, QX_DOUBLE),
        Stored("Minimální cena budoucí"_cz, QX_DOUBLE), Stored("Poznámka stávající"_cz, QX_STRING),
        Stored("Poznámka stávající varianta"_cz, QX_STRING), Stored("Poznámka budoucí"_cz, QX_STRING),
        Stored("Poznámka budoucí varianta"_cz, QX_STRING), Stored("Poznámka budoucí minimální"_cz, QX_STRING),
        Stored("Posouzení nákladů"_cz, QX_BOOL), Stored("Typ nákladů"_cz, QX_BYTE),
        Temp("Typ nákladů txt"_cz, QX_STRING), Stored("Typ provádění stavby"_cz, QX_BYTE),
        Stored("Doklad ze dne", QX_STRING), Stored("Doklad ve výši"_cz, QX_DOUBLE),
        Stored("Reálnost nákladů"_cz, QX_BYTE), Stored("Poznámky k nákladům"_cz, QX_STRING),
        Stored("Nabývací ceny"_cz, QX_BOOL), Stored("Nabývací doklady"_cz, QX_LIST, &DCYBNakladItem()), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_REKAPITULACE", 0, items, 0, &InitRekapitulace);
    return *cls;
}

// One key with its P1 text. Elsewhere such a pair is flattened into two items, as in "Typ stavby
// Key" and "Typ stavby P1"; as a class of its own it can form a list, which "Účel úvěru" of the
// supervision needs to hold several.
TQXDataClass &DCSabelKey()
{
    static DataItem items[] = {
        Stored("Key", QX_DWORD), Stored("P1", QX_STRING), {},
    };
    static auto *cls = new TQXDataClass("DC_SABEL_KEY", 0, items);
    return *cls;
}

// The supervision of an appraisal. It calls DCSabelKey itself for the list class, but takes
// DC_ADRESA from the registry, so that class has to be registered before the first call.
TQXDataClass &DCYBSupervize()
{
    static DataItem items[] = {
        Stored("Klientské číslo"_cz, QX_STRING), Stored("Klient telefon", QX_STRING),
        Stored("Klient", QX_DATAOBJECT, Registered("DC_ADRESA")), Stored("Klient je objednatel", QX_BOOL),
        Stored("Výše úvěru"_cz, QX_DOUBLE), Stored("Účel úvěru code"_cz, QX_DWORD),
        Stored("Účel úvěru"_cz, QX_LIST, &DCSabelKey()), Stored("Forma užívání"_cz, QX_DWORD),
        Stored("Forma užívání Key"_cz, QX_DWORD), Stored("Forma užívání P1"_cz, QX_STRING),
        Stored("Účel výstavba"_cz, QX_BOOL), Stored("Účel koupě"_cz, QX_BOOL), Stored("Účel koupě bytu"_cz, QX_BOOL),
        Stored("Účel rekonstrukce"_cz, QX_BOOL), Stored("Účel vypořádání"_cz, QX_BOOL),
        Temp("Účel txt"_cz, QX_STRING), Stored("Bez účelu"_cz, QX_BOOL), Temp("Typ nemovitosti", QX_BYTE),
        Stored("Typ úvěru"_cz, QX_BYTE), Temp("Typ úvěru txt"_cz, QX_STRING), Stored("SP útvar"_cz, QX_DWORD),
        Stored("SP útvar P1"_cz, QX_STRING), Temp("SP útvar txt"_cz, QX_STRING), Stored("SP jméno"_cz, QX_STRING),
        Stored("SP poznámka"_cz, QX_STRING), Stored("SP datum", QX_STRING),
        Stored("Koeficient nemovitosti", QX_DOUBLE), Stored("Koeficient automaticky", QX_BOOL),
        Stored("Zdůvodnění koeficientu"_cz, QX_STRING), Stored("Číslo supervize"_cz, QX_STRING),
        Stored("Zástavní hodnota alt"_cz, QX_BYTE), Stored("Zástavní hodnota stávající"_cz, QX_DOUBLE),
        Stored("Zástavní hodnota stávající varianta"_cz, QX_DOUBLE),
        Stored("Zástavní hodnota budoucí"_cz, QX_DOUBLE), Stored("Zástavní hodnota budoucí varianta"_cz, QX_DOUBLE),
        Stored("Zástavní hodnota minimální"_cz, QX_DOUBLE), Temp("Forma užívání txt"_cz, QX_STRING),
        Stored("Využitelnost"_cz, QX_BYTE), Temp("Využitelnost txt"_cz, QX_STRING),
        Stored("Poznámky"_cz, QX_RICHTEXT), Stored("Přílohy"_cz, QX_RICHTEXT),
        Stored("Prohlídku provedl ID"_cz, QX_DWORD), Stored("Prohlídku provedl datum"_cz, QX_STRING),
        Stored("Supervizi provedl ID", QX_DWORD), Stored("Supervizi provedl datum", QX_STRING),
        Stored("Supervizi schválí"_cz, QX_BYTE), Stored("Supervizi schválí ID"_cz, QX_DWORD), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_SUPERVIZE", 0, items, 0, &InitSupervize);
    return *cls;
}

// One building of a complex, an element of "Objekty" in DCYBOdhad. Both calls of DCYBOceneni
// return the same class, so the present and the future state have an identical layout.
TQXDataClass &DCYBArealItem()
{
    static DataItem items[] = {
        Temp("Stavba číslo"_cz, QX_WORD), Stored("Stavba na pozemku", QX_STRING),
        Stored("Ocenění"_cz, QX_DATAOBJECT, &DCYBOceneni()),
        Stored("Ocenění - budoucí stav"_cz, QX_DATAOBJECT, &DCYBOceneni()), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_AREAL_ITEM", 0, items, 0, &InitArealItem);
    return *cls;
}

// The whole appraisal document, from which the other stored records hang. Its table calls the
// functions of its nested classes, so those classes are built no later than this one.
TQXDataClass &DCYBOdhad()
{
    // DC_YB_PROTOKOLY_ITEM, DC_YB_PODKLADY and DC_PC come from the protocol module through the
    // registry and stand earlier in the order below. DC_ADRESA and DC_VLASTNICKY_PODIL are not in
    // that order and have to be there already.
    static DataItem items[] = {
        Stored("Metodika", QX_DWORD), Stored("Titulní obrázek"_cz, QX_FILE), Stored("Typ odhadu", QX_BYTE),
        Stored("Typ nemovitosti", QX_WORD), Stored("Typ nemovitosti NemzKey", QX_DWORD),
        Stored("Typ nemovitosti NemzP1", QX_STRING), Stored("Typ nemovitosti NemdKey", QX_DWORD),
        Stored("Typ nemovitosti NemdP1", QX_STRING), Stored("Valmero version", QX_STRING),
        Stored("Typ stavby", QX_DWORD), Stored("Typ stavby Key", QX_DWORD), Stored("Typ stavby P1", QX_STRING),
        Stored("Typ pozemku", QX_BYTE), Stored("Typ budovy", QX_DWORD), Stored("Typ budovy Key", QX_DWORD),
        Stored("Typ budovy P1", QX_STRING), Stored("Vypracovat jako", QX_BYTE), Stored("ID Workflow", QX_STRING),
        Stored("Číslo odhadu"_cz, QX_STRING), Stored("Číslo služby"_cz, QX_STRING), Stored("Pobočka"_cz, QX_DWORD),
        Stored("Pobočka P1"_cz, QX_STRING), Stored("Email", QX_STRING), Stored("Id odhadce", QX_DWORD),
        Stored("Jméno odhadce"_cz, QX_STRING), Stored("Příjmení odhadce"_cz, QX_STRING),
        Stored("Datum započtení"_cz, QX_STRING), Stored("Datum započtení dtto"_cz, QX_BOOL),
        Stored("Datum prohlídky"_cz, QX_STRING), Stored("Datum vyhotovení"_cz, QX_STRING),
        Stored("Datum vyhotovení dtto"_cz, QX_BOOL), Stored("Počet vyhotovení"_cz, QX_WORD),
        Stored("Číslo jednotky"_cz, QX_STRING), Stored("Parcelní číslo"_cz, QX_DATAOBJECT, Registered("DC_PC")),
        Stored("Zastavěné pozemky"_cz, QX_STRING), Stored("Nezastavěné pozemky"_cz, QX_STRING),
        Stored("Pozemky PČ"_cz, QX_STRING), Stored("Vlastník pozemku dtto"_cz, QX_BOOL),
        Stored("Podíl na budově"_cz, QX_BOOL), Stored("Podíl na pozemku"_cz, QX_BOOL),
        Stored("Stavby na pozemku", QX_BYTE), Stored("Stavby na pozemku popis", QX_STRING),
        Stored("Část obce"_cz, QX_STRING), Stored("LV", QX_STRING), Stored("Vlastník stavby"_cz, QX_STRING),
        Stored("Vlastník pozemku"_cz, QX_STRING), Stored("Kód KU"_cz, QX_DWORD), Stored("Kraj", QX_BYTE),
        Stored("Okres", QX_BYTE), Stored("Obec", QX_DWORD), Stored("Katastrální úřad"_cz, QX_DWORD),
        Stored("Katastrální pracoviště"_cz, QX_DWORD), Stored("Kraj txt", QX_STRING), Stored("Okres txt", QX_STRING),
        Stored("Obec txt", QX_STRING), Stored("Katastrální území txt"_cz, QX_STRING), Stored("Ulice", QX_STRING),
        Stored("ČP"_cz, QX_STRING), Stored("ČP nepřiděleno"_cz, QX_BOOL), Stored("Typ ČPČE"_cz, QX_BYTE),
        Stored("ČO"_cz, QX_STRING), Stored("Katastrální území"_cz, QX_DWORD), Stored("Počet obyvatel"_cz, QX_DWORD),
        Stored("Nález"_cz, QX_RICHTEXT), Stored("Budoucí stav"_cz, QX_BOOL),
        Stored("Přístup ze silnice"_cz, QX_STRING), Stored("Protokoly", QX_LIST, Registered("DC_YB_PROTOKOLY_ITEM")),
        Stored("Místopis a rizika"_cz, QX_DATAOBJECT, &DCYBNalez()),
        Stored("Ocenění"_cz, QX_DATAOBJECT, &DCYBOceneni()),
        Stored("Ocenění - budoucí stav"_cz, QX_DATAOBJECT, &DCYBOceneni()),
        Stored("Ocenění pozemku"_cz, QX_DATAOBJECT, &DCYBOceneniPozemek()),
        Stored("Objekty", QX_LIST, &DCYBArealItem()), Stored("Supervize", QX_DATAOBJECT, &DCYBSupervize()),
        Stored("Is Výnosová metoda"_cz, QX_BOOL), Stored("Výnosová metoda"_cz, QX_DATAOBJECT, &DCYBVynos()),
        Stored("Is Přehled jednotek"_cz, QX_BOOL), Stored("Tabulka jednotek", QX_DATAOBJECT, &DCYBJednotky()),
        Stored("Podklady", QX_DATAOBJECT, Registered("DC_YB_PODKLADY")),
        Stored("Rekapitulace", QX_DATAOBJECT, &DCYBRekapitulace()), Stored("Klient neni objednatel", QX_BOOL),
        Stored("Jmeno klienta", QX_STRING), Stored("Obchodní zástupce"_cz, QX_STRING),
        Stored("Objednatel", QX_DATAOBJECT, Registered("DC_ADRESA")),
        Stored("Znalec", QX_DATAOBJECT, Registered("DC_ADRESA")),
        Stored("SPodíl"_cz, QX_DATAOBJECT, Registered("DC_VLASTNICKY_PODIL")),
        Stored("VPodil", QX_DATAOBJECT, Registered("DC_VLASTNICKY_PODIL")), Stored("PDF Odhad", QX_FILE),
        Stored("PDF Supervize", QX_FILE), {},
    };
    // Version 2 is the layout with codes for the branch and the building state. ConvertOdhad
    // returns early for a stored version above 1, so a step for a later version has to be placed
    // before that return.
    static auto *cls = new TQXDataClass("DC_YB_ODHAD", 2, items, 0, &InitOdhad, &ConvertOdhad);
    return *cls;
}

// Texts and switches for the printed appraisal. The table is made of Temp items throughout; the
// lasting values are in DCYBOdhad, and the "Is" flags here choose between parts of the output.
TQXDataClass &DCYBOdhadV()
{
    static DataItem items[] = {
        Temp("Předmět ocenění txt"_cz, QX_STRING), Temp("Pobočka txt"_cz, QX_STRING),
        Temp("Typ ocenění txt"_cz, QX_STRING), Temp("Typ pozemku txt", QX_STRING),
        Temp("Katastrální úřad txt"_cz, QX_STRING), Temp("Typ obce txt", QX_STRING), Temp("Ulice txt", QX_STRING),
        Temp("Obchodovatelnost txt", QX_STRING), Temp("Typ budovy txt", QX_STRING),
        Temp("Objednatel jmeno1", QX_STRING), Temp("Objednatel jmeno2", QX_STRING),
        Temp("Objednatel spolecnost", QX_STRING), Temp("Objednatel ulice", QX_STRING),
        Temp("Objednatel mesto", QX_STRING), Temp("Klient jmeno1", QX_STRING), Temp("Klient jmeno2", QX_STRING),
        Temp("Klient spolecnost", QX_STRING), Temp("Klient ulice", QX_STRING), Temp("Klient mesto", QX_STRING),
        Temp("Jmeno znalce", QX_STRING), Temp("Ulice znalce", QX_STRING), Temp("Mesto znalce", QX_STRING),
        Temp("Telefon", QX_STRING), Temp("Fax", QX_STRING), Temp("E-mail", QX_STRING), Temp("Spodil1txt", QX_STRING),
        Temp("Spodil2txt", QX_STRING), Temp("Seznam pozemků"_cz, QX_STRING), Temp("Technik", QX_STRING),
        Temp("Technik ičo"_cz, QX_DWORD), Temp("Schvalovatel", QX_STRING),
        Temp("Koncese doložka typ text"_cz, QX_STRING), Temp("Koncese doložka txt"_cz, QX_RICHTEXT),
        Temp("Dispozice", QX_RICHTEXT), Temp("Dispozice BS", QX_RICHTEXT), Temp("Závady"_cz, QX_RICHTEXT),
        Temp("Konstrukce tisk", QX_LIST, &DCYBKonstrukceTisk()), Temp("Počet stran příloh"_cz, QX_WORD),
        Temp("Počet souboru"_cz, QX_WORD), Temp("IsBudova", QX_BOOL), Temp("IsPozemek", QX_BOOL),
        Temp("IsJednotka", QX_BOOL), Temp("IsJednotkaJednoducha", QX_BOOL), Temp("IsAnyJednotka", QX_BOOL),
        Temp("IsAreál"_cz, QX_BOOL), Temp("IsSupervize", QX_BOOL), Temp("IsTypBudovy", QX_BOOL),
        Temp("IsBS", QX_BOOL), Temp("IsFullBS", QX_BOOL), Temp("IsNovostavba", QX_BOOL),
        Temp("IsPlochyPrehled", QX_BOOL), Temp("IsDum", QX_BOOL), Temp("IsDomek", QX_BOOL), Temp("IsChata", QX_BOOL),
        Temp("IsDRVX", QX_BOOL), Temp("IsPLAM", QX_BOOL), Temp("IsKVOR", QX_BOOL), Temp("Verze", QX_STRING),
        Temp("BS", QX_DATAOBJECT, &DCYBOceneniBs()), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_ODHAD_V", 0, items, 0, &InitOdhadV);
    return *cls;
}

// The counterpart of DCYBOdhadV for a protocol: values for the output only, with no init function,
// so they have to be filled in before use.
TQXDataClass &DCYBProtokolV()
{
    static DataItem items[] = {
        Temp("Is Jednotka", QX_BOOL), Temp("Klient", QX_STRING), Temp("Odhadce", QX_STRING),
        Temp("Předmět ocenění txt"_cz, QX_STRING), Temp("Typ ocenění txt"_cz, QX_STRING),
        Temp("Obec txt", QX_STRING), Temp("Kraj txt", QX_STRING), Temp("Katastrální území txt"_cz, QX_STRING),
        Temp("Celková rozestavěnost"_cz, QX_DOUBLE), Temp("Vyhotovil txt", QX_STRING), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_PROTOKOL_V", 0, items);
    return *cls;
}

// A protocol made to stand on its own: next to its own answers it repeats data of the appraisal,
// such as the branch, the property type and the parcel number, because a reader of the export does
// not have the appraisal at hand.
TQXDataClass &DCYBProtokolItemExport()
{
    // Texts that are Temp in DCYBProtokolV, for example "Předmět ocenění txt" and "Obec txt", are
    // declared with Stored here, so the export carries the finished wording along with the codes.
    static DataItem items[] = {
        Stored("Metodika", QX_DWORD), Stored("Typ odhadu", QX_BYTE), Stored("Typ nemovitosti", QX_WORD),
        Stored("Typ nemovitosti NemzKey", QX_DWORD), Stored("Typ nemovitosti NemzP1", QX_STRING),
        Stored("Typ nemovitosti NemdKey", QX_DWORD), Stored("Typ nemovitosti NemdP1", QX_STRING),
        Stored("Valmero version", QX_STRING), Stored("Autor", QX_DWORD), Stored("Pobočka"_cz, QX_DWORD),
        Stored("Pobočka P1"_cz, QX_STRING), Stored("Email", QX_STRING), Stored("ID Workflow", QX_STRING),
        Stored("Obchodní zástupce"_cz, QX_STRING), Stored("Číslo odhadu"_cz, QX_STRING),
        Stored("Číslo protokolu"_cz, QX_STRING), Stored("Číslo služby"_cz, QX_STRING),
        Stored("Klientské číslo"_cz, QX_STRING), Stored("Objednatel", QX_DATAOBJECT, Registered("DC_ADRESA")),
        Stored("Předmět ocenění txt"_cz, QX_STRING), Stored("Typ ocenění txt"_cz, QX_STRING),
        Stored("Obec txt", QX_STRING), Stored("Okres txt", QX_STRING), Stored("Kraj txt", QX_STRING),
        Stored("Katastrální území txt"_cz, QX_STRING), Stored("Celková rozestavěnost"_cz, QX_DOUBLE),
        Stored("Datum vyhotovení"_cz, QX_STRING), Stored("Datum prohlídky"_cz, QX_STRING),
        Stored("Datum foto", QX_STRING), Stored("Foto 1", QX_FILE), Stored("Foto 2", QX_FILE),
        Stored("Obvyklá cena"_cz, QX_DOUBLE), Stored("Náklady"_cz, QX_DOUBLE),
        Stored("Stav odpovídá nákladům"_cz, QX_BYTE), Stored("Stav odpovídá nákladům popis"_cz, QX_STRING),
        Stored("Prostavěno"_cz, QX_DOUBLE), Stored("Poznámka"_cz, QX_STRING), Stored("Stavba pokračuje"_cz, QX_BYTE),
        Stored("Stavba zkolaudována"_cz, QX_BYTE), Stored("Stavba zapsána v KN"_cz, QX_BYTE),
        Stored("Stavba umožňuje zápis do KN"_cz, QX_BYTE), Stored("Stavební povolení"_cz, QX_BYTE),
        Stored("Rozdíly od projektu"_cz, QX_STRING), Stored("Stavba na vlastním pozemku"_cz, QX_BYTE),
        Stored("Konstrukce", QX_LIST, Registered("DC_YB_KONSTRUKCE")), Stored("Datum zahájení"_cz, QX_STRING),
        Stored("Datum dokončení"_cz, QX_STRING), Stored("Vyhotovil", QX_BYTE), Stored("LV", QX_STRING),
        Stored("Ulice", QX_STRING), Stored("ČP"_cz, QX_STRING), Stored("Počet PP podlaží"_cz, QX_WORD),
        Stored("Počet NP podlaží"_cz, QX_WORD), Stored("Parcelní číslo"_cz, QX_DATAOBJECT, Registered("DC_PC")),
        Stored("Počet bytových jednotek"_cz, QX_DWORD), Stored("PDF Protokol", QX_FILE), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_PROTOKOL_ITEM_EXPORT", 1, items, 0, &InitProtokolItemExport);
    return *cls;
}

}  // namespace

namespace {

// The classes in the order they are registered (a class is made when it is reached, after the
// classes it nests are registered); they are unregistered in reverse.
TQXDataClass *const *SecondBankClasses()
{
    // The entries are functions and not class pointers, because a list of pointers would build
    // every class at once, before any was registered. DC_PC at index 2, for example, is registered
    // before DCYBPozemek at index 3 looks it up by name. A new class goes after everything it
    // nests.
    static TQXDataClass *(*const order[])() = {
        [] { return ProtocolClass("DC_YB_KONSTRUKCE"); },
        [] { return &DCYBKonstrukceTisk(); },
        [] { return ProtocolClass("DC_PC"); },
        [] { return &DCYBPozemek(); },
        [] { return &DCYBOceneni(); },
        [] { return &DCYBOceneniBs(); },
        [] { return &DCYBPrislusenstviItem(); },
        [] { return ProtocolClass("DC_YB_SOUBOR"); },
        [] { return ProtocolClass("DC_YB_PODKLAD"); },
        [] { return ProtocolClass("DC_YB_PODKLADY"); },
        [] { return &DCYBOceneniPozemek(); },
        [] { return &DCYBVynosItem(); },
        [] { return &DCYBVynos(); },
        [] { return ProtocolClass("DC_YB_PROTOKOLY_SUBITEM"); },
        [] { return ProtocolClass("DC_YB_PROTOKOLY_ITEM"); },
        [] { return &DCYBJednotkyItem(); },
        [] { return &DCYBJednotky(); },
        [] { return &DCYBNalez(); },
        [] { return &DCYBNakladItem(); },
        [] { return &DCYBSn(); },
        [] { return &DCYBRekapitulace(); },
        [] { return &DCSabelKey(); },
        [] { return &DCYBSupervize(); },
        [] { return &DCYBArealItem(); },
        [] { return &DCYBOdhad(); },
        [] { return &DCYBOdhadV(); },
        [] { return &DCYBProtokolV(); },
        [] { return &DCYBProtokolItemExport(); },
    };
    // One slot more than there are entries: 28 functions and 29 slots. The last slot is never
    // filled and stays null, which ends the walks in the two functions below. For the same reason
    // no entry of the order may return null, or the walk would stop there.
    static TQXDataClass *classes[std::size(order) + 1] = {};
    // A filled slot is skipped, so just the first call builds and registers; later calls return
    // the same array unchanged. After unregistering, the slots are still full and this loop does
    // not register anything again.
    for (size_t i = 0; i < std::size(order); ++i)
        if (!classes[i]) {
            classes[i] = order[i]();
            // Registered at once and not after the loop, since the next function in the order may
            // already search for this class by name.
            TQXDataClass::RegisterDataClass(classes[i]);
        }
    return classes;
}

}  // namespace

// Can be called again after UnRegisterSecondBankClasses; the classes are then put back without
// being rebuilt.
void RegisterSecondBankClasses()
{
    // On the first call SecondBankClasses has just registered every class, so each passes through
    // RegisterDataClass a second time; this relies on a repeated registration being accepted.
    // After an unregistration this loop is what brings the classes back.
    for (TQXDataClass *const *cls = SecondBankClasses(); *cls; ++cls)
        TQXDataClass::RegisterDataClass(*cls);
}

// Takes the classes out of the registry but leaves the objects and the array in place, so pointers
// to a class stay valid. Called before any registration, it first builds and registers the classes
// through SecondBankClasses and then removes them.
void UnRegisterSecondBankClasses()
{
    TQXDataClass *const *classes = SecondBankClasses();
    size_t n = 0;
    // Counts up to the null slot, which gives 28 with the present order.
    while (classes[n])
        ++n;
    // Goes backwards so that a class leaves the registry before the classes it nests. The index is
    // lowered before use: with n at 28 the first class removed is at index 27 and the last at
    // index 0, and the test before the decrement keeps the unsigned n from wrapping.
    while (n > 0)
        TQXDataClass::UnRegisterDataClass(classes[--n]);
}
