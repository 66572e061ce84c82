// The second bank's data classes: registration, initial values, the default construction
// rows, and the converters of records written by older versions (written here through a
// layout of the older version under the class's name).
#include "BankData.h"
#include "CodeLists.h"
#include "SecondBankData.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXList.h"
#include "Streams.h"
#include "TestSupport.h"
#include "ValmeroVersion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Exercises the second bank's record classes through the registry that all tests of the program
// share. The suite's setup registers the classes, and the tests look them up by name and create
// records, whose construction fills in the initial values. The converter tests build a class of a
// lower version under a registered name, write a record with it and read the bytes back, so that
// the name leads to the registered class and its conversion runs. Since registration happens once
// for the suite, a test that empties the registry has to fill it again before it ends.
TQXDataClass *Class(const char *name) { return TQXDataClass::FindDataClass(name); }

// The record as an older version wrote it, read back with the registered class.
std::unique_ptr<TQXDataClassObject> ReadBack(const TQXDataClassObject &old)
{
    TMemoryStream out;
    old.Write(out);
    TMemoryStream in;
    testsupport::FillStream(in, testsupport::StreamBytes(out));
    // Made without a class: the record takes it from the stream, where the old layout's name
    // stands for the class now registered under it.
    auto now = std::make_unique<TQXDataClassObject>();
    now->Read(in);
    return now;
}

// Adds up the shares of construction rows. The rows have to be TQXDataObjects, as the cast's
// result is used at once.
double ShareSum(TQXList *rows)
{
    double sum = 0;
    // The null check stands in the loop condition, so a record without the list gives the sum 0
    // and the caller's comparison with 100 fails instead of the test crashing.
    for (uint16_t i = 0; rows && i < rows->GetSize(); ++i)
        sum += dynamic_cast<TQXDataObject *>(rows->GetItem(i))->GetDouble("Podíl"_cz);
    return sum;
}

// The registry is filled once for the suite, while every test gets a fixture, and with it a guard,
// of its own.
class SecondBankTest : public ::testing::Test {
protected:
    // Runs before the first test body, so the function-local statics below may already look up
    // registered classes when they are first initialised.
    static void SetUpTestSuite() { RegisterBankDataClasses(); }
    // Lives as long as one test and so spans the body that sets SecondBankOptions.
    testsupport::HookGuard hooks;
};

TEST_F(SecondBankTest, EveryClassIsRegisteredWithItsNestedClasses)
{
    // The number beside a name is the count of its items, so adding or removing an item of a class
    // means changing its number here too.
    const std::pair<const char *, uint32_t> classes[] = {
        {"DC_YB_KONSTRUKCE", 14}, {"DC_YB_KONSTRUKCE_TISK", 4}, {"DC_PC", 5}, {"DC_YB_POZEMEK", 18},
        {"DC_YB_OCENENI", 77}, {"DC_YB_OCENENI_BS", 96}, {"DC_YB_PRISLUSENSTVI_ITEM", 4}, {"DC_YB_SOUBOR", 30},
        {"DC_YB_PODKLAD", 8}, {"DC_YB_PODKLADY", 1}, {"DC_YB_OCENENI_POZEMEK", 36}, {"DC_YB_VYNOS_ITEM", 7},
        {"DC_YB_VYNOS", 23}, {"DC_YB_PROTOKOLY_SUBITEM", 9}, {"DC_YB_PROTOKOLY_ITEM", 55},
        {"DC_YB_JEDNOTKY_ITEM", 17}, {"DC_YB_JEDNOTKY", 4}, {"DC_YB_NALEZ", 30}, {"DC_YB_NAKLAD_ITEM", 5},
        {"DC_YB_SN", 5}, {"DC_YB_REKAPITULACE", 45}, {"DC_SABEL_KEY", 2}, {"DC_YB_SUPERVIZE", 47},
        {"DC_YB_AREAL_ITEM", 4}, {"DC_YB_ODHAD", 88}, {"DC_YB_ODHAD_V", 59}, {"DC_YB_PROTOKOL_V", 10},
        {"DC_YB_PROTOKOL_ITEM_EXPORT", 56},
    };
    for (const auto &[name, count] : classes) {
        TQXDataClass *cls = Class(name);
        // An assertion that ends the test, because the pointer is used on the next line; the
        // classes after a missing one are then not checked.
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->GetCount(), count) << name;
        // a nested class missing at registration would leave the item without its class
        for (uint32_t i = 0; i < cls->GetCount(); ++i) {
            const DataItem *item = cls->GetItem(i);
            // The class in param is looked at for lists and data objects, the two item types here
            // that hold records of another class.
            if (item->type == QX_LIST || item->type == QX_DATAOBJECT) {
                EXPECT_NE(item->param.Class, nullptr) << name << "." << item->name;
            }
        }
    }
    // These three have converters tested below, whose old layouts carry the lower versions: 0 and
    // 1 for the appraisal, 0 for the finding and the land.
    EXPECT_EQ(Class("DC_YB_ODHAD")->GetVersion(), 2);
    EXPECT_EQ(Class("DC_YB_NALEZ")->GetVersion(), 1);
    EXPECT_EQ(Class("DC_YB_POZEMEK")->GetVersion(), 1);
}

// At the program's end the bank's classes leave the registry, the second bank's with them;
// registered again they are all there with their nested classes.
TEST_F(SecondBankTest, TheClassesLeaveTheRegistryAtTheEndAndComeBack)
{
    const char *const names[] = {"DC_YB_KONSTRUKCE", "DC_PC", "DC_YB_POZEMEK", "DC_YB_PODKLADY",
                                 "DC_YB_PROTOKOLY_ITEM", "DC_SABEL_KEY", "DC_YB_ODHAD",
                                 "DC_YB_PROTOKOL_ITEM_EXPORT"};
    UnRegisterBankDataClasses();
    // An expectation does not end the test, so even after a failure here the registration below
    // still runs. The tests that follow depend on it, as the suite's setup is not repeated.
    for (const char *name : names)
        EXPECT_EQ(TQXDataClass::FindDataClass(name), nullptr) << name;
    RegisterBankDataClasses();
    for (const char *name : names)
        EXPECT_NE(TQXDataClass::FindDataClass(name), nullptr) << name;
    // Finding the outer class again is not enough: its list item must also be linked to a nested
    // class after the second registration.
    EXPECT_NE(Class("DC_YB_ODHAD")->GetItemEx("Protokoly")->param.Class, nullptr);
}

TEST_F(SecondBankTest, NewRecordsHaveTheirInitialValues)
{
    TQXDataClassObject valuation(Class("DC_YB_OCENENI"));
    EXPECT_EQ(valuation.GetList("Konstrukce")->GetSize(), 20);
    // The shares are doubles and their sum gathers rounding errors, hence the tolerance instead of
    // an exact 100.
    EXPECT_NEAR(ShareSum(valuation.GetList("Konstrukce")), 100.0, 1e-9);
    EXPECT_EQ(QXToUtf8(valuation.GetString("Převažující užívání"_cz)), "bydlení");
    EXPECT_NE(valuation.GetDataObject("Opotrebeni"), nullptr);

    TQXDataClassObject protocol(Class("DC_YB_PROTOKOLY_ITEM"));
    TQXList *rows = protocol.GetList("Konstrukce");
    // Has to hold before row 23 is fetched below.
    ASSERT_EQ(rows->GetSize(), 24);
    EXPECT_NEAR(ShareSum(rows), 100.0, 1e-9);
    // The rows are numbered from 0, so the last of the 24 carries the code 23, equal to its index.
    EXPECT_EQ(dynamic_cast<TQXDataObject *>(rows->GetItem(23))->GetByte("Konstrukce"), 23);

    TQXDataClassObject finding(Class("DC_YB_NALEZ"));
    // The same value the converter gives for a risk position it has no code for.
    EXPECT_EQ(finding.GetDword("RPZ"), 0xFFFFFFFFu);
    EXPECT_EQ(finding.GetByte("Poloha vzhledem k užívání"_cz), 2);

    TQXDataClassObject land(Class("DC_YB_POZEMEK"));
    // NaN marks a price not yet entered; it equals nothing, itself included, so it takes isnan and
    // not a comparison.
    EXPECT_TRUE(std::isnan(land.GetDouble("Jednotková cena"_cz)));
    EXPECT_EQ(land.GetDword("SPodil 2"), 1u);
    EXPECT_NE(land.GetDataObject("Parcelní číslo"_cz), nullptr);

    TQXDataClassObject income(Class("DC_YB_VYNOS"));
    EXPECT_DOUBLE_EQ(income.GetDouble("Kapitalizace"), 7.0);
    EXPECT_DOUBLE_EQ(income.GetDouble("Ztráta nájemného"_cz), 10.0);
}

TQXDataClass &OptionsClass()
{
    // Static because the class keeps its items and does not copy them for its own lifetime; the
    // empty entry closes the rows.
    static DataItem items[] = {
        Stored("External", QX_BOOL), Stored("Interní odhad"_cz, QX_BYTE), Stored("Telefon", QX_STRING), {}};
    static TQXDataClass cls("DC_TEST_YB_OPTIONS", 0, items, 0, nullptr, nullptr, false);
    return cls;
}

// One object for the whole program run: the hook hands out its address, and a value set in the
// test is seen by the next record created.
TQXDataClassObject &Options()
{
    static TQXDataClassObject options(&OptionsClass());
    return options;
}

TEST_F(SecondBankTest, AppraisalTakesItsKindAndExpertBlockFromTheOptions)
{
    // Created before the hook is set, so these are the values of an appraisal without any options.
    TQXDataClassObject none(Class("DC_YB_ODHAD"));
    EXPECT_EQ(none.GetByte("Typ odhadu"), 0);
    // The first letter lies in the lower of the two used bytes: 'C' is 0x43 and 'P' is 0x50, which
    // gives 0x5043 in the upper half.
    EXPECT_EQ(none.GetDword("Typ budovy"), 0x50430000u);  // "CP"
    EXPECT_EQ(none.GetDword("Kód KU"_cz), 727121u);

    // From here on a new appraisal finds the options. The cast gives the lambda the return type of
    // the base class.
    SecondBankOptions.Set([] { return static_cast<TQXDataObject *>(&Options()); });
    struct Case {
        bool External;
        uint8_t Internal;
        uint8_t Kind;
    } cases[] = {{true, 0, 1}, {false, 0, 0}, {false, 1, 1}, {true, 2, 1}, {false, 2, 2}};
    // External options give kind 1 whatever the internal value is, so {true, 2} gives 1. Otherwise
    // the internal value itself is the kind, so {false, 2} gives 2.
    for (const Case &c : cases) {
        Options().SetBool("External", c.External);
        Options().SetByte("Interní odhad"_cz, c.Internal);
        // Created after the options are set, since the kind is taken from them at construction; an
        // existing record would not show the change.
        TQXDataClassObject appraisal(Class("DC_YB_ODHAD"));
        EXPECT_EQ(appraisal.GetByte("Typ odhadu"), c.Kind) << c.External << int(c.Internal);
    }
    Options().SetString("Telefon", "+420 123 456 789");
    TQXDataClassObject output(Class("DC_YB_ODHAD_V"));
    EXPECT_EQ(QXToUtf8(output.GetString("Jmeno znalce")), "Varnesa");
    EXPECT_EQ(QXToUtf8(output.GetString("Telefon")), "+420 123 456 789");
    // The options class has no e-mail item, and the output record must then hold an empty text.
    EXPECT_TRUE(output.GetString("E-mail").IsEmpty());
    EXPECT_EQ(QXToUtf8(output.GetString("Verze")), QXToUtf8(TValmeroVersion::ToString(ProgramVersion())));
    // Without this the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(output.GetString("Verze").IsEmpty());
}

TEST_F(SecondBankTest, VersionZeroFindingTurnsTheRiskPositionIntoItsCode)
{
    // The risk position was a byte in version 0, while the registered class holds a dword, so the
    // value has to be converted and not just carried over.
    static DataItem items[] = {Stored("RPZ", QX_BYTE), Stored("RPZ P1", QX_STRING), {}};
    static TQXDataClass old("DC_YB_NALEZ", 0, items, 0, nullptr, nullptr, false);
    // Positions 3 and 4 keep their number as the code; 0 and 9 have none and become 0xFFFFFFFF.
    const std::pair<uint8_t, uint32_t> cases[] = {{0, 0xFFFFFFFFu}, {3, 3}, {4, 4}, {9, 0xFFFFFFFFu}};
    for (const auto &[position, code] : cases) {
        TQXDataClassObject written(&old);
        written.SetByte("RPZ", position);
        written.SetString("RPZ P1", "x");
        auto read = ReadBack(written);
        EXPECT_EQ(read->GetDataClass(), Class("DC_YB_NALEZ"));
        EXPECT_EQ(read->GetDword("RPZ"), code) << int(position);
        // An item the conversion does not touch has to come through with its text.
        EXPECT_EQ(QXToUtf8(read->GetString("RPZ P1")), "x");
    }
}

TEST_F(SecondBankTest, OlderAppraisalGetsItsCodesAndParcelNumber)
{
    // Version 0 holds the parcel number as plain text; version 1 already has it as a nested DC_PC
    // record.
    static DataItem v0[] = {Stored("Parcelní číslo"_cz, QX_STRING), Stored("Pobočka"_cz, QX_BYTE),
                            Stored("Typ stavby", QX_WORD), Stored("Typ ČPČE"_cz, QX_BYTE),
                            Stored("ČP nepřiděleno"_cz, QX_BOOL), Stored("Číslo odhadu"_cz, QX_STRING), {}};
    static TQXDataClass old0("DC_YB_ODHAD", 0, v0, 0, nullptr, nullptr, false);
    static DataItem v1[] = {Stored("Parcelní číslo"_cz, QX_DATAOBJECT, Class("DC_PC")), Stored("Pobočka"_cz, QX_BYTE),
                            Stored("Typ stavby", QX_WORD), Stored("Typ ČPČE"_cz, QX_BYTE),
                            Stored("ČP nepřiděleno"_cz, QX_BOOL), {}};
    static TQXDataClass old1("DC_YB_ODHAD", 1, v1, 0, nullptr, nullptr, false);
    // A known state position becomes the code one higher: 0 gives 1, 2 gives 3, 4 gives 5. The
    // building type follows the numbering, but the unnumbered flag decides over it: numbering 0
    // alone gives 0x50430000, with the flag 0x43420000.
    struct Case {
        uint16_t State;
        uint8_t Numbering;
        bool Unnumbered;
        uint32_t StateCode;
        uint32_t BuildingType;
    } cases[] = {
        {0, 0, false, 1, 0x50430000u}, {2, 1, false, 3, 0x45430000u}, {4, 0, true, 5, 0x43420000u},
        {7, 5, false, 0xFFFFFFFFu, 0x50430000u},  // an unknown position; the building type as the new record has it
    };
    // Records of both older versions have to end with the same codes, whether the conversion
    // starts at 0 or at 1.
    for (TQXDataClass *layout : {&old0, &old1})
        for (const Case &c : cases) {
            TQXDataClassObject written(layout);
            // Only the version 0 layout takes the number as text.
            if (layout == &old0)
                written.SetString("Parcelní číslo"_cz, "123/4");
            written.SetByte("Pobočka"_cz, 2);
            written.SetWord("Typ stavby", c.State);
            written.SetByte("Typ ČPČE"_cz, c.Numbering);
            written.SetBool("ČP nepřiděleno"_cz, c.Unnumbered);
            auto read = ReadBack(written);
            // Names the failing case by layout version and state, so "1/7" is version 1 with state
            // 7.
            const std::string label = std::to_string(layout->GetVersion()) + "/" + std::to_string(c.State);
            EXPECT_EQ(read->GetDword("Typ stavby"), c.StateCode) << label;
            EXPECT_EQ(read->GetDword("Typ budovy"), c.BuildingType) << label;
            EXPECT_EQ(read->GetDword("Pobočka"_cz), 0xFFFFFFFFu) << label;  // the branch list is not shipped
            if (layout == &old0) {
                // The old text is found inside the nested record, reached by the dotted path.
                EXPECT_EQ(QXToUtf8(read->GetString("Parcelní číslo.PC"_cz)), "123/4") << label;
            }
        }
}

TEST_F(SecondBankTest, VersionZeroLandAndProtocolSplitTheirParcelNumbers)
{
    // each layout its own rows: a class keeps its items
    static DataItem landItems[] = {Stored("Parcelní číslo"_cz, QX_STRING), Stored("Index", QX_DWORD), {}};
    static DataItem protocolItems[] = {Stored("Parcelní číslo"_cz, QX_STRING), Stored("Index", QX_DWORD), {}};
    static TQXDataClass land("DC_YB_POZEMEK", 0, landItems, 0, nullptr, nullptr, false);
    static TQXDataClass protocol("DC_YB_PROTOKOLY_ITEM", 0, protocolItems, 0, nullptr, nullptr, false);
    for (TQXDataClass *old : {&land, &protocol}) {
        const char *name = old->GetDataClassId();
        TQXDataClassObject written(old);
        written.SetString("Parcelní číslo"_cz, "56/7");
        auto read = ReadBack(written);
        // The text is split at the slash, 56 before it and 7 after it, while PC keeps the whole
        // number.
        EXPECT_EQ(QXToUtf8(read->GetString("Parcelní číslo.Kmen"_cz)), "56") << name;
        EXPECT_EQ(QXToUtf8(read->GetString("Parcelní číslo.Poz"_cz)), "7") << name;
        EXPECT_EQ(QXToUtf8(read->GetString("Parcelní číslo.PC"_cz)), "56/7") << name;
    }
}

TEST_F(SecondBankTest, VersionZeroFileSetMovesItsFileToTheFirstOfEight)
{
    static DataItem items[] = {Stored("Titulek", QX_STRING), Stored("Soubor", QX_FILE), {}};
    static TQXDataClass old("DC_YB_SOUBOR", 0, items, 0, nullptr, nullptr, false);
    TQXDataClassObject written(&old);
    written.SetString("Titulek", "Snímek katastrální mapy"_cz);
    TQXFile *file = written.GetFile("Soubor");
    ASSERT_NE(file, nullptr);
    // The file gets a name and no contents, as the name is what the conversion is checked for.
    file->ChangeName("mapa.pdf");
    auto read = ReadBack(written);
    EXPECT_EQ(QXToUtf8(read->GetString("Popis1")), "mapa.pdf");
    // The old layout has neither this item nor the page count, so both values are supplied while
    // the record is read.
    EXPECT_EQ(read->GetByte("Druh podkladu"), 23);
    EXPECT_EQ(QXToUtf8(read->GetString("Titulek")), "Snímek katastrální mapy");
    EXPECT_EQ(read->GetDword("Počet stran"_cz), 1u);
}

}  // namespace
