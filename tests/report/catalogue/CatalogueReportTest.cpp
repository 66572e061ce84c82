// The shipped report catalogue: its sources pack into the files the program reads, every
// template name the built methods and the whole report use has a variant, and a document
// with one object of each built method composes into a report whose PDF shows the client,
// each object's price and the final price in words.
#include "CataloguePack.h"
#include "DecreeTables.h"
#include "Demolice.h"
#include "Domky.h"
#include "Hrbitov.h"
#include "KatastrData.h"
#include "Konstrukce.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXException.h"
#include "QXExpression.h"
#include "QXFormat.h"
#include "QXList.h"
#include "QXReportCatalog.h"
#include "QXReporter.h"
#include "QXRichTextStore.h"
#include "QuickValues.h"
#include "ReportFunctions.h"
#include "Rules.h"
#include "Streams.h"
#include "Studna.h"
#include "VecnaThu.h"
#include "VynosTrh.h"
#include "System.h"
#include "Golden.h"
#include "TestSupport.h"
#include "WPPageRenderer.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <tuple>
#include <utility>

namespace {

// ---- packing ------------------------------------------------------------------------------

TEST(CataloguePackTest, ShippedSourcesPackIntoTheFilesTheBuildMade)
{
    // Packs the sources again and compares the result byte for byte with the file the build left,
    // so a template edited after the build fails here before it can confuse the report tests.
    const TPackedCatalogue packed = PackCatalogue(std::string(VALMERO_TEST_DATA_DIR) + "/report");
    std::string built;
    ASSERT_TRUE(os::ReadWholeFile(std::string(VALMERO_TEST_CATALOGUE_DIR) + "/sysprof.dat", built));
    EXPECT_EQ(packed.Profiles, built) << "the build's catalogue is stale";
    TMemoryStream profiles, store;
    profiles.WriteBuffer(packed.Profiles.data(), static_cast<int64_t>(packed.Profiles.size()));
    store.WriteBuffer(packed.Variants.data(), static_cast<int64_t>(packed.Variants.size()));
    // Writing leaves both streams at their end, so they must be set back before reading. The
    // profiles are handed over at offset 4, past their first four bytes, and the variants from the
    // start.
    profiles.SetPosition(4);
    store.SetPosition(0);
    TSouborProfilu catalogue;
    catalogue.readDefault(profiles, &store, false, false);
    ASSERT_EQ(catalogue.pocetSysProfilu, 1u);
    // Non-ASCII text travels as Windows-1250 escapes the RTF reader knows.
    for (const TVariantaSablony &v : catalogue.varianty.Items()) {
        // Stops the test before the text is dereferenced in the loop below.
        ASSERT_TRUE(v.rtf.has_value());
        // The unsigned type matters: where char is signed, a byte of 0x80 or more would be
        // negative and slip through the comparison with 0x80.
        for (unsigned char c : *v.rtf)
            ASSERT_LT(c, 0x80) << v.jmeno;
    }
    EXPECT_NE(packed.Empty.find("endtemplate"), std::string::npos);
}

TEST(CataloguePackTest, DamagedSourcesAreRefusedWithTheirPlace)
{
    // The one valid template body. A case damages either the list or the body and leaves the other
    // one good, so the expected message can have a single cause.
    const std::string good = "{\\rtf1\\ansi x{\\v endtemplate}\\par}";
    struct Case {
        const char *what;
        std::string list, body;
        const char *message;
    } cases[] = {
        {"no profile", "A | V | a.rtf\n", good, "Katalog šablon: katalog.txt, řádek 1: profil musí být uveden před šablonami"},
        {"two fields", "profil | P\nA | a.rtf\n", good, "Katalog šablon: katalog.txt, řádek 2: očekává se \"šablona | varianta | soubor\""},
        {"a template twice", "profil | P\nA | V | a.rtf\nA | W | a.rtf\n", good,
         "Katalog šablon: katalog.txt, řádek 3: šablona \"A\" je uvedena dvakrát"},
        {"a path instead of a file", "profil | P\nA | V | ../a.rtf\n", good,
         "Katalog šablon: katalog.txt, řádek 2: šablona musí být soubor ve složce katalogu: \"../a.rtf\""},
        {"no endtemplate", "profil | P\nA | V | a.rtf\n", "{\\rtf1 x\\par}", "Katalog šablon: a.rtf: šabloně chybí příkaz endtemplate"},
        {"not RTF", "profil | P\nA | V | a.rtf\n", "x{\\v endtemplate}", "Katalog šablon: a.rtf: soubor není RTF"},
        {"broken UTF-8", "profil | P\nA | V | a.rtf\n", "{\\rtf1\n\xC3{\\v endtemplate}}", "Katalog šablon: a.rtf: řádek 2: text není v UTF-8"},
        {"outside Windows-1250", "profil | P\nA | V | a.rtf\n", "{\\rtf1 →{\\v endtemplate}}",
         "Katalog šablon: a.rtf: řádek 1: znak U+2192 není v kódové stránce 1250"},
    };
    for (const Case &c : cases) {
        // A fresh folder for each case keeps one case's files from being read by the next. The
        // template for the empty variant is always the good one, so it never causes the refusal.
        testsupport::TempDir dir;
        testsupport::WriteFileBytes(dir / "katalog.txt", c.list);
        testsupport::WriteFileBytes(dir / "a.rtf", c.body);
        testsupport::WriteFileBytes(dir / "emptyvar.rtf", good);
        try {
            PackCatalogue(dir.Path().string());
            // ADD_FAILURE lets the loop go on, so one run shows every case that was wrongly
            // accepted.
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const EQXException &e) {
            EXPECT_EQ(QXToUtf8(e.Message()), c.message) << c.what;
        }
    }
}

// ---- the whole report ------------------------------------------------------------------------

TQXDataClass &ReviewClass()
{
    // The empty entry closes the table, so new items go before it. An item that a template or a
    // rule reads from the document has to be declared here before a test can set it.
    static DataItem items[] = {
        {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"Druh casti", QX_BYTE, {}, 0, 0, true, nullptr},
        {"Kód obce"_cz, QX_DWORD, {}, 0, 0, true, nullptr},
        {"Korekce KP", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Koeficient K5", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Typ stavby", QX_BYTE, {}, 0, 0, true, nullptr},
        {"Typ nemovitosti", QX_DWORD, {}, 0, 0, true, nullptr},
        {"Submetodika", QX_DWORD, {}, 0, 0, true, nullptr},
        {"Rozestavenost", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Číslo odhadu"_cz, QX_STRING, {}, 0, 0, true, nullptr},
        {"Datum započtení"_cz, QX_STRING, {}, 0, 0, true, nullptr},
        {"Datum vyhotovení"_cz, QX_STRING, {}, 0, 0, true, nullptr},
        {"Objednatel", QX_DATAOBJECT, GetAdresaClass(), 0, 0, true, nullptr},
        {"Nemovitost", QX_DATAOBJECT, GetAdresaClass(), 0, 0, true, nullptr},
        {"KU", QX_DWORD, {}, 0, 0, true, nullptr},
        {"Cena SPoz", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Cena ZPoz", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Is satelit", QX_BOOL, {}, 0, 0, true, nullptr},
        // the chapters' numbers the report data give a report with its valuation, without photos
        {"Kapitola oceneni", QX_WORD, {}, 0, 0, true, nullptr},
        {"Kapitola rekapitulace", QX_WORD, {}, 0, 0, true, nullptr},
        {"Kapitola zaver", QX_WORD, {}, 0, 0, true, nullptr},
        {"Kapitola prilohy", QX_WORD, {}, 0, 0, true, nullptr},
        // the totals the bank's second cost variant writes
        {"Vecna stav SS", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Reprodukcni stavby SS", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Vecna prisl SS", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Vecna celkem SS", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {},
    };
    // Never freed: the registry's default document, freed at exit, needs it.
    static auto *cls = new TQXDataClass("DC_CATALOGUE_TEST_REVIEW", 0, items, 0, [](TQXDataObject *o) {
        // These are the defaults a new document starts with. K5 of 1 and a KP correction of 0
        // leave prices unscaled: in the well test the base price of 41 972,00 and the price after
        // ZCxK5xKixKp are the same figure.
        o->SetByte("Druh casti", 0);
        o->SetDword("Kód obce"_cz, 538728);
        o->SetDouble("Korekce KP", 0);
        o->SetDouble("Koeficient K5", 1.0);
        o->SetByte("Typ stavby", 0);
        o->SetDword("Typ nemovitosti", 1);
        o->SetDword("Submetodika", 141);  // the bank's edition 13
        o->SetDouble("Cena SPoz", 850);    // base price of building land
        o->SetDouble("Cena ZPoz", 9.5);
        // The two address objects are created here so that a test can fetch them with
        // GetDataObject and fill them without creating them first.
        o->CreateDataObject("Objednatel");
        o->CreateDataObject("Nemovitost");
    });
    return *cls;
}

TQXDataClass &PosudekClass()
{
    // This class only carries a pointer to the document and the flag for printing descriptions to
    // the reporter. The pointer is a bare one, so the review has to outlive the composing.
    static DataItem items[] = {
        {"Posudek", QX_POINTER, {}, 0, 0, false, nullptr}, {"Tisk popis", QX_BOOL, {}, 0, 0, false, nullptr}, {}};
    static TQXDataClass cls("DC_CATALOGUE_TEST_POSUDEK", 0, items);
    return cls;
}

TQXDataClass &UserClass()
{
    static DataItem items[] = {
        {"Znalec", QX_DATAOBJECT, GetAdresaClass(), 0, 0, false, nullptr},
        {"Město v 6 pádě"_cz, QX_STRING, {}, 0, 0, false, nullptr},
        {"Pohlaví"_cz, QX_BYTE, {}, 0, 0, false, nullptr},
        {},
    };
    // The expert's address object is created with the record, because ComposeWholeReport fetches
    // it and writes the name and address straight into it.
    static TQXDataClass cls("DC_CATALOGUE_TEST_USER", 0, items, 0, [](TQXDataObject *o) {
        o->CreateDataObject("Znalec");
        o->SetByte("Pohlaví"_cz, 0);
    });
    return cls;
}

// The built methods by the variants they register, each in its section.
struct TKind {
    // The id does two jobs: FindKind looks the variant up by it, and AddObject picks the test data
    // by it. An id that AddObject does not know falls into its last branch and is filled as a
    // small building.
    const char *Variant;
    const char *Group;
    // The heading in the report, and also the key by which prices are stored and sections are
    // found. Names must be distinct, and none may be the beginning of another, because
    // ExpectOnePricePerObject compares just the start of the text after a heading number.
    const char *Name;
};
// The order matters. The house comes first because the PDF test looks for it under 2.1.1 and cuts
// its section at 2.1.2. The position also goes into the description texts and so into the golden
// file, and a kind with a description must be followed by one of its own group, since the test
// takes the next kind's name as the end of its section.
const TKind Kinds[] = {
    {"Domek", "SG_OBJEKTY", "Rodinný dům čp. 15"},
    {"Chata", "SG_OBJEKTY", "Rekreační chata"},
    {"Garáž", "SG_OBJEKTY", "Garáž u domu"},
    {"Vedlejsi stavba", "SG_OBJEKTY", "Kůlna"},
    {"Byt domek", "SG_OBJEKTY", "Byt v podkroví"},
    {"Budova", "SG_OBJEKTY", "Administrativní budova"},
    {"Hala", "SG_OBJEKTY", "Skladová hala"},
    {"Nebytová jednotka v budově", "SG_OBJEKTY", "Kancelář č. 12"},
    {"Studna", "SG_OSTATNI", "Studna kopaná"},
    {"Hrbitov", "SG_OSTATNI", "Hrobka"},
    {"Demolice", "SG_OSTATNI", "Stodola k demolici"},
    {"Uprava", "SG_OSTATNI", "Přípojka vody"},
    {"Ing stavba", "SG_OSTATNI", "Odplynovač"},
    {"Rybnik", "SG_OSTATNI", "Rybník Na Hrázi"},
    {"Věcná břemena", "SG_OSTATNI", "Právo cesty"},
    {"Pozemky 8", "SG_POZEMKY", "Pozemky u domu"},
    {"Výnosová metoda 3", "SG_VYNOSY", "Nájemní dům"},
    {"VYNOSOVA_HODNOTA_VAR3_OT", "SG_VYNOSY", "Výnos z pronájmu"},
    {"Porosty 4", "SG_POROSTY", "Sad a lesík za domem"},
    {"Porosty 5", "SG_POROSTY", "Zahrada oceněná zjednodušeně"},
    {"Jina stavba", "SG_OSTATNI", "Zahradní altán"},
    {"Vecna THU", "SG_OBJEKTY", "Rodinný dům podle THU"},
    {"Vecna BAWAG", "SG_OBJEKTY", "Dílna podle THU"},
};
// The order gives the order of the sections and so the middle number of the headings: an object of
// the first group is 2.1.x, one of the third 2.3.x. The display names in Methodology are matched
// to this list by index, so both must be changed together.
const char *const Groups[] = {"SG_OBJEKTY", "SG_OSTATNI", "SG_POZEMKY", "SG_VYNOSY", "SG_POROSTY"};

// The vegetation annexes ship no rows: kind 7 of each list and forest species 30 (group 3)
// are given here, as a decree edition would give them.
void AddVegetationRows()
{
    // Starts from the shipped tables and adds to them, so the other methods still price from the
    // real decree data.
    auto tables = LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree");
    // Keys in the 700s serve kind 7, the type AddObject gives to the fruit, vine, hop and
    // ornamental rows. Species 30 is put into group 3 by the "Lesni skupiny" row, which leads to
    // the lists whose names end in 3. The key of the simplified price is counted out: 1 + 2 * 9 +
    // 2 = 21 is the third age band, nine grades to a band, and the third grade.
    const TDecreeValueRow values[] = {
        {1, 16, "Ovocne int", 700, 3},       {1, 16, "Ovocne int", 703, 25000},   {1, 16, "Ovocne ext", 700, 150},
        {1, 16, "Ovocne ext", 702, 600},     {1, 16, "Vinice", 700, 30},          {1, 16, "Vinice", 702, 80},
        {1, 16, "Chmelnice", 702, 10000},    {1, 16, "Okrasne", 705, 450},        {1, 16, "Lesni skupiny", 30, 3},
        {1, 16, "Lesni 3", 0, 80},           {1, 16, "Lesni 3", 1, 100},          {1, 16, "Lesni 3", 2, 120},
        {1, 16, "Lesni 3", 10, 9},           {1, 16, "Lesni 3", 203, 20000},      {1, 16, "Lesni 3", 303, 30000},
        {1, 16, "Lesni 3", 103, 10000},      {1, 16, "Lesni 3", 405, 200},        {1, 16, "Lesni 3", 2052, 500},
        {1, 16, "Male lesni stupne", 302, 4}, {1, 16, "Male lesni SSB", 3, 80},
        {1, 16, "Male lesni ceny 3", 2 * 9 + 3, 5000},
        // the simplified forest price of species 30 up to 120 years, age 41..60, bonita 3
        {1, 16, "Lesni simple 30", 0, 120},  {1, 16, "Lesni simple 30", 1 + 2 * 9 + 2, 3500},
    };
    for (const TDecreeValueRow &v : values)
        tables->Values.push_back(v);
    const std::pair<const char *, const char *> names[] = {{"Ovocne int", "jabloň"}, {"Ovocne ext", "hrušeň"},
                                                           {"Vinice", "Ryzlink rýnský"},
                                                           {"Chmelnice", "Žatecký poloraný červeňák"}};
    // One name for kind 7 in each of four lists. The ornamental and forest rows get no name here,
    // which is why AddObject writes theirs into the row itself.
    for (const auto &[list, name] : names)
        tables->Texts.push_back({1, 16, list, 7, Utf8ToQX(name)});
    // The tables are handed over for the whole process, so every test that runs after Methodology
    // has been called prices with these rows too.
    SetDecreeTables(std::move(tables));
}

// The registry's variant; the market income method and the bank's cost method keep their
// variants themselves.
TQXMVariant *FindKind(const char *id)
{
    // The registry is asked first and the two methods that keep their own variants after it. An
    // unknown id gives null, and the callers use the result unchecked, so an id added to Kinds or
    // to the list of further variants has to exist in one of these places.
    if (TQXMVariant *v = TQXRegReviewHierarchy::FindVariant(Utf8ToQX(id).ToCharPtr()))
        return v;
    for (TQXMMethod *method : {GetVynosTrhMethod(), GetVecnaMethod()})
        for (TQXMVariant *v : method->Variants)
            if (QXToUtf8(v->Id) == id)
                return v;
    return nullptr;
}

// Built once, on the first call, and then shared by the tests. The registrations must not be
// repeated for each test, and the reviews made later all refer to this one object, so a test
// should change its own document and not the methodology.
TQXMReview *Methodology()
{
    static TQXMReview *m = [] {
        // Everything is registered before the loop below looks variants up by their ids and hands
        // them to the sections.
        RegisterRules();
        AddVegetationRows();
        TQXDataClass::RegisterDataClass(&ReviewClass());
        TQXDataClass::RegisterDataClass(&PosudekClass());
        TQXDataClass::RegisterDataClass(&UserClass());
        auto *decree = new TQXMMethod("Vyhláška 3 test"_cz, 0, "");
        auto *review = new TQXMReview(256, "CATALOGUE_TEST", "Test", "", nullptr, nullptr);
        // The template name is the one ComposeWholeReport passes to the reporter, and the
        // shipped-template test starts its set of names with it.
        review->TemplateName = "BQ Odhad";
        review->DataClass = &ReviewClass();
        review->DefaultData = std::make_unique<TQXDataClassObject>(&ReviewClass());
        const char *const names[] = {"Stavby", "Ostatní stavby a venkovní úpravy", "Pozemky", "Výnosové ocenění",
                                     "Porosty"};
        // Each group becomes one section with one descriptor that holds all variants of that
        // group. The first round makes CAT_D_SG_OBJEKTY and CAT_S_SG_OBJEKTY and collects the
        // kinds marked SG_OBJEKTY. AddObject relies on this shape when it takes the section's
        // first descriptor.
        for (size_t g = 0; g < std::size(Groups); ++g) {
            const std::string group = Groups[g];
            auto *d = new TQXMethodDesc(13, ("CAT_D_" + group).c_str(), "Věcná hodnota"_cz, nullptr);
            d->DecreeMethod = decree;
            d->DefaultUsed = true;
            // The kinds are added in the order of the Kinds table, whatever other groups stand
            // between them there.
            for (const TKind &k : Kinds)
                if (k.Group == group)
                    d->AddVariant(FindKind(k.Variant), "", "");
            const TQXString name = Utf8ToQX(names[g]);
            auto *section = new TQXMSection(("CAT_S_" + group).c_str(), group.c_str(), name.ToCharPtr(), name.ToCharPtr());
            section->Descriptors = {d};
            review->Sections.push_back(section);
        }
        return review;
    }();
    return m;
}

// The row is inserted first and filled afterwards through the returned pointer, so the caller must
// not free it.
TQXDataObject *AddRow(TQXDataObject &owner, const char *list, TQXDataClass *cls)
{
    auto *row = TQXDataClassObject::CreateDCO(cls);
    owner.GetList(list)->Insert(row);
    return row;
}

void SetWear(TQXDataObject &data, uint16_t age, uint16_t further)
{
    // The total life is always the sum of the two parts, so the three figures cannot contradict
    // each other. An age of 30 and a further 70 years give 100, which the well's section prints as
    // a wear of 30,00 %. The sum of two 16-bit values is computed as int, hence the cast back.
    data.SetWord("Opotrebeni.Stari", age);
    data.SetWord("Opotrebeni.Dalsi zivotnost", further);
    data.SetWord("Opotrebeni.Celkova zivotnost", static_cast<uint16_t>(age + further));
}

// aboveStandard: the second element is above standard, so K4 and the unit price are not whole.
void FillSmallBuilding(TQXMethod *m, const char *volume, bool aboveStandard = false)
{
    TQXDataObject &data = m->Data;
    // The volume is an expression typed as a user would type it, with a decimal comma, for example
    // "612,4".
    AddRow(data, "OP", TQXDataClass::FindDataClass("DC_OP"))->SetExpression("OP", TQXExpression(volume));
    uint8_t element = 0;
    // The two shares add up to 100, so the building is fully described and no part of its price is
    // left without an element.
    for (double share : {60.0, 40.0}) {
        TQXDataObject *row = AddRow(data, "Vybaveni", GetVybaveniItemClass());
        // The number is raised before it is stored, so the elements are 1 and 2, and the tests of
        // element further down see the number of the current row.
        row->SetByte("Konstrukce", ++element);
        row->SetString("Název konstrukce"_cz, element == 1 ? "Základy"_cz : "Svislé konstrukce"_cz);
        if (aboveStandard)
            row->SetString("Popis", element == 1 ? "betonové pasy"_cz : "cihelné zdivo tl. 45 cm"_cz);
        row->SetDouble("ZP", share);
        row->SetByte("Podil", 100);
        // Exactly one of the two flags is set in each row: S3 for the second element of an
        // above-standard building, S2 otherwise. The PDF test expects these to print as
        // "Nadstandardní" and "Standardní".
        row->SetBool("S2", !(aboveStandard && element == 2));
        row->SetBool("S3", aboveStandard && element == 2);
        row->SetDouble("Rozestavenost", 100);
    }
    // An age of 20 out of 80 years is a wear of 25 %.
    SetWear(data, 20, 60);
}

// Creates an object of one kind in the review, fills its method with data that lead to a price
// above zero, and returns the method. The pointer stays usable as long as the review holds the
// object.
TQXMethod *AddObject(TQXReview &review, const TKind &kind)
{
    auto object = std::make_unique<TQXObject>();
    object->Review = &review;
    // The section has to be set before the method, because the method's descriptor is taken from
    // it.
    TQXMSection *section = review.Methodology->FindSectionByGroup(kind.Group);
    object->SetSection(section);
    object->SetSingleMethod(section->Descriptors[0], FindKind(kind.Variant));
    object->Data.SetString("Name", Utf8ToQX(kind.Name));
    TQXMethod *m = object->GetMethod(0);
    // The review's list takes the object over here. The method pointer was fetched before, since
    // the unique_ptr is empty from this line on.
    review.Objects()->Insert(object.release());
    const std::string v = kind.Variant;
    TQXDataObject &data = m->Data;
    if (v == "Byt domek") {
        // The unit is priced per m2 of its counted area from the house's own price.
        FillSmallBuilding(m, "550");
        data.SetByte("Radovy", 1);
        data.SetByte("Podkrovi", 2);
        // Two lists of areas are filled, one row in each, so the section has to tell the unit's
        // own area from the area in "Plocha B".
        AddRow(data, "Plocha", TQXDataClass::FindDataClass("DC_PLOCHA"))->SetExpression("Plocha", TQXExpression("68,5"));
        AddRow(data, "Plocha B", TQXDataClass::FindDataClass("DC_PLOCHA"))->SetExpression("Plocha", TQXExpression("6"));
    } else if (v == "Studna") {
        // Type 0 is a dug well. Its 9 m cross one border of the depth bands: 5 m at 1 950,00 and 4
        // m at 3 810,00 come to 24 990,00 for the dug part.
        data.SetByte("Typ", 0);
        data.SetDouble("Hloubka", 9);
        SetWear(data, 30, 70);
    } else if (v == "Hrbitov") {
        // One item of each of two types. The unit price is looked up for the same type and
        // material as the row states, so if the material is changed, the argument of the lookup
        // must follow.
        for (uint8_t type : {0, 1}) {
            TQXDataObject *item = AddRow(data, "H konstrukce", TQXDataClass::FindDataClass("DC_ITEM_HRBITOV"));
            item->SetString("Nazev", type == 0 ? "Rám hrobu"_cz : "Deska");
            item->SetByte("Typ", type);
            item->SetByte("Material", 1);
            item->SetExpression("Mnozstvi", TQXExpression(type == 0 ? "4" : "2"));
            item->SetDouble("Jed cena", GetCemeteryUnitPrice(type, 1));
        }
        SetWear(data, 15, 85);
    } else if (v == "Demolice") {
        // The remaining material is worth more than the removal costs, which keeps the object on
        // the positive side; the PDF test demands a price above zero from every kind.
        data.SetDouble("Zbyt cena materialu", 48000);
        data.SetDouble("Naklady na odstraneni", 19500);
    } else if (v == "Budova" || v == "Hala") {
        FillSmallBuilding(m, "870");
        // Two rows share floor index 0 with different areas and heights, so a figure for that
        // floor has to combine them: 100 + 50 = 150, the same area as the single row of floor 1.
        const std::tuple<uint8_t, const char *, double> floors[] = {{0, "100", 3.0}, {0, "50", 2.5}, {1, "150", 2.8}};
        for (const auto &[idx, area, height] : floors) {
            TQXDataObject *row = AddRow(data, "Podlazi", TQXDataClass::FindDataClass("DC_PODLAZI"));
            row->SetByte("Idx", idx);
            row->SetExpression("Plocha", TQXExpression(area));
            row->SetDouble("Vyska", height);
        }
    } else if (v == "Nebytová jednotka v budově") {
        // The unit is measured by its areas and not by volume, so the volume is zero, while the
        // equipment rows and the wear from the helper are still wanted.
        FillSmallBuilding(m, "0");
        for (const char *area : {"30", "20"})
            AddRow(data, "Plocha", TQXDataClass::FindDataClass("DC_PLOCHA"))->SetExpression("Plocha", TQXExpression(area));
        AddRow(data, "Plocha B", TQXDataClass::FindDataClass("DC_PLOCHA"))->SetExpression("Plocha", TQXExpression("4"));
    } else if (v == "Uprava") {
        // 125 units at 340,00 make 42 500,00, and 12 years out of 50 are a wear of 24 %.
        data.SetWord("Druh", 1);
        data.SetExpression("Mnozstvi", TQXExpression("125"));
        data.SetDouble("Jed cena", 340);
        SetWear(data, 12, 38);
    } else if (v == "Ing stavba") {
        // 24 units at 3 467,00 make 83 208,00, and 10 years out of 80 are a wear of 12,5 %.
        data.SetByte("Typ", 1);
        data.SetExpression("Mnozstvi", TQXExpression("24"));
        data.SetDouble("Jed cena", 3467);
        SetWear(data, 10, 70);
    } else if (v == "Rybnik") {
        data.SetByte("Druh", 1);
        data.SetExpression("Rozloha", TQXExpression("10000"));
        data.SetDouble("Delka hraze", 100);
        data.SetDouble("Sirka koruny", 4);
        data.SetDouble("Vyska hraze", 3);
        data.SetDouble("Hloubka vody", 1.5);
        data.SetBool("Kbel", true);
        // The pond gets its age alone and no remaining life, unlike the kinds that go through
        // SetWear.
        data.SetWord("Stari", 30);
    } else if (v == "Věcná břemena") {
        data.SetByte("Druh", 0);
        // One rent in each list, and not the same amount, so the two sides of the easement do not
        // cancel out to zero.
        const std::pair<const char *, double> rents[] = {{"O Najem", 9000.0}, {"S Najem", 5000.0}};
        for (const auto &[list, rent] : rents) {
            TQXDataObject *row = AddRow(data, list, TQXDataClass::FindDataClass("DC_VECNA_BREMENA_ITEM"));
            row->SetDouble("KCena", rent);
        }
    } else if (v == "Pozemky 8") {
        // Two parcels in the same list, one written with the building-parcel prefix and one with a
        // slash, with 420 + 780 = 1 200 m2 together.
        const std::tuple<const char *, const char *, double> parcels[] = {{"Stav3", "st. 215", 420.0},
                                                                           {"Stav3", "1520/4", 780.0}};
        for (const auto &[list, parcel, area] : parcels) {
            TQXDataObject *row = AddRow(data, list, TQXDataClass::FindDataClass("DC_ST"));
            row->SetByte("Typ", 0);
            row->SetString("Parcela", parcel);
            row->SetDouble("Rozloha", area);
        }
    } else if (v == "Výnosová metoda 3") {
        // Both switches are off and the two cost figures are given directly, so the income method
        // does not depend on other objects in the document. The figure without wear is the larger
        // one.
        data.SetBool("Poz same owner", false);
        data.SetBool("Is auto stavba", false);
        data.SetDouble("Nakl cena", 3200000);
        data.SetDouble("Nakl cena bez opot", 4100000);
        const std::tuple<const char *, double, double> flats[] = {{"Byt 2+1", 64.0, 96000.0}, {"Byt 3+1", 82.0, 118000.0}};
        for (const auto &[name, area, rent] : flats) {
            TQXDataObject *row = AddRow(data, "Vynosy", TQXDataClass::FindDataClass("DC_VYNOS_ITEM"));
            row->SetString("Nazev", Utf8ToQX(name));
            row->SetDouble("Vymera", area);
            row->SetDouble("Hodnota", rent);
        }
    } else if (v == "VYNOSOVA_HODNOTA_VAR3_OT") {
        TQXDataObject *row = AddRow(data, "Vynosy", TQXDataClass::FindDataClass("DC_VYNOS_ITEM"));
        row->SetString("Nazev", "Kanceláře ve 2. podlaží"_cz);
        row->SetDouble("Hodnota", 120000);
        row->SetDword("Typ", 0);
        row->SetDouble("Vymera", 80);
    } else if (v == "Porosty 4") {
        // one row of every list, each priced by its own row rule
        const struct {
            const char *list, *cls;
            uint8_t type;
            double quantity;
            uint16_t age;
        } rows[] = {{"Ovocne", "DC_OVOCNE", 7, 12, 3},      {"Ovocne2", "DC_OVOCNE", 7, 5, 2},
                    {"Vinice", "DC_VINICE", 7, 200, 2},     {"Chmelnice", "DC_CHMELNICE", 7, 500, 2},
                    {"Okrasne", "DC_OKRASNE", 7, 3, 10},    {"Lesni", "DC_LESNI", 30, 2500, 45},
                    {"Male lesni", "DC_MALE_LESNI", 30, 800, 25}};
        // a stem damage (limited by the site class) and a surcharge for the forest stands
        data.SetByte("Srazky", 20, 16);
        data.SetByte("Srazky", 10, 22);
        // owned by halves
        data.SetBool("VPodil.Is vpodil", true);
        data.SetDword("VPodil.Podil 1", 1);
        data.SetDword("VPodil.Podil 2", 2);
        // Type, quantity, age are common to all the lists; what a single list needs on top is
        // added by the conditions below.
        for (const auto &r : rows) {
            TQXDataObject *row = AddRow(data, r.list, TQXDataClass::FindDataClass(r.cls));
            row->SetByte("Typ", r.type);
            row->SetDouble("Mnozstvi", r.quantity);
            row->SetWord("Stari", r.age);
            // The list name is a plain C string, so it is turned into a std::string; comparing the
            // pointers would not compare the text.
            if (std::string(r.list) == "Okrasne")
                row->SetString("Jmeno", "Tis červený"_cz);
            if (std::string(r.list) == "Ovocne")
                row->SetByte("Srazka", 20);  // printed as the row's adjustment
            // Both forest rows are younger than their felling age: 45 years of 100 and 25 of 45.
            // They share the species but differ in age, felling age and grade.
            if (std::string(r.list) == "Lesni" || std::string(r.list) == "Male lesni") {
                const bool small = std::string(r.list) == "Male lesni";
                row->SetString("Jmeno", "buk lesní"_cz);
                row->SetWord("Obmyti", small ? 45 : 100);
                row->SetByte("Bonita", small ? 2 : 3);
            }
        }
    } else if (v == "Porosty 5") {
        // the simplified valuation: a share of the price of the land under the fruit trees
        data.SetBool("Is auto cena poz", false);
        data.SetBool("Auto vymera porostu", false);
        data.SetBool("Simple ovocne", true);
        data.SetDouble("Simple cena poz", 250000);
        data.SetDouble("Simple vymera poz", 1000);
        data.SetDouble("Simple vymera porostu", 400);
        data.SetBool("Simple les", true);
        // An age of 45 lies in the band 41 to 60 and the grade is 3, so with a felling age of 120
        // this row meets the price stored under key 21 in AddVegetationRows. Another age band or
        // grade would need its own price there.
        TQXDataObject *forest = AddRow(data, "Lesni simple", TQXDataClass::FindDataClass("DC_SIMPLE_LESNI"));
        forest->SetByte("Typ", 30);
        forest->SetString("Jmeno", "dub zimní"_cz);
        forest->SetString("SLT", "3B");
        forest->SetDouble("Mnozstvi", 1200);
        forest->SetWord("Stari", 45);
        forest->SetWord("Obmyti", 120);
        forest->SetByte("Bonita", 3);
    } else if (v == "Jina stavba") {
        data.SetDouble("Vychozi cena", 185000);
        // A coefficient below 1 makes its step visible in the report, because with 1 the price
        // before and after it would be the same.
        data.SetDouble("Kp", 0.95);
        SetWear(data, 12, 48);
    } else if (v == "Vecna THU" || v == "Vecna BAWAG") {
        // Only constructions below standard count in the second variant, only standard ones in
        // the first: each object gets the ones its variant prices.
        const bool thu = v == "Vecna THU";
        // The amounts differ between the two variants so that one object's figures cannot be
        // mistaken for the other's: 640 m3 at 5 200,00 are 3 328 000,00, and 90 m3 at 4 000,00 are
        // 360 000,00.
        data.SetDouble("Jedn_cena", thu ? 5200 : 4000);
        data.SetString("Typ txt", thu ? "Rodinný dům - nepodsklepený s 1 NP"_cz : TQXString());
        AddRow(data, "OP", TQXDataClass::FindDataClass("DC_OP"))->SetExpression("OP", TQXExpression(thu ? "640" : "90"));
        // Whatever rows the method already holds are dropped first, so that exactly the two below
        // count and their shares make 60 + 40 = 100.
        data.GetList("Vybaveni")->Clear();
        const std::pair<const char *, double> parts[] = {{"Základy a svislé konstrukce", 60}, {"Střecha a úpravy", 40}};
        for (const auto &[name, share] : parts) {
            TQXDataObject *row = AddRow(data, "Vybaveni", TQXDataClass::FindDataClass("DC_VECNA_VYBAVENI_ITEM"));
            row->SetString("Název konstrukce"_cz, Utf8ToQX(name));
            row->SetDouble("ZP", share);
            // The first variant gets S2 and the second S1, never both, in line with the
            // constructions each of them prices.
            row->SetBool("S1", !thu);
            row->SetBool("S2", thu);
            row->SetDouble("Rozestavenost", 100);
        }
        data.SetByte("Opotrebeni.Opotrebeni typ", 1);  // "Odborný odhad opotřebení"
        // The estimated wear agrees with the ages given next: 18 of 90 years is 20 %, and 9 of 90
        // years is 10 %. If one is changed, the other should be changed with it, or the section
        // would print figures that do not fit together.
        data.SetDouble("Opotrebeni.Opotrebeni", thu ? 20 : 10);
        SetWear(data, thu ? 18 : 9, thu ? 72 : 81);
    } else {
        // The remaining kinds are small buildings that differ by their volume. The house alone is
        // above standard, because the PDF test needs its unit price to have hundredths; the last
        // volume, 36, serves the shed.
        FillSmallBuilding(m, v == "Domek" ? "612,4" : v == "Chata" ? "148" : v == "Garáž" ? "54" : "36", v == "Domek");
        if (v == "Domek") {
            // the house's floors and the description typed on its "Popis" page
            const std::tuple<const char *, const char *, double, uint8_t> floors[] = {{"1. NP", "96,5", 3.1, 0},
                                                                                      {"1. PP", "48", 2.6, 2}};
            // The area is an expression and the height a plain number. They come out in the PDF as
            // "1. NP 96,50 m2 3,10 m" and "1. PP 48,00 m2 2,60 m", which the test looks for word
            // by word.
            for (const auto &[name, area, height, type] : floors) {
                TQXDataObject *row = AddRow(data, "Podlazi", TQXDataClass::FindDataClass("DC_PODLAZI"));
                row->SetString("Nazev", name);
                row->SetExpression("Plocha", TQXExpression(area));
                row->SetDouble("Vyska", height);
                row->SetByte("Typ", type);
            }
            // The accented letters are written as Windows-1250 escapes under a font with the
            // Central European character set. The PDF test then expects the sentence with its
            // Czech letters, which proves the way from the typed text to the page.
            std::unique_ptr<TQXRichTextStore> text = CreateRichTextStore();
            text->SetRtf("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
                         "{\\colortbl;\\red0\\green0\\blue0;}\\pard\\plain\\f0\\fs20\\cf1 Samostatn\\'ec stoj\\'edc\\'ed d\\'f9m se sedlovou st\\'f8echou.\\par}");
            // The description belongs to the object, not to its method, hence the step through
            // Object.
            m->Object->Data.SetRichText("Description", text.get());
        }
    }
    return m;
}

// Thousands by a blank and a decimal comma, as the report prints money.
std::string Money(double value)
{
    return QXToUtf8(FormatFloat(value, 2, true));
}

std::string RunCommand(const std::string &command)
{
    // The result is empty both when the command cannot be started and when it prints nothing. The
    // exit code is not passed on and the error output is not caught, so the caller has to check
    // the text for being empty.
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// pdftotext breaks lines and may use no-break spaces: compare words only.
std::string Squeeze(std::string text)
{
    // The two no-break spaces take two and three bytes in UTF-8, so they must become plain blanks
    // before the loop below, which looks at single bytes.
    for (const std::string nbsp : {"\xC2\xA0", "\xE2\x80\xAF"})
        for (size_t i; (i = text.find(nbsp)) != std::string::npos;)
            text.replace(i, nbsp.size(), " ");
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
        if (blank) {
            // A run of blanks shrinks to one and leading blanks disappear, but one at the end may
            // stay. The expected texts must therefore be written with single spaces, even where
            // the layout shows wide columns.
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// The composed report's text against golden/<name>.txt beside this file, so that a changed
// template or output item shows as a difference to review.
void ExpectGoldenText(const std::string &name, std::string text)
{
    // Line ends are brought to a bare line feed and the text is closed with one, so that the
    // golden file is an ordinary text file.
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.replace(at, 2, "\n");
    text += "\n";
    EXPECT_TRUE(testsupport::MatchesGolden(std::string(VALMERO_TEST_GOLDEN_DIR) + "/" + name + ".txt", text));
}

// A printed amount ("1 278 985,16") in hundredths.
long long Cents(std::string figure)
{
    // "1 278 985,16" loses its blanks, splits at the comma and gives 1278985 * 100 + 16 =
    // 127898516. A figure without a comma counts as whole crowns: "83 208" gives 8320800. Integers
    // keep the comparisons exact.
    std::string digits;
    for (char c : figure)
        if (c != ' ')
            digits += c;
    const size_t comma = digits.find(',');
    // The part after the comma is added as it stands, so it must have two digits, which
    // MoneyPattern ensures. No-break spaces are not removed here; the text has to pass through
    // Squeeze first.
    return comma == std::string::npos ? std::stoll(digits) * 100
                                      : std::stoll(digits.substr(0, comma)) * 100 + std::stoll(digits.substr(comma + 1));
}

// Holds exactly one capture group, and the expressions built from it count on that when they
// number their groups. It is not anchored: in "1234,50" it would find "234,50", so a caller sets
// fixed text around it where the whole figure matters.
const char *const MoneyPattern = R"((\d{1,3}(?: \d{3})*,\d\d))";

// Each object's section of the report ends with one price, its method's. A bank object's second
// figure is labelled above that price. (The table of objects in the recapitulation is the bank's
// own reading of the cost value, which this document of every method has not.)
void ExpectOnePricePerObject(const std::string &text, const std::vector<std::string> &names,
                             const std::vector<std::string> &prices)
{
    // The text is cut before the recapitulation. Otherwise the last object's section would run on
    // to the end of the report and take its last price from there.
    const size_t recap = text.find("3. Rekapitulace");
    ASSERT_NE(recap, std::string::npos);
    const std::string body = text.substr(0, recap);
    std::vector<std::pair<size_t, std::string>> headings; // where each object's section starts
    // Finds the number of an object's heading, such as "2.1.1 ". The same pattern may turn up
    // elsewhere in the text, so a place counts only when one of the names follows it directly.
    const std::regex heading(R"(2\.\d+\.\d+ )");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), heading); it != std::sregex_iterator(); ++it) {
        const size_t at = static_cast<size_t>(it->position() + it->length());
        for (const std::string &name : names)
            if (body.compare(at, name.size(), name) == 0)
                headings.emplace_back(at, name);
    }
    // A heading missing or found twice would shift the borders of the sections, so the check stops
    // here instead of comparing prices of the wrong pieces.
    ASSERT_EQ(headings.size(), names.size());
    const std::regex price(std::string(MoneyPattern) + " Kč");
    // A section reaches from its heading to the next one in the text, and the last one to the cut
    // before the recapitulation. Each price found replaces the one before, so what remains is the
    // final price of the section. With no price at all it stays empty and fails the comparison.
    for (size_t i = 0; i < headings.size(); ++i) {
        const auto &[at, name] = headings[i];
        const size_t end = i + 1 < headings.size() ? headings[i + 1].first : body.size();
        const std::string section = body.substr(at, end - at);
        std::string last;
        for (auto it = std::sregex_iterator(section.begin(), section.end(), price); it != std::sregex_iterator(); ++it)
            last = (*it)[1];
        // The report is ordered by group and the names by the Kinds table. The garden bower, for
        // instance, stands after the vegetation in the table but before the land in the report.
        // The price is therefore looked up by name and not by position.
        const size_t k = static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
        EXPECT_EQ(last, prices[k]) << name << ": the section ends with another price than its method's";
    }
}

// The whole report of the document as the catalogue composes it, with the expert and the
// description flag on the stack; false (and a failure) when the merge fails.
bool ComposeWholeReport(TQXReview &review, TWPDocument &doc)
{
    TQXReporter reporter;
    // Makes sure that the reporter reads the catalogue built for the tests and not one installed
    // on the machine.
    EXPECT_EQ(reporter.SystemProfileFile(), std::string(VALMERO_TEST_CATALOGUE_DIR) + "/sysprof.dat");
    reporter.InitProfiles(true, false);
    // The profiles must be loaded before one is chosen. The catalogue has a single profile, as the
    // packing test checks, so the first is the right one.
    reporter.SetIdProfilu(reporter.Catalogue->profily.Items()[0].id);
    reporter.Symbols.Cur = ",-";
    RegisterTemplateFunctions(&reporter);
    // The two records are local and are handed to the reporter by address, so they have to stay
    // alive until the templates are processed below.
    TQXDataClassObject user(&UserClass()), posudek(&PosudekClass());
    TQXDataObject *expert = user.GetDataObject("Znalec");
    expert->SetString("Titul pred", "Ing.");
    expert->SetString("Jmeno", "Petr");
    expert->SetString("Prijmeni", "Dvořák"_cz);
    expert->SetString("Ulice", "Politických vězňů"_cz);
    expert->SetString("CP", "912");
    expert->SetString("PSC", "11000");
    expert->SetString("Mesto", "Praha");
    user.SetString("Město v 6 pádě"_cz, "V Praze");
    posudek.SetPointer("Posudek", &review);
    posudek.SetBool("Tisk popis", true);
    reporter.InsertDataObj(&user);
    reporter.InsertDataObj(&posudek);
    // The chapters are numbered from 2: valuation 2, recapitulation 3, conclusion 4 and annexes 5.
    // The tests search for "2.1.1", "3. Rekapitulace" and "4. Závěr", so they depend on this start
    // and this order. The numbers are written into the caller's document.
    uint16_t chapter = 2;
    for (const char *item : {"Kapitola oceneni", "Kapitola rekapitulace", "Kapitola zaver", "Kapitola prilohy"})
        review.Data.SetWord(item, chapter++);
    reporter.InsertDataObj(&review.Data);
    std::unique_ptr<TMemoryStream> rtf = reporter.ProcessTemplates("BQ Odhad");
    EXPECT_TRUE(rtf) << QXToUtf8(reporter.LastError());
    // The first warning is read just when the check fails, that is, when there is at least one.
    EXPECT_TRUE(reporter.Warnings().empty()) << QXToUtf8(reporter.Warnings()[0]);
    // The check above only records the failure, and an ASSERT cannot be used in a function that
    // returns a value, so the missing result is tested again before it is read.
    if (!rtf)
        return false;
    ReadRtf(rtf->Memory(), static_cast<size_t>(rtf->Size()), doc);
    return true;
}

TEST(CatalogueReportTest, EveryTemplateTheMethodsNameIsShipped)
{
    // Called for its registrations: FindKind needs them before the names can be collected.
    Methodology();
    TQXReporter reporter;
    reporter.InitProfiles(true, false);
    ASSERT_TRUE(reporter.Catalogue);
    // A set, because several variants may name the same template and one check for each name is
    // enough.
    std::set<std::string> names = {QXToUtf8(Methodology()->TemplateName)};
    for (const TKind &k : Kinds)
        names.insert(QXToUtf8(FindKind(k.Variant)->Template));
    // the other variants of the built methods, which name templates of their own
    for (const char *id : {"Budova BQK", "Hala BQK", "Byt v budově", "Byt v hale", "Nebytová jednotka v hale",
                           "Chata BQK", "Vedlejsi stavba BQK", "Nebyt domek", "Ing stavba BQK", "Pozemky 1",
                           "Pozemky 4", "Výnosová metoda 1", "Výnosová metoda 2", "VYNOSOVA_HODNOTA_VAR5"})
        names.insert(QXToUtf8(FindKind(id)->Template));
    // For the market income method all variants are taken from the method itself, so one added
    // later is checked without a change here.
    for (TQXMVariant *v : GetVynosTrhMethod()->Variants)
        names.insert(QXToUtf8(v->Template));
    for (const std::string &name : names)
        EXPECT_TRUE(reporter.Catalogue->SablonaExistuje(Utf8ToQX(name).ToAnsiString())) << name;
}

// A well's section prints the figures that lead to its price: each depth band of the dug part,
// the drilled part, the pumps, the reduction of a well that does not serve permanently, and the
// wear, separate for the pumps and the drilled part when so chosen.
TEST(CatalogueReportTest, WellSectionLeadsToItsPrice)
{
    // The same variant as in Kinds but under a name of its own, which marks the start of the
    // section in the composed text.
    const TKind well = {"Studna", "SG_OSTATNI", "Studna u domu"};
    // a wear of the pumps or of the drilled part given is determined on its own
    struct TWell {
        // 0 is a dug well, 1 a drilled one, 2 a driven one and 3 the combination of a dug and a
        // drilled part.
        uint8_t Typ;
        uint16_t Prumer;
        double Hloubka, HloubkaKop;
        uint8_t ManPumpa, ElPumpa;
        // NAN means that no wear of its own is given, and the part then shares the wear of the
        // whole well. The loop below derives the two switches from it.
        double PumpWear, DrilledWear;
        bool Serving;
    };
    struct Case {
        const char *name;
        TWell well;
        // Both lists hold text as Squeeze leaves it. The absent ones guard against lines that do
        // not belong to the type: " 0,00 Kč/m" with its leading blank matches a zero unit price
        // but not the end of "1 210,00 Kč/m".
        std::vector<std::string> shown, absent;
    };
    // The figures can be followed by hand. In the last case the dug 6 m cost 9 750 + 3 810 = 13
    // 560 and the drilled 14 m cost 25 060. The dug part loses 30 % and keeps 9 492; the drilled
    // part loses its own 40 %, or 10 024, and keeps 15 036. Together that is 24 528.
    const Case cases[] = {
        {"dug 12 m with a hand pump",
         {0, 0, 12, NAN, 1, 0, NAN, NAN, true},
         {"Kopaná část do 5 m: 5,00 m x 1 950,00 Kč/m 9 750,00 Kč",
          "Kopaná část od 5 do 10 m: 5,00 m x 3 810,00 Kč/m 19 050,00 Kč",
          "Kopaná část nad 10 m: 2,00 m x 5 200,00 Kč/m 10 400,00 Kč",
          "Ruční čerpadla: 1 ks x 2 772,00 Kč 2 772,00 Kč", "Základní cena ZC 41 972,00 Kč",
          "Upravená cena ZCxK5xKixKp 41 972,00 Kč", "Opotřebení (stáří 30 let, další životnost 70 let) 30,00 %",
          "Cena po odečtení opotřebení 29 380,40 Kč", "Cena objektu 29 380,40 Kč"},
         {"Vrtaná část", "Profil"}},
        {"drilled 25 m, profile 150, an electric pump worn on its own",
         {1, 150, 25, NAN, 0, 1, 50, NAN, true},
         {"Profil vrtané studny 150 mm", "Vrtaná část: 25,00 m x 1 210,00 Kč/m 30 250,00 Kč",
          "Elektrická čerpadla: 1 ks x 12 720,00 Kč 12 720,00 Kč", "Základní cena ZC 42 970,00 Kč",
          "Cena čerpadel s vlastním opotřebením – 12 720,00 Kč", "Cena ostatních částí studny 30 250,00 Kč",
          "Cena ostatních částí po odečtení opotřebení 21 175,00 Kč", "Cena čerpadel + 12 720,00 Kč",
          "Opotřebení čerpadel 50,00 % – 6 360,00 Kč", "Cena po odečtení opotřebení 27 535,00 Kč",
          "Cena objektu 27 535,00 Kč"},
         {"Kopaná část", " 0,00 Kč/m"}},
        {"driven 8 m",
         {2, 0, 8, NAN, 0, 0, NAN, NAN, true},
         {"Vrtaná část: 8,00 m x 975,00 Kč/m 7 800,00 Kč", "Základní cena ZC 7 800,00 Kč",
          "Cena objektu 5 460,00 Kč"},
         {"Kopaná část", " 0,00 Kč/m"}},
        {"dug 4 m, not serving permanently",
         {0, 0, 4, NAN, 0, 0, NAN, NAN, false},
         {"Kopaná část do 5 m: 4,00 m x 1 950,00 Kč/m 7 800,00 Kč", "Studna neslouží trvale svému účelu 0,2000",
          "Upravená cena ZCxK5xKixKpx0,2 1 560,00 Kč", "Cena objektu 1 092,00 Kč"},
         {"Kopaná část od 5"}},
        {"combined 20 m, dug 6 m, profile 200, the drilled part worn on its own",
         {3, 200, 20, 6, 0, 0, NAN, 40, true},
         {"Hloubka kopané části 6,00 m", "Kopaná část do 5 m: 5,00 m x 1 950,00 Kč/m 9 750,00 Kč",
          "Kopaná část od 5 do 10 m: 1,00 m x 3 810,00 Kč/m 3 810,00 Kč",
          "Vrtaná část: 14,00 m x 1 790,00 Kč/m 25 060,00 Kč", "Základní cena ZC 38 620,00 Kč",
          "Cena vrtané části s vlastním opotřebením – 25 060,00 Kč", "Cena ostatních částí studny 13 560,00 Kč",
          "Cena ostatních částí po odečtení opotřebení 9 492,00 Kč", "Cena vrtané části + 25 060,00 Kč",
          "Opotřebení vrtané části 40,00 % – 10 024,00 Kč", "Cena po odečtení opotřebení 24 528,00 Kč",
          "Cena objektu 24 528,00 Kč"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so that the valuation chapter holds this well alone and
        // nothing is left over from the case before.
        auto review = std::make_unique<TQXReview>(Methodology());
        TQXMethod *m = AddObject(*review, well);
        TQXDataObject &d = m->Data;
        // The common wear is set here as well, although AddObject gives a well the same one,
        // because the expected texts above rest on 30 and 70 years.
        SetWear(d, 30, 70);
        d.SetByte("Typ", c.well.Typ);
        d.SetWord("Prumer", c.well.Prumer);
        d.SetDouble("Hloubka", c.well.Hloubka);
        d.SetDouble("Hloubka kop", c.well.HloubkaKop);
        d.SetByte("Man pumpa", c.well.ManPumpa);
        d.SetByte("El pumpa", c.well.ElPumpa);
        // The switch and the value are set from one field, so a case cannot give a wear and forget
        // to turn it on.
        d.SetBool("Is opotrebeni pumpy", !std::isnan(c.well.PumpWear));
        d.SetDouble("Opotrebeni pump", c.well.PumpWear);
        d.SetBool("Is opotrebeni kombi", !std::isnan(c.well.DrilledWear));
        d.SetDouble("Opotrebeni kombi", c.well.DrilledWear);
        d.SetBool("Slouzi trvale", c.well.Serving);
        TWPDocument doc;
        ASSERT_TRUE(ComposeWholeReport(*review, doc));
        // The text is taken from the composed document and not from a PDF, so this test does not
        // need pdftotext.
        std::string text = Squeeze(QXToUtf8(TQXString(DocumentToText(doc).c_str())));
        // The section is cut out between the name and the recapitulation, so a figure printed
        // elsewhere in the report cannot satisfy or break the checks.
        const size_t from = text.find("Studna u domu"), to = text.find("3. Rekapitulace");
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << text;
        const std::string section = text.substr(from, to - from);
        for (const std::string &shown : c.shown)
            EXPECT_NE(section.find(shown), std::string::npos) << shown << "\n" << section;
        for (const std::string &absent : c.absent)
            EXPECT_EQ(section.find(absent), std::string::npos) << absent << "\n" << section;
        // the price the section ends with is the method's
        TQuickValues q;
        // The price is calculated anew and formatted in the report's way. This ties the printed
        // figure to the method as well as to the numbers written in the table.
        EXPECT_NE(section.find("Cena objektu " + Money(m->Calc(q)) + " Kč"), std::string::npos) << section;
    }
}

TEST(CatalogueReportTest, WholeReportOfEveryBuiltMethodReadsInThePdf)
{
    TQXMReview *methodology = Methodology();
    auto review = std::make_unique<TQXReview>(methodology);
    TQXDataObject &d = review->Data;
    d.SetString("Číslo odhadu"_cz, "118/2026");
    d.SetString("Datum započtení"_cz, "10.12.2026");
    d.SetString("Datum vyhotovení"_cz, "14.12.2026");
    // The cadastral territory is given by its number alone; the report has to find the name
    // "Říčany u Prahy" for it, which is checked in the PDF text.
    d.SetDword("KU", 745456);
    TQXDataObject *client = d.GetDataObject("Objednatel");
    client->SetString("Titul pred", "Mgr.");
    client->SetString("Jmeno", "Kateřina"_cz);
    client->SetString("Prijmeni", "Horáková"_cz);
    client->SetString("Ulice", "Masarykovo náměstí"_cz);
    client->SetString("CP", "83");
    client->SetString("PSC", "25101");
    client->SetString("Mesto", "Říčany"_cz);
    TQXDataObject *property = d.GetDataObject("Nemovitost");
    property->SetString("Ulice", "Komenského"_cz);
    property->SetString("CP", "1520");
    property->SetString("CO", "15");
    property->SetString("PSC", "25101");
    property->SetString("Mesto", "Říčany"_cz);

    // Keeps each kind together with its method in the order of the table, since later steps need
    // the position as well as both parts.
    std::vector<std::pair<const TKind *, TQXMethod *>> methods;
    for (const TKind &k : Kinds)
        methods.emplace_back(&k, AddObject(*review, k));
    // the description typed on the "Popis" page of the cost objects the bank's pages value,
    // a sentence of its own for each: "Stav objektu 5." of the sixth kind
    const std::vector<std::string> described = {"Administrativní budova", "Skladová hala", "Studna kopaná",
                                                "Přípojka vody", "Odplynovač", "Rodinný dům podle THU"};
    // The position in the table becomes the number in the sentence, so a description printed under
    // the wrong object can be told from the right one.
    for (size_t i = 0; i < methods.size(); ++i)
        if (std::find(described.begin(), described.end(), methods[i].first->Name) != described.end()) {
            std::unique_ptr<TQXRichTextStore> text = CreateRichTextStore();
            text->SetRtf("{\\rtf1\\ansi Stav objektu " + std::to_string(i) + ".\\par}");
            methods[i].second->Object->Data.SetRichText("Description", text.get());
        }

    TWPDocument doc;
    ASSERT_TRUE(ComposeWholeReport(*review, doc));
    // The golden text comes from the document before it is laid out, so page breaks and the way
    // pdftotext reads columns do not affect it.
    ExpectGoldenText("report", QXToUtf8(TQXString(DocumentToText(doc).c_str())));
    testsupport::TempDir dir;
    // With the variable set the PDF is written to that folder and stays there for a look;
    // otherwise it goes to the temporary folder of the test.
    const char *keep = std::getenv("VALMERO_REPORT_PDF_DIR");
    const std::string pdf = keep ? std::string(keep) + "/report.pdf" : dir / "report.pdf";
    const int pages = WPWritePdf(doc, pdf);
    ASSERT_GT(pages, 2);
    // This reading keeps the layout, so the cells of a table row follow each other on one line, as
    // the expected rows of floors and equipment need. The path is in quotes so that blanks in it
    // do no harm.
    const std::string text = Squeeze(RunCommand("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));
    ASSERT_FALSE(text.empty()) << "pdftotext gave nothing";

    EXPECT_NE(text.find("ZNALECKÝ POSUDEK"), std::string::npos);
    EXPECT_NE(text.find("Mgr. Kateřina Horáková"), std::string::npos) << text;
    EXPECT_NE(text.find("Masarykovo náměstí 83, 251 01 Říčany"), std::string::npos);
    EXPECT_NE(text.find("Říčany u Prahy"), std::string::npos) << "the territory from the lexicon";
    // the footer's page fields, filled per page
    EXPECT_NE(text.find("Strana 1 z " + std::to_string(pages)), std::string::npos);
    // The last page is checked too: with the first alone, a footer that printed the same number on
    // every page would pass.
    EXPECT_NE(text.find("Strana " + std::to_string(pages) + " z " + std::to_string(pages)), std::string::npos);
    // the house's description, floors and equipment rows
    for (const char *shown : {"Popis Samostatně stojící dům se sedlovou střechou.", "Podlaží Zastavěná plocha Výška",
                              "1. NP 96,50 m2 3,10 m", "1. PP 48,00 m2 2,60 m", "Základy betonové pasy 60,00 % Standardní",
                              "Svislé konstrukce cihelné zdivo tl. 45 cm 40,00 % Nadstandardní"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    // each described object's text under its heading, before the next object's
    for (size_t i = 0; i < methods.size(); ++i) {
        if (std::find(described.begin(), described.end(), methods[i].first->Name) == described.end())
            continue;
        // The blanks on both sides make the name match as a separate piece of text, and the search
        // for the description starts from there.
        const size_t heading = text.find(std::string(" ") + methods[i].first->Name + " ");
        const size_t next = i + 1 < methods.size() ? text.find(methods[i + 1].first->Name, heading) : text.size();
        const size_t shown = text.find("Popis Stav objektu " + std::to_string(i) + ".", heading);
        // A description that is not found gives npos, the largest value of its type, so the
        // comparison with the next heading fails as well. No separate test for it is needed.
        EXPECT_TRUE(heading != std::string::npos && shown < next) << methods[i].first->Name;
    }
    // Each method prints its price; a decree's building ends on the bank's cost value in whole
    // crowns, which it stores in "Cena" and which is its one price.
    std::map<std::string, std::string> prices;
    for (const auto &[kind, m] : methods) {
        // The calculation runs first because the price is then read from the items it stores, and
        // not from its return value.
        TQuickValues q;
        m->Calc(q);
        // an easement keeps its price in its result only; the bank's cost value by THU in its
        // own result item, or, for its second variant, in the document's totals
        double price = m->Data.GetDouble("Cena");
        // An item that was not set reads as NAN, which sends the search on to the result's own
        // item.
        if (std::isnan(price))
            price = m->Result.GetDouble("Cena");
        if (std::string(kind->Variant) == "Vecna THU")
            price = m->Result.GetDouble("BQ_VHS");
        if (std::string(kind->Variant) == "Vecna BAWAG")
            price = review->Data.GetDouble("Vecna stav SS");
        // This also fails for NAN, because a comparison with NAN is never true. A price that was
        // not found in any of the places above is thus caught here.
        EXPECT_GT(price, 0) << kind->Variant;
        EXPECT_NE(text.find(kind->Name), std::string::npos) << kind->Name;
        EXPECT_NE(text.find(Money(price) + " Kč"), std::string::npos) << kind->Name << " " << Money(price);
        // Stored by name, since the helper below works with names and not with positions.
        prices[kind->Name] = Money(price);
    }
    // the bank's recapitulation adds no prices of its different approaches into one
    EXPECT_EQ(text.find("Cena celkem"), std::string::npos);

    // The one price of each object is its method's.
    std::vector<std::string> names, ends;
    // Builds two lists that run in parallel: the price at an index belongs to the name at the same
    // index.
    for (const TKind &k : Kinds) {
        names.emplace_back(k.Name);
        ends.push_back(prices[k.Name]);
    }
    ExpectOnePricePerObject(text, names, ends);

    // The house's lines multiply to what they print: the unit price is not whole (K4), the
    // decree chain rounds it to hundredths and the bank's figure to whole crowns.
    const size_t house = text.find("2.1.1 Rodinný dům čp. 15");
    ASSERT_NE(house, std::string::npos);
    // Ends at the second object's heading, so that the prices of the cottage are not taken for the
    // house's.
    const std::string section = text.substr(house, text.find("2.1.2", house) - house);
    std::smatch chain, wear, price;
    // MoneyPattern brings one group each time it is used, so the groups are 1 for the volume, 2
    // for the unit price and 3 for the cost.
    ASSERT_TRUE(std::regex_search(section, chain,
                                  std::regex(std::string("Cena stavby ") + MoneyPattern + " m3 x " + MoneyPattern +
                                             " Kč/m3 " + MoneyPattern + " Kč")))
        << section;
    ASSERT_TRUE(std::regex_search(section, wear, std::regex(R"(Opotřebení \(stáří \d+ let, další životnost \d+ let\) )" +
                                                            std::string(MoneyPattern) + " %")));
    ASSERT_TRUE(std::regex_search(section, price, std::regex(std::string("Cena objektu ") + MoneyPattern + " Kč")));
    const long long volume = Cents(chain[1]), unit = Cents(chain[2]), cost = Cents(chain[3]), rate = Cents(wear[1]);
    EXPECT_NE(unit % 100, 0) << "the fixture's unit price should have hundredths";
    // Both factors are in hundredths, so their product is in ten-thousandths, and dividing by 100
    // brings it back to hundredths. With a unit price of 2 000,50, 61240 * 200050 / 100 gives
    // 122510620, that is 1 225 106,20.
    EXPECT_EQ(cost, std::llround(static_cast<double>(volume * unit) / 100.0)) << section;
    // The rate is in hundredths of a percent, so 10000 stands for 100 %. The house's 25,00 % is
    // 2500 and leaves 7500 of 10000. The figure is not rounded, as it only serves to show the
    // difference below.
    const double decreeFigure = cost * (10000 - rate) / 10000.0;
    // the bank's line, whole in the plain text (the layout splits the cell)
    const std::string plain = Squeeze(RunCommand("pdftotext -enc UTF-8 '" + pdf + "' -"));
    std::smatch bank;
    // The groups are 1 volume, 2 unit price, 3 cost, 4 wear and 5 price. The second and third have
    // no decimals because the bank works in whole crowns. The optional blank in "Kč/ m3" allows
    // for a line broken at that place.
    ASSERT_TRUE(std::regex_search(plain, bank,
                                  std::regex(std::string("Cena podle metodiky banky v celých korunách: ") + MoneyPattern +
                                             R"( m3 x (\d{1,3}(?: \d{3})*) Kč/ ?m3 = (\d{1,3}(?: \d{3})*) Kč, po odpočtu )"
                                             "opotřebení " + MoneyPattern + " % " + MoneyPattern + " Kč")))
        << plain.substr(plain.find("2.1.1"), 2000);
    const long long bankUnit = Cents(bank[2]), bankCost = Cents(bank[3]), bankPrice = Cents(bank[5]);
    EXPECT_EQ(Cents(bank[1]), volume);
    // Here the product is divided by 10000 to get crowns, rounded there, and multiplied by 100
    // again to compare in hundredths. For 612,40 m3 at 2 000 crowns, 61240 * 200000 / 10000 is 1
    // 224 800 crowns.
    EXPECT_EQ(bankCost, std::llround(static_cast<double>(Cents(bank[1]) * bankUnit) / 10000.0) * 100);
    // The deduction is rounded to whole crowns on its own and then taken off the cost. Rounding
    // the remaining price instead could differ by a crown when the deduction ends on exactly one
    // half.
    EXPECT_EQ(bankPrice, bankCost - std::llround(bankCost / 100.0 * Cents(bank[4]) / 10000.0) * 100);
    // the object's price is the bank's figure, its line printed because the decree's chain ends
    // on another one
    EXPECT_EQ(Cents(price[1]), bankPrice) << section;
    // If both ways led to the same figure, the fixture would no longer show which of them the
    // object's price comes from.
    EXPECT_GT(std::fabs(static_cast<double>(bankPrice) - decreeFigure), 0.5) << section;
    // the document gives no usual price: the conclusion says so, and adds no methods together
    EXPECT_NE(text.find("4. Závěr Obvyklá cena oceňované nemovitosti nebyla stanovena."), std::string::npos) << text;
    EXPECT_EQ(text.find("po zaokrouhlení"), std::string::npos) << text;
}

}  // namespace
