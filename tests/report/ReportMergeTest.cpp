// Merges of small templates written for the tests; the report is read back by the
// word-processor layer and its plain text compared.
#include "QXReporter.h"

#include "Golden.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXException.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXReportCatalog.h"
#include "Streams.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <fstream>
#include <sstream>

namespace {

DataItem gRowItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_R_ROW("DC_R_ROW", 1, gRowItems);

DataItem gDataItems[] = {
    {"x", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"m", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Plocha", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Dluh", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Pocet", QX_WORD, 0, 0, 0, true, nullptr},
    {"Nula", QX_WORD, 0, 0, 0, true, nullptr},
    {"r", QX_DWORD, 0, 0, 0, true, nullptr},
    {"K", QX_DWORD, 0, 0, 0, true, nullptr},
    {"O", QX_DWORD, 0, 0, 0, true, nullptr},
    {"B", QX_DWORD, 0, 0, 0, true, nullptr},
    {"Typ", QX_DWORD, 0, 0, 0, true, nullptr},
    {"i", QX_INT32, 0, 0, 0, true, nullptr},
    {"Ano", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Nic", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Sablona", QX_STRING, 0, 0, 0, true, nullptr},
    {"Rows", QX_LIST, &DC_R_ROW, 0, 0, true, nullptr},
    {"Prazdny", QX_LIST, &DC_R_ROW, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_R_DATA("DC_R_DATA", 1, gDataItems);

std::string ReadFile(const std::string &name)
{
    const std::string here = __FILE__;
    std::ifstream f(here.substr(0, here.rfind('/')) + "/data/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A loop function counting 1..n, n being its argument; it answers "N".
uint32_t gN = 0;
void *Cisla(TForFceMode mode, TForItem *loop, const char *name, unsigned char &type, TDataStack *)
{
    switch (mode) {
    case ffmStart:
        loop->Count = std::atoi(loop->ArgName);
        loop->Index = 0;
        return nullptr;
    case ffmNext:
        ++loop->Index;
        return nullptr;
    case ffmName:
        if (std::strcmp(name, "N") != 0)
            return nullptr;
        gN = static_cast<uint32_t>(loop->Index + 1);
        type = QX_DWORD;
        return &gN;
    }
    return nullptr;
}

int gExtraCalls = 0;
TQXDataClassObject *gExtra = nullptr;
// When set, the function asks the engine for a second report in the middle of a merge.
TQXReporter *gNested = nullptr;
bool gNestedGotReport = false;
TQXDataObject *Extra(TDataStack *)
{
    ++gExtraCalls;
    if (gNested)
        gNestedGotReport = gNested->ProcessTemplates("Tok") != nullptr;
    return gExtra;
}

class ReportMergeTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        RegisterQXList();
        TQXDataClass::RegisterDataClass(&DC_R_ROW);
        TQXDataClass::RegisterDataClass(&DC_R_DATA);
        R.Catalogue = std::make_unique<TSouborProfilu>();
        R.Catalogue->pridejProfil("Standard", false);
        R.SetIdProfilu(R.Catalogue->profily.Items()[0].id);
        R.Symbols.Cur = ",-";
        R.SetIndexMask("An .a .)1 ))");
        R.InsertForFce(&Cisla, "CISLA");
        R.InsertFuncFce(&Extra, "Extra");
        extra.SetString("Nazev", "F");
        gExtra = &extra;
        gExtraCalls = 0;

        data.SetDouble("x", 1234567.891);
        data.SetDouble("m", 1500);
        data.SetDouble("Plocha", 123.45);
        data.SetDouble("Dluh", 0);
        data.SetWord("Pocet", 3);
        data.SetWord("Nula", 0);
        data.SetDword("r", 1994);
        data.SetDword("K", 2);
        data.SetDword("O", 3);
        data.SetDword("B", 1);
        data.SetDword("Typ", 4);
        data.SetInt32("i", -3);
        data.SetBool("Ano", true);
        data.SetBool("Nic", false);
        data.SetString("Nazev", "dům"_cz);
        data.SetString("Sablona", "Hlavicka");
        TQXList *rows = data.GetList("Rows");
        for (const char *n : {"a", "b", "c"}) {
            auto *row = new TQXDataClassObject(&DC_R_ROW);
            row->SetString("Nazev", n);
            rows->Insert(row);
        }
    }

    void AddTemplate(const char *name, const std::string &file)
    {
        const std::string rtf = ReadFile(file);
        ASSERT_FALSE(rtf.empty()) << file;
        AddTemplateRtf(name, rtf);
    }

    // A template given as the body of an RTF document (Arial, Windows-1250).
    void AddTemplateBody(const char *name, const std::string &body)
    {
        AddTemplateRtf(name, "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n" + body + "}");
    }

    void AddTemplateRtf(const char *name, const std::string &rtf)
    {
        TSouborProfilu &c = *R.Catalogue;
        const int32_t t = c.pridejSablonu(name);
        TVariantaSablony v;
        v.id = c.varianty.getFreeId(false);
        v.jmeno = "Standard";
        v.idSablony = t;
        v.rtf = rtf;
        const int32_t vid = v.id;
        c.varianty.Insert(std::move(v));
        ++c.pocetSysVariant;
        c.profily.Items()[0].varianty[t] = vid;
    }

    // The whole report as RTF; empty when there is none.
    std::string MergeRtf(const char *name)
    {
        R.InsertDataObj(&data);
        std::unique_ptr<TMemoryStream> s = R.ProcessTemplates(name);
        EXPECT_EQ(R.DataStack.Count(), 0);
        return s ? std::string(s->Memory(), static_cast<size_t>(s->Size())) : std::string();
    }

    // The report's paragraphs as plain text, one per line.
    std::string Merge(const char *name, TWPDocument *out = nullptr)
    {
        R.InsertDataObj(&data);
        std::unique_ptr<TMemoryStream> s = R.ProcessTemplates(name);
        EXPECT_EQ(R.DataStack.Count(), 0);
        if (!s)
            return "<null: " + R.LastError().ToAnsiString() + ">";
        TWPDocument doc;
        ReadRtf(s->Memory(), static_cast<size_t>(s->Size()), doc);
        std::string text = DocumentToText(doc);
        for (size_t i; (i = text.find("\r\n")) != std::string::npos;)
            text.replace(i, 2, "\n");
        if (out)
            *out = doc;
        return text;
    }

    TQXReporter R;
    TQXDataClassObject data{&DC_R_DATA};
    TQXDataClassObject extra{&DC_R_ROW};
};

TEST_F(ReportMergeTest, FieldsWithFormatsSuffixesIndexesChecksAndSymbols)
{
    AddTemplate("Pole", "fields.rtf");
    const std::string expected = "A: 1 234 567,89\n"
                                 "B: 1 500,-\n"
                                 "C: 3 roky, let\n"
                                 "D: MCMXCIV\n"
                                 "E: c.1) c) B.\n"
                                 "F: 123,45 m2\n"
                                 "G: "
                                 + std::string("DŮM Dům"_cz) +
                                 "\n"
                                 "H: x\n"
                                 "I: [x][x][ ][x]\n" // Wingdings check boxes as the text shows them
                                 "J: 2x3,5\n"
                                 "K: - 3/-3/-0003/-0 003\n";
    EXPECT_EQ(Merge("Pole").substr(0, expected.size()), expected);
}

TEST_F(ReportMergeTest, JoinTextDigitsAreSuperscript)
{
    AddTemplate("Pole", "fields.rtf");
    TWPDocument doc;
    Merge("Pole", &doc);
    const TWPParagraph *f = nullptr;
    for (const auto &p : doc.Paragraphs())
        if (p->Text.rfind("F: ", 0) == 0)
            f = p.get();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->Text, "F: 123,45 m2");
    EXPECT_TRUE(f->Attrs.back().Style & afsSuper);
    EXPECT_FALSE(f->Attrs[f->Text.size() - 2].Style & afsSuper);
    // The value keeps the command's font (Times New Roman), mapped into the report.
    EXPECT_EQ(doc.FontName(f->Attrs[4].FontNr), "Times New Roman");
}

TEST_F(ReportMergeTest, ConditionsLoopsCallbacksFunctionsAndMarks)
{
    AddTemplate("Tok", "flow.rtf");
    const std::string expected = "Ano konec\n"
                                 "Dal\n"
                                 "1. a, 2. b, 3. c.\n"
                                 "3\n"
                                 "1F;2F;3F;\n"
                                 "Spojeno\n"
                                 "Znacky\n";
    EXPECT_EQ(Merge("Tok").substr(0, expected.size()), expected);
    // The function's object is popped at every endfor, so each pass calls it afresh.
    EXPECT_EQ(gExtraCalls, 3);
}

TEST_F(ReportMergeTest, ElseBranchWhenConditionIsFalse)
{
    AddTemplate("Tok", "flow.rtf");
    data.SetBool("Ano", false);
    EXPECT_EQ(Merge("Tok").substr(0, 10), "Ne konec\nD");
}

TEST_F(ReportMergeTest, IncludesByNameAndByItemMissingOneIsAWarning)
{
    AddTemplate("Hlavni", "include.rtf");
    AddTemplate("Hlavicka", "hlavicka.rtf");
    const std::string text = Merge("Hlavni");
    EXPECT_NE(text.find("Pred\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Hlavicka 3"), std::string::npos) << text;
    EXPECT_NE(text.find("Mezi"), std::string::npos) << text;
    EXPECT_NE(text.find("Po"), std::string::npos) << text;
    size_t count = 0;
    for (size_t i = 0; (i = text.find("Hlavicka 3", i)) != std::string::npos; ++i)
        ++count;
    EXPECT_EQ(count, 2u) << text;
    ASSERT_EQ(R.Warnings().size(), 1u);
    EXPECT_NE(R.Warnings()[0].ToAnsiString().find("Chybi"), std::string::npos);
}

// Every include lets the windows process their messages. A report asked for from there
// gets nothing, and the running one keeps its own warnings: the missing include is named.
TEST_F(ReportMergeTest, ReportAskedForWhileMessagesAreProcessedLeavesTheRunningOneWhole)
{
    AddTemplate("Hlavicka", "hlavicka.rtf");
    AddTemplateBody("Tri", R"(\pard\plain {\v include(Hlavicka)}\par {\v include(Chybi)}\par {\v include(Hlavicka)}\par Konec{\v endtemplate}\par)");
    int rounds = 0;
    bool nestedReport = false;
    R.ProcessMessages = [&] {
        ++rounds;
        nestedReport = nestedReport || R.ProcessTemplates("Hlavicka") != nullptr;
    };
    const std::string text = Merge("Tri");
    R.ProcessMessages = nullptr;
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(nestedReport);
    EXPECT_NE(text.find("Konec"), std::string::npos) << text;
    ASSERT_EQ(R.Warnings().size(), 1u);
    EXPECT_NE(R.Warnings()[0].ToAnsiString().find("Chybi"), std::string::npos) << R.Warnings()[0].ToAnsiString();
}

TEST_F(ReportMergeTest, IncludeOfItselfStopsWithAClearError)
{
    AddTemplate("Kruh", "kruh.rtf");
    R.InsertDataObj(&data);
    try {
        R.ProcessTemplates("Kruh");
        FAIL() << "no exception";
    } catch (const EQXException &e) {
        EXPECT_EQ(e.Message(), TQXString("Šablony jsou do sebe vloženy příliš hluboko (více než 32 úrovní): „Kruh“."_cz));
    }
    EXPECT_FALSE(R.Busy);
    EXPECT_EQ(R.DataStack.Count(), 0);
}

// The table cells of a report: their texts, row numbers and the tables they belong to.
struct TCells {
    std::vector<std::string> Texts;
    std::vector<int32_t> Rows;
    std::set<int32_t> Tables;
};

TCells CellsOf(const TWPDocument &doc)
{
    TCells c;
    for (const auto &p : doc.Paragraphs())
        if (p->HasCell) {
            c.Texts.push_back(p->Text);
            c.Rows.push_back(p->Cell.Row);
            c.Tables.insert(p->Cell.TableNr);
        }
    return c;
}

TEST_F(ReportMergeTest, TableRowIsMirroredOncePerElement)
{
    AddTemplate("Tabulka", "table.rtf");
    TWPDocument doc;
    const std::string text = Merge("Tabulka", &doc);
    EXPECT_EQ(text.substr(0, 8), "Tabulka\n");
    const TCells cells = CellsOf(doc);
    EXPECT_EQ(cells.Texts, (std::vector<std::string>{"1", "a", "2", "b", "3", "c"}));
    EXPECT_EQ(cells.Rows, (std::vector<int32_t>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(cells.Tables.size(), 1u);
    EXPECT_NE(text.find("Pod tabulkou"), std::string::npos);
    // endfor-: the paragraphs copied for the last pass keep with what follows (the cell
    // that closes the row takes its properties again from the template when the row ends).
    std::vector<bool> keep;
    for (const auto &p : doc.Paragraphs())
        if (p->HasCell)
            keep.push_back(p->Props.Flags & paprKeepN);
    EXPECT_EQ(keep, (std::vector<bool>{false, false, false, false, true, false}));
}

TEST_F(ReportMergeTest, OneColumnRowRepeatedByALoopGivesOneRowPerElement)
{
    AddTemplate("Seznam", "table1.rtf");
    TWPDocument doc;
    const std::string text = Merge("Seznam", &doc);
    const TCells cells = CellsOf(doc);
    EXPECT_EQ(cells.Texts, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(cells.Rows, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(cells.Tables.size(), 1u);
    EXPECT_NE(text.find("Konec"), std::string::npos);
}

TEST_F(ReportMergeTest, MissingTemplateProfileOrVariantIsReported)
{
    EXPECT_EQ(Merge("Nic"), "<null: " + std::string("Šablona „Nic“ není v katalogu výstupních šablon."_cz) + ">");
    R.Catalogue->pridejSablonu("Prazdna");
    EXPECT_EQ(Merge("Prazdna"),
              "<null: " + std::string("Profil Standard nemá pro šablonu Prazdna zvolenou variantu."_cz) + ">");
    TQXMessageSinkGuard quiet([](const TQXString &, const TQXString &, unsigned) { return IDOK; });
    R.SetIdProfilu(4711);
    AddTemplate("Pole", "fields.rtf");
    EXPECT_EQ(Merge("Pole"), "<null: " + std::string("Není zvolen profil výstupních šablon."_cz) + ">");
}

TEST_F(ReportMergeTest, MergeFromInsideACallbackGetsNullAndTheRunningOneGoesOn)
{
    AddTemplate("Tok", "flow.rtf");
    gNested = &R;
    gNestedGotReport = true;
    const std::string text = Merge("Tok");
    gNested = nullptr;
    EXPECT_FALSE(gNestedGotReport);
    EXPECT_NE(text.find("1F;2F;3F;"), std::string::npos) << text;
}

// However a template is unbalanced, the merge leaves nothing on the data stack (Merge
// checks it), so the next report cannot read the caller's objects after they are gone.
// Another profile chosen takes effect at the next report: the templates loaded under the
// former profile are not merged again.
TEST_F(ReportMergeTest, AnotherProfileMergesItsOwnVariantAtOnce)
{
    AddTemplateBody("Tok", R"(\pard\plain Jedna{\v endtemplate}\par)");
    TSouborProfilu &c = *R.Catalogue;
    const int32_t first = c.profily.Items()[0].id;
    ASSERT_TRUE(c.pridejProfil("Druhy", false));
    const int32_t t = c.sablony.getIdForName("Tok");
    TVariantaSablony v;
    v.id = c.varianty.getFreeId(false);
    v.jmeno = "Kratka";
    v.idSablony = t;
    v.rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n\\pard\\plain Dva{\\v endtemplate}\\par}";
    const int32_t variant = v.id;
    c.varianty.Insert(std::move(v));
    ++c.pocetSysVariant;
    int32_t second = 0;
    for (auto &p : c.profily.Items())
        if (p.jmeno == "Druhy") {
            p.varianty[t] = variant;
            second = p.id;
        }
    ASSERT_NE(second, 0);
    const struct {
        int32_t Profile;
        const char *Text;
    } steps[] = {{first, "Jedna"}, {second, "Dva"}, {second, "Dva"}, {first, "Jedna"}};
    for (const auto &step : steps) {
        R.SetIdProfilu(step.Profile);
        EXPECT_EQ(Merge("Tok").substr(0, std::strlen(step.Text)), step.Text) << step.Profile;
    }
}

TEST_F(ReportMergeTest, UnbalancedTemplatesLeaveTheStackAsTheyFoundIt)
{
    struct {
        const char *Body;
        const char *Text;
    } const cases[] = {
        {R"(\pard\plain {\v if(Ano)}a{\v else}b{\v endtemplate}\par)", "a"},
        {R"(\pard\plain {\v if(Nic)}a{\v else}b{\v endtemplate}\par)", "b"},
        // No loop: the name is the caller's item.
        {R"(\pard\plain {\v for(R, Rows)}{\v [Nazev]}{\v endtemplate}\par)", "dům"_cz},
        {R"(\pard\plain {\v for(R, Rows)}{\v if(Ano)}{\v [Nazev]}{\v endfor}{\v endif}{\v endtemplate}\par)", "abc"},
        {R"(\pard\plain {\v if(Ano)}{\v for(R, Rows)}{\v [Nazev]}{\v endif}{\v endfor}{\v endtemplate}\par)", "abc"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const std::string name = "Nevyvazena" + std::to_string(n++);
        AddTemplateBody(name.c_str(), c.Body);
        EXPECT_EQ(Merge(name.c_str()).substr(0, std::strlen(c.Text)), c.Text) << c.Body;
        EXPECT_EQ(R.DataStack.Count(), 0) << c.Body;
    }
    // The caller's object of the last merge is gone: a report without data finds nothing.
    AddTemplateBody("Prazdna", R"(\pard\plain [{\v [Nazev]}]{\v endtemplate}\par)");
    std::unique_ptr<TMemoryStream> s = R.ProcessTemplates("Prazdna");
    ASSERT_TRUE(s);
    TWPDocument doc;
    ReadRtf(s->Memory(), static_cast<size_t>(s->Size()), doc);
    EXPECT_EQ(DocumentToText(doc).substr(0, 2), "[]");
}

// Merges that would never end: each stops, with the depth error or with the text.
TEST_F(ReportMergeTest, IncludesThatWouldNeverEndStop)
{
    // The endif pops the include frame each time round: only a count of its own sees the depth.
    AddTemplateBody("Sama", R"(\pard\plain {\v endif}S{\v include(Sama)}{\v endtemplate}\par)");
    R.InsertDataObj(&data);
    EXPECT_THROW(R.ProcessTemplates("Sama"), EQXException);
    EXPECT_EQ(R.DataStack.Count(), 0);
    EXPECT_FALSE(R.Busy);

    // A for without endfor in an included template opens no loop, so its endtemplate
    // returns to the including one once.
    AddTemplateBody("Hlavni", R"(\pard\plain A{\v include(Vnitrni)}\par B{\v endtemplate}\par)");
    AddTemplateBody("Vnitrni", R"(\pard\plain {\v for(R, Rows)}x\par{\v endtemplate}\par)");
    const std::string text = Merge("Hlavni");
    EXPECT_EQ(text.substr(0, 5), "Ax\nB") << text;
}

// Scans during loading and merging only move forward.
TEST_F(ReportMergeTest, DamagedCommandTextsAndHandWrittenMarkersDoNotLoop)
{
    // A NUL byte at the start of a hidden run: the run stays as text, the command after it works.
    AddTemplateBody("Nula", R"(\pard\plain a{\v \'00[Nazev]}b{\v endtemplate}\par)");
    const std::string text = Merge("Nula");
    EXPECT_EQ(text.substr(0, 1), "a") << text;
    EXPECT_NE(text.find(std::string("dům"_cz) + "b"), std::string::npos) << text;

    // A marker written by hand with the code of another template's else (number 1: "\"!!!!"
    // is 0 + 1 in the marker code) is text, not a jump into that template.
    AddTemplateBody("Vetev", R"(\pard\plain {\v if(Ano)}Ano{\v else}Ne{\v endif}{\v endtemplate}\par)");
    ASSERT_EQ(Merge("Vetev").substr(0, 3), "Ano");
    AddTemplateBody("Rucni", R"(\pard\plain P{\*\vmmark\vmnum900\vmkind5\vmchar64 "!!!!}Q{\v endtemplate}\par)");
    const std::string hand = Merge("Rucni");
    EXPECT_EQ(hand.find("Ne"), std::string::npos) << hand;
    EXPECT_NE(hand.find("Q"), std::string::npos) << hand;
}

// Linking stays inside one template; a template that cannot be loaded leaves nothing behind.
TEST_F(ReportMergeTest, TemplatesAreLinkedAndDroppedOneByOne)
{
    AddTemplateBody("Otevrena", R"(\pard\plain {\v if(Nic)}skryto{\v endtemplate}\par)");
    AddTemplateBody("Zavira", R"(\pard\plain {\v endif}Z{\v endtemplate}\par)");
    EXPECT_EQ(Merge("Otevrena").substr(0, 6), "skryto");
    EXPECT_EQ(Merge("Zavira").substr(0, 1), "Z");
    // The later endif did not close the earlier if.
    EXPECT_EQ(Merge("Otevrena").substr(0, 6), "skryto");

    AddTemplateBody("BezKonce", R"(\pard\plain {\v [Nazev]} bez konce\par)");
    const int32_t before = R.TemplateStore.GetCharCount(true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Merge("BezKonce"),
                  "<null: " + std::string("Šablona „BezKonce“ nemá příkaz endtemplate."_cz) + ">");
    EXPECT_EQ(R.TemplateStore.GetCharCount(true), before);
    EXPECT_EQ(Merge("Zavira").substr(0, 1), "Z");
}

// A name may contain "/"; a backslash still separates a path.
TEST_F(ReportMergeTest, TemplateNamesWithSlashAreFound)
{
    AddTemplateBody("Posudky/Titul", R"(\pard\plain Titul{\v endtemplate}\par)");
    EXPECT_EQ(Merge("Posudky/Titul").substr(0, 5), "Titul");
    AddTemplateBody("Titul", R"(\pard\plain Jen titul{\v endtemplate}\par)");
    EXPECT_EQ(Merge("C:\\Sablony\\Titul").substr(0, 9), "Jen titul");
}

// The page setup and header of a report are its main template's, however often it runs
// and whatever was loaded since.
TEST_F(ReportMergeTest, PageSetupComesFromTheMainTemplateEveryTime)
{
    AddTemplateBody("Sirka", R"(\paperw16838\paperh11906\landscape\margl1000 {\header \pard\plain Hlava\par}
\pard\plain S{\v include(Vyska)}{\v endtemplate}\par)");
    AddTemplateBody("Vyska", R"(\paperw11906\paperh16838\margl2000 {\header \pard\plain Jina\par}
\pard\plain V{\v endtemplate}\par)");
    for (int pass = 0; pass < 2; ++pass) {
        TWPDocument doc;
        Merge("Sirka", &doc);
        EXPECT_TRUE(doc.Page.Landscape) << pass;
        EXPECT_EQ(doc.Page.Width, 16838) << pass;
        EXPECT_EQ(doc.Page.MarginLeft, 1000) << pass;
        std::string header;
        for (const auto &[kind, block] : doc.HeaderFooter)
            for (const auto &p : block)
                header += p->Text;
        EXPECT_EQ(header, "Hlava") << pass;
    }
}

// An included part goes on in the paragraph the include stands in; the character after
// the include (normally its paragraph break) is the included template's to give.
TEST_F(ReportMergeTest, IncludeInsideALineLeavesNoEmptyParagraph)
{
    AddTemplateBody("Radek", R"(\pard\plain x\par{\v endtemplate}\par)");
    AddTemplateBody("Slovo", R"(\pard\plain x{\v endtemplate}\par)");
    // as the editor writes a user's template: the endtemplate on the text's last line
    AddTemplateRtf("AP", "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
                         "{\\stylesheet{\\s0\\f0\\fs20 Normal;}}\\paperw11906\\paperh16838\n"
                         "\\pard\\plain\\s0\\f0\\fs20 AP{\\v\\f0\\fs20 endtemplate}\\par\n}");
    AddTemplateBody("P", R"(\pard\plain P{\v endtemplate}\par)");
    struct {
        const char *Body;
        const char *Text;
    } const cases[] = {
        {R"(\pard\plain A {\v include(Radek)} B\par C{\v endtemplate}\par)", "A x\nB\nC"},
        {R"(\pard\plain A\par{\v include(Radek)}\par C{\v endtemplate}\par)", "A\nx\nC"},
        {R"(\pard\plain A {\v include(Slovo)} B\par C{\v endtemplate}\par)", "A xB\nC"},
        // On a line of its own, an included text without a break of its own still stands
        // between its neighbours, as a user's template written in the editor has it.
        {R"(\pard\plain H1 42V7\par\pard\plain {\v include(AP)}\par\pard\plain CD\par C{\v endtemplate}\par)",
         "H1 42V7\nAP\nCD\nC"},
        {R"(\pard\plain A\par\pard\plain {\v include(P)}\par\pard\plain Konec{\v endtemplate}\par)", "A\nP\nKonec"},
        {R"(\pard\plain {\v include(P)}\par\pard\plain Konec{\v endtemplate}\par)", "P\nKonec"},
        {R"(\pard\plain A\par\pard\plain {\v include(Slovo)}\par\pard\plain {\v include(Slovo)}\par B{\v endtemplate}\par)",
         "A\nx\nx\nB"},
        // ...and one that ends with its own break gives it once, as before.
        {R"(\pard\plain A\par\pard\plain {\v include(Radek)}\par\pard\plain {\v include(Radek)}\par B{\v endtemplate}\par)",
         "A\nx\nx\nB"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const std::string name = "Vklada" + std::to_string(n++);
        AddTemplateBody(name.c_str(), c.Body);
        EXPECT_EQ(Merge(name.c_str()), c.Text) << c.Body;
    }
}

} // namespace

namespace {

// The superscript notation is read in the program's own texts (here: an object a report
// function made) and nowhere else: a user's braces print as typed.
TEST_F(ReportMergeTest, SuperscriptNotationOnlyInTheProgramsOwnTexts)
{
    AddTemplateBody("Jednotky", R"(\pard\plain {\v [Nazev]}|{\v func(Extra)}{\v [Nazev]}{\v endtemplate}\par)");
    data.SetString("Nazev", "Stav {viz prilohu} dobry");
    extra.SetString("Nazev", "m{\\super 2}");
    TWPDocument doc;
    EXPECT_EQ(Merge("Jednotky", &doc), "Stav {viz prilohu} dobry|m2");
    const TWPParagraph &p = *doc.Par(0);
    ASSERT_EQ(p.Text, "Stav {viz prilohu} dobry|m2");
    EXPECT_TRUE(p.Attrs.back().Style & afsSuper);
    for (size_t i = 0; i + 1 < p.Text.size(); ++i)
        EXPECT_FALSE(p.Attrs[i].Style & afsSuper) << i;
}

} // namespace

namespace {

// The natural shape of a repeated row: header and data row in one table, the for at the
// end of the header's last cell, the endfor in the data row's last cell. Every pass is one
// whole row under the header.
TEST_F(ReportMergeTest, LoopedRowUnderAHeaderRowStaysWhole)
{
    AddTemplateBody("Hlava", R"(\pard\plain Nad\par
\trowd\cellx2000\cellx4000\pard\plain\intbl Cislo\cell Nazev{\v for(R, Rows)}\cell\row
\trowd\cellx2000\cellx4000\pard\plain\intbl {\v [R]}\cell {\v [Nazev]}{\v endfor}\cell\row
\pard\plain Pod{\v endtemplate}\par)");
    TWPDocument doc;
    const std::string text = Merge("Hlava", &doc);
    const TCells cells = CellsOf(doc);
    EXPECT_EQ(cells.Texts, (std::vector<std::string>{"Cislo", "Nazev", "1", "a", "2", "b", "3", "c"}));
    EXPECT_EQ(cells.Rows, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(cells.Tables.size(), 1u);
    EXPECT_NE(text.find("Pod"), std::string::npos) << text;
}

} // namespace

namespace {

// Parts of a report that change from run to run (none are written today; a generator or
// information group would be) are cut out before comparing.
std::string NormalisedRtf(std::string rtf)
{
    for (const char *group : {"{\\*\\generator", "{\\info"}) {
        for (size_t at; (at = rtf.find(group)) != std::string::npos;) {
            int depth = 0;
            size_t end = at;
            for (; end < rtf.size(); ++end) {
                if (rtf[end] == '\\') {
                    ++end;
                } else if (rtf[end] == '{') {
                    ++depth;
                } else if (rtf[end] == '}' && --depth == 0) {
                    break;
                }
            }
            rtf.erase(at, end + 1 - at);
        }
    }
    for (size_t at; (at = rtf.find("\r\n")) != std::string::npos;)
        rtf.replace(at, 2, "\n");
    return rtf;
}

// Compares the whole report with tests/report/data/golden/<name>.rtf.
void ExpectGolden(const std::string &name, const std::string &rtf)
{
    const std::string here = __FILE__;
    const std::string path = here.substr(0, here.rfind('/')) + "/data/golden/" + name + ".rtf";
    EXPECT_TRUE(testsupport::MatchesGolden(path, NormalisedRtf(rtf))) << "report " << name;
}

// A picture of a template named after a file item is the frame of that item's picture: the
// picture fits into it keeping its proportions; an empty file, an item that is no file or
// no item at all leave nothing in its place.
TEST_F(ReportMergeTest, TemplatePictureNamedAfterAFileTakesItsPicture)
{
    static DataItem items[] = {
        {"Foto", QX_FILE, 0, 0, 0, true, nullptr},
        {"Prazdna", QX_FILE, 0, 0, 0, true, nullptr},
        {},
    };
    static TQXDataClass cls("DC_R_FOTO", 1, items);
    TQXDataClassObject photo(&cls);
    // a PNG head says 600 x 300 pixels: wider than the frame is high
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x58\0\0\x01\x2c\x08\x02\0\0\0\0\0\0\0", 33);
    TQXFile *&file = photo.GetFile("Foto");
    if (!file)
        file = new TQXFile();
    file->GetFile().WriteBuffer(png.data(), static_cast<int64_t>(png.size()));
    file->ChangeName("dum.png");
    auto frame = [](const char *name) {
        return std::string("{\\*\\shppict{\\pict{\\*\\vmobj\\vmtag999 ") + name + "}\\picwgoal3000\\pichgoal3000}}";
    };
    AddTemplateBody("Fotky", "\\pard\\plain A" + frame("Foto") + "B" + frame("Prazdna") + "C" + frame("Nazev") + "D" +
                                 frame("Nikde") + "E{\\v endtemplate}\\par");
    R.InsertDataObj(&photo);
    TWPDocument doc;
    EXPECT_EQ(Merge("Fotky", &doc), "ABCDE");
    ASSERT_GE(doc.CountParagraphs(), 1);
    EXPECT_EQ(doc.Par(0)->Text, std::string("A") + WPObjectChar + "BCDE") << "the picture in the first frame's place";
    ASSERT_EQ(doc.Objects.size(), 1u);
    const TWPObject &o = doc.Objects.begin()->second;
    EXPECT_EQ(o.Type, "PNG");
    EXPECT_EQ(o.Data, png);
    EXPECT_EQ(o.Width, 3000);
    EXPECT_EQ(o.Height, 1500);
}

// Whole merged reports, byte for byte: fonts, colours, paragraph and table properties,
// character attributes and the values, as the word-processor layer writes them.
TEST_F(ReportMergeTest, WholeReportsMatchTheGoldenFiles)
{
    AddTemplate("Pole", "fields.rtf");
    AddTemplate("Tok", "flow.rtf");
    AddTemplate("Tabulka", "table.rtf");
    AddTemplate("Hlavni", "include.rtf");
    AddTemplate("Hlavicka", "hlavicka.rtf");
    for (const char *name : {"Pole", "Tok", "Tabulka", "Hlavni"}) {
        const std::string rtf = MergeRtf(name);
        ASSERT_FALSE(rtf.empty()) << name << ": " << R.LastError().ToAnsiString();
        ExpectGolden(name, rtf);
    }
}

} // namespace
