// The risks page's rules on a bank document: captions and questions per property type and
// construction state, the easement bits, the flood insurance, the rating text and the take-over
// of the older answers with their comments (appended once).
#include "BankData.h"
#include "BankReview.h"
#include "RisksPage.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXRichTextStore.h"
#include "WPDocument.h"
#include "WPRtfReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The text goes in as it stands, so a backslash or a brace in it would be read as RTF markup. The
// closing \par ends the paragraph, which is why the expected lists below finish with an empty
// string.
std::string Rtf(const char *text) { return std::string("{\\rtf1\\ansi\\ansicpg1250 ") + text + "\\par}"; }

// GoogleTest builds a new fixture for each test, so D starts fresh and nothing one test sets
// reaches the next.
class RisksPageTest : public ::testing::Test {
protected:
    RisksPageTest()
    {
        // The returned value is dropped; the call is made for its effect and comes before the
        // review's data class is asked for.
        GetBQReview();
        D = std::make_unique<TQXDataClassObject>(GetReviewDataClass());
    }
    void SetText(const char *item, const char *text)
    {
        // The store stays owned here and is freed on return; SetRichText is handed only the raw
        // pointer.
        std::unique_ptr<TQXRichTextStore> store = CreateRichTextStore();
        store->SetRtf(Rtf(text));
        D->SetRichText(item, store.get());
    }
    // The paragraphs of a rich-text item.
    std::vector<std::string> Paragraphs(const char *item)
    {
        TWPDocument doc;
        // The reader runs only when the item has a store with RTF in it. For an unset item the
        // result is whatever paragraphs a new document starts with, so a test on an empty item
        // should allow for that.
        if (TQXRichTextStore *store = D->GetRichText(item); store && !store->GetRtf().empty())
            ReadRtf(store->GetRtf(), doc);
        std::vector<std::string> pars;
        for (const auto &par : doc.Paragraphs())
            pars.push_back(par->Text);
        return pars;
    }
    // The index travels as a separate argument and the path keeps a literal "%" in its place. The
    // joined string is a temporary that lives until the call has returned, long enough for
    // c_str().
    uint8_t Element(const char *array, uint16_t i) { return D->GetByte((std::string(array) + ".%").c_str(), i); }
    // SetByte takes the value before the index, the reverse of this helper. Both are small
    // integers, so a swap would compile unnoticed.
    void SetElement(const char *array, uint16_t i, uint8_t v) { D->SetByte((std::string(array) + ".%").c_str(), v, i); }

    std::unique_ptr<TQXDataClassObject> D;
};

TEST_F(RisksPageTest, QuestionsAndCaptionsFollowTypeAndConstruction)
{
    // State 0 is existing, 1 being built and 2 in reconstruction. The construction question shows
    // in the rows whose state is not 0, and the technical one is hidden only for land. The use
    // question needs the type as well: land and commercial property are both in state 2, yet only
    // the commercial one shows it. Land also has its own cadastre wording but shares the
    // building's sentences on use and legal end.
    struct Case {
        const char *name;
        uint32_t code;
        int32_t state;
        const char *cadastreYes, *cadastreNo, *useYes, *legalEnd, *icon;
        bool use, construction, technical;
    } cases[] = {
        {"flat, existing", 3, 0, "Jednotka je řádně zapsána v katastru nemovitostí",
         "Jednotka není řádně zapsána v katastru nemovitostí",
         "Skutečné užívání jednotky není v rozporu s její kolaudací", "Právní zánik jednotky", "PPTH KN Jednotka",
         true, false, true},
        {"land in reconstruction", 5, 2, "Pozemek je řádně zapsán v katastru nemovitostí",
         "Pozemek není řádně zapsán v katastru nemovitostí",
         "Skutečné užívání stavby není v rozporu s její kolaudací", "Právní zánik stavby", "PPTH KN Stavba", false,
         true, false},
        {"house being built", 0, 1, "Nemovitost je řádně zapsána v katastru nemovitostí",
         "Nemovitost není řádně zapsána v katastru nemovitostí",
         "Skutečné užívání stavby není v rozporu s její kolaudací", "Právní zánik stavby", "PPTH KN Stavba", false,
         true, true},
        {"commercial in reconstruction", 55, 2, "Nemovitost je řádně zapsána v katastru nemovitostí",
         "Nemovitost není řádně zapsána v katastru nemovitostí",
         "Skutečné užívání stavby není v rozporu s její kolaudací", "Právní zánik stavby", "PPTH KN Stavba", true,
         true, true},
    };
    for (const Case &c : cases) {
        const TBQRisksLayout l = MakeBQRisksLayout(c.code, c.state);
        EXPECT_EQ(QXToUtf8(l.CadastreYes), c.cadastreYes) << c.name;
        EXPECT_EQ(QXToUtf8(l.CadastreNo), c.cadastreNo) << c.name;
        EXPECT_EQ(QXToUtf8(l.UseYes), c.useYes) << c.name;
        EXPECT_EQ(QXToUtf8(l.LegalEnd), c.legalEnd) << c.name;
        // CadastreTemplate is compared as a C string; EXPECT_EQ would compare the addresses.
        EXPECT_STREQ(l.CadastreTemplate, c.icon) << c.name;
        EXPECT_EQ(l.UseShown, c.use) << c.name;
        EXPECT_EQ(l.ConstructionShown, c.construction) << c.name;
        EXPECT_EQ(l.TechnicalShown, c.technical) << c.name;
    }
}

TEST_F(RisksPageTest, EasementBoxesKeepTheirBitSetConsistent)
{
    // Bit 1 means "none" and excludes the easement bits. Ticking "none" on 6 (2 and 4) drops both
    // and gives 1, while ticking an easement on 9 (8 and 1) drops only the 1 and keeps 8. Clearing
    // the last easement brings 1 back, so the set does not end up empty.
    struct Case {
        const char *name;
        uint8_t before;
        bool none;  // the "none" box, else one of the two easement boxes
        bool ticked;
        uint8_t after;  // without the box's own bit, which the box sets itself
    } cases[] = {
        {"affecting ticked on none", 1, false, true, 0},
        {"affecting cleared, nothing left", 0, false, false, 1},
        {"cleared, another easement left", 2, false, false, 2},
        {"none ticked on both", 6, true, true, 1},
        {"none cleared", 1, true, false, 1},
        {"older take-over value kept", 9, false, true, 8},
    };
    for (const Case &c : cases) {
        const uint8_t after = c.none ? BQNoEasementChanged(c.before, c.ticked) : BQEasementBoxChanged(c.before, c.ticked);
        EXPECT_EQ(after, c.after) << c.name;
    }
    // ticking "affecting" on 1: the box adds its bit 2 to what the handler left
    EXPECT_EQ(BQEasementBoxChanged(1, true) | 4, 4);
    // clearing it again: the box clears its bit, the handler sets "none"
    EXPECT_EQ(BQEasementBoxChanged(4 & ~4, false), 1);
}

TEST_F(RisksPageTest, FloodZoneDecidesTheInsuranceQuestion)
{
    // Zones 0 and 1 hide the question and store 2. Zone 2 shows it, still with 2, and zones 4, 8
    // and 16 show it with 1.
    struct Case {
        uint8_t zone;
        bool shown;
        uint8_t answer;
    } cases[] = {{1, false, 2}, {2, true, 2}, {4, true, 1}, {8, true, 1}, {16, true, 1}, {0, false, 2}};
    for (const Case &c : cases) {
        SetElement("Rizika místo"_cz, 0, c.zone);
        // No row expects 0, so resetting the answer each round proves that the call wrote it and
        // that it is not left from the row before.
        D->SetByte("Pojisteni povoden", 0);
        EXPECT_EQ(ApplyBQFloodInsurance(*D), c.shown) << int(c.zone);
        EXPECT_EQ(D->GetByte("Pojisteni povoden"), c.answer) << int(c.zone);
    }
}

TEST_F(RisksPageTest, RatingTextFollowsTheTable)
{
    D->SetByte("Rating rizika", 1);
    SetBQRiskRatingText(*D);
    EXPECT_EQ(QXToUtf8(D->GetString("Rating rizika txt")), "B - dopad na snížení OC do 15-30 %");
    // The text still holds the B sentence from the step above, so the call has to replace it.
    D->SetByte("Rating rizika", 255);
    SetBQRiskRatingText(*D);
    EXPECT_EQ(QXToUtf8(D->GetString("Rating rizika txt")), "Neuvedeno");
    D->SetByte("Rating rizika", 7);
    SetBQRiskRatingText(*D);
    EXPECT_EQ(QXToUtf8(D->GetString("Rating rizika txt")), "Neuvedeno");
}

TEST_F(RisksPageTest, TakeOverOfTheFloodAreaAppendsItsCommentOnce)
{
    // The flag marks the older answer as given and the text is its comment. The comment already on
    // the new item stays first and the older one is added after it.
    D->SetBool("Check zaplavova oblast", true);
    SetText("Zaplavova oblast", "Obec leží u řeky."_cz);
    SetText("Popis rizik místo"_cz, "Lokalita klidná."_cz);
    EXPECT_TRUE(HasOlderBQRisks(*D));
    TakeOverOlderBQRisks(*D);
    EXPECT_EQ(Element("Rizika místo"_cz, 0), 2);
    const std::vector<std::string> once{"Lokalita klidná."_cz, "Obec leží u řeky."_cz, ""};
    EXPECT_EQ(Paragraphs("Popis rizik místo"_cz), once);
    // the older items stay, so the next visit offers the take-over again: nothing is doubled
    EXPECT_TRUE(D->GetBool("Check zaplavova oblast"));
    TakeOverOlderBQRisks(*D);
    EXPECT_EQ(Paragraphs("Popis rizik místo"_cz), once);
}

TEST_F(RisksPageTest, TakeOverWritesEveryOlderAnswer)
{
    for (const char *flag : {"Check negativni vlivy", "Check zanik stavby", "Check riziko pristupu",
                             "Check vecna bremena", "Check predkupni pravo", "Check evidence KN", "Check ostatni",
                             "Check socialni riziko"})
        D->SetBool(flag, true);
    for (const char *flag : {"RZ Hluk", "RZ Priroda", "RZ Najemnik", "RZ Exekuce"})
        D->SetBool(flag, true);
    D->SetBool("RZ Znecisteni", false);
    D->SetBool("RZ Zastava", false);
    // These two elements start at 1 and the table below expects 1 for them, where its other rows
    // expect 2, 4 or 8.
    SetElement("Rizika místo"_cz, 1, 1);
    SetElement("Rizika břemeno"_cz, 2, 1);
    SetText("Vecna bremena", "Břemeno chůze.");
    SetText("Ostatni omezeni", "Nájemník.");
    SetText("Predkupni pravo", "Předkupní právo obce."_cz);
    TakeOverOlderBQRisks(*D);
    // Element 0 of the burdens becomes 8, the older take-over value that the easement boxes leave
    // alone in the test above.
    struct Expect {
        const char *array;
        uint16_t index;
        uint8_t value;
    } expected[] = {
        {"Rizika místo"_cz, 2, 2}, {"Rizika místo"_cz, 1, 1}, {"Rizika místo"_cz, 3, 2},  {"Rizika právo"_cz, 5, 2},
        {"Rizika právo"_cz, 4, 2}, {"Rizika břemeno"_cz, 0, 8}, {"Rizika břemeno"_cz, 1, 2}, {"Rizika právo"_cz, 0, 2},
        {"Rizika stav", 0, 4},     {"Rizika břemeno"_cz, 2, 1}, {"Rizika břemeno"_cz, 3, 2}, {"Rizika místo"_cz, 6, 2},
    };
    for (const Expect &e : expected)
        EXPECT_EQ(Element(e.array, e.index), e.value) << e.array << " " << e.index;
    // the comments in the order of the rows, each followed by an empty paragraph
    const std::vector<std::string> burdens{"Břemeno chůze.", "", "Předkupní právo obce."_cz, "", "Nájemník.", ""};
    // Three older items end up in one comment. Their order is fixed by the take-over: the
    // pre-emption text was set last above, yet it comes second.
    EXPECT_EQ(Paragraphs("Popis rizik břemena"_cz), burdens);
    // empty older comments add nothing
    EXPECT_TRUE(Paragraphs("Popis rizik právo"_cz).size() <= 1);
}

TEST_F(RisksPageTest, NoOlderFlagNoTakeOver)
{
    EXPECT_FALSE(HasOlderBQRisks(*D));
    // One flag is enough for the take-over to be offered.
    D->SetBool("Check socialni riziko", true);
    EXPECT_TRUE(HasOlderBQRisks(*D));
}

TEST_F(RisksPageTest, SelectedTextIsAppendedEvenWhenHeldAlready)
{
    SetText("Zduvodneni ceny", "Podmínka A."_cz);
    // Unlike the take-over, this append does not look for the same text in the item, so a second
    // copy is expected.
    EXPECT_TRUE(AppendBQRichTextRtf(*D, "Zduvodneni ceny", Rtf("Podmínka A."_cz)));
    EXPECT_EQ(Paragraphs("Zduvodneni ceny"), (std::vector<std::string>{"Podmínka A."_cz, "Podmínka A."_cz, ""}));
    // The RTF passed here is not empty, only its text is blank, and the false result says that
    // nothing was added.
    EXPECT_FALSE(AppendBQRichTextRtf(*D, "Zduvodneni ceny", Rtf("  ")));
}

}  // namespace
