/*
 * Tests the document model: how a document, its objects, their methods and its parts behave when
 * they are made, switched to another methodology, priced, checked, copied and saved. Two
 * methodologies from the test doubles, Bank and Second, stand behind the documents; they differ in
 * their sections and in the order of methods. The doubles write callbacks to one shared log, which
 * a test clears just before the step it watches. A typical test builds a TQXReview, fills it
 * through doubles::AddObject and compares its fields; two tests also write it to a stream and read
 * it back.
 */
#include "ModelDoubles.h"

#include "KatastrData.h"

#include "QXClock.h"
#include "QXException.h"
#include "QXMessageSink.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {


class ReviewTest : public ::testing::Test {
protected:
    // The call log outlives a single test, so it is emptied here, after the methodologies are
    // fetched, so that nothing logged by fetching them is left either.
    void SetUp() override
    {
        Bank = doubles::Trevanka();
        Second = doubles::Second();
        doubles::Calls().clear();
    }

    TQXMReview *Bank = nullptr;
    TQXMReview *Second = nullptr;
};

TEST_F(ReviewTest, NewDocumentCopiesTheMethodologyDefaultsWithoutCallbacks)
{
    TQXReview review(Bank);
    EXPECT_EQ(review.Methodology, Bank);
    EXPECT_EQ(review.Data.GetDataClass(), &doubles::ReviewDataClass());
    EXPECT_EQ(review.Data.GetDword("Metodika"), 256u);
    EXPECT_EQ(review.StaticData.GetDword("Verze"), 7u);
    EXPECT_EQ(review.InterfaceItems.size(), 2u);
    EXPECT_TRUE(review.MakeBackup);
    EXPECT_FALSE(review.Saved);
    EXPECT_NE(review.Lexicon, nullptr);
    // The log was emptied in SetUp, so this covers the constructor: callbacks belong to a change
    // of methodology, not to a new document.
    EXPECT_TRUE(doubles::Calls().empty());
}

TEST_F(ReviewTest, SetMethodologyRebuildsObjectsAndCallsBackInOrder)
{
    TQXReview review(Bank);
    TQXObject *object = doubles::AddObject(review, "SG_OBJEKTY", false, "Dům");
    TQXObject *future = doubles::AddObject(review, "SG_OBJEKTY", true);
    ASSERT_EQ(object->GetMethodCount(), 2);
    object->GetMethod(0)->Data.SetDouble("Cena", 100);
    object->GetMethod(0)->Data.SetString("Popis", "stavba");
    object->GetMethod(1)->Data.SetDouble("Cena", 5);
    EXPECT_TRUE(object->GetMethod(0)->Used);   // cost: used by default
    EXPECT_FALSE(object->GetMethod(1)->Used);  // income: not
    // Set by hand, so that the false found afterwards must come from the switch.
    review.Saved = true;
    review.SetInterfaceItemFlag(1, false);
    // Drops what the preparation logged, so that front() below is the first callback of the switch
    // itself.
    doubles::Calls().clear();

    review.SetMethodology(Second);

    EXPECT_EQ(review.Methodology, Second);
    EXPECT_FALSE(review.Saved);
    EXPECT_EQ(review.StaticData.GetDword("Verze"), 9u);
    const auto &calls = doubles::Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "changed from KRT_TREVANKA");  // before the objects are rebuilt
    EXPECT_NE(std::find(calls.begin(), calls.end(), "change Budova from Hala"), calls.end());
    EXPECT_EQ(calls.back(), "notify 0");
    // The object now follows the descriptors of the new section, in their order.
    EXPECT_EQ(object->Section, Second->Sections[0]);
    EXPECT_EQ(object->Data.GetString("Section id"), "D7_OBJEKTY");
    ASSERT_EQ(object->GetMethodCount(), 2);
    // Second lists income before cost, the reverse of Bank. Methods are matched by kind and not by
    // position: price 5 moves from index 1 to 0 and price 100 from 0 to 1, each with its Used
    // flag.
    TQXMethod *yield = object->GetMethod(0);
    TQXMethod *cost = object->GetMethod(1);
    EXPECT_EQ(yield->Variant->Id, "VYNOSOVA_HODNOTA_BQ_VAR0");
    EXPECT_FALSE(yield->Used);
    EXPECT_EQ(yield->Data.GetDouble("Cena"), 5.0);
    // "Budova BQK" is not allowed here: the first variant of the same kind replaces it.
    EXPECT_EQ(cost->Variant->Id, "Budova");
    EXPECT_TRUE(cost->Used);
    EXPECT_EQ(cost->Data.GetDouble("Cena"), 100.0);  // the same decree method's data wins
    EXPECT_EQ(QXToUtf8(cost->Data.GetString("Popis")), "stavba");
    // Future-state objects are not rebuilt.
    EXPECT_EQ(future->Section, Bank->Sections[0]);
    // Pages are fresh copies, the methodology's variants are switched off.
    EXPECT_TRUE(review.InterfaceItems.empty());
    ASSERT_EQ(review.DisabledVariants.size(), 1u);
    EXPECT_EQ(review.DisabledVariants[0].Variant->Id, "Budova");

    doubles::Calls().clear();
    review.SetMethodology(Second);  // the same methodology: nothing happens
    EXPECT_TRUE(doubles::Calls().empty());
}

// A methodology without a section for an object's group (current or future state) is
// refused before anything changes, so the document still saves and reads back whole.
TEST_F(ReviewTest, SwitchToAMethodologyWithoutTheObjectsSectionIsRefused)
{
    // The future row matters by itself: a switch does not rebuild future objects, yet it must
    // check them, because their section would be missing as well.
    struct Case {
        const char *Group;
        bool Future;
        const char *Message;
    } cases[] = {
        {"SG_POZEMKY", false, "Metodiku posudku nelze změnit: metodika \"Vyhláška 325\" neumí ocenit objekt \"Zahrada\" (POZEMKY)."},
        {"SG_VYNOSY", true, "Metodiku posudku nelze změnit: metodika \"Vyhláška 325\" neumí ocenit objekt \"Zahrada\" (VYNOSY)."},
    };
    for (const Case &c : cases) {
        TQXReview review(Bank);
        // A building that Second can take stands before the odd object. If the check ran during
        // the rebuild, this one would already have moved; its section is compared below.
        doubles::AddObject(review, "SG_OBJEKTY", false, "Dům");
        TQXObject *odd = doubles::AddObject(review, c.Group, c.Future, "Zahrada");
        review.Saved = true;
        doubles::Calls().clear();
        try {
            review.SetMethodology(Second);
            ADD_FAILURE() << c.Group << ": no exception";
        } catch (const EQXException &e) {
            EXPECT_EQ(QXToUtf8(e.Message()), c.Message);
        }
        // What a successful switch changes is compared with its earlier value: methodology, Saved,
        // the static data and the sections, along with an empty call log.
        EXPECT_EQ(review.Methodology, Bank) << c.Group;
        EXPECT_TRUE(review.Saved) << c.Group;
        EXPECT_TRUE(doubles::Calls().empty()) << c.Group;
        EXPECT_EQ(review.StaticData.GetDword("Verze"), 7u) << c.Group;
        EXPECT_EQ(odd->Section, Bank->FindSectionByGroup(c.Group)) << c.Group;
        EXPECT_EQ(review.GetObject(0)->Section, Bank->Sections[0]) << c.Group;

        TMemoryStream out;
        review.Write(out);
        TMemoryStream in;
        testsupport::FillStream(in, testsupport::StreamBytes(out));
        TQXReview read;
        read.Read(in);
        EXPECT_EQ(read.Methodology, Bank) << c.Group;
        // Current and future objects have separate lists and indexes: the odd object is number 1
        // of two, after the building, or number 0 as the one future object.
        EXPECT_EQ(read.GetObjectCount(c.Future), c.Future ? 1 : 2) << c.Group;
        EXPECT_EQ(read.GetObject(c.Future ? 0 : 1, c.Future)->Section, Bank->FindSectionByGroup(c.Group)) << c.Group;
    }
}

TEST_F(ReviewTest, SectionWithOnlyDisabledVariantsGivesTheLastOne)
{
    TQXReview review(Second);
    TQXMVariant *hala = TQXRegReviewHierarchy::FindVariant("Hala");
    TQXMVariant *budova = TQXRegReviewHierarchy::FindVariant("Budova");
    // With both variants off nothing is permitted, yet the method still gets a variant: the last
    // one, Budova, switched off as it is.
    review.DisableVariant(hala, nullptr);
    review.DisableVariant(budova, nullptr);
    TQXObject *object = doubles::AddObject(review, "SG_OBJEKTY");
    EXPECT_EQ(object->GetMethod(1)->Variant, budova);

    review.EnableVariant(budova, nullptr);
    object->SetSection(Second->Sections[0]);
    EXPECT_EQ(object->GetMethod(1)->Variant, budova);  // kept: allowed again
    // With both permitted again, a new object takes the first variant, Hala, not the one the older
    // object has.
    review.EnableVariant(hala, nullptr);
    doubles::AddObject(review, "SG_OBJEKTY");
    EXPECT_EQ(review.GetObject(1)->GetMethod(1)->Variant, hala);
}

TEST_F(ReviewTest, DescriptorWithoutMatchTakesItsDefaultUsed)
{
    TQXReview review(Bank);
    TQXObject *object = doubles::AddObject(review, "SG_VYNOSY");
    ASSERT_EQ(object->GetMethodCount(), 1);
    object->GetMethod(0)->Used = true;
    object->SetSection(Bank->FindSectionByGroup("SG_OSTATNI"));  // cost only, no income match
    ASSERT_EQ(object->GetMethodCount(), 1);
    EXPECT_TRUE(object->GetMethod(0)->Used);  // DefaultUsed of the cost descriptor
    // Switched off against the descriptor's default of true, so the false after the next switch
    // must come from the matched method.
    object->GetMethod(0)->Used = false;
    object->SetSection(Bank->FindSectionByGroup("SG_OBJEKTY"));
    EXPECT_FALSE(object->GetMethod(0)->Used);  // matched an unused method
    EXPECT_FALSE(object->GetMethod(1)->Used);  // no match, DefaultUsed false

    EXPECT_THROW(object->SetSection(nullptr), EQXException);
}

TEST_F(ReviewTest, GetPriceSumsTheUsedMethods)
{
    TQXReview review(Bank);
    TQXObject *object = doubles::AddObject(review, "SG_OBJEKTY");
    // Both methods have a price, but only the cost method is used by default, so the 300 is left
    // out at first.
    object->GetMethod(0)->Data.SetDouble("Cena", 1200.5);
    object->GetMethod(1)->Data.SetDouble("Cena", 300);
    EXPECT_DOUBLE_EQ(object->GetPrice(), 1200.5);
    // Used is switched through the descriptor, which picks the object's method: 1200.5+300=1500.5.
    object->SetDescriptorUsed(TQXRegReviewHierarchy::FindMethodDesc("BQ_VYNOS"), true);
    EXPECT_DOUBLE_EQ(object->GetPrice(), 1500.5);
    EXPECT_DOUBLE_EQ(object->GetMethod(0)->Result.GetDouble("Hodnota"), 1200.5);

    TQuickValues values;
    // This is the second computation of the method, after the one inside GetPrice. A Result
    // carried over would show 2 in Vypocty.
    EXPECT_DOUBLE_EQ(object->GetMethod(1)->Calc(values), 300);
    EXPECT_EQ(values.Requested, QV_CC);
    // each computation starts from a fresh result, as the first one of a reopened document does
    EXPECT_EQ(object->GetMethod(1)->Result.GetDword("Vypocty"), 1u);

    object->SetDescriptorUsed(TQXRegReviewHierarchy::FindMethodDesc("BQ_VYNOS"), false);
    object->SetDescriptorUsed(TQXRegReviewHierarchy::FindMethodDesc("BQ_VECNA"), false);
    EXPECT_EQ(object->GetPrice(), 0.0);
}

TEST_F(ReviewTest, EnableVariantMatchesByDecreeMethod)
{
    TQXReview review(Bank);
    TQXMVariant *v = TQXRegReviewHierarchy::FindVariant("Hala BQK");
    TQXMVariant *w = TQXRegReviewHierarchy::FindVariant("Budova BQK");
    TQXMMethod *m = TQXRegReviewHierarchy::FindMethodDesc("BQ_VECNA")->DecreeMethod;
    TQXMMethod *other = TQXRegReviewHierarchy::FindMethodDesc("BQ_VYNOS")->DecreeMethod;
    review.DisableVariant(nullptr, m);  // ignored
    // With the call above ignored, four entries arise: v with two decree methods and with none,
    // and w with one.
    review.DisableVariant(v, m);
    review.DisableVariant(v, other);
    review.DisableVariant(v, nullptr);
    review.DisableVariant(w, m);
    EXPECT_EQ(review.DisabledVariants.size(), 4u);
    EXPECT_TRUE(review.IsVariantDisabled(v, other));
    // A null decree method asks about any entry of the variant, so the one for m is enough. A
    // named decree method is not matched by an entry for another, so w with other is not disabled.
    EXPECT_TRUE(review.IsVariantDisabled(w, nullptr));
    EXPECT_FALSE(review.IsVariantDisabled(w, other));

    review.EnableVariant(v, m);  // removes (v, m) and (v, null), keeps (v, other)
    ASSERT_EQ(review.DisabledVariants.size(), 2u);
    EXPECT_EQ(review.DisabledVariants[0].DecreeMethod, other);
    review.EnableVariant(v, nullptr);
    ASSERT_EQ(review.DisabledVariants.size(), 1u);
    EXPECT_EQ(review.DisabledVariants[0].Variant, w);

    // The array has no length: the item with a null variant ends it, and the fourth is not read.
    // The new list replaces the old one; adding to the entry left over would give 3.
    const TDisabledVariantItem items[] = {{v, nullptr}, {w, other}, {nullptr, m}, {v, m}};
    review.SetDisabledVariants(items);
    EXPECT_EQ(review.DisabledVariants.size(), 2u);  // up to the item without variant
    review.SetDisabledVariants(nullptr);
    EXPECT_TRUE(review.DisabledVariants.empty());
}

TEST_F(ReviewTest, PartsNamesAndObjectNames)
{
    TQXReview review(Bank);
    EXPECT_EQ(QXToUtf8(review.GetPartName(PART_INDEX_ALL)), "pro všechny části");
    EXPECT_EQ(QXToUtf8(review.GetPartName(0)), "nezařazeno");
    auto *first = new TQXPart(&review);
    auto *second = new TQXPart(&review);
    review.Parts.Insert(first);
    review.Parts.Insert(second);
    first->Data.SetString("Název"_cz, "Sklep");
    EXPECT_EQ(first->Data.GetDword("Id"), 0u);
    EXPECT_EQ(second->Data.GetDword("Id"), 1u);
    EXPECT_EQ(review.NextPartId, 2u);
    // Once in the list, the duplicate has an Id of its own. Objects refer to their part by Id, so
    // two parts with the same one could not be told apart.
    auto *copy = static_cast<TQXPart *>(first->Duplicate());
    review.Parts.Insert(copy);
    EXPECT_EQ(copy->Data.GetDword("Id"), 2u);
    EXPECT_EQ(copy->Review, &review);
    // Id 0 is a real part now, so its name replaces the text for an unassigned object.
    EXPECT_EQ(QXToUtf8(review.GetPartName(0)), "Sklep");
    EXPECT_EQ(review.FindPart(1), second);

    TQXObject *house = doubles::AddObject(review, "SG_OBJEKTY", false, "Dům");
    house->Data.SetDword("UID", 7);
    doubles::AddObject(review, "SG_OBJEKTY", true, "Budoucí")->Data.SetDword("UID", 8);
    ASSERT_NE(review.GetObjectName(7), nullptr);
    EXPECT_EQ(QXToUtf8(*review.GetObjectName(7)), "Dům");
    EXPECT_EQ(review.GetObjectName(8), nullptr);  // future objects are not searched
    EXPECT_EQ(review.GetObjectName(0xFFFFFFFF), nullptr);
    EXPECT_FALSE(review.IsPartitioned());
    // This field alone makes a document divided: three parts in the list were not enough for the
    // check above.
    review.Data.SetByte("Druh casti", 2);
    EXPECT_TRUE(review.IsPartitioned());
}

// A new part comes with its property address, empty but of the address class, and keeps it in
// the file; the cadastre lists take their rows' classes.
TEST_F(ReviewTest, NewPartHasItsAddressAndDefaults)
{
    TQXReview review(Bank);
    auto *part = new TQXPart(&review);
    review.Parts.Insert(part);
    TQXDataObject *address = part->Data.GetDataObject("Nemovitost");
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(dynamic_cast<TQXDataClassObject *>(address)->GetDataClass(), GetAdresaClass());
    EXPECT_EQ(QXToUtf8(address->GetString("Stat")), "ČR");
    address->SetString("Ulice", "Komenského"_cz);
    EXPECT_EQ(QXToUtf8(part->Data.GetString("Stat")), "ČR");
    EXPECT_EQ(part->Data.GetDword("Obec"), 554782u);
    EXPECT_EQ(part->Data.GetDword("Kód KU"_cz), 727121u);
    EXPECT_EQ(part->Data.GetDword("Podil 2"), 1u);
    EXPECT_TRUE(part->Data.GetBool("Is auto STP"));

    TMemoryStream stream;
    review.Write(stream);
    // Writing leaves the position at the end. The same stream is read back, so it must return to
    // the start.
    stream.SetPosition(0);
    TQXReview read;
    read.Read(stream);
    ASSERT_EQ(read.Parts.GetSize(), 1);
    TQXDataObject *readAddress = static_cast<TQXPart *>(read.Parts.GetItem(0))->Data.GetDataObject("Nemovitost");
    ASSERT_NE(readAddress, nullptr);
    EXPECT_EQ(QXToUtf8(readAddress->GetString("Ulice")), "Komenského");
}

TEST_F(ReviewTest, PartIndexIsReportedNeverChanged)
{
    // Two checks are independent: an error when a divided document has no parts, and a warning
    // when the index matches no part. Index 5 without parts gives both, the all-parts marker only
    // the error. With one part, whose Id is 0, index 9 gives only the warning.
    struct Case {
        bool withPart;
        uint32_t partIndex;
        std::vector<std::string> expected;
    } cases[] = {
        {false, 5, {"E chybí vyplnit seznam části v identifikaci posudku", "W není určena část posudku"}},
        {false, PART_INDEX_ALL, {"E chybí vyplnit seznam části v identifikaci posudku"}},
        {true, 0, {}},
        {true, 9, {"W není určena část posudku"}},
    };
    for (const Case &c : cases) {
        TQXReview review(Bank);
        review.Data.SetByte("Druh casti", 2);
        if (c.withPart)
            review.Parts.Insert(new TQXPart(&review));
        TQXObject *object = doubles::AddObject(review, "SG_OSTATNI");
        object->Data.SetDword("Part index", c.partIndex);
        TQXConsistList list;
        // The return value is 0 in each row, even where an error item is added; the findings are
        // in the list alone.
        EXPECT_EQ(review.CheckConsistency(list), 0);
        std::vector<std::string> found;
        for (unsigned i = 0; i < list.Count(); ++i) {
            const TQXConsistItem item = list.GetItem(i);
            found.push_back((item.Kind == ciError ? "E " : "W ") + QXToUtf8(item.Text));
            EXPECT_EQ(item.Where, "Part index");
        }
        EXPECT_EQ(found, c.expected) << c.partIndex;
        EXPECT_EQ(object->Data.GetDword("Part index"), c.partIndex);
    }
}

TEST_F(ReviewTest, ConsistencyReachesTheVariantsCheckOfUsedMethodsOnly)
{
    TQXReview review(Bank);
    TQXObject *object = doubles::AddObject(review, "SG_OBJEKTY");
    object->GetMethod(1)->Data.SetDouble("Cena", -1);  // unused: not checked
    TQXConsistList list;
    EXPECT_TRUE(review.IsConsistent(list));
    // The same price of -1 now sits on a used method and makes the document inconsistent. Both
    // calls share the list, so a count of 1 also shows that the first added nothing.
    object->GetMethod(0)->Data.SetDouble("Cena", -1);
    EXPECT_FALSE(review.IsConsistent(list));
    EXPECT_EQ(list.Count(), 1u);
}

TEST_F(ReviewTest, FileNameOfAnUnnamedDocumentIsASafeBaseName)
{
    // With the clock fixed in 2031, an empty or unreadable date gives a year the test can know.
    // The guard must live until the loop ends.
    TQXFixedClock clock(2031, 6, 15, 12);
    TQXClockGuard guard(clock);
    const uint16_t thisYear = 2031;
    // The name is built from Pos, the number and the year of the date. A slash, backslash or colon
    // becomes a dash and a double dot shrinks to one, so ../../ turns into .-.- with no separator
    // left.
    struct Case {
        const char *number;
        const char *date;
        std::string expected;
    } cases[] = {
        {"12/2009", "3.5.2008", "Pos_12-2009_2008"},
        {"12/2009", "", "Pos_12-2009_" + std::to_string(thisYear)},
        {"12/2009", "nesmysl", "Pos_12-2009_" + std::to_string(thisYear)},
        {"../../etc/passwd", "1.1.2010", "Pos_.-.-etc-passwd_2010"},
        {"a\\b:c", "1.1.2010", "Pos_a-b-c_2010"},
    };
    for (const Case &c : cases) {
        TQXReview review(Bank);
        review.Data.SetString("Číslo odhadu"_cz, c.number);
        review.Data.SetString("Datum vyhotovení"_cz, c.date);
        EXPECT_EQ(QXToUtf8(review.GetFileName()), c.expected) << c.number << " " << c.date;
    }
    TQXReview named(Bank);
    named.FileName = "/data/odhad.pos";
    EXPECT_EQ(named.GetFileName(), "/data/odhad.pos");
}

TEST_F(ReviewTest, DocumentTextsAndCaptions)
{
    TQXReview review(Bank);
    EXPECT_EQ(review.GetExtension(), "*.pos");
    EXPECT_EQ(review.GetTitle(), "odhad");
    EXPECT_EQ(QXToUtf8(review.GetFilter()), "Odhad programu Valmero (*.pos)|*.pos|Záložní kopie odhadu programu "
                                         "Valmero (*.bak)|*.bak|Všechny soubory (*.*)|*.*");
    // The number in the caption grows with each call and its first value may depend on earlier
    // tests, so only the step of 1 between two calls is compared.
    const std::string first = QXToUtf8(review.GetWindowCaption());
    const std::string second = QXToUtf8(review.GetWindowCaption());
    ASSERT_EQ(first.rfind("Odhad - Nepojmenovaný ", 0), 0u);
    EXPECT_EQ(std::stoi(second.substr(second.rfind(' '))), std::stoi(first.substr(first.rfind(' '))) + 1);
    EXPECT_EQ(review.CreateWindow(), nullptr);
}

TEST_F(ReviewTest, MissingLexiconStopsTheDocument)
{
    testsupport::TempDir empty;
    // Copied into a string, because the pointer from getenv may not survive the setenv below.
    const std::string saved = std::getenv("VALMERO_DATA_DIR") ? std::getenv("VALMERO_DATA_DIR") : "";
    setenv("VALMERO_DATA_DIR", empty.Path().c_str(), 1);
    std::vector<std::string> boxes;
    {
        // The sink takes the place of the message box and answers IDOK, so the test needs no user.
        TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned flags) {
            boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
            EXPECT_EQ(flags & MB_ICONMASK, unsigned{MB_ICONWARNING});
            return IDOK;
        });
        try {
            TQXReview review(Bank);
            ADD_FAILURE() << "no exception";
        } catch (const EQXException &e) {
            // The box has already given the reason, so the exception carries no text of its own.
            EXPECT_TRUE(e.Message().IsEmpty());
        }
    }
    setenv("VALMERO_DATA_DIR", saved.c_str(), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "Chyba: Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován."});
}

TEST_F(ReviewTest, DescriptorWithoutVariantsIsRefused)
{
    auto *empty = new TQXMethodDesc("PRAZDNY", "prázdný"_cz, nullptr);  // the registry owns it
    TQXMethod method;
    try {
        method.SetDescriptor(empty);
        FAIL() << "no exception";
    } catch (const EQXException &e) {
        EXPECT_EQ(QXToUtf8(e.Message()), "nelze provést nastavení descriptoru, protože nexistuje žádná varianta");
    }
    // The descriptor is stored before the exception, so the method is left with a descriptor but
    // no variant.
    EXPECT_EQ(method.Descriptor, empty);
    EXPECT_EQ(method.Variant, nullptr);
}

TEST_F(ReviewTest, CopiesOfObjectsOwnTheirMethods)
{
    TQXReview review(Bank);
    TQXObject *object = doubles::AddObject(review, "SG_OBJEKTY", false, "Dům");
    object->GetMethod(0)->Data.SetDouble("Cena", 42);
    std::unique_ptr<TQXObject> copy(static_cast<TQXObject *>(object->Duplicate()));
    ASSERT_EQ(copy->GetMethodCount(), 2);
    // A copied method must point back to the copy; pointing to the original would tie it to
    // another object's lifetime.
    EXPECT_EQ(copy->GetMethod(0)->Object, copy.get());
    EXPECT_EQ(copy->GetMethod(0)->Data.GetDouble("Cena"), 42.0);
    EXPECT_EQ(copy->Section, object->Section);

    // Assignment goes through the section of the same group in the document's methodology.
    TQXObject target;
    // target is made without a document or a section; its section and methods come from this call.
    target.BasicAssign(object);
    EXPECT_EQ(target.Section, object->Section);
    ASSERT_EQ(target.GetMethodCount(), 2);
    EXPECT_EQ(target.GetMethod(0)->Data.GetDouble("Cena"), 42.0);
    EXPECT_EQ(target.GetMethod(0)->Object, &target);

    EXPECT_THROW(review.Duplicate(), EQXException);  // documents are not copied
}

}  // namespace
