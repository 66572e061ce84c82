// Every variant the rules register, as a document file names it: kind, icon, number, texts and
// classes. A saved method finds its variant by identifier, and the editors and reports pick by
// kind and number, so a slip in one row changes what an opened appraisal computes or prints.
#include "PorovTrh.h"
#include "VecnaThu.h"
#include "VynosTrh.h"

#include "QXDataClass.h"
#include "QXRegReviewHierarchy.h"
#include "Rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One expected registration, compared field by field with the variant found under Id. Id is the
// only usable key here: two rows share kind 211 with number 14, and two share kind 210 with number
// 0.
struct TRow {
    const char *Id;
    // Kinds may share an image: 7 and 10 both expect image 3.
    uint16_t Kind, Image;
    // Eight bits wide, so a literal above 255 in the table is a narrowing error at compile time.
    uint8_t Number;
    const char *Name;      // null: none
    const char *Approach;  // null: none
    // Must not be null, unlike Name and Approach, because the loop compares it with a std::string
    // directly.
    const char *Template;
    // The identifiers the two data classes report about themselves. Many rows share a pair, and
    // the spelling must match exactly: some identifiers are written with spaces, others with
    // underscores.
    const char *Input, *Result;
};

// Converts to UTF-8 so that the table's literals are compared by content, accents included.
std::string Text(const TQXString &text) { return QXToUtf8(text); }

// The approaches' own variants first: the suite's test methodology registers doubles of some
// of their identifiers before an approach is first requested.
const TQXMVariant *Registered(const char *id)
{
    const TQXString wanted = Utf8ToQX(id);
    // An identifier present in two of these lists yields the variant of the earlier approach.
    for (TQXMMethod *approach : {GetVynosTrhMethod(), GetVecnaMethod(), GetPorovnavaciHodnotaMethod()})
        for (const TQXMVariant *v : approach->Variants)
            if (v->Id == wanted)
                return v;
    // Reached only when none of the three lists holds the identifier. The result is passed on as
    // it is, so callers assert that it is not null before reading it.
    return TQXRegReviewHierarchy::FindVariant(wanted.ToCharPtr());
}

// Works in two passes over the registered variants. The first compares each table row with the
// variant its identifier finds; the second checks only whether a change handler is present. A
// failed ASSERT leaves the whole test, so rows after it and the second pass stay unchecked, while
// a failed EXPECT lets the loop go on.
TEST(RegisteredVariantsTest, EveryVariantAsRegistered)
{
    // Has to come before the first lookup, since Registered() only searches and a miss ends the
    // test.
    RegisterRules();

    // Template names shared by several rows. A changed template name therefore needs one edit
    // here, not one for each row.
    const char *const building = "BQ Věcná hodnota KOM";
    const char *const minor = "BQ Věcná hodnota KOS";
    // An approach text, not a template: the rows of kind 211 use it in their Approach column.
    const char *const income = "Výnosová metoda tržního oceňování";
    // Numbers are spelled out because no single rule derives them from the identifier. "Pozemky 8"
    // has number 7, one less than its digit, while VYNOSOVA_HODNOTA_VAR5 has 5,
    // VYNOSOVA_HODNOTA_VAR1_OT has 11 and VYNOSOVA_HODNOTA_BQ_VAR5 has 34. A "BQK" row repeats its
    // base row with number 1 instead of 0. Of the numbered "Pozemky", "Porosty" and "Výnosová
    // metoda" variants only two each are listed.
    const TRow rows[] = {
        {"Rybnik", 14, 18, 0, "Rybníky, vodní nádrže a ostatní vodní díla", nullptr, "Rybnik", "DC_RYBNIK", "DC_RYBNIK_V"},
        {"Ing stavba", 2, 10, 0, "Inženýrská stavba", nullptr, minor, "DC_ING_STAVBA", "DC_ING_STAVBA_V"},
        {"Ing stavba BQK", 2, 10, 1, "Inženýrská stavba", nullptr, minor, "DC_ING_STAVBA", "DC_ING_STAVBA_V"},
        {"Pozemky 1", 19, 17, 0, "Pozemky", nullptr, "Pozemek", "DC_POZEMKY", "DC_POZEMKY_V"},
        {"Pozemky 8", 19, 17, 7, "Pozemky", nullptr, "Pozemek", "DC_POZEMKY", "DC_POZEMKY_V"},
        {"Porosty 1", 20, 19, 0, "Porosty", nullptr, "Porosty", "DC_POROSTY", "DC_POROSTY_V"},
        {"Porosty 5", 20, 19, 4, "Porosty", nullptr, "Porosty", "DC_POROSTY", "DC_POROSTY_V"},
        {"Výnosová metoda 1", 103, 25, 0, nullptr, nullptr, "VynosAdmin1", "DC_VYNOSOVA", "DC_VYNOSOVA_V"},
        {"Výnosová metoda 3", 103, 25, 2, nullptr, nullptr, "VynosAdmin3", "DC_VYNOSOVA", "DC_VYNOSOVA_V"},
        {"Budova", 0, 1, 0, "Budova", nullptr, building, "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Budova BQK", 0, 1, 1, "Budova", nullptr, building, "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Hala", 1, 2, 0, "Hala", nullptr, building, "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Hala BQK", 1, 2, 1, "Hala", nullptr, building, "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Byt v budově", 7, 3, 0, "Byt v budově", nullptr, "Byt budova hala", "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Byt v hale", 8, 4, 0, "Byt v hale", nullptr, "Byt budova hala", "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Nebytová jednotka v budově", 10, 3, 0, "Nebytová jednotka v budově", nullptr, "Byt budova hala",
         "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Nebytová jednotka v hale", 11, 4, 0, "Nebytová jednotka v hale", nullptr, "Byt budova hala",
         "DC_BUDOVA_A_HALA", "DC_BUDOVA_A_HALA_V"},
        {"Domek", 3, 5, 0, "Rodinný a rekreační dům, rekreační chalupa", nullptr, building, "DC_DOMKY", "DC_DOMEK_V"},
        {"Domek BQK", 3, 5, 1, "Rodinný a rekreační dům, rekreační chalupa", nullptr, building, "DC_DOMKY",
         "DC_DOMEK_V"},
        {"Chata", 4, 8, 0, "Rekreační a zahrádkářská chata", nullptr, building, "DC_DOMKY", "DC_DOMEK_V"},
        {"Chata BQK", 4, 8, 1, "Rekreační a zahrádkářská chata", nullptr, building, "DC_DOMKY", "DC_DOMEK_V"},
        {"Garáž", 6, 9, 0, "Garáž", nullptr, building, "DC_DOMKY", "DC_DOMEK_V"},
        {"Garáž BQK", 6, 9, 1, "Garáž", nullptr, building, "DC_DOMKY", "DC_DOMEK_V"},
        {"Vedlejsi stavba", 5, 14, 0, "Vedlejší stavba", nullptr, building, "DC_DOMKY", "DC_DOMEK_V"},
        {"Vedlejsi stavba BQK", 5, 14, 1, "Vedlejší stavba", nullptr, building, "DC_DOMKY", "DC_DOMEK_V"},
        {"Byt domek", 9, 6, 0, "Byt v rodinném domě", nullptr, "Byt domek", "DC_DOMKY", "DC_DOMEK_V"},
        {"Nebyt domek", 12, 7, 0, "Nebytová jednotka v rodinném domě", nullptr, "Byt domek", "DC_DOMKY", "DC_DOMEK_V"},
        {"Studna", 13, 16, 0, "Studna", nullptr, minor, "DC_STUDNA", "DC_STUDNA_V"},
        {"Hrbitov", 16, 13, 0, "Hřbitovní stavba", nullptr, "Hrbitov", "DC_HRBITOVNI_STAVBA", "DC_HRBITOVNI_STAVBA_V"},
        {"Uprava", 15, 15, 0, "Venkovní úprava", nullptr, minor, "DC_UPRAVA", "DC_UPRAVA_V"},
        {"Jina stavba", 18, 12, 0, "Jiná stavba", nullptr, "Jina stavba", "DC_JINA_STAVBA", "DC_JINA_STAVBA_V"},
        {"Demolice", 17, 11, 0, "Demolice", nullptr, "Demolice", "DC_DEMOLICE", "DC_DEMOLICE_V"},
        {"Věcná břemena", 104, 20, 0, nullptr, nullptr, "VBremena", "DC_VECNA_BREMENA", "DC_VECNA_BREMENA_V"},
        {"POROVNAVACI_HODNOTA_VAR", 212, 202, 1, "Porovnávací metoda", "Porovnávací metoda tržního oceňování",
         "BQ Porovnávací metoda", "DC_POROVNAVACI_TRH", "DC_POROVNAVACI_TRH_V"},
        {"VYNOSOVA_HODNOTA_VAR5", 211, 204, 5, "Konstantní zisk po neomezenou dobu.", income, "VynosTrh",
         "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_V"},
        {"VYNOSOVA_HODNOTA_VAR10", 211, 204, 10, "Konstantní zisk po určitou dobu po n letech prodej.", income,
         "VynosTrh", "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_V"},
        {"VYNOSOVA_HODNOTA_VAR1_OT", 211, 204, 11, "Diskontování budoucích příjmů.", income, "VynosTrh",
         "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_V"},
        {"VYNOSOVA_HODNOTA_VAR4_OT", 211, 204, 14, "Proměnlivý zisk v prvních n letech.", income, "VynosTrh",
         "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_V"},
        {"VYNOSOVA_HODNOTA_VAR1_DRVX", 211, 204, 14, "Proměnlivý zisk v prvních n letech.", income, "VynosTrh",
         "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_V"},
        {"VYNOSOVA_HODNOTA_VAR1_BQ02", 211, 204, 16, "Konstantní zisk po neomezenou dobu.", income, "VynosTrh",
         "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_V"},
        {"VYNOSOVA_HODNOTA_VAR_PV03", 211, 204, 17, "Konstantní zisk po neomezenou dobu.", income, "VynosTrh",
         "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_V"},
        {"VYNOSOVA_HODNOTA_VAR_BQ06", 211, 204, 20, "Konstantní zisk po neomezenou dobu BQ06", income, "VynosTrh",
         "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_BQ06_V"},
        {"VYNOSOVA_HODNOTA_BQ_VAR0", 211, 204, 29, "Konstantní zisk po neomezenou dobu", income,
         "BQ Výnosová hodnota", "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_BQ_V"},
        {"VYNOSOVA_HODNOTA_BQ_VAR2", 211, 204, 31, "Konstantní zisk po určitou dobu, bez prodeje na konci", income,
         "BQ Výnosová hodnota", "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_BQ_V"},
        {"VYNOSOVA_HODNOTA_BQ_VAR5", 211, 204, 34,
         "Proměnlivý zisk v prvních letech, potom konstantní, s prodejem na konci", income, "BQ Výnosová hodnota",
         "DC_VYNOSOVA_TRH", "DC_VYNOSOVA_TRH_BQ_V"},
        {"Vecna THU", 210, 207, 0, "Věcná hodnota dle THU", "Ocenění stavby věcnou hodnotou dle THU", "Vecna",
         "DC VECNA THU", "DC VECNA THU V"},
        {"Vecna BAWAG", 210, 207, 0, "Věcná hodnota dle THU", "Ocenění stavby věcnou hodnotou dle THU", "Vecna",
         "DC VECNA THU", "DC VECNA THU V"},
    };
    for (const TRow &row : rows) {
        const TQXMVariant *v = Registered(row.Id);
        // Stops here on a miss because the following lines read through the pointer. The
        // identifier is streamed into each check, as the line number alone would not tell which
        // row failed.
        ASSERT_NE(v, nullptr) << row.Id;
        EXPECT_EQ(v->Kind, row.Kind) << row.Id;
        EXPECT_EQ(v->ImageIndex, row.Image) << row.Id;
        EXPECT_EQ(v->Number, row.Number) << row.Id;
        // A null in the table stands for an empty text in the variant, so "Výnosová metoda 1" must
        // have an empty Name. The same holds for Approach below.
        EXPECT_EQ(Text(v->Name), row.Name ? row.Name : "") << row.Id;
        EXPECT_EQ(Text(v->Approach), row.Approach ? row.Approach : "") << row.Id;
        EXPECT_EQ(Text(v->Template), row.Template) << row.Id;
        // Both classes are asserted together before their identifiers are read, since a null one
        // would be dereferenced in the next two checks.
        ASSERT_TRUE(v->InputClass && v->ResultClass) << row.Id;
        EXPECT_STREQ(v->InputClass->GetDataClassId(), row.Input) << row.Id;
        EXPECT_STREQ(v->ResultClass->GetDataClassId(), row.Result) << row.Id;
        EXPECT_FALSE(v->Owned) << row.Id;  // the kinds keep pointing at them until the process ends
        // Checks only that both callbacks are set. Which functions they are, and what they
        // compute, is not compared.
        EXPECT_TRUE(v->Validate && v->Calculate) << row.Id;
    }

    // Which variants adapt a method's data after a change of variant, and which leave it alone.
    const std::pair<const char *, bool> changes[] = {
        {"Budova", true},          {"Hala BQK", true},     {"Byt v budově", true},
        {"Byt v hale", true},      {"Nebytová jednotka v hale", true},
        {"Nebytová jednotka v budově", false},             {"Domek", false},
        {"Výnosová metoda 2", false},                      {"Pozemky 4", true},
        {"Porosty 2", true},
    };
    // Three of these identifiers, "Výnosová metoda 2", "Pozemky 4" and "Porosty 2", have no row in
    // the table above, so this pass also proves that they can be found.
    for (const auto &[id, adapts] : changes) {
        const TQXMVariant *v = Registered(id);
        ASSERT_NE(v, nullptr) << id;
        // Presence of the handler is the whole check; it is not called. Similar names do not imply
        // the same answer: "Nebytová jednotka v hale" has a handler and "Nebytová jednotka v
        // budově" has none.
        EXPECT_EQ(v->OnVariantChange != nullptr, adapts) << id;
    }
}

}  // namespace
