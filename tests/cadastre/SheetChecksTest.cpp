// The checks of a document's ownership sheets on small bank documents: problem lines with
// their prefixes, progress, share sums, duplicates, links and the validated states.
#include "SheetChecks.h"

#include "SheetFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using sheettest::Str;

// This line and the next are expected without a sheet's number in front, unlike the problems found
// within one sheet.
const char *const kNoParcel = "Na záložce Identifikace nemovitosti chybí vyplněn pozemek na kterém se nachází stavba"_cz;
const char *const kNoBuilding = "Na záložce Identifikace nemovitosti chybí vyplněna Stavba ve které se nachází jednotka"_cz;

// Turns the problems into plain strings, so one comparison covers their number, order and wording.
std::vector<std::string> Texts(const std::vector<TQXString> &problems)
{
    std::vector<std::string> out;
    for (const TQXString &p : problems)
        out.push_back(Str(p));
    return out;
}

// Sets up sheet entries in the states the checks tell apart: still to be searched, entered by
// hand, or confirmed earlier. The helpers return the entry they were given, so calls can be nested
// and chained.
class SheetChecksTest : public sheettest::SheetTest {
protected:
    TQXDataObject *Manual(TQXDataObject *e)
    {
        // An entry by hand is accepted without a search, so tests that use it need no scripted
        // answer.
        e->SetBool("IsManual", true);
        return e;
    }
    // An entry that a validation has confirmed before.
    TQXDataObject *Confirmed(TQXDataObject *e, const char *id, const char *lv = "L1")
    {
        // Sets the flag and both ids directly, as a past validation would leave them, so links and
        // duplicates can be tested without a search.
        e->SetBool("IsValidated", true);
        e->SetString("Id", id);
        e->SetString("IdLV", lv);
        return e;
    }
};

TEST_F(SheetChecksTest, ValidatesEverySheetWithPrefixedProblemsAndProgress)
{
    Data().SetByte("Multi LV", 1);
    TQXDataObject *first = AddSheet("10");
    // The scripted answers are keyed by the values searched for, joined with a bar: here the
    // owner's number and kind. A key that doesn't match its entry exactly is not found.
    search.Persons["7001011234|0"] = {sheettest::Person("P1", "OFO", "Jan", "A")};
    AddOwner(first, "7001011234", 0, 1, 2);
    // The second half brings the first sheet to exactly 1/1, so the sum raises no problem there.
    Manual(AddOwner(first, "", 0, 1, 2));
    search.Buildings["400|1|12"] = {sheettest::Building("B1", "12", "L1", "P1")};
    TQXDataObject *b1 = AddBuilding(first, "12");
    // The parcel search takes the territory from this field, so it has to match the 600016 at the
    // start of the parcel keys.
    first->SetDword("Kód KU"_cz, 600016);
    // The parcel has the id P1 that the answer for building 12 names, which lets the check link
    // the two. Both are also on L1, so the first sheet stays free of problems.
    search.Parcels["600016|120|"] = {sheettest::Parcel("P1", "L1", 500)};
    TQXDataObject *p1 = AddParcel(first, "120");

    TQXDataObject *second = AddSheet("11");
    second->SetDword("Kód KU"_cz, 600016);
    // No answer is scripted for this number, so the owner's failure shows as the bare prefix "11:
    // ".
    AddOwner(second, "7505051234", 0, 1, 2);
    Manual(AddOwner(second, "6001011234", 0, 1, 2));
    // The second sheet now adds up to 1/2 + 1/2 + 1/3 = 4/3, over the limit.
    Manual(AddOwner(second, "5001011234", 0, 1, 3));
    // This building is on L2 and the parcel below on L3, which gives the message about several
    // sheets. Its own parcel P9 is on no sheet, which gives the line about the missing parcel.
    search.Buildings["400|1|14"] = {sheettest::Building("B2", "14", "L2", "P9")};
    AddBuilding(second, "14");
    search.Parcels["600016|121|"] = {sheettest::Parcel("P2", "L3", 300)};
    AddParcel(second, "121");

    // The nine entries below are four on the first sheet and five on the second. Three of them are
    // by hand and repeat the next position, so the six searched ones end at position 6.
    std::vector<TQXString> problems;
    EXPECT_FALSE(CheckOwnershipSheets(review.get(), problems));
    EXPECT_EQ(Texts(problems), (std::vector<std::string>{
                                   "11: ",
                                   "11: Nemovitosti zadané na tomto LV jsou v katastru nemovitostí evidované na více LV."_cz,
                                   "11: Součet vlastnických podílů je větší než 1/1."_cz,
                                   kNoParcel,
                               }));
    // a manual owner shows its position without taking one
    EXPECT_EQ(eval.Lines, (std::vector<std::string>{"start 9", "position 1", "position 2", "position 2", "position 3",
                                                    "position 4", "position 5", "position 5", "position 5",
                                                    "position 6"}));
    // One failed sheet is enough to leave the whole document unconfirmed, while the good sheet
    // keeps its own confirmation.
    EXPECT_TRUE(first->GetBool("IsValidated"));
    EXPECT_FALSE(second->GetBool("IsValidated"));
    EXPECT_FALSE(Data().GetBool("IsValidated"));
    EXPECT_EQ(Str(first->GetString("IdKN")), "L1");
    // The link is looked up by the entries' indexes, not by their cadastre ids.
    EXPECT_EQ(FindParcelOfBuilding(&Data(), b1->GetDword("Index")), int64_t(p1->GetDword("Index")));

    // a sheet validated before is not validated again; the rest still counts
    problems.clear();
    // The progress lines and the recorded searches add up over calls, so both are emptied to see
    // the second run alone.
    eval = {};
    search.Calls.clear();
    // Set by hand, since the first run left this sheet unconfirmed. With both sheets confirmed
    // nothing is searched and their own problems are gone, but the link between building and
    // parcel is still checked.
    second->SetBool("IsValidated", true);
    EXPECT_FALSE(CheckOwnershipSheets(review.get(), problems));
    EXPECT_TRUE(search.Calls.empty());
    EXPECT_EQ(Texts(problems), std::vector<std::string>{kNoParcel});
    // The total still counts the entries of the skipped sheets, but none of them moves the
    // progress.
    EXPECT_EQ(eval.Lines, std::vector<std::string>{"start 9"});
}

TEST_F(SheetChecksTest, EachDuplicateIsReportedOnce)
{
    Data().SetByte("Multi LV", 1);
    // The same number three times makes two repeats, yet only one line is expected for them.
    for (const char *number : {"7", "7", "7"}) {
        TQXDataObject *sheet = AddSheet(number);
        sheet->SetDword("KU", 600016);
        // the same owner thrice on each sheet, the same one on every sheet: one line in all
        for (int i = 0; i < 3; ++i)
            Manual(AddOwner(sheet, "7001011234"));
        Manual(AddBuilding(sheet, "12"));
        // Building and parcel repeat across the sheets rather than within one, so these duplicates
        // show up only when all sheets are compared together.
        Manual(AddParcel(sheet, "120", "3"));
    }
    std::vector<TQXString> problems;
    EXPECT_FALSE(CheckOwnershipSheets(review.get(), problems));
    // Duplicates give one line for each sort of entry. The share sum is reported once per sheet,
    // and the missing parcel once for each of the three buildings, because entries by hand carry
    // no ids to link them.
    EXPECT_EQ(Texts(problems), (std::vector<std::string>{
                                   "Duplicitní výskyt čísel listu vlastnictví"_cz,
                                   "Duplicitní výskyt vlastníků podle RČ/IČO a typu osoby"_cz,
                                   "7: Součet vlastnických podílů je větší než 1/1."_cz,
                                   "7: Součet vlastnických podílů je větší než 1/1."_cz,
                                   "7: Součet vlastnických podílů je větší než 1/1."_cz,
                                   "Duplicitní výskyt budov"_cz,
                                   "Duplicitní výskyt parcel"_cz,
                                   kNoParcel,
                                   kNoParcel,
                                   kNoParcel,
                               }));
}

TEST_F(SheetChecksTest, RepeatedOwnersFailTheCheckButNotTheDocumentsValidation)
{
    TQXDataObject *sheet = AddSheet("1");
    // Two halves make exactly 1/1, so the repeated owner is the only thing left to report.
    Manual(AddOwner(sheet, "7001011234", 0, 1, 2));
    Manual(AddOwner(sheet, "7001011234", 0, 1, 2));
    // the same number as another kind, and a spouse's number, are other keys
    Manual(AddOwner(sheet, "7001011234", 1, 0, 0));
    // The repeated number stands in the second spouse's field. With shares of 0/0 these two owners
    // add nothing to the sum.
    TQXDataObject *spouses = Manual(AddOwner(sheet, "7505051234", 2, 0, 0));
    spouses->SetString("Vlastnik 2.ICO", "7001011234");
    std::vector<TQXString> problems;
    // The return value and the stored flag answer different questions: the call fails on any
    // problem line, while the flag checked below still says that the entries were confirmed. A
    // caller can't use one for the other.
    EXPECT_FALSE(CheckOwnershipSheets(review.get(), problems));
    EXPECT_EQ(Texts(problems), (std::vector<std::string>{"Duplicitní výskyt vlastníků podle RČ/IČO a typu osoby"_cz}));
    EXPECT_TRUE(Data().GetBool("IsValidated"));
}

TEST_F(SheetChecksTest, ACadastreIdOnTwoEntriesNamesTheSheetOfTheLastHit)
{
    Data().SetByte("Multi LV", 1);
    TQXDataObject *a = AddSheet("A");
    TQXDataObject *b = AddSheet("B");
    // Confirmed returns the building, so the parcel it stands on can be set in the same statement.
    Confirmed(AddBuilding(a, "12"), "B1")->SetString("IdParcela", "P1");
    Confirmed(AddParcel(a, "120"), "P1");
    // The same id B1 under another house number: the repeat is found by cadastre id, not by what
    // was typed in.
    Confirmed(AddBuilding(b, "14"), "B1")->SetString("IdParcela", "P1");
    std::vector<TQXString> problems;
    EXPECT_FALSE(CheckOwnershipSheets(review.get(), problems));
    // Each of the two buildings brings this line, and both times it names B, where the last hit
    // was, not A.
    const std::string duplicate = "Duplicitní výskyt nemovitostí na LV B"_cz;
    // both buildings stand on the parcel, and a parcel has one building: the last linked
    EXPECT_EQ(Texts(problems), (std::vector<std::string>{duplicate, duplicate, kNoParcel}));
    TQXString message;
    // Counts the entries with the id over all sheets and writes the message for them.
    EXPECT_EQ(CountCadastreIdOnSheets(review.get(), "B1", message), 2);
    EXPECT_EQ(Str(message), duplicate);
    // Indexes run on across the sheets: parcel 2 was the second entry added and building 3 the
    // third. The later building has replaced the first as the parcel's link, which leaves the
    // first without a parcel.
    EXPECT_EQ(FindBuildingOfParcel(&Data(), 2), int64_t(3));
}

TEST_F(SheetChecksTest, ShareSumsPassUpTo1Point0001)
{
    Data().SetWord("Typ nemovitosti", 3);  // a flat: units and their shares too
    // Owners and units get the same fractions in each case, so all three sums cross the limit
    // together or not at all.
    struct Case {
        const char *Name;
        std::vector<std::pair<uint32_t, uint32_t>> Owners;
        std::vector<std::pair<uint32_t, uint32_t>> Units;  // common parts; land the same ("dtto")
        std::vector<std::string> Problems;
    };
    const std::string owners = "S: Součet vlastnických podílů je větší než 1/1."_cz;
    const std::string common =
        "S: Součet spoluvlastnických podílů jednotek na společných částech a příslušenství je větší než 1/1."_cz;
    const std::string land = "S: Součet spoluvlastnických podílů jednotek na pozemku je větší než 1/1."_cz;
    // 10001/10000 is exactly 1.0001 and passes, 10002/10000 is 1.0002 and fails. The margin leaves
    // room for rounded shares, while 1/2 + 1/2 + 1/3 is far over. 5/0 is skipped, not divided,
    // which leaves 1/1.
    const std::vector<Case> cases = {
        {"halves", {{1, 2}, {1, 2}}, {{1, 2}, {1, 2}}, {}},
        {"a third too many", {{1, 2}, {1, 2}, {1, 3}}, {{1, 2}, {1, 2}, {1, 3}}, {owners, common, land}},
        {"exactly 1.0001", {{10001, 10000}}, {{10001, 10000}}, {}},
        {"just over", {{10002, 10000}}, {{10002, 10000}}, {owners, common, land}},
        {"a zero denominator counts nothing", {{5, 0}, {1, 1}}, {{5, 0}, {1, 1}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The sheets of the case before are removed, so the new one is alone in the document.
        Data().GetList("Listy vlastnictvi")->Clear();
        TQXDataObject *sheet = AddSheet("S");
        for (const auto &[n, d] : c.Owners)
            Manual(AddOwner(sheet, "", 0, n, d));
        for (const auto &[n, d] : c.Units) {
            // All units share one number and building, yet no duplicate is expected: repeats are
            // looked for by the check of the whole document, not by that of a single sheet.
            TQXDataObject *u = Manual(AddUnit(sheet, "1", "1", nullptr));
            u->SetDword("SPodil 1", n);
            u->SetDword("SPodil 2", d);
        }
        std::vector<TQXString> problems;
        // Passed by reference, so the caller keeps the running position from sheet to sheet.
        int position = 1;
        EXPECT_EQ(ValidateOwnershipSheet(review.get(), sheet, position, problems, true, true), c.Problems.empty());
        EXPECT_EQ(Texts(problems), c.Problems);
        // "dtto": the land share follows the common parts
        const TQXDataObject *first = sheet->GetList("Jednotky")->GetSize() ? sheet->GetDataObject("Jednotky.#0") : nullptr;
        // Stops the case before the pointer is used below.
        ASSERT_NE(first, nullptr);
        // Only the common parts were filled in, so the land numerator can come only from the copy.
        // It is made even where the denominator is 0: the 5 of 5/0 arrives as well.
        EXPECT_EQ(const_cast<TQXDataObject *>(first)->GetDword("SPodil P1"), c.Units[0].first);
    }
}

TEST_F(SheetChecksTest, UnitsAreLinkedToTheirBuildings)
{
    Data().SetWord("Typ nemovitosti", 3);
    TQXDataObject *sheet = AddSheet("S");
    // Building, parcel and units get three different sheet ids, L1 to L3, so each of the ids
    // checked below can come from one sort of entry only.
    TQXDataObject *building = Confirmed(AddBuilding(sheet, "12"), "B1", "L1");
    building->SetString("IdParcela", "P1");
    Confirmed(AddParcel(sheet, "120"), "P1", "L2");
    // Added without a building, but its cadastre id B1 points to the one on the sheet, so the
    // check has to fill in the link.
    TQXDataObject *found = Confirmed(AddUnit(sheet, "12", "1", nullptr), "J1", "L3");
    found->SetString("IdStavba", "B1");
    // The opposite case: added with a building, but B9 is on no sheet, so the check has to take
    // the link away.
    TQXDataObject *lost = Confirmed(AddUnit(sheet, "12", "2", building), "J2", "L3");
    lost->SetString("IdStavba", "B9");
    // Units by hand have no cadastre id, so the link given at entry counts. This one has none and
    // fails, the next one has one and passes.
    Manual(AddUnit(sheet, "12", "3", nullptr));
    Manual(AddUnit(sheet, "12", "4", building));
    // The same denominator on all four, with the land share following the common parts, keeps the
    // sums from adding lines to the two expected ones.
    for (TQXDataObject *u : sheettest::Elements(sheet, "Jednotky")) {
        u->SetDword("SPodil 2", 4);
        u->SetBool("SPodil dtto", true);
    }
    std::vector<TQXString> problems;
    EXPECT_FALSE(CheckOwnershipSheets(review.get(), problems));
    EXPECT_EQ(Texts(problems), (std::vector<std::string>{kNoBuilding, kNoBuilding}));
    EXPECT_EQ(found->GetDword("StavbaIdx"), building->GetDword("Index"));
    // The largest 32-bit value stands for no building, so code that reads the link must test for
    // it before looking up an index.
    EXPECT_EQ(lost->GetDword("StavbaIdx"), 0xFFFFFFFFu);
    EXPECT_EQ(Str(sheet->GetString("IdLVStavba")), "L1");
    EXPECT_EQ(Str(sheet->GetString("IdLVPozemek")), "L2");
    EXPECT_EQ(Str(sheet->GetString("IdKN")), "L3");

    // units neither validated nor manual are no units at all, but repeat all the same
    for (TQXDataObject *u : {found, lost})
        u->SetBool("IsValidated", false);
    // Both units are now number 1 in house 12, a repeat by what was typed in.
    lost->SetString("CisloJednotky", "1");
    TQXList *units = sheet->GetList("Jednotky");
    // The higher index goes first. Removing 2 first would move the last unit down to 2, and index
    // 3 would no longer exist.
    units->Remove(uint16_t(3));
    units->Remove(uint16_t(2));
    // Skips the sheet's own validation, so only the checks over the whole document remain.
    sheet->SetBool("IsValidated", true);
    problems.clear();
    EXPECT_FALSE(CheckOwnershipSheets(review.get(), problems));
    EXPECT_EQ(Texts(problems), (std::vector<std::string>{"Duplicitní výskyt jednotek"_cz,
                                                         "Musí být správně vyplněna alespoň jedna jednotka"_cz}));
}

TEST_F(SheetChecksTest, FarmlandRowsOfTheSheetAreValidatedAndCopiedIntoTheOtherMethods)
{
    Data().SetWord("Typ nemovitosti", 99);
    TQXDataObject *sheet = AddSheet("S");
    sheet->SetDword("Kód KU"_cz, 600016);
    Manual(AddBuilding(sheet, "12"));  // no parcel needed for a building on farmland
    auto *object = new TQXObject();
    // Review and section are set before the object joins the document. The test never deletes the
    // object itself.
    object->Review = review.get();
    object->SetSection(review->Methodology->FindSectionByGroup("SG_ORNA_PUDA"));
    review->Objects()->Insert(object);
    // A second method is needed, because the rows are filled in only in the first and expected
    // later in the other.
    ASSERT_EQ(object->GetMethodCount(), 2);
    TQXDataObject &input = object->GetMethod(0)->Data;
    struct Row {
        const char *Stem;
        uint32_t Sheet;
        uint8_t Kind;
    };
    // One row belongs to this sheet, one to a second sheet, and one to this sheet but with kind 2.
    // Only the first should be searched, so only parcel 120 has an answer.
    for (const Row &r : {Row{"120", 1, 0}, Row{"121", 2, 0}, Row{"122", 1, 2}}) {
        TQXDataObject *row = rulestest::AddRow(input, "Pozemky", input.GetListClass("Pozemky"));
        row->SetString("PCKmen", r.Stem);
        row->SetDword("IdxLV", r.Sheet);
        row->SetByte("KindOfPart", r.Kind);
    }
    search.Parcels["600016|120|"] = {sheettest::Parcel("P1", "L1", 700)};
    std::vector<TQXString> problems;
    // On failure the first problem is printed; the check for an empty list keeps the message from
    // reading a missing element.
    EXPECT_TRUE(CheckOwnershipSheets(review.get(), problems)) << (problems.empty() ? "" : Str(problems[0]));
    // One search for three rows shows that the sheet's number and the kind both filter. The
    // progress total below is 4: the building and all three rows.
    EXPECT_EQ(search.Calls, std::vector<std::string>{"parcel 600016|120|"});
    // the count takes every farmland row; the positions (after the manual building's) skip the
    // parts of kind 2
    EXPECT_EQ(eval.Lines, (std::vector<std::string>{"start 4", "position 1", "position 1", "position 2"}));
    TQXList *copied = object->GetMethod(1)->Data.GetList("Pozemky");
    ASSERT_EQ(copied->GetSize(), 3);
    // All three rows are copied, searched or not. The id found for the first is among them, so the
    // copy is made after the validation, not before.
    EXPECT_EQ(Str(object->GetMethod(1)->Data.GetString("Pozemky.#0.Id")), "P1");
}

TEST_F(SheetChecksTest, SheetNumbers)
{
    TQXDataObject *sheet = AddSheet("123");
    Data().SetWord("Typ nemovitosti", 3);
    // For a flat without several sheets the number comes from the building's field, not from the
    // sheet's own 123, and is empty until that field is filled.
    EXPECT_EQ(Str(GetLVNumberText(*review, *sheet)), "");
    sheet->SetString("LVStavba", "77");
    EXPECT_EQ(Str(GetLVNumberText(*review, *sheet)), "77");
    Data().SetByte("Multi LV", 1);
    // With several sheets the sheet's own number comes first, even for a flat whose building field
    // is filled.
    EXPECT_EQ(Str(GetLVNumberText(*review, *sheet)), "123");
    Data().SetByte("Multi LV", 0);
    // Any other property type tried here uses the sheet's own number; the 77 still stored is
    // ignored.
    Data().SetWord("Typ nemovitosti", 0);
    EXPECT_EQ(Str(GetLVNumberText(*review, *sheet)), "123");
}

TEST_F(SheetChecksTest, BuildingsByIndexLookOnTheFirstSheetUnlessValuedInParts)
{
    Data().SetByte("Multi LV", 1);
    AddSheet("A");
    // The building is put on the second sheet, with nothing on the first.
    TQXDataObject *second = AddBuilding(AddSheet("B"), "12");
    TQXString message;
    // Several sheets alone don't widen the search: the building exists, but the call gives null
    // and the message.
    EXPECT_EQ(FindSheetBuildingByIndex(review.get(), second->GetDword("Index"), message), nullptr);
    EXPECT_EQ(Str(message), kNoBuilding);
    // Valuation in parts makes the same call look past the first sheet and return the entry
    // itself.
    Data().SetByte("Druh casti", 1);
    EXPECT_EQ(FindSheetBuildingByIndex(review.get(), second->GetDword("Index"), message), second);
}

}  // namespace

// A sheet is confirmed only by what stands on it: an empty one is no success, whatever is
// entered (also by hand) is.
TEST_F(SheetChecksTest, ASheetWithNothingOnItIsNotValidated)
{
    const std::string empty =
        "S: Na listu vlastnictví není zadán žádný vlastník, stavba, pozemek ani jednotka: v katastru nemovitostí nebylo co ověřit."_cz;
    struct Case {
        const char *Name;
        std::function<void(TQXDataObject *)> Fill;
        bool Validated;
    };
    // The filling lambdas capture the fixture to use its helpers, which is why the case holds
    // std::function and not a plain pointer.
    const Case cases[] = {
        {"nothing entered", [](TQXDataObject *) {}, false},
        {"an owner entered by hand", [this](TQXDataObject *s) { Manual(AddOwner(s, "", 0, 1, 1)); }, true},
        {"a confirmed parcel", [this](TQXDataObject *s) { Confirmed(AddParcel(s, "120"), "P1"); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs a document with just its own sheet, as the whole check below looks at
        // all of them.
        Data().GetList("Listy vlastnictvi")->Clear();
        TQXDataObject *sheet = AddSheet("S");
        c.Fill(sheet);
        std::vector<TQXString> problems;
        int position = 1;
        EXPECT_EQ(ValidateOwnershipSheet(review.get(), sheet, position, problems, true, false), c.Validated);
        EXPECT_EQ(Texts(problems), c.Validated ? std::vector<std::string>{} : std::vector<std::string>{empty});
        // Neither an owner by hand nor a parcel confirmed earlier needs a search, so the
        // confirmation rests on their being there.
        EXPECT_TRUE(search.Calls.empty());
        // the whole check leaves such a sheet and the document unconfirmed
        sheet->SetBool("IsValidated", false);
        // The single-sheet check has left its line here, so the list is emptied before the whole
        // check adds its own.
        problems.clear();
        EXPECT_EQ(CheckOwnershipSheets(review.get(), problems), c.Validated);
        // The whole check writes its result to the sheet and to the document, and with one sheet
        // both must agree with the return value.
        EXPECT_EQ(sheet->GetBool("IsValidated"), c.Validated);
        EXPECT_EQ(Data().GetBool("IsValidated"), c.Validated);
    }
    // a sheet not named yet: the message stands without a name and its colon in front
    Data().GetList("Listy vlastnictvi")->Clear();
    TQXDataObject *unnamed = AddSheet("");
    std::vector<TQXString> problems;
    int position = 1;
    EXPECT_FALSE(ValidateOwnershipSheet(review.get(), unnamed, position, problems, true, false));
    // Cuts the three bytes of "S: " from the expected text, leaving the message as it stands for a
    // sheet without a number.
    EXPECT_EQ(Texts(problems), std::vector<std::string>{empty.substr(3)});
}
