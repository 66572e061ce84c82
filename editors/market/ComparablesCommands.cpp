/*
 * Carries data between an appraisal document and a comparables database in both directions. A
 * search request is filled from the document and the method input, and after the search window has
 * run, its ticked results are turned into rows of the input's comparables list. Separately, a
 * database card is built for the valued property or from one comparable. Most items travel by name
 * through small helpers that test the item's type first, so an absent item or one of an unsuitable
 * type is skipped and the target keeps what it had. The database itself is reached through one
 * shared seam of function pointers, whose presence the availability checks test.
 */
#include "ComparablesCommands.h"

#include "Cp1250.h"
#include "Posudek.h"
#include "ProgramOptions.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "RegistryStore.h"
#include "RuleRows.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The no-value mark while numbers travel as Dwords. Narrowed by PutNumber it becomes 255 in a Byte
// and 65535 in a Word, so a Byte's no-value survives the trip through Widened and back.
constexpr uint32_t kDwordNone = 0xFFFFFFFF;

// Tests the type before fetching, so an absent item or one that is no list gives null. Callers
// pass that null straight to RowCount and rely on it counting as no rows.
TQXList *ListOf(TQXDataObject &owner, const char *item)
{
    return owner.TestData(item) == QX_LIST ? owner.GetList(item) : nullptr;
}

// Null both for a missing list and for an empty one, so callers need a single test.
TQXDataObject *First(TQXDataObject &owner, const char *list)
{
    TQXList *rows = ListOf(owner, list);
    return RowCount(rows) > 0 ? RowAt(rows, 0) : nullptr;
}

// A whole number of the document's item whatever its integer type; a Byte's no-value 255
// becomes the Dword's.
uint32_t Widened(TQXDataObject &o, const char *item)
{
    switch (o.TestData(item)) {
    case QX_BYTE: {
        const uint8_t b = o.GetByte(item);
        return b == 255 ? kDwordNone : b;
    }
    // Only the Byte's no-value is translated; a Word is passed on as it stands, 65535 included.
    case QX_WORD: return o.GetWord(item);
    case QX_DWORD: return o.GetDword(item);
    default: return kDwordNone;
    }
}

// Writes only what the card has, in the card's own type.
void PutNumber(TQXDataObject &card, const char *item, uint32_t value)
{
    // The card's type decides the width, and the casts keep only the low bits, so a real value
    // must fit the card's item.
    switch (card.TestData(item)) {
    case QX_BYTE: card.SetByte(item, static_cast<uint8_t>(value)); break;
    case QX_WORD: card.SetWord(item, static_cast<uint16_t>(value)); break;
    case QX_DWORD: card.SetDword(item, value); break;
    default: break;
    }
}
void PutDouble(TQXDataObject &card, const char *item, double value)
{
    if (card.TestData(item) == QX_DOUBLE)
        card.SetDouble(item, value);
}
void PutString(TQXDataObject &card, const char *item, const TQXString &value)
{
    if (card.TestData(item) == QX_STRING)
        card.SetString(item, value);
}
// The same item of the source, whatever its simple type, into the card.
void CopyItem(TQXDataObject &card, const char *to, TQXDataObject &from, const char *item)
{
    // The source type picks the writer and the writer then checks the card's type. Whole numbers
    // may change width on the way, but a string never becomes a number or the reverse; such a pair
    // writes nothing.
    switch (from.TestData(item)) {
    case QX_STRING: PutString(card, to, from.GetString(item)); break;
    case QX_DOUBLE: PutDouble(card, to, from.GetDouble(item)); break;
    case QX_BYTE:
    case QX_WORD:
    case QX_DWORD: PutNumber(card, to, Widened(from, item)); break;
    default: break;
    }
}

// The search ends at the first object whose section has the group code. If that object has no
// method the result is null, even when a later object of the same group has one.
TQXDataObject *FirstMethodData(TQXReview &review, const char *group)
{
    for (uint16_t i = 0; i < review.GetObjectCount(); ++i) {
        TQXObject *object = review.GetObject(i);
        if (object && object->Section && object->Section->GroupCode == group)
            return object->GetMethodCount() > 0 ? &object->GetMethod(0)->Data : nullptr;
    }
    return nullptr;
}

void CopyFile(TQXDataObject &card, const char *to, TQXDataObject &from, const char *item)
{
    // Both sides must be file items; the content is then assigned into the card's own file object,
    // which stays in place.
    if (card.TestData(to) != QX_FILE || from.TestData(item) != QX_FILE)
        return;
    TQXFile *target = card.GetFile(to);
    if (TQXFile *source = from.GetFile(item); target && source)
        *target = *source;
}

// Fills "Foto 1" to "Foto 6" from the attachments flagged as photo documentation. The slot number
// runs on across pages and attachments, and all three loops stop once it passes 6.
void TakePhotos(TQXDataObject &doc, TQXDataObject &card)
{
    TQXList *attachments = doc.TestData("Podklady.Podklady") == QX_LIST ? doc.GetList("Podklady.Podklady") : nullptr;
    uint16_t slot = 1;
    for (uint16_t a = 0; a < RowCount(attachments) && slot <= 6; ++a) {
        TQXDataObject *attachment = RowAt(attachments, a);
        if (!attachment || !attachment->GetBool("IsFotodokumentace"))
            continue;
        TQXList *pages = ListOf(*attachment, "Soubory");
        for (uint16_t p = 0; p < RowCount(pages) && slot <= 6; ++p) {
            TQXDataObject *page = RowAt(pages, p);
            if (!page)
                continue;
            // The layout says how many files of the page count. Pages holding 2, 3 and 4 files
            // fill slots 1-2, 3-5 and then 6 with the first file of the last page.
            const uint16_t files = PhotosOfLayout(Widened(*page, "Druh podkladu"));
            // The slot advances even when CopyFile copies nothing, so a page position without a
            // file leaves a gap and later photos don't move up.
            for (uint16_t f = 1; f <= files && slot <= 6; ++f, ++slot)
                CopyFile(card, ("Foto " + std::to_string(slot)).c_str(), *page, ("Soubor" + std::to_string(f)).c_str());
        }
    }
}

// "Rok vystavby" from a year text; left empty when the text is no whole number.
void PutYear(TQXDataObject &card, const TQXString &text)
{
    // Outer spaces are trimmed by hand because from_chars accepts no leading blanks and would stop
    // at trailing ones.
    const char *s = text.ToCharPtr();
    const char *end = s + std::strlen(s);
    while (s < end && *s == ' ')
        ++s;
    while (end > s && end[-1] == ' ')
        --end;
    int32_t year = 0;
    const auto [ptr, ec] = std::from_chars(s, end, year);
    // The whole trimmed text must have been consumed: " 1987 " gives 1987, while "1987/95" stops
    // at the slash and writes nothing.
    if (ec == std::errc() && ptr == end && s != end)
        PutNumber(card, "Rok vystavby", static_cast<uint32_t>(year));
}

}  // namespace

// One seam for the whole program, created at the first call, so whoever sets the database and
// whoever uses it share the same object.
TQXSeam<TComparablesDatabase> &ComparablesDatabase()
{
    static TQXSeam<TComparablesDatabase> seam;
    return seam;
}

// All four functions must be set. A partly filled structure counts as no database, so code that
// has passed this check can call any of them without testing the pointer.
bool HasComparablesDatabase()
{
    const TComparablesDatabase &db = ComparablesDatabase().Get();
    return db.NewSearch && db.ShowSearch && db.NewCard && db.ShowCard;
}

// The running mode is checked first, so its text wins when the database is missing too. Without
// the program options group the mode counts as 0, and only mode 3 gets as far as the database
// check.
std::string ComparablesUnavailableText()
{
    TQXDataObject *program = OptionsGroup(OG_PROGRAM);
    const uint8_t mode = program ? program->GetByte("Running mode") : 0;
    if (mode != 3)
        return ComparablesOffText(mode, os::RegistryStore::HiveFile(os::RegHive::LocalMachine));
    if (!HasComparablesDatabase())
        return "Tento program databázi cen porovnatelných nemovitostí neobsahuje.";
    return {};
}

uint32_t MapPropertyTypeToDbType(uint32_t bankType)
{
    // internal codes count as their ordinary one, 1031 as 31
    if (bankType == 1031)
        bankType = 31;
    else if (bankType >= 100 && bankType <= 107)
        bankType -= 100;
    // Runs on the reduced code: 104 becomes 4 and gives 3, 1031 becomes 31 and gives 2. Any code
    // not listed, a no-value included, gives 8.
    switch (bankType) {
    case 0: case 81: return 1;
    case 1: return 6;
    case 2: return 7;
    case 3: case 31: return 2;
    case 4: return 3;
    case 5: case 82: case 99: return 4;
    case 6: return 5;
    case 7: return 9;
    default: return 8;
    }
}

void FillSearchCriteria(TQXReview &review, TQXDataObject &input, TQXDataObject &search)
{
    TQXDataObject &doc = review.Data;
    PutNumber(search, "Typ nemovitosti", MapPropertyTypeToDbType(doc.GetWord("Typ nemovitosti")));
    PutNumber(search, "Konstrukce", Widened(doc, "Konstrukce"));
    PutNumber(search, "Stav", Widened(doc, "Technicky stav"));
    PutNumber(search, "Druh nemovitosti", 0);
    // Place criteria come from the first ownership sheet only; without one they stay as the new
    // request had them.
    if (TQXDataObject *deed = First(doc, "Listy vlastnictvi")) {
        for (const char *item : {"Region", "Okres", "Obec", "Ulice"})
            CopyItem(search, item, *deed, item);
        CopyItem(search, "KU", *deed, "Kód KU"_cz);
        CopyItem(search, "CO", *deed, "ČO"_cz);
    }
    PutDouble(search, "UPlocha", input.GetDouble("Plocha"));
    PutDouble(search, "ZPlocha", input.GetDouble("Zastavena plocha"));
    PutDouble(search, "PPlocha", input.GetDouble("Vymera"));
}

// Works on the request after the search window has closed. Ticked rows are copied into input, then
// the result list is emptied of unticked rows as well, so a second call on the same request adds
// nothing.
uint16_t TakeSearchResults(TQXDataObject &input, TQXDataObject &search)
{
    TQXList *results = ListOf(search, "Seznam");
    TQXList *definitions = ListOf(input, "Koeficienty");
    uint16_t added = 0;
    for (uint16_t i = 0; i < RowCount(results); ++i) {
        TQXDataObject *e = RowAt(results, i);
        if (!e || !e->GetBool("Vyber"))
            continue;
        // "Detail" may be held directly or as a reference. When it is absent or null, the result
        // row itself serves as the source.
        TQXDataObject *detail = e->TestData("Detail") == QX_DATAOBJECT || e->TestData("Detail") == QX_DATAOBJECTREF
                                    ? e->GetDataObject("Detail")
                                    : nullptr;
        TQXDataObject &source = detail ? *detail : *e;
        auto *c = TQXDataClassObject::CreateDCO(input.GetListClass("Seznam"));
        // Assign must come first: the lines below then set the items the comparable keeps under
        // other names and would be overwritten by a later Assign.
        c->Assign(&source);
        // A missing purchase price becomes NAN and fails the test below. A price of 0 fails it
        // too, so the usual price is taken; 2500000 is used as it is.
        const double purchase = source.TestData("Kupni cena") == QX_DOUBLE ? source.GetDouble("Kupni cena") : NAN;
        c->SetDouble("Cena", HasValue(purchase) && purchase >= 1 ? purchase : source.GetDouble("Obvykla cena"));
        c->SetDouble("Plocha", source.GetDouble("Zapocitatelna plocha"));
        c->SetDouble("Vymera", source.GetDouble("Vymera pozemku"));
        c->SetString("Lokalita", source.GetString("NazevKU"));
        // Coefficients brought along by Assign are dropped, so that each comparable carries the
        // set defined in this input, every value starting at 1.0.
        c->GetList("Koeficienty")->Clear();
        for (uint16_t d = 0; d < RowCount(definitions); ++d)
            if (TQXDataObject *definition = RowAt(definitions, d)) {
                auto *copy = TQXDataClassObject::CreateDCO(c->GetListClass("Koeficienty"));
                copy->Assign(definition);
                copy->SetDouble("Hodnota", 1.0);
                c->GetList("Koeficienty")->Insert(copy);
            }
        input.GetList("Seznam")->Insert(c);
        ++added;
    }
    // the results belong to the database's objects, not to the request
    while (RowCount(results) > 0)
        results->Extract(static_cast<uint16_t>(0));
    return added;
}

uint32_t CardConnections(uint32_t druhPripojky)
{
    // The original bits stay set. 0x2800 has bits 11 and 13; shifted by 10 they give 0xA, so the
    // result is 0x280A. The no-value mark, all ones, comes out unchanged.
    return druhPripojky | ((druhPripojky >> 10) & 0xF);
}

uint16_t PhotosOfLayout(uint32_t layout)
{
    switch (layout) {
    case 1: return 1;
    case 2: return 2;
    case 3: case 5: return 3;
    case 6: return 4;
    // Layouts not listed, a missing one included, count as six files, enough to fill every photo
    // slot of the card.
    default: return 6;
    }
}

const char *DispositionText(uint32_t id)
{
    static const char *const texts[] = {"garsoniéra"_cz, "1+kk", "1+1", "2+kk", "2+1", "3+kk", "3+1", "4+kk",
                                        "4+1", "5+kk", "5+1", "6+kk", "6+1", "7+kk", "7+1"};
    // The id is the index into the table, so the order of the texts is fixed: 3 is "2+kk", 14 is
    // "7+1". Ids 15 to 98 give null.
    if (id < std::size(texts))
        return texts[id];
    return id == 99 ? "jiný"_cz : nullptr;
}

// Sources are applied from general to specific: first the method input, then the document, last
// the first methods of the two sections. A later source overwrites an earlier one where it has the
// item, so the order of the blocks matters.
void BuildValuedPropertyCard(TQXReview &review, TQXDataObject &input, TQXDataObject &card, const std::string &today)
{
    TQXDataObject &doc = review.Data;
    // the input's items of the card's names
    for (const char *item : {"Podlazi", "Dispozice", "OP", "Zastavena plocha"})
        CopyItem(card, item, input, item);
    const uint32_t dbType = MapPropertyTypeToDbType(doc.GetWord("Typ nemovitosti"));
    PutNumber(card, "Typ nemovitosti", dbType);
    PutNumber(card, "Zdroj ceny", 0);
    PutNumber(card, "Typ obchodu", 0);
    // Each pair is the card's item followed by the document's, as the two often name the same
    // thing differently.
    const std::pair<const char *, const char *> widened[] = {
        {"Konstrukce", "Konstrukce"},          {"Technicky stav", "Technicky stav"},
        {"Technicky stav jednotky", "Technicky stav J"}, {"Okoli nemovitosti", "Druh polohy"},
        {"Vytapeni", "Vytapeni"},              {"Druh dopravy", "Druh dopravy"},
        {"Poloha v obci", "Poloha v obci"},    {"Rekonstrukce", "Rekonstrukce"},
        {"Rekonstrukce J", "Rekonstrukce J"},
    };
    for (const auto &[to, from] : widened)
        PutNumber(card, to, Widened(doc, from));
    PutNumber(card, "Pripojky", CardConnections(Widened(doc, "Druh pripojky")));
    CopyItem(card, "Rok dilci rekonstrukce", doc, "Datum zmeny");
    CopyItem(card, "Rok rekonstrukce", doc, "Datum rekonstrukce");

    TQXDataObject *deed = First(doc, "Listy vlastnictvi");
    // With "Multi LV" equal to 1 the place is read from the document itself, otherwise from the
    // first ownership sheet. If there is neither, the place items are left alone.
    TQXDataObject *place = doc.TestData("Multi LV") && Widened(doc, "Multi LV") == 1 ? &doc : deed;
    if (place) {
        for (const char *item : {"Region", "Okres", "Obec", "Kód KU"_cz, "Kód region"_cz, "Kód okres"_cz})
            CopyItem(card, item, *place, item);
        CopyItem(card, "KU", *place, "Kód KU"_cz);
        CopyItem(card, "NazevKraje", *place, "Kraj TXT");
        CopyItem(card, "NazevOkresu", *place, "Okres TXT");
        CopyItem(card, "NazevObce", *place, "Obec TXT");
        CopyItem(card, "NazevKU", *place, "KU TXT");
        CopyItem(card, "Nemovitost.Ulice", *place, "Ulice");
        CopyItem(card, "Nemovitost.CO", *place, "ČO"_cz);
    }
    // The building number always comes from the first building of the first sheet, even when the
    // place was read from the document.
    if (TQXDataObject *building = deed ? First(*deed, "Stavby") : nullptr)
        CopyItem(card, "Nemovitost.CP", *building, "CPAll");

    CopyItem(card, "Kupni cena", doc, "Kupni cena");
    CopyItem(card, "Obvykla cena", doc, "Obvykla cena SS");
    PutString(card, "Datum zaznamu", TQXString(today.c_str()));
    CopyFile(card, "Main foto", doc, "Titulní obrázek"_cz);
    TakePhotos(doc, card);

    if (TQXDataObject *m = FirstMethodData(review, "SG_OBJEKTY")) {
        // Database types 2 and 3, which come from bank types 3, 31 and 4, take their areas and
        // disposition from the method's own items; the others read them under "AdditionalBQ".
        const bool unit = dbType == 2 || dbType == 3;
        // Id 99 takes the text typed in the method instead of the table's "jiný". An unknown id
        // writes nothing, so the disposition copied from the input at the start remains.
        const auto disposition = [&](const char *selItem, const char *textItem) {
            const uint32_t id = Widened(*m, selItem);
            if (id == 99)
                CopyItem(card, "Dispozice", *m, textItem);
            else if (const char *text = DispositionText(id))
                PutString(card, "Dispozice", TQXString(text));
        };
        if (unit) {
            CopyItem(card, "Podlahova plocha", *m, "Podlahova plocha");
            CopyItem(card, "Zapocitatelna plocha", *m, "Zapocitatelna plocha");
            CopyItem(card, "Podlazi", *m, "Podlazi txt");
            disposition("SelTyp txt", "Typ txt");
        } else {
            CopyItem(card, "OP", *m, "AdditionalBQ.Obestaveny prostor");
            CopyItem(card, "Zastavena plocha", *m, "AdditionalBQ.Zastavena plocha");
            CopyItem(card, "Zapocitatelna plocha", *m, "AdditionalBQ.Prepoctena plocha");
            disposition("AdditionalBQ.SelTyp domku", "AdditionalBQ.Typ domku");
            CopyItem(card, "Pocet PP", *m, "AdditionalBQ.PP");
            CopyItem(card, "Pocet NP", *m, "AdditionalBQ.NP");
        }
        CopyItem(card, "Opotrebeni", *m, "Opotrebeni.Opotrebeni");
        CopyItem(card, "PP bytova", *m, "AdditionalBQ.PP obytna");
        CopyItem(card, "PP nebytova", *m, "AdditionalBQ.PP nebytova");
        CopyItem(card, "Pocet garazi", *m, "AdditionalBQ.Garaz");
        if (m->TestData("Opotrebeni.Rok") == QX_STRING)
            PutYear(card, m->GetString("Opotrebeni.Rok"));
    }
    if (TQXDataObject *land = FirstMethodData(review, "SG_POZEMKY")) {
        // Only parcels not marked as built on are added: 300 built on and 800 free give 800. A
        // land method without parcels writes 0, whereas no land method leaves the item untouched.
        double sum = 0;
        TQXList *parcels = ListOf(*land, "Pozemky");
        for (uint16_t i = 0; i < RowCount(parcels); ++i)
            if (TQXDataObject *p = RowAt(parcels, i); p && !p->GetBool("Zastavěno"_cz))
                sum += NumberOr0(p->GetDouble("Rozloha"));
        PutDouble(card, "Vymera pozemku", sum);
    }
    if (card.TestData("Popis") == QX_RICHTEXT && doc.TestData("Popis staveb 1") == QX_RICHTEXT)
        card.SetRichText("Popis", doc.GetRichText("Popis staveb 1"));
}

void BuildComparableCard(TQXDataObject &comparable, TQXDataObject &card)
{
    // Assign comes first, then the renamed items. The comparable's single "Cena" goes into both
    // price items, replacing whatever Assign put there.
    card.Assign(&comparable);
    CopyItem(card, "Nemovitost.Nazev", comparable, "Nazev");
    CopyItem(card, "Vymera pozemku", comparable, "Vymera");
    CopyItem(card, "Zapocitatelna plocha", comparable, "Plocha");
    CopyItem(card, "Kupni cena", comparable, "Cena");
    CopyItem(card, "Obvykla cena", comparable, "Cena");
}
