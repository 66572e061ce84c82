// Merges of small templates written for the tests; the report is read back by the
// word-processor layer and its plain text compared.
#include "QXReporter.h"

#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXReportCatalog.h"
#include "Streams.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <gtest/gtest.h>

#include <cmath>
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
        TSouborProfilu &c = *R.Catalogue;
        const int32_t t = c.pridejSablonu(name);
        TVariantaSablony v;
        v.id = c.varianty.getFreeId(false);
        v.jmeno = "Standard";
        v.idSablony = t;
        v.rtf = ReadFile(file);
        ASSERT_FALSE(v.rtf->empty()) << file;
        const int32_t vid = v.id;
        c.varianty.Insert(std::move(v));
        ++c.pocetSysVariant;
        c.profily.Items()[0].varianty[t] = vid;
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
                                 "I: \xFD\xFD\xA8\xFD\n"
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

} // namespace
