// Summary lists: which entry shows one, the value texts, the rows, new objects and the
// future-state take-overs with their undo.
#include "SummaryLists.h"

#include "CostTestSupport.h"
#include "PropertyTypes.h"
#include "SummaryDocument.h"

#include <gtest/gtest.h>

using costtest::SummaryDocument;
using doubles::AddObject;

namespace {

// Exercises the summary lists from the choice of list, through the value texts and rows, to new
// objects and the take-over of current objects into the future state. Each test builds its own
// SummaryDocument, so prices, parts and the object counter never carry over from one test to
// another. Rows pass through a small helper that turns their cells into UTF-8 strings, so that a
// whole row can be compared at once. Within a test the order of steps matters, above all in the
// undo test, where each restore starts from the list left by the one before.
std::vector<std::string> Texts(const TSummaryRow &row)
{
    std::vector<std::string> out;
    for (const TQXString &t : row.Cells)
        out.push_back(QXToUtf8(t));
    return out;
}

}  // namespace

TEST(SummaryListsTest, EntriesShowASummaryByPropertyType)
{
    using E = TValuationEntry;
    using K = TSummaryKind;
    // K::None means that the entry shows no summary for that property type.
    struct Case {
        E entry;
        uint32_t type;
        bool parts;
        K kind;
    };
    // The parts flag can decide alone: type 55 under Vynosy has a summary only with parts, and so
    // has type 60 under PozemkyF. It does not help everywhere, since type 81 under VynosyF has
    // none even with parts.
    const Case cases[] = {
        {E::Vecna, 1, false, K::None},           {E::Vecna, 55, false, K::Vecna},
        {E::Vecna, 150, true, K::Vecna},         {E::Vecna, 81, false, K::VecnaObjekty},
        {E::VecnaF, 55, false, K::VecnaF},       {E::VecnaF, 82, false, K::None},
        {E::Vynosy, 55, false, K::None},         {E::Vynosy, 55, true, K::Vynosy},
        {E::Vynosy, 81, false, K::Vynosy},       {E::VynosyF, 81, true, K::None},
        {E::VynosyF, 72, true, K::Vynosy},       {E::Porovnani, 82, false, K::PorovTrh},
        {E::Porovnani, 3, true, K::None},        {E::PorovnaniF, 50, true, K::PorovTrh},
        {E::Pozemky, 81, false, K::None},        {E::Pozemky, 60, true, K::PozemkyTrh},
        {E::PozemkyF, 60, false, K::None},       {E::PozemkyF, 60, true, K::PozemkyTrh},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SummaryForEntry(c.entry, c.type, c.parts), c.kind) << int(c.entry) << " " << c.type;

    SummaryDocument doc(81);
    EXPECT_EQ(DocumentPropertyType(&doc.Review), 81u);
    // A null document is allowed and counts as type 0.
    EXPECT_EQ(DocumentPropertyType(nullptr), 0u);
    // A fatal check, because the next line indexes the list and must not run if it is shorter.
    ASSERT_EQ(SummaryListDefs(TSummaryKind::VecnaF).size(), 3u);
    EXPECT_STREQ(SummaryListDefs(TSummaryKind::VecnaF)[1].Group, "SG_OSTATNI");
    EXPECT_EQ(SummaryListDefs(TSummaryKind::Zem).size(), 7u);
    EXPECT_EQ(QXToUtf8(SummaryListDefs(TSummaryKind::PozemkyTrh)[0].LastLine), "Vložte další pozemek ...");
}

TEST(SummaryListsTest, ValueTextsInBothFormats)
{
    SummaryDocument doc;
    TQXMethod *method = AddObject(doc.Review, "SG_OSTATNI")->GetMethod(0);
    // An image of -1 means no mark beside the value. The cents flag asks for rounding to
    // hundredths before the whole crowns are shown.
    struct Case {
        double price;
        TSummaryStyle style;
        bool cents;
        const char *text;
        int image;
    };
    const Case cases[] = {
        // the cost lists group thousands as the status bar and the report do
        {1234.4, TSummaryStyle::General, false, "1 234 Kč", -1},
        {1234567.0, TSummaryStyle::General, false, "1 234 567 Kč", -1},
        {0.125, TSummaryStyle::General, false, "0 Kč", -1},
        {1234567.891, TSummaryStyle::Currency, false, "1 234 568 Kč", -1},
        {1234567.5, TSummaryStyle::Currency, false, "1 234 568 Kč", -1},
        // rounded to hundredths first, then shown whole
        {2.4996, TSummaryStyle::Currency, true, "3 Kč", -1},
        {2.4996, TSummaryStyle::Currency, false, "2 Kč", -1},
        // the check's error: the row still shows what the totals count
        {-1.0, TSummaryStyle::General, false, "-1 Kč", -1},
        {-1.0, TSummaryStyle::Currency, false, "-1 Kč", 3},
    };
    for (const Case &c : cases) {
        // One method serves all the rows, so each overwrites the price that the previous one left.
        method->Data.SetDouble("Cena", c.price);
        // The double rounding can change the result: 2.4996 becomes 2.50 and then 3 with cents,
        // but goes straight to 2 without. A price of -1 gets image 3 only in the Currency style;
        // General shows the same text unmarked.
        const TSummaryValue v = SummaryMethodValue(method, c.style, c.cents);
        EXPECT_EQ(QXToUtf8(v.Text), c.text) << c.price;
        EXPECT_EQ(v.Image, c.image) << c.price;
    }

    // a warning (the object's part is gone) shows the value; the overview marks it
    doc.Review.Data.SetByte("Druh casti", 2);
    doc.Review.Parts.Insert(new TQXPart(&doc.Review));
    // The document has a single part and 999 does not match it, which brings on the warning
    // although the price of 10 is valid.
    method->Object->Data.SetDword("Part index", 999);
    method->Data.SetDouble("Cena", 10.0);
    EXPECT_EQ(QXToUtf8(SummaryMethodValue(method, TSummaryStyle::General).Text), "10 Kč");
    const TSummaryValue warned = SummaryMethodValue(method, TSummaryStyle::Currency);
    EXPECT_EQ(QXToUtf8(warned.Text), "10 Kč");
    // Image 4 marks a warning and stays distinct from image 3, the mark of an error.
    EXPECT_EQ(warned.Image, 4);
}

TEST(SummaryListsTest, RowsOfAFillAndOfARefresh)
{
    SummaryDocument doc;
    TQXObject *object = AddObject(doc.Review, "SG_OBJEKTY", false, "Hala A");
    // Stops the test here if a method is missing, because both are accessed by index below.
    ASSERT_EQ(object->GetMethodCount(), 2);  // cost (mandatory) and income
    object->GetMethod(0)->Data.SetDouble("Cena", 100.0);
    object->GetMethod(1)->Data.SetDouble("Cena", 50.0);
    // With both flags cleared, any price that still appears in a filled row is there for another
    // reason than being used.
    object->GetMethod(0)->Used = false;
    object->GetMethod(1)->Used = false;
    EXPECT_EQ(SummarySectionOf(object), doc.Review.Methodology->FindSectionByGroup("SG_OBJEKTY"));

    // a fresh fill: an unused optional method is blank; a mandatory one counts on the cost frames
    EXPECT_EQ(Texts(SummaryFillRow(object, true, TSummaryStyle::General)),
              (std::vector<std::string>{"Hala A", "100 Kč", " "}));
    // The same object with the second argument false: the mandatory method loses its exception
    // too. A blank cell is one space, not an empty string.
    EXPECT_EQ(Texts(SummaryFillRow(object, false, TSummaryStyle::General)),
              (std::vector<std::string>{"Hala A", " ", " "}));
    // a refresh shows every method the object has
    EXPECT_EQ(Texts(SummaryUpdateRow(object, SummarySectionOf(object), TSummaryStyle::General)),
              (std::vector<std::string>{"Hala A", "100 Kč", "50 Kč"}));

    // with parts: the part column; a descriptor without a method of the object: "N/A Kč"
    doc.Review.Data.SetByte("Druh casti", 1);
    // This index stands for all parts rather than one of them, hence the text in the part column.
    object->Data.SetDword("Part index", 0xABCD);
    // The section still describes two methods, so the row keeps its column for the removed one and
    // fills it with a placeholder instead of moving the cells.
    object->Methods()->Remove(uint16_t(1));
    EXPECT_EQ(Texts(SummaryUpdateRow(object, SummarySectionOf(object), TSummaryStyle::General)),
              (std::vector<std::string>{"Hala A", "pro všechny části", "100 Kč", "N/A Kč"}));
}

TEST(SummaryListsTest, NewObjectsTakeOverTheSource)
{
    SummaryDocument doc;
    TQXMSection *arable = doc.Review.Methodology->FindSectionByGroup("SG_ORNA_PUDA");
    TQXObject *source = AddObject(doc.Review, "SG_ORNA_PUDA", false, "Pole");
    source->GetMethod(0)->Data.SetDouble("Cena", 80.0);

    // The new object is not put into the document, so the caller owns it and has to free it or
    // insert it.
    std::unique_ptr<TQXObject> plain(NewSummaryObject(&doc.Review, arable, nullptr, false));
    EXPECT_EQ(plain->Section, arable);
    EXPECT_EQ(plain->GetMethodCount(), 1);
    EXPECT_EQ(plain->Data.GetString("Name").Length(), 0u);

    std::unique_ptr<TQXObject> copy(NewSummaryObject(&doc.Review, arable, source, false));
    EXPECT_EQ(QXToUtf8(copy->Data.GetString("Name")), "Pole");
    EXPECT_DOUBLE_EQ(copy->GetMethod(0)->Data.GetDouble("Cena"), 80.0);
    // The copied method must point back to the copy. If it kept the old pointer, it would still
    // refer to the source object.
    EXPECT_EQ(copy->GetMethod(0)->Object, copy.get());

    // the farmland overview numbers its objects document-wide
    std::unique_ptr<TQXObject> first(NewSummaryObject(&doc.Review, arable, source, true));
    std::unique_ptr<TQXObject> second(NewSummaryObject(&doc.Review, arable, nullptr, true));
    // SummaryDocument starts the counter at 7. The two calls with the last argument true take 7
    // and 8 and leave 9; the earlier calls with false took no number, or the first here would be
    // higher.
    EXPECT_EQ(first->Data.GetDword("UID"), 7u);
    EXPECT_EQ(second->Data.GetDword("UID"), 8u);
    EXPECT_EQ(doc.Review.Data.GetDword("Object UID"), 9u);
    EXPECT_EQ(QXToUtf8(first->Data.GetString("Name")), "Pole");
}

TEST(SummaryListsTest, TakeOversAndTheirUndo)
{
    SummaryDocument doc;
    AddObject(doc.Review, "SG_OSTATNI", false, "Studna");
    AddObject(doc.Review, "SG_OSTATNI", false, "Plot");
    AddObject(doc.Review, "SG_OBJEKTY", true, "Dům");
    AddObject(doc.Review, "SG_OSTATNI", true, "Stará studna");
    AddObject(doc.Review, "SG_OBJEKTY", true, "Garáž");
    const std::vector<std::string> before = costtest::FutureNames(doc.Review);
    // Kept to prove identity later. The pointer stays usable because a replaced object is detached
    // into the undo record and not destroyed.
    TQXObject *old = doc.Review.GetObject(1, true);

    // replacing: the group's future objects become copies of the current ones, twice alike
    auto undo1 = TakeOverWithUndo(doc.Review, "SG_OSTATNI", true);
    // The second run replaces the copies made by the first, so the names do not double, and undo2
    // holds those first copies.
    auto undo2 = TakeOverWithUndo(doc.Review, "SG_OSTATNI", true);
    // Objects of other groups keep their order and move up, and the copies follow at the end.
    const std::vector<std::string> replaced{"Dům", "Garáž", "Studna", "Plot"};
    EXPECT_EQ(costtest::FutureNames(doc.Review), replaced);
    // Both are named Studna, but the future one must be a separate object, so that editing it
    // leaves the current one alone.
    EXPECT_NE(doc.Review.GetObject(2, true), doc.Review.GetObject(0, false));

    // undo in reverse order returns the very objects, in their places; redo repeats
    auto redo2 = RestoreStateList(*doc.Review.Objects(true), *undo2);
    // Undoing the second run brings back the result of the first, which has the same names, so the
    // list looks unchanged.
    EXPECT_EQ(costtest::FutureNames(doc.Review), replaced);
    // Each restore returns a record of the state it replaced, which is why one function serves
    // both undo and redo.
    auto redo1 = RestoreStateList(*doc.Review.Objects(true), *undo1);
    EXPECT_EQ(costtest::FutureNames(doc.Review), before);
    // Comparing pointers shows that the original object itself is back, not a copy with the same
    // name.
    EXPECT_EQ(doc.Review.GetObject(1, true), old);
    auto undoAgain = RestoreStateList(*doc.Review.Objects(true), *redo1);
    EXPECT_EQ(costtest::FutureNames(doc.Review), replaced);
    RestoreStateList(*doc.Review.Objects(true), *undoAgain);
    EXPECT_EQ(costtest::FutureNames(doc.Review), before);

    // appending (income, comparative, land): what is there stays
    auto append = TakeOverWithUndo(doc.Review, "SG_OSTATNI", false);
    // Its undo record is dropped at once, yet the appended copies must remain in the document.
    TakeOverWithUndo(doc.Review, "SG_OSTATNI", false);
    EXPECT_EQ(costtest::FutureNames(doc.Review),
              (std::vector<std::string>{"Dům", "Stará studna", "Garáž", "Studna", "Plot", "Studna", "Plot"}));
    // Appending takes nothing out of the list, so its undo record has no objects to hold.
    EXPECT_TRUE(append->Detached.empty());
}
