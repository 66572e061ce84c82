// The report functions, conditions and loops merged over a document with two parts and
// several objects: loop passes, pseudo-fields, conditions and the values the functions give.
#include "ReportFixture.h"

#include "JinaStavba.h"
#include "Porosty.h"

#include "QXExpression.h"
#include "QXMessageSink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace reporttest;

// Adds nothing to the fixture. Each test starts with a new document and engine, so prices such as
// A=100 and B=50 hold at its start and objects added by one test do not reach the next.
class ReportFunctionsTest : public ReportDocumentTest {};

// Part, section, object and method of every pass, for divided and undivided documents and both states.
TEST_F(ReportFunctionsTest, LoopsWalkPartsSectionsObjectsAndMethods)
{
    // Each endfor closes the innermost open loop. The number after the bar in [Cena|0] is the
    // count of decimals, so 100 prints without a fraction.
    const std::string nested =
        R"({\v for(p,PART,x)}<{\v [PART_NAME]}:{\v for(s,SECTION,x)}{\v [SECTION_NAME]}({\v for(o,OBJECT,x)})"
        R"({\v [OBJECT_NAME]}{\v for(m,METHOD,x)}={\v [Cena|0]}{\v endfor} {\v endfor}){\v endfor}>{\v endfor})";
    // SECTIONF and OBJECTF walk the future-state objects, where SECTION and OBJECT walk the
    // current ones.
    const std::string future =
        R"({\v for(s,SECTIONF,x)}{\v [SECTION_NAME]}/{\v [StavSB]}({\v for(o,OBJECTF,x)}{\v [OBJECT_NAME]} {\v endfor}){\v endfor})";
    // The body is held by reference, so both template strings must outlive the table. The unused
    // objects at 7 and 10 appear in no current-state row. With division each object belongs to the
    // pass of its part, and the shared building at 20 moves to the pass for all parts.
    struct Case {
        const char *what;
        uint8_t divided;
        const std::string &body;
        const char *expected;
    } cases[] = {
        {"undivided: one pass, parts ignored", 0, nested,
         "<Bez rozlišení části:Stavby(A=100 B=50 Společný=20 )Pozemky(Parcela=30 )Porovnání(Srovnání 2=11 )>"},
        {"divided: one pass per part and one for all parts", 2, nested,
         "<Dům:Stavby(A=100 )Porovnání(Srovnání 2=11 )><Zahrada:Stavby(B=50 )Pozemky(Parcela=30 )>"
         "<Bez rozlišení části:Stavby(Společný=20 )>"},
        {"future state: unused objects count", 0, future,
         "Stavby/Budoucí stav(A budoucí )Ostatní stavby/Budoucí stav(Plot budoucí )"},
    };
    for (const Case &c : cases) {
        review->Data.SetByte("Druh casti", c.divided);
        EXPECT_EQ(Merge(c.body), c.expected) << c.what;
    }
}

TEST_F(ReportFunctionsTest, PseudoFieldsOfTheLoops)
{
    // INDEX counts from 0 while the loop's own name counts from 1: the second of three sections
    // prints 1/3 and then 2, which reads as 1/32. A loop called COUNT hides the pseudo-field and
    // gives 123 instead of 333. The last row has one empty name for each of the five used current
    // objects.
    struct Case {
        const char *what;
        std::string body;
        const char *expected;
    } cases[] = {
        {"first, last, count and index of sections",
         R"({\v for(s,SECTION,x)}[{\v [INDEX]}/{\v [COUNT]}{\v if(IS_FIRST)}F{\v endif}{\v if(IS_LAST)}L{\v endif}{\v [s]}]{\v endfor})",
         "[0/3F1][1/32][2/3L3]"},
        {"a loop named like a pseudo-field answers its number", R"({\v for(COUNT,SECTION,x)}{\v [COUNT]}{\v endfor})",
         "123"},
        {"the state of the current sections", R"({\v for(s,SECTION,x)}{\v [StavSB]};{\v endfor})",
         "Současný stav;Současný stav;Současný stav;"},
        {"parts flags of an undivided document", R"({\v for(p,PART,x)}{\v if(NO_PARTS)}N{\v endif}{\v if(IS_PARTS)}P{\v endif}{\v endfor})",
         "N"},
        {"method name of a registered descriptor is empty", R"({\v for(s,SECTION,x)}{\v for(o,OBJECT,x)}{\v for(m,METHOD,x)}<{\v [METHOD_NAME]}>{\v endfor}{\v endfor}{\v endfor})",
         "<><><><><>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Merge(c.body), c.expected) << c.what;
}

TEST_F(ReportFunctionsTest, PartLoopGivesTheAllPartsObjectLast)
{
    // With division on, the loop makes one pass more than there are parts. IS_LAST is true just in
    // that extra pass, so 3/3 appears once.
    review->Data.SetByte("Druh casti", 2);
    EXPECT_EQ(Merge(R"({\v for(p,PART,x)}{\v [PART_NAME]}={\v [Id|t]};{\v if(IS_LAST)}{\v [p]}/{\v [COUNT]}{\v endif}{\v endfor})"),
              "Dům=" + std::to_string(p1) + ";Zahrada=" + std::to_string(p2) + ";Bez rozlišení části=43981;3/3");
    // With no parts left, a divided document still gets the pass for all parts.
    review->Parts.Clear();
    EXPECT_EQ(Merge(R"({\v for(p,PART,x)}{\v [PART_NAME]}{\v endfor})"), "Bez rozlišení části");
}

TEST_F(ReportFunctionsTest, SectionLoopSkipsSectionsOfUnusedObjectsOnly)
{
    // The only object of "SG_OSTATNI" in the current state is not used; in the future state it is walked.
    AddObject(*review, "SG_OSTATNI", "Kůlna", 5, false, p1, false);
    // The group's other object is in the future state, so the section has no used current object
    // and is left out. The comparison section stays although its first object is unused, because
    // the second is used.
    EXPECT_EQ(Merge(R"({\v for(s,SECTION,x)}{\v [SECTION_NAME]};{\v endfor})"), "Stavby;Pozemky;Porovnání;");
}

TEST_F(ReportFunctionsTest, ConditionsOnFields)
{
    // The fixture has no farmland; this object supplies the fourth section, the single P after
    // three dashes.
    AddObject(*review, "SG_ORNA_PUDA", "Pole", 10, false, p1);
    // An absent field counts as empty for not, but IsNAN does not take it for a missing value.
    // IsPorovPresent answers no although the second comparison object is used: the first one
    // decides.
    struct Case {
        const char *what;
        const char *body;
        const char *expected;
    } cases[] = {
        {"not of an absent field", R"({\v if(not(Nic))}A{\v else}N{\v endif})", "A"},
        {"IsNAN of an absent field", R"({\v if(IsNAN(Nic))}A{\v else}N{\v endif})", "N"},
        {"not of a zero word", R"({\v if(not(Multi LV))}A{\v else}N{\v endif})", "A"},
        {"not of a non-empty text", R"({\v if(not(Číslo odhadu))}A{\v else}N{\v endif})", "N"},
        {"not of a list with elements", R"({\v if(not(Objects))}A{\v else}N{\v endif})", "N"},
        {"not of an empty list", R"({\v if(not(Listy vlastnictvi))}A{\v else}N{\v endif})", "A"},
        {"IsNAN of a Double without value", R"({\v if(IsNAN(Cena SPoz))}A{\v else}N{\v endif})", "A"},
        {"buildings present", R"({\v if(IsVecnaPresent(x))}A{\v else}N{\v endif})", "A"},
        {"land present", R"({\v if(IsPozemekPresent(x))}A{\v else}N{\v endif})", "A"},
        {"first comparison object not used", R"({\v if(IsPorovPresent(x))}A{\v else}N{\v endif})", "N"},
        {"no income object", R"({\v if(IsVynosPresent(x))}A{\v else}N{\v endif})", "N"},
        {"no unit lists on the stack", R"({\v if(IsAnyJednotka(x))}A{\v else}N{\v endif})", "N"},
        {"agricultural sections", R"({\v for(s,SECTION,x)}{\v if(IsPudaSection(x))}P{\v else}-{\v endif}{\v endfor})",
         "---P"},
        {"only the agricultural sections", R"({\v for(s,SECTIONPUDA,x)}{\v [SECTION_NAME]}{\v endfor})", "Orná půda"},
    };
    review->Data.SetString("Číslo odhadu"_cz, "12/2026");
    review->Data.SetDouble("Cena SPoz", NAN);
    for (const Case &c : cases)
        EXPECT_EQ(Merge(c.body), c.expected) << c.what;
    // the land of a unit-only property is not reported, though a used land object exists
    for (const uint16_t type : {31, 1031}) {
        // The table above has shown the same condition true for the same land, so the type alone
        // turns it to N.
        review->Data.SetWord("Typ nemovitosti", type);
        EXPECT_EQ(Merge(R"({\v if(IsPozemekPresent(x))}A{\v else}N{\v endif})"), "N") << type;
    }
}

// The conditions called directly, for the values the templates cannot set.
TEST_F(ReportFunctionsTest, ConditionThresholdsAndSentinels)
{
    static DataItem items[] = {
        {"D", QX_DOUBLE, {}, 0, 0, false, nullptr}, {"W", QX_WORD, {}, 0, 0, false, nullptr},
        {"S", QX_STRING, {}, 0, 0, false, nullptr}, {"E", QX_EXPRESSION, {}, 0, 0, false, nullptr}, {},
    };
    static TQXDataClass cls("DC_REPORT_TEST_COND", 0, items);
    TQXDataClassObject o(&cls);
    TDataStack stack;
    stack.InsertDataObj(&o);
    // Conditions are looked up by the names templates use. They get the field's name and find the
    // field through the object on the stack, so o must be inserted before the calls.
    TIfFce notF = engine.R.FindIfFce("not"), isNan = engine.R.FindIfFce("IsNAN"),
           isExpr = engine.R.FindIfFce("IsExpression");
    ASSERT_TRUE(notF && isNan && isExpr);
    // The limit for zero lies above 0.00004 and no higher than 0.00005, and the sign does not
    // matter. NaN satisfies both conditions: it is empty and has no value.
    struct Case {
        double d;
        bool notD, nanD;
    } doubles[] = {{0.00004, true, false}, {0.00005, false, false}, {-0.00004, true, false}, {NAN, true, true}, {3, false, false}};
    for (const Case &c : doubles) {
        o.SetDouble("D", c.d);
        EXPECT_EQ(notF("D", &stack, nullptr), c.notD) << c.d;
        EXPECT_EQ(isNan("D", &stack, nullptr), c.nanD) << c.d;
    }
    // 65535, the highest value of a Word, marks a Word without a value.
    o.SetWord("W", 65535);
    EXPECT_TRUE(isNan("W", &stack, nullptr));
    o.SetString("S", "255");
    EXPECT_FALSE(isNan("S", &stack, nullptr));
    // A lone number does not count as an expression; 3*4 has an operator and does.
    o.SetExpression("E", TQXExpression("12"));
    EXPECT_FALSE(isExpr("E", &stack, nullptr));
    o.SetExpression("E", TQXExpression("3*4"));
    EXPECT_TRUE(isExpr("E", &stack, nullptr));
    EXPECT_FALSE(notF("E", &stack, nullptr));
}

TEST_F(ReportFunctionsTest, FindersOfTheFirstMethodAndTheBundleOfTheReport)
{
    // InitTemplate leaves a template name in [template] and include merges the template of that
    // name, so this one must be added under exactly the name used for buildings. PPC is a tenth of
    // the price in these data: 10 for 100.
    engine.Add("Sablona RT budova", R"(<{\v func(PrepareData)}{\v [Cena|0]}/{\v [PPC|0]}>)");
    const char *body =
        R"({\v for(s,SECTION,x)}{\v for(o,OBJECT,x)}{\v for(m,METHOD,x)}{\v func(InitTemplate)}{\v include([template])}{\v endfor}{\v endfor}{\v endfor}|)"
        R"({\v func(FirstVecnaData)}{\v [Cena|0]}|{\v func(FirstPozemekOutput)}{\v if(not(PPC))}nic{\v else}{\v [PPC|0]}{\v endif})";
    // The land method was never computed: its output is null, so PPC is looked up in vain.
    EXPECT_EQ(Merge(body), "<100/10><50/5><20/2>|100|nic");
    // After "Prehled jednotek Future" the report bundle is the future one, for the unqualified finders only.
    EXPECT_EQ(Merge(R"({\v func(Prehled jednotek Future)}{\v func(FirstVecnaData)}{\v [Cena|0]}|{\v func(FirstVecnaDataP)}{\v [Cena|0]})"),
              "300|100");
    // The next merge starts from the current state again.
    EXPECT_EQ(Merge(R"({\v func(FirstVecnaData)}{\v [Cena|0]})"), "100");
    // The bundle name is read through a free function, not from the fixture. It must be back at
    // Objects, or a later report would take future objects for current ones.
    EXPECT_EQ(ReportObjectsBundle(), "Objects");
}

TEST_F(ReportFunctionsTest, TemplateNamesOfTheBankEdition)
{
    TQXObject *ing = AddObject(*review, "SG_OBJEKTY", "Most", 1, false, p1);
    // The namespace is spelled out because the fixture's SetUp member hides the function of the
    // same name. The changed variant turns the ending of the name from KOM into KOS.
    ing->GetMethod(0)->SetVariant(reporttest::SetUp().Engineering);
    const char *body =
        R"({\v for(s,SECTION,x)}{\v for(o,OBJECT,x)}{\v for(m,METHOD,x)}{\v func(InitTemplateBQ)}{\v [template]};{\v endfor}{\v endfor}{\v endfor})";
    // The land and the used comparison object both get the land template's name, without the BQ
    // prefix, hence the two equal entries at the end.
    EXPECT_EQ(Merge(body), "BQ Věcná hodnota KOM;BQ Věcná hodnota KOM;BQ Věcná hodnota KOM;BQ Věcná hodnota KOS;"
                           "Sablona RT pozemek;Sablona RT pozemek;");
}

TEST_F(ReportFunctionsTest, RecapitulationSumsTheMethodsOfEachSection)
{
    // The order of calls matters: Init and the choice of kind come before the loops, ResetSection
    // opens each section, and AddItem runs once for each method. Buildings give 100+50+20=170,
    // then come 30 and 11, in total 211.
    const char *body =
        R"({\v func(RekapitulaceInit)}{\v func(RekapitulaceSetCC)}{\v [Nadpis]}:)"
        R"({\v for(s,SECTION,x)}{\v func(RekapitulaceResetSection)}{\v for(o,OBJECT,x)}{\v for(m,METHOD,x)})"
        R"({\v func(RekapitulaceAddItem)}{\v [CenaItem|0]},{\v endfor}{\v endfor}={\v [CenaSection|0]};{\v endfor})"
        R"(celkem {\v [CenaCelkem|0]} VO {\v [CenaCVO|0]} BO {\v [CenaCBO|2]} posl {\v [CenaVO|0]})";
    // CenaCBO is 211*1.25=263,75, printed with a decimal comma. CenaVO holds the last item added,
    // 11, not a sum.
    EXPECT_EQ(Merge(body), "Rekapitulace výsledných cen:100,50,20,=170;30,=30;11,=11;celkem 211 VO 211 BO "
                           "263,75 posl 11");
    // The other kinds add up other prices of the same methods: 422 is twice 211, 105,5 is half of
    // it, and 263,8 is 263,75 rounded to one decimal. The digit before the colon is Typ.
    struct Case {
        const char *set;
        const char *expected;
    } kinds[] = {
        {"RekapitulaceSetCM", "Rekapitulace cen bez úprav 0:422,0"},
        {"RekapitulaceSetCO", "Rekapitulace cen bez odpočtu opotřebení 2:263,8"},
        {"RekapitulaceSetCN", "Rekapitulace nákladových cen (bez koeficientu Kp) 5:105,5"},
    };
    for (const Case &k : kinds) {
        // The raw literals are cut inside the func call: the first ends after its opening bracket
        // and the second begins with the closing one, so the function's name fits between them.
        // CenaCelkem does not depend on ResetSection, which is left out here.
        const std::string kindBody = std::string(R"({\v func(RekapitulaceInit)}{\v func()") + k.set +
                                     R"()}{\v [Nadpis]} {\v [Typ]}:{\v for(s,SECTION,x)}{\v for(o,OBJECT,x)})"
                                     R"({\v for(m,METHOD,x)}{\v func(RekapitulaceAddItem)}{\v endfor}{\v endfor}{\v endfor}{\v [CenaCelkem|1]})";
        EXPECT_EQ(Merge(kindBody), k.expected) << k.set;
    }
}

TEST_F(ReportFunctionsTest, RecapitulationFlagsAndWearTotals)
{
    TDataStack stack;
    auto call = [&](const char *name) { return engine.R.FindFuncFce(name)(&stack); };
    // Init returns the object that the later calls work on. SetCO itself returns null, so this
    // pointer is kept to see what the setters change.
    TQXDataObject *recap = call("RekapitulaceInit");
    ASSERT_NE(recap, nullptr);
    EXPECT_TRUE(recap->GetBool("IsRekapitulaceCC"));
    EXPECT_TRUE(recap->GetBool("IsRekapitulaceCN"));
    EXPECT_FALSE(recap->GetBool("IsRekapitulaceCM"));
    EXPECT_EQ(call("RekapitulaceSetCO"), nullptr);
    // Values planted in two fields show what a switch of kind clears: SetCMN resets the item and
    // leaves the wear total, SetCON resets the wear total too.
    recap->SetDouble("CenaCBO", 500);
    recap->SetDouble("CenaItem", 9);
    call("RekapitulaceSetCMN");
    EXPECT_DOUBLE_EQ(recap->GetDouble("CenaCBO"), 500);  // the wear totals of the earlier kind stay
    EXPECT_DOUBLE_EQ(recap->GetDouble("CenaItem"), 0);
    call("RekapitulaceSetCON");
    EXPECT_DOUBLE_EQ(recap->GetDouble("CenaCBO"), 0);
    EXPECT_EQ(QXToUtf8(recap->GetString("Popisek")), "Cena celkem");
}

TEST_F(ReportFunctionsTest, TitlePageOfTheDocumentAndTheExpert)
{
    TQXDataObject *client = review->Data.GetDataObject("Objednatel");
    client->SetString("Spolecnost", "Stavby s.r.o.");
    client->SetString("Ulice", "Dlouhá"_cz);
    // The two house numbers are joined with a slash and the postcode is split after three digits:
    // 12, 3 and 11000 give 12 / 3 and 110 00.
    client->SetString("CP", "12");
    client->SetString("CO", "3");
    client->SetString("PSC", "11000");
    client->SetString("Mesto", "Praha");
    review->Data.SetString("Datum započtení"_cz, "1.3.2026");
    review->Data.SetString("Datum vyhotovení"_cz, "5.3.2026");
    TQXDataObject *expert = engine.User.GetDataObject("Znalec");
    expert->SetString("Titul pred", "Ing.");
    expert->SetString("Jmeno", "Jana");
    expert->SetString("Prijmeni", "Nováková"_cz);
    expert->SetString("Mesto", "Brno");
    expert->SetString("PSC", "60200");
    engine.User.SetString("Město v 6 pádě"_cz, "V Brně"_cz);
    // 1 selects the feminine verb form at the end of the law sentence.
    engine.User.SetByte("Pohlaví"_cz, 1);
    const char *body = R"({\v func(TitulniStranaFce)}{\v [Objednatel Jméno]}|{\v [Objednatel Adresa]}|{\v [Zákon]}|)"
                       R"({\v [Město a Datum]}|{\v [Znalec Jméno]}|{\v [Znalec Adresa]})";
    EXPECT_EQ(Merge(body), "Stavby s.r.o.|Dlouhá 12 / 3, 110 00 Praha|Dle zákona č. 151/1997 Sb. o oceňování majetku ve "
                           "znění zákonů č. 121/2000 Sb., č. 237/2004 Sb. a č. 257/2004 Sb. a vyhlášky Ministerstva "
                           "financí České republiky č. 3/2008 Sb., podle stavu ke dni 1.3.2026 posudek vypracovala:|"
                           "V Brně, 5.3.2026|Ing. Jana Nováková|Brno, 602 00");
    review->Data.SetDword("Submetodika", 142);  // edition 14 has no law text
    // no law sentence, no place: the lines start with the statement and the date, not with a
    // comma; "Muž" and a choice never made both speak of a man
    for (uint8_t gender : {uint8_t{0}, uint8_t{255}}) {
        // With the law text gone the sentence has to begin with a capital, Podle instead of podle.
        engine.User.SetByte("Pohlaví"_cz, gender);
        EXPECT_EQ(Merge(R"({\v func(TitulniStranaFce)}{\v [Zákon]})"), "Podle stavu ke dni 1.3.2026 posudek vypracoval:")
            << int(gender);
    }
    engine.User.SetString("Město v 6 pádě"_cz, "");
    EXPECT_EQ(Merge(R"({\v func(TitulniStranaFce)}{\v [Město a Datum]})"), "5.3.2026");
    // A title page without a document shows no earlier document's client.
    engine.Add("Bez", R"({\v func(TitulniStranaFce)}<{\v [Objednatel Jméno]}>{\v [Znalec Jméno]})");
    // Earlier merges in this test filled in a client, which a null document must clear. The expert
    // stays, since it comes from the engine's user data.
    EXPECT_EQ(engine.Merge("Bez", nullptr), "<>Ing. Jana Nováková");
}

TEST_F(ReportFunctionsTest, BaseLandPriceOfTheMunicipality)
{
    review->Data.SetDword("KU", 727121);
    FakeLexikon &lex = *LastLexikon();
    lex.Obec_ = "Praha";
    lex.KU_ = "Nové Město"_cz;
    // In the last row 2000 inhabitants give 35+1000*0.007414=42.414, so those above 1000 raise the
    // price; with 800 it stays at 35. The first and fourth rows give a paragraph but no price.
    struct Case {
        uint32_t municipality;
        int8_t code;
        uint32_t population;
        const char *text;
        double price, koef;
    } cases[] = {
        {599051, 21, 5000, "písm. d)", 0, 0},
        {500000, 11, 800, "písm. b)", 35, 4},
        {500000, 99, 101000, "písm. k)", 776.4, 0},
        {580031, 1, 0, "písm. j)", 0, 0},
        {500000, 41, 2000, "písm. h)", 35 + 1000 * 0.007414, 2.5},
    };
    TDataStack stack;
    // No merge runs here, so the document is handed over by hand: the function finds it through
    // the Posudek object on the stack.
    engine.Posudek.SetPointer("Posudek", review.get());
    stack.InsertDataObj(&engine.Posudek);
    for (const Case &c : cases) {
        lex.Obec = c.municipality;
        lex.KodCeny = c.code;
        lex.Obyvatel = c.population;
        lex.KU = 0;  // an earlier caller moved the lexicon elsewhere
        TQXDataObject *info = engine.R.FindFuncFce("Nemovitost part informace")(&stack);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(lex.KU, 727121u) << "the lexicon stands on the document's territory";
        const std::string text = QXToUtf8(info->GetString("ZC text"));
        EXPECT_EQ(text.substr(text.size() - std::string(c.text).size()), c.text) << c.municipality;
        EXPECT_NEAR(info->GetDouble("ZC cena"), c.price, 1e-9) << c.municipality;
        EXPECT_DOUBLE_EQ(info->GetDouble("ZC koef"), c.koef) << c.municipality;
        EXPECT_EQ(QXToUtf8(info->GetString("KU txt")), "Nové Město");
    }
    TQXDataObject *property = review->Data.GetDataObject("Nemovitost");
    ASSERT_NE(property, nullptr);
    property->SetString("Ulice", "Veveří"_cz);
    property->SetString("CP", "12");
    property->SetString("PSC", "60200");
    property->SetString("Mesto", "Brno");
    TQXDataObject *place = engine.R.FindFuncFce("Nemovitost part informace")(&stack);
    EXPECT_EQ(QXToUtf8(place->GetString("Nem ulice")), "Veveří 12");
    EXPECT_EQ(QXToUtf8(place->GetString("Nem mesto")), "602 00 Brno");
    review->Data.SetBool("Is satelit", true);
    review->Data.SetDouble("Cena SPoz", 1000.01);
    // 0.65 of 1000.01 is 650.0065, which is rounded to 650.01.
    EXPECT_DOUBLE_EQ(engine.R.FindFuncFce("Nemovitost part informace")(&stack)->GetDouble("UCena SPoz"), 650.01);
    TDataStack empty;
    EXPECT_EQ(engine.R.FindFuncFce("Nemovitost part informace")(&empty), nullptr);
}

TEST_F(ReportFunctionsTest, AgriculturalLandOfAnObject)
{
    TSetUp &s = reporttest::SetUp();
    // Without a market value the other two prices are added, 100+200=300; a market value alone
    // stands as it is, 90. With all three the result is 200, neither their sum nor the market
    // value.
    struct Case {
        const char *what;
        double bpej, index, hrre;
        double oc;
    } cases[] = {
        {"all three", 100, 200, 150, 200},
        {"no market value", 100, 200, 0, 300},
        {"market value only", 0, 0, 90, 90},
    };
    for (const Case &c : cases) {
        TQXObject *o = AddObject(*review, "SG_ORNA_PUDA", "Pole", 0, false, p1);
        ASSERT_EQ(o->GetMethodCount(), 3);
        const double prices[] = {c.bpej, c.index, c.hrre};
        for (uint16_t i = 0; i < 3; ++i)
            o->GetMethod(i)->Data.SetDouble("Cena", prices[i]);
        // The prices above are written by position, so the first method must be the one read back
        // as PH BPEJ.
        ASSERT_EQ(o->GetMethod(0)->Variant, s.Bpej);
        TQXDataClassObject tmp(TQXDataClass::FindDataClass("DC_OBJ_TMP"));
        // DC_OBJ_TMP carries the current object to the function, in place of an object loop.
        tmp.SetBasic("Object", o);
        TDataStack stack;
        stack.InsertDataObj(&tmp);
        TQXDataObject *r = engine.R.FindFuncFce("RekapitulacePudaItem")(&stack);
        ASSERT_NE(r, nullptr);
        EXPECT_DOUBLE_EQ(r->GetDouble("PH BPEJ"), c.bpej) << c.what;
        EXPECT_DOUBLE_EQ(r->GetDouble("PH Index"), c.index) << c.what;
        EXPECT_DOUBLE_EQ(r->GetDouble("VH HRRE"), c.hrre) << c.what;
        EXPECT_DOUBLE_EQ(r->GetDouble("OC"), c.oc) << c.what;
    }
    // A vineyard valued by two methods has no single market value.
    TQXObject *vine = AddObject(*review, "SG_VINICE", "Vinice", 80, false, p1);
    TQXDataClassObject tmp(TQXDataClass::FindDataClass("DC_OBJ_TMP"));
    tmp.SetBasic("Object", vine);
    TDataStack stack;
    stack.InsertDataObj(&tmp);
    EXPECT_DOUBLE_EQ(engine.R.FindFuncFce("RekapitulacePudaItem")(&stack)->GetDouble("VH HRRE"), 0);
    TQXObject *forest = AddObject(*review, "SG_LESY", "Les", 80.004, false, p1);
    // The stack still refers to tmp, so swapping its object is enough for the next call.
    tmp.SetBasic("Object", forest);
    EXPECT_DOUBLE_EQ(engine.R.FindFuncFce("RekapitulacePudaItem")(&stack)->GetDouble("OC"), 80);
    // In use, the object priced 80.004 gave 80; out of use it gives 0 with its price unchanged.
    forest->Data.SetBool("Is used", false);
    EXPECT_DOUBLE_EQ(engine.R.FindFuncFce("RekapitulacePudaItem")(&stack)->GetDouble("OC"), 0);
}

}  // namespace

namespace {

using namespace reporttest;

// The vegetation rows, the income add-on and the price corrections of the method on the stack.
TEST_F(ReportFunctionsTest, VegetationRowsIncomeAddOnAndCorrections)
{
    TQXObject *o = AddObject(*review, "SG_OBJEKTY", "Zahrada", 0, false, p1);
    TQXMethod *m = o->GetMethod(0);
    // The method's data take the vegetation input class while the object stays a building. This
    // has to come before the rows, because the Okrasne and Lesni lists belong to that class.
    m->Data.SetDataClass(GetPorostyVariant(3)->InputClass);
    m->Data.Initialize();
    auto *plant = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_OKRASNE"));
    plant->SetByte("Typ", 14);
    plant->SetWord("Stari", 3);
    plant->SetDouble("Mnozstvi", 2);
    m->Data.GetList("Okrasne")->Insert(plant);
    auto *stand = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LESNI"));
    stand->SetString("Jmeno", "buk");
    stand->SetByte("Bonita", 3);
    m->Data.GetList("Lesni")->Insert(stand);

    // A one-field class replaces the loop here, because the row functions take the zero-based row
    // number from INDEX on the stack.
    static DataItem items[] = {{"INDEX", QX_DWORD, {}, 0, 0, false, nullptr}, {}};
    static TQXDataClass cls("DC_REPORT_TEST_POROSTY_INDEX", 0, items);
    TQXDataClassObject idx(&cls), tmp(TQXDataClass::FindDataClass("DC_OBJ_TMP"));
    tmp.SetBasic("Object", o);
    tmp.SetBasic("Method", m);
    TDataStack stack;
    // tmp gives the method and idx the row. Later changes to either show in the next call without
    // another insert.
    stack.InsertDataObj(&tmp);
    stack.InsertDataObj(&idx);
    idx.SetDword("INDEX", 0);
    TQXDataObject *row = engine.R.FindFuncFce("OkrasneItemFce")(&stack);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(QXToUtf8(row->GetString("Jednotka")), "m{\\super 2}");
    TQXDataObject *forest = engine.R.FindFuncFce("LesniItemFce")(&stack);
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(QXToUtf8(forest->GetString("Nazev")), "buk");
    EXPECT_DOUBLE_EQ(forest->GetDouble("Max srazka"), 75); // the document's edition 16
    // Rows beyond the lists and empty lists give nothing.
    for (const char *f : {"ChmelniceItemFce", "OvocneItemFce", "OvocneExtItemFce", "ViniceItemFce",
                          "MaleLesniItemFce"})
        EXPECT_EQ(engine.R.FindFuncFce(f)(&stack), nullptr) << f;
    idx.SetDword("INDEX", 1);
    EXPECT_EQ(engine.R.FindFuncFce("OkrasneItemFce")(&stack), nullptr);

    // The income add-on of another construction; vegetation has none.
    EXPECT_EQ(engine.R.FindFuncFce("TrhKorekceFce")(&stack), nullptr);
    // The same method gets another input class; the functions go by the data they find, not by the
    // object's section.
    m->Data.SetDataClass(GetJinaStavbaVariant()->InputClass);
    m->Data.Initialize();
    TQXDataObject *income = engine.R.FindFuncFce("VynosAdminFce")(&stack);
    ASSERT_NE(income, nullptr);
    auto *incomeData = dynamic_cast<TQXDataClassObject *>(income);
    ASSERT_NE(incomeData, nullptr);
    EXPECT_EQ(incomeData->GetDataClass(), TQXDataClass::FindDataClass("DC_VYNOSOVA_ADMIN_V"));

    static DataItem market[] = {
        {"Korekce", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC KOREKCE CENY"), 0, 0, true, nullptr}, {}};
    static TQXDataClass marketCls("DC_REPORT_TEST_KOREKCE", 0, market);
    m->Data.SetDataClass(&marketCls);
    m->Data.CreateDataObject("Korekce");
    // Pointers are compared: the function must give the method's own object and not a copy.
    EXPECT_EQ(engine.R.FindFuncFce("TrhKorekceFce")(&stack), m->Data.GetDataObject("Korekce"));
    ResetReportState();
}

}  // namespace
