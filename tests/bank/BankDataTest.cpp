/*
 * Checks the bank methodology entry and the review documents built on it. Page creators are handed
 * in at load, then the fixture fetches the entry, which is built once and shared by the cases, so
 * a case must not change it. Cases that need a document make their own TQXReview from the entry.
 * Two of them send it through a stream into a second review to see which items are stored and
 * which fall back to their initial values. The others look at data class defaults, parcel numbers,
 * sections and their variants, the selection table and the page flags.
 */
#include "BankData.h"
#include "BankReview.h"

#include "Cp1250.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXException.h"
#include "QXFile.h"
#include "QXList.h"
#include "RulesTestSupport.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The cases look only at which pages the entry offers, so the creator gives back no component.
TQXComponent *NoPage(TQXComponent *, TQXComponent *) { return nullptr; }

// The program hands in the pages it has frames for before the entry is built; the entry is
// built once per process, by whichever case of the suite runs first, so this happens at load.
const bool PagesHandedIn = [] {
    // The keys go in as 15, then 3, yet the entry lists 3 first, so the order of these calls does
    // not decide the order of the pages. A further key handed in here could change the count of
    // two that the page case expects.
    SetBQPageCreator(15, &NoPage);
    SetBQPageCreator(3, &NoPage);
    return true;
}();

class BankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once, before the first fixture is constructed, so the factory is in place before
        // any case creates a review. Each call of the factory makes a new FakeLexikon owned by the
        // caller.
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    }
    // Fetched again for every case, but it is the same entry each time; the fixture does not own
    // it and must not delete it.
    TQXMReview *Bank = GetBQReview();
};

// Puts a new object into the section of the given group and hands it to the review's list. Until
// the release in the last step the unique_ptr owns the object, so an exception from SetSection
// does not leak it. The pointer returned is for inspection only; the caller must not delete it.
TQXObject *AddObject(TQXReview &review, const char *group, bool future = false)
{
    auto object = std::make_unique<TQXObject>();
    object->Review = &review;
    object->SetSection(review.Methodology->FindSectionByGroup(group));
    TQXObject *raw = object.get();
    review.Objects(future)->Insert(object.release());
    return raw;
}

// Returns a review that knows only what was written: it is constructed without a methodology and
// has to find that again while reading.
std::unique_ptr<TQXReview> WriteAndRead(const TQXReview &review)
{
    TMemoryStream out;
    review.Write(out);
    TMemoryStream in;
    // The bytes are copied into a second stream, so the reader shares no state with the stream
    // that was written.
    testsupport::FillStream(in, testsupport::StreamBytes(out));
    auto read = std::make_unique<TQXReview>();
    read->Read(in);
    return read;
}

TEST_F(BankTest, NewDocumentHasTheInitialValues)
{
    TQXReview review(Bank);
    TQXDataObject &d = review.Data;
    // The same number as the Type of the methodology entry, which ties the document to it.
    EXPECT_EQ(d.GetDword("Metodika"), 256u);
    EXPECT_EQ(d.GetDword("Object UID"), 1u);
    EXPECT_EQ(d.GetByte("Type of result"), 1);
    EXPECT_DOUBLE_EQ(d.GetDouble("Koeficient K5"), 1.0);
    EXPECT_DOUBLE_EQ(d.GetDouble("Rozestavenost"), 100.0);
    // Both state items start at 255, the highest value of a byte, and not at 0, so a zero-filled
    // record would not pass as a new document.
    EXPECT_EQ(d.GetByte("Technicky stav"), 255);
    EXPECT_EQ(d.GetByte("Technicky stav J"), 255);
    EXPECT_EQ(d.GetByte("Region"), 11);
    EXPECT_EQ(d.GetDword("Obec"), 554782u);
    EXPECT_EQ(d.GetDword("Kód obce"_cz), 110050u);
    EXPECT_TRUE(d.GetBool("Is prirazka ZP"));
    EXPECT_EQ(d.GetDouble("Kupni cena"), 0.0);

    // the first owner is an address, not an owner record
    TQXList *owners = d.GetList("Vlastnici");
    ASSERT_NE(owners, nullptr);
    ASSERT_EQ(owners->GetSize(), 1);
    // The list hands out a general item, so the cast comes first; the kind of record is then told
    // by the id of its data class.
    auto *owner = dynamic_cast<TQXDataClassObject *>(owners->GetItem(0));
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->GetDataClass()->GetDataClassId(), "DC_ADRESA");

    // Every risk group has 13 entries, index 0 to 12. The name ends in ".%" and the index is
    // passed separately.
    for (const TRiskGroup &group : BankRiskGroups)
        for (uint16_t i = 0; i < 13; ++i)
            EXPECT_EQ(d.GetByte((std::string(group.DocumentItem) + ".%").c_str(), i), 0) << group.DocumentItem << i;
    // The nested objects exist from the start, which is what lets dotted names such as
    // "Rekapitulace.SS" be used on a new document without creating anything first.
    for (const char *nested : {"Objednatel", "Kontakt", "Nemovitost", "Výnosová metoda"_cz, "Podklady",
                               "Rekapitulace", "Přehled jednotek"_cz, "Přehled jednotek BS"_cz, "Develop", "Analyza"})
        EXPECT_NE(d.GetDataObject(nested), nullptr) << nested;
    EXPECT_FALSE(review.StaticData.GetBool("Is640"));
}

TEST_F(BankTest, StoredItemsSurviveAndTemporaryOnesComeBackInitial)
{
    TQXReview review(Bank);
    review.Data.SetString("Číslo odhadu"_cz, "2026/117");
    // The value is 3 and the index 12, the last of the 13 entries, so a loop that stopped one
    // short when writing or reading would be noticed.
    review.Data.SetByte("Rizika právo.%"_cz, 3, 12);
    review.Data.SetDouble("Rekapitulace.Obvykla cena SS", 2450000);
    // Both flags are set to true so that false after reading can only mean they were not stored.
    review.Data.SetBool("IsDohlidka", true);
    review.Data.SetBool("IsValidated", true);
    // The row itself is stored but its price is not: one row comes back, with 0 in place of 99.
    auto *row = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_REKAPITULACE_ITEM"));
    row->SetDouble("Obvyklá cena"_cz, 99);
    review.Data.GetList("Rekapitulace.SS")->Insert(row);
    review.StaticData.SetBool("Is617", true);
    review.Data.GetList("Protokoly")->Insert(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_YB_PROTOKOLY_ITEM")));

    auto read = WriteAndRead(review);
    TQXDataObject &d = read->Data;
    // A pointer comparison: reading has to end at the shared entry, not at an equal copy of it.
    EXPECT_EQ(read->Methodology, Bank);
    EXPECT_EQ(QXToUtf8(d.GetString("Číslo odhadu"_cz)), "2026/117");
    EXPECT_EQ(d.GetByte("Rizika právo.%"_cz, 12), 3);
    EXPECT_DOUBLE_EQ(d.GetDouble("Rekapitulace.Obvykla cena SS"), 2450000);
    EXPECT_FALSE(d.GetBool("IsDohlidka"));
    EXPECT_FALSE(d.GetBool("IsValidated"));
    // recapitulation rows keep nothing: they are computed again
    TQXList *rows = d.GetList("Rekapitulace.SS");
    ASSERT_EQ(rows->GetSize(), 1);
    EXPECT_EQ(dynamic_cast<TQXDataObject *>(rows->GetItem(0))->GetDouble("Obvyklá cena"_cz), 0.0);
    EXPECT_FALSE(read->StaticData.GetBool("Is617"));
    ASSERT_EQ(d.GetList("Protokoly")->GetSize(), 1);
    // The document was written with the one owner it had from the start, and reading must not add
    // a second.
    EXPECT_EQ(d.GetList("Vlastnici")->GetSize(), 1);
}

// A source document counts as such, not as an attachment, and has one page; saved and read
// again its sets keep their files and captions, and the kind flags of the report come back
// cleared.
TEST_F(BankTest, AttachmentsKeepTheirFilesAndDropTheirReportFlags)
{
    TQXReview review(Bank);
    auto *source = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PODKLAD"));
    EXPECT_TRUE(source->GetBool("Podklad"));
    EXPECT_FALSE(source->GetBool("Příloha"_cz));
    EXPECT_EQ(source->GetDword("Počet stran"_cz), 1u);
    EXPECT_FALSE(source->GetBool("IsFotodokumentace"));
    auto *set = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_SOUBOR"));
    EXPECT_EQ(set->GetDword("Počet stran"_cz), 1u);
    set->SetByte("Druh podkladu", 3);
    for (const char *n : {"1", "8"}) {
        // The file is used straight away, so a new DC_SOUBOR must already hold file objects in
        // these slots.
        set->GetFile((std::string("Soubor") + n).c_str())->ChangeName(std::string("foto") + n + ".jpg");
        set->SetString((std::string("Popis") + n).c_str(), (std::string("Pohled ") + n).c_str());
    }
    // Three flags are set here, but all nine are checked after reading, so a flag that came back
    // under another number would show up too.
    for (const char *flag : {"IsDruhFoto1", "IsDruhFoto33", "IsDruhFoto8"})
        set->SetBool(flag, true);
    source->GetList("Soubory")->Insert(set);
    source->SetBool("IsFotodokumentace", true);
    // The set hangs in the source and the source in the review, so writing the review takes both
    // along.
    review.Data.GetList("Podklady.Podklady")->Insert(source);

    auto read = WriteAndRead(review);
    TQXList *sources = read->Data.GetList("Podklady.Podklady");
    ASSERT_EQ(sources->GetSize(), 1);
    auto *back = dynamic_cast<TQXDataObject *>(sources->GetItem(0));
    EXPECT_FALSE(back->GetBool("IsFotodokumentace"));
    auto *backSet = dynamic_cast<TQXDataObject *>(back->GetList("Soubory")->GetItem(0));
    ASSERT_NE(backSet, nullptr);
    // A stored byte in the same set as the flags: its 3 survives while they are cleared.
    EXPECT_EQ(backSet->GetByte("Druh podkladu"), 3);
    for (const char *n : {"1", "8"}) {
        EXPECT_EQ(backSet->GetFile((std::string("Soubor") + n).c_str())->GetName(), std::string("foto") + n + ".jpg");
        EXPECT_EQ(QXToUtf8(backSet->GetString((std::string("Popis") + n).c_str())), std::string("Pohled ") + n);
    }
    for (const char *flag : {"IsDruhFoto1", "IsDruhFoto2", "IsDruhFoto3", "IsDruhFoto32", "IsDruhFoto33",
                             "IsDruhFoto4", "IsDruhFoto5", "IsDruhFoto6", "IsDruhFoto8"})
        EXPECT_FALSE(backSet->GetBool(flag)) << flag;
}

TEST_F(BankTest, ProtocolHasTheDefaultConstructionRows)
{
    // This item is not put into any list, so the unique_ptr has to free it.
    std::unique_ptr<TQXDataClassObject> item(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_YB_PROTOKOLY_ITEM")));
    TQXList *rows = item->GetList("Konstrukce");
    ASSERT_EQ(rows->GetSize(), 24);
    // Both sums must be 100, so the shares of the last four rows, 20 to 23, add up to nothing. The
    // tolerance allows for rounding when the shares are added as doubles.
    double sum = 0, firstTwenty = 0;
    for (uint16_t i = 0; i < rows->GetSize(); ++i) {
        auto *row = dynamic_cast<TQXDataObject *>(rows->GetItem(i));
        // The row's construction number equals its position, so inserting or moving a default row
        // breaks this check.
        EXPECT_EQ(row->GetByte("Konstrukce"), i);
        EXPECT_DOUBLE_EQ(row->GetDouble("Rozestavěnost"_cz), 100.0);
        sum += row->GetDouble("Podíl"_cz);
        if (i < 20)
            firstTwenty += row->GetDouble("Podíl"_cz);
    }
    EXPECT_NEAR(sum, 100.0, 1e-9);
    EXPECT_NEAR(firstTwenty, 100.0, 1e-9);
    EXPECT_EQ(QXToUtf8(dynamic_cast<TQXDataObject *>(rows->GetItem(2))->GetString("Název"_cz)),
              "Svislé nosné konstrukce");
    EXPECT_EQ(QXToUtf8(item->GetString("Typ protokolu")), "VÝSTAVBY");
    EXPECT_NE(item->GetDataObject("Parcelní číslo"_cz), nullptr);
    EXPECT_FALSE(item->GetString("Datum vyhotovení P"_cz).IsEmpty());
}

TEST_F(BankTest, ParcelNumbers)
{
    // The text is split at the slash and PC is put together again from the parts. The slash
    // appears only when both parts exist: "/7" leaves Kmen empty and gives PC "7".
    struct Case {
        const char *Text;
        const char *Kmen, *Poz, *PC;
    } cases[] = {
        {"123/4", "123", "4", "123/4"},
        {"123", "123", "", "123"},
        {"/7", "", "7", "7"},
    };
    TQXDataClass *pc = TQXDataClass::FindDataClass("DC_PC");
    for (const Case &c : cases) {
        // A new parcel for each text, so that a part left empty, like Poz for "123", cannot be
        // hidden by the value of the case before.
        std::unique_ptr<TQXDataClassObject> parcel(TQXDataClassObject::CreateDCO(pc));
        SplitParcelNumber(parcel.get(), c.Text);
        EXPECT_STREQ(parcel->GetString("Kmen").ToCharPtr(), c.Kmen) << c.Text;
        EXPECT_STREQ(parcel->GetString("Poz").ToCharPtr(), c.Poz) << c.Text;
        EXPECT_STREQ(parcel->GetString("PozDíl"_cz).ToCharPtr(), c.Poz) << c.Text;
        EXPECT_STREQ(parcel->GetString("PC").ToCharPtr(), c.PC) << c.Text;
    }
    std::unique_ptr<TQXDataClassObject> parcel(TQXDataClassObject::CreateDCO(pc));
    parcel->SetString("Kmen", "123");
    // PozDíl "4.2.1" is cut at the first dot: Poz becomes "4", and the rest loses its dot and
    // becomes Díl "21". PC uses Poz alone, hence "123/4" without the further parts.
    parcel->SetString("PozDíl"_cz, "4.2.1");
    MakeParcelNumber(parcel.get(), 1);
    EXPECT_STREQ(parcel->GetString("Poz").ToCharPtr(), "4");
    EXPECT_STREQ(parcel->GetString("Díl"_cz).ToCharPtr(), "21");
    EXPECT_STREQ(parcel->GetString("PC").ToCharPtr(), "123/4");
}

TEST_F(BankTest, MethodologyEntryIsBuiltOnce)
{
    // The fixture has already fetched the entry, so the count includes it; asking once more must
    // return the same pointer and register nothing new.
    const uint32_t count = TQXRegReviewHierarchy::GetMethodologyCount();
    EXPECT_EQ(GetBQReview(), Bank);
    EXPECT_EQ(TQXRegReviewHierarchy::GetMethodologyCount(), count);
    EXPECT_EQ(Bank->Type, 256u);
    EXPECT_EQ(QXToUtf8(Bank->Name), "Trevanka");
    EXPECT_EQ(QXToUtf8(Bank->TemplateName), "BQ Odhad");
    EXPECT_EQ(Bank->DataClass, GetReviewDataClass());
    EXPECT_EQ(Bank->StaticDataClass, GetStaticDataTrevankaClass());
}

TEST_F(BankTest, SectionsGiveNewObjectsTheirFirstVariantAndUsedFlag)
{
    // The flag expected here is the DefaultUsed of the section's descriptor: only the income
    // section of these four starts with its method switched off.
    struct Case {
        const char *Group;
        const char *Variant;
        bool Used;
    } cases[] = {
        {"SG_OBJEKTY", "Vecna THU", true},
        {"SG_OSTATNI", "Vedlejsi stavba", true},
        {"SG_PRISLUSENSTVI", "Vedlejsi stavba", true},
        {"SG_VYNOSY", "VYNOSOVA_HODNOTA_BQ_VAR0", false},
    };
    TQXReview review(Bank);
    for (const Case &c : cases) {
        TQXObject *object = AddObject(review, c.Group);
        // The object has its method as soon as AddObject returns. The count is asserted first
        // because the next step takes method 0.
        ASSERT_EQ(object->GetMethodCount(), 1) << c.Group;
        TQXMethod *method = object->GetMethod(0);
        ASSERT_NE(method->Variant, nullptr) << c.Group;
        EXPECT_EQ(QXToUtf8(method->Variant->Id), c.Variant) << c.Group;
        EXPECT_EQ(method->Used, c.Used) << c.Group;
    }
    const TQXMSection *cost = Bank->FindSectionByGroup("SG_OBJEKTY");
    ASSERT_EQ(cost->Descriptors.size(), 1u);
    EXPECT_EQ(cost->Descriptors[0]->DecreeIndex, 141);
    EXPECT_EQ(cost->Descriptors[0]->Variants.size(), 8u);
    // Names are counted from zero, so this is the fifth of the eight variants.
    EXPECT_EQ(QXToUtf8(cost->Descriptors[0]->VariantNames[4]), "Rodinný dům");
}

// Thirteen sections in the methodology's order, each with its descriptors; a variant whose
// method is not part of the program yet is left out, and this test names them all.
TEST_F(BankTest, ThirteenSectionsWithTheirDescriptors)
{
    struct Descriptor {
        const char *Id;
        uint8_t Decree;
        bool Used;
        size_t Variants;
    };
    // Only the number of variants is given here; the ids of the land and farmland variants are
    // compared in the second table below. When a variant is added to a section, its count has to
    // be raised as well.
    struct Section {
        const char *Id, *Group, *Caption;
        std::vector<Descriptor> Descriptors;
    } expected[] = {
        {"ObjektyTrevanka", "SG_OBJEKTY", "Ocenění nákladovou metodou", {{"TrevankaOb", 141, true, 8}}},
        {"ObjektyOstatniTrevanka", "SG_OSTATNI", "Ocenění ostatních staveb nákladovou metodou",
         {{"TrevankaOstatniOb", 141, true, 5}}},
        {"PrislusenstviTrevanka", "SG_PRISLUSENSTVI", "Ocenění příslušenství nákladovou metodou",
         {{"TrevankaPrislusenstvi", 141, true, 5}}},
        {"TrevankaPozemky", "SG_POZEMKY", "Ocenění pozemků", {{"TrevankaPz", 255, true, 1}}},
        {"TrevankaPorovnání", "SG_POROVNANI", "Ocenění porovnávací metodou", {{"TrevankaPorov", 255, false, 1}}},
        {"TrevankaVýnosy", "SG_VYNOSY", "Ocenění výnosovou metodou", {{"TrevankaVynos", 255, false, 6}}},
        {"Orná půda", "SG_ORNA_PUDA", "Ocenění orné půdy", {{"ZP-Porov-OP", 255, true, 2}, {"ZP-Vynos-OP", 255, true, 1}}},
        {"Trvalý travní porost", "SG_TRAVNI_POROST", "Ocenění trvalých travních porostů",
         {{"ZP-Porov-TTP", 255, true, 2}, {"ZP-Vynos-TTP", 255, true, 1}}},
        {"Vinice", "SG_VINICE", "Ocenění vinic", {{"ZP-Vynos-VIN", 255, true, 1}}},
        {"Chmelnice", "SG_CHMELNICE", "Ocenění chmelnic", {{"ZP-Vynos-CHM", 255, true, 1}}},
        {"Sady", "SG_SADY", "Ocenění sadů včetně trvalých porostů", {{"ZP-Vynos-SAD", 255, true, 1}}},
        {"Lesy", "SG_LESY", "Ocenění lesů a lesních porostů", {{"ZP-Vynos-LES", 255, true, 1}}},
        {"Ostatní Agrovia", "SG_OSTATNI_ZP", "Ocenění ostatních zemědělských pozemků",
         {{"ZP-Vynos-OSTATNI", 255, true, 1}}},
    };
    // A different number of sections ends the test here, before the loop indexes both tables by
    // the same position.
    ASSERT_EQ(Bank->Sections.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const TQXMSection *section = Bank->Sections[i];
        const Section &e = expected[i];
        EXPECT_EQ(QXToUtf8(section->Id), e.Id);
        EXPECT_EQ(QXToUtf8(section->GroupCode), e.Group);
        EXPECT_EQ(QXToUtf8(section->Caption), e.Caption);
        // A section has no description of its own; it repeats the caption.
        EXPECT_EQ(section->Description, section->Caption) << e.Id;
        ASSERT_EQ(section->Descriptors.size(), e.Descriptors.size()) << e.Id;
        for (size_t k = 0; k < e.Descriptors.size(); ++k) {
            const TQXMethodDesc *d = section->Descriptors[k];
            EXPECT_EQ(QXToUtf8(d->Id), e.Descriptors[k].Id);
            EXPECT_EQ(d->DecreeIndex, e.Descriptors[k].Decree) << e.Descriptors[k].Id;
            EXPECT_EQ(d->DefaultUsed, e.Descriptors[k].Used) << e.Descriptors[k].Id;
            EXPECT_EQ(d->Variants.size(), e.Descriptors[k].Variants) << e.Descriptors[k].Id;
        }
    }
    // the land and farmland sections hold their methods' variants
    const struct {
        // Descriptor is the position within the section. Arable land appears twice because it has
        // two: 0 with two variants and 1 with one.
        const char *Group;
        size_t Descriptor;
        std::vector<std::string> Variants;
    } land[] = {{"SG_POZEMKY", 0, {"Pozemky PM"}},
                {"SG_ORNA_PUDA", 0, {"AG bpejporov", "AG jtcporov"}},
                {"SG_ORNA_PUDA", 1, {"AG hrre"}},
                {"SG_TRAVNI_POROST", 1, {"AG trava hrre"}},
                {"SG_VINICE", 0, {"AG vinice vynos"}},
                {"SG_CHMELNICE", 0, {"AG chmelnice"}},
                {"SG_SADY", 0, {"AG sad"}},
                {"SG_LESY", 0, {"AG les"}},
                {"SG_OSTATNI_ZP", 0, {"AG ostatni"}}};
    for (const auto &l : land) {
        const TQXMethodDesc *d = Bank->FindSectionByGroup(l.Group)->Descriptors[l.Descriptor];
        std::vector<std::string> ids;
        for (const TQXMVariant *v : d->Variants)
            ids.push_back(QXToUtf8(v->Id));
        // Comparing whole vectors checks the order of the variants as well as their ids.
        EXPECT_EQ(ids, l.Variants) << l.Group;
        EXPECT_NE(d->DecreeMethod, nullptr) << l.Group;
    }
    const TQXMSection *income = Bank->FindSectionByGroup("SG_VYNOSY");
    EXPECT_EQ(QXToUtf8(income->Descriptors[0]->Variants[5]->Id), "VYNOSOVA_HODNOTA_BQ_VAR5");
    EXPECT_EQ(QXToUtf8(Bank->FindSectionByGroup("SG_OSTATNI")->Descriptors[0]->VariantNames[3]), "Venkovní úprava");
}

// A farmland section's new object gets its section's method.
TEST_F(BankTest, FarmlandSectionsTakeObjectsWithTheirMethod)
{
    TQXReview review(Bank);
    // The objects go in as forest, arable land, other land, and the checks below rely on this
    // order: index 0 is the forest and index 2 the other land.
    for (const char *group : {"SG_LESY", "SG_ORNA_PUDA", "SG_OSTATNI_ZP"})
        EXPECT_NO_THROW(AddObject(review, group)) << group;
    ASSERT_EQ(review.GetObjectCount(), 3);
    EXPECT_EQ(QXToUtf8(review.GetObject(0)->GetMethod(0)->Variant->Id), "AG les");
    EXPECT_EQ(QXToUtf8(review.GetObject(2)->GetMethod(0)->Variant->Id), "AG ostatni");
}

TEST_F(BankTest, MethodologyTableGroupsByTheHighByte)
{
    // With every bit of the mask set, the whole table is returned. The table carries no length, so
    // the loop runs up to SEL_TABLE_END and records that row too.
    auto all = MakeMethodologySelItems(-1);
    std::vector<int32_t> ids;
    for (const SelItem *i = all.get(); ; ++i) {
        ids.push_back(i->id);
        if (i->id == SEL_TABLE_END)
            break;
    }
    ASSERT_EQ(ids, (std::vector<int32_t>{SEL_GROUP_BEGIN, 256, SEL_GROUP_END, SEL_TABLE_END}));
    EXPECT_STREQ(all[0].text, "Metodiky Trevanky");
    EXPECT_STREQ(all[1].text, "Trevanka");
    EXPECT_EQ(all[1].image, -1);

    // Only bit 1 is cleared, and that removes methodology 256, whose high byte is 1. The group's
    // begin and end rows go with it, so the first row is already the end of the table.
    auto none = MakeMethodologySelItems(~2);
    EXPECT_EQ(none[0].id, SEL_TABLE_END);
}

TEST_F(BankTest, OnlyThePagesWithAFrameAreOfferedInTheirOrder)
{
    ASSERT_EQ(Bank->InterfaceItems.size(), 2u);
    const TQXReviewInterfaceItem &site = Bank->InterfaceItems[0];
    EXPECT_EQ(site.Key, 3);
    EXPECT_EQ(QXToUtf8(site.Caption), "Místopis");
    // The constant does not fit a signed 32-bit integer as written, so it is cast; the stored
    // value is negative.
    EXPECT_EQ(site.Param1, static_cast<int32_t>(0xFF000000u));
    EXPECT_EQ(site.Param2, 11);
    const TQXReviewInterfaceItem &cost = Bank->InterfaceItems[1];
    EXPECT_EQ(cost.Key, 15);
    EXPECT_EQ(cost.Param1, -1);
    EXPECT_TRUE(cost.Visible && cost.Available);
    // the shipped drawings
    EXPECT_NE(site.Icon, nullptr);
    EXPECT_NE(cost.Icon, nullptr);
    // A new document receives both pages from the methodology.
    TQXReview review(Bank);
    EXPECT_EQ(review.InterfaceItems.size(), 2u);
}

// Each document has its own copy of the pages: switching one off in one document leaves the
// methodology and the other documents as they were.
TEST_F(BankTest, PageFlagsBelongToTheDocument)
{
    TQXReview first(Bank), second(Bank);
    // True means the page was found. This matters for the checks below, since the lambda answers
    // false both for a hidden page and for one that is missing.
    EXPECT_TRUE(first.SetInterfaceItemFlag(3, false));
    auto visible = [](const TQXReview &review, int32_t key) {
        for (const TQXReviewInterfaceItem &page : review.InterfaceItems)
            if (page.Key == key)
                return page.Visible;
        return false;
    };
    EXPECT_FALSE(visible(first, 3));
    EXPECT_TRUE(visible(second, 3));
    EXPECT_TRUE(visible(first, 15));
    EXPECT_TRUE(Bank->InterfaceItems[0].Visible);
    EXPECT_FALSE(first.SetInterfaceItemFlag(10, false));  // a page the program offers no frame for
}

TEST_F(BankTest, PageFlagOfOtherMethodologiesStaysAsItIs)
{
    // The item is a local one with key 12, not a page of the review. It is hidden beforehand, so
    // the check fails if the update switches it on.
    TQXReview review(Bank);
    TQXReviewInterfaceItem item;
    item.Key = 12;
    item.Visible = false;
    UpdateReviewInterfaceItem(&review, &item);
    EXPECT_FALSE(item.Visible);
}

}  // namespace
