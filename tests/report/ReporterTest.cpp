/*
 * Tests the report engine from single values up to whole templates. The data stack tests look
 * names up through pushed objects and loop frames, purge those frames and build index numbers from
 * the values found. Others decode a command and hand it, with a typed value, to the functions that
 * form text, choose a suffix word or judge a condition. The template tests fill an in-memory
 * catalogue, load RTF from it and check the markers and the links between commands. The data class
 * defined here is shared by the stack tests and has to be registered before its items are used.
 */
#include "QXReporter.h"

#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXReportCatalog.h"
#include "Streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// L holds a list of the same class, so a test can fill it with further DC_S_ITEM objects. The
// other items give one slot for each value type that the lookups read.
DataItem gItems[] = {
    {"Name", QX_STRING, 0, 0, 0, true, nullptr},
    {"IS_FIRST", QX_BOOL, 0, 0, 0, true, nullptr},
    {"L", QX_LIST, "DC_S_ITEM", 0, 0, true, nullptr},
    {"D", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"W", QX_DWORD, 0, 0, 0, true, nullptr},
    {"I", QX_INT32, 0, 0, 0, true, nullptr},
    {"E", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_S_ITEM("DC_S_ITEM", 1, gItems);

// The tests push the addresses of a and b, sometimes the same one several times, so stack entries
// refer to objects that the fixture owns.
class DataStackTest : public testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each test of this fixture, so the registrations are repeated within
        // one process and have to tolerate that.
        RegisterQXDataObject();
        RegisterQXList();
        TQXDataClass::RegisterDataClass(&DC_S_ITEM);
        a.SetString("Name", "A");
        b.SetString("Name", "B");
    }
    // For a string item FindData returns the address of the slot, and the slot holds a TQXString
    // pointer. Hence two dereferences; p must not be null.
    static TQXString NameOf(void *p) { return **static_cast<TQXString **>(p); }
    void PushFrame(DSITyp kind)
    {
        auto e = std::make_unique<TDataStackItem>();
        e->Kind = kind;
        if (kind == dsiFor)
            e->ForItem = std::make_unique<TForItem>();
        s.Insert(std::move(e));
    }
    // Gives one letter per stack entry, starting at index 0, which is the newest: pushing a, an if
    // frame, a and a reads "ddid". The letters are picked by the numeric value of Kind, so the
    // string must keep the order of the DSITyp enumerators.
    std::string Kinds()
    {
        std::string k;
        for (int32_t i = 0; i < s.Count(); ++i)
            k += "dfie"[s.Item(i)->Kind];
        return k;
    }
    TDataStack s;
    TQXDataClassObject a{&DC_S_ITEM}, b{&DC_S_ITEM};
};

TEST_F(DataStackTest, TopmostObjectWinsAndTrueFalseAreTheLastResort)
{
    s.InsertDataObj(&a);
    s.InsertDataObj(&b);
    unsigned char type = 0;
    EXPECT_EQ(NameOf(s.FindData("Name", type)), "B");
    EXPECT_EQ(type, QX_STRING);
    // FindData reports the type through this argument. Resetting it keeps the QX_STRING of the
    // previous lookup from being taken for a result of the next one.
    type = 0;
    EXPECT_EQ(s.FindData("Nic", type), nullptr);
    EXPECT_EQ(type, 0);
    type = 0;
    EXPECT_TRUE(*static_cast<bool *>(s.FindData("true", type)));
    EXPECT_EQ(type, QX_BOOL);
    EXPECT_FALSE(*static_cast<bool *>(s.FindData("false", type)));
}

TEST_F(DataStackTest, DefaultLoopAnswersItsPseudoItems)
{
    TQXList *list = a.GetList("L");
    for (int i = 0; i < 3; ++i)
        list->Insert(new TQXDataClassObject(&DC_S_ITEM));
    // The object says true here, so the false expected later can only have come from the loop.
    a.SetBool("IS_FIRST", true);
    s.InsertDataObj(&a);
    TForItem loop;
    loop.ArgName = "L";
    loop.LoopName = "Obj";
    unsigned char type = 0;
    // The start call comes before the loop has a frame of its own: it finds "L" through the object
    // already on the stack, stores the element count in loop and returns the first element.
    void *first = DefaultForFce(ffmStart, &loop, nullptr, type, &s);
    EXPECT_EQ(first, list->GetItem(0));
    EXPECT_EQ(loop.Count, 3);
    auto frame = std::make_unique<TDataStackItem>();
    frame->Kind = dsiFor;
    frame->ForFce = &DefaultForFce;
    // The frame gets a copy of loop, so from here on the position advances in the copy, reached
    // through f. The pointer stays valid after the move because only ownership of the frame
    // changes hands.
    frame->ForItem = std::make_unique<TForItem>(loop);
    TForItem *f = frame->ForItem.get();
    s.Insert(std::move(frame));
    // One step moves from the first to the second of three elements. INDEX counts from zero and
    // gives 1, while the loop's own name, Obj, counts from one and gives 2.
    DefaultForFce(ffmNext, f, nullptr, type, &s);
    auto boolOf = [&](const char *n) { unsigned char t = 0; return *static_cast<bool *>(s.FindData(n, t)); };
    auto dwordOf = [&](const char *n) { unsigned char t = 0; return *static_cast<uint32_t *>(s.FindData(n, t)); };
    EXPECT_FALSE(boolOf("IS_FIRST")); // the loop answers before the object below it
    EXPECT_FALSE(boolOf("IS_LAST"));
    EXPECT_EQ(dwordOf("COUNT"), 3u);
    EXPECT_EQ(dwordOf("INDEX"), 1u);
    EXPECT_EQ(dwordOf("Obj"), 2u);

    TForItem one;
    // With a single element and the position still at its start, the same element is first, last
    // and only.
    one.Count = 1;
    for (const char *n : {"IS_FIRST", "IS_LAST", "IS_ONLY_ONE"})
        EXPECT_TRUE(*static_cast<bool *>(DefaultForFce(ffmName, &one, n, type, &s))) << n;
    // Something that is no list loops over nothing.
    TForItem bad;
    // The name is found on the stack, but as a string.
    bad.ArgName = "Name";
    EXPECT_EQ(DefaultForFce(ffmStart, &bad, nullptr, type, &s), nullptr);
    EXPECT_EQ(bad.Count, 0);
}

TEST_F(DataStackTest, PurgeStopsAtTheNearestFrame)
{
    s.InsertDataObj(&a);
    PushFrame(dsiIf);
    s.InsertDataObj(&a);
    s.InsertDataObj(&a);
    EXPECT_EQ(Kinds(), "ddid");
    // Everything down to the nearest frame goes, and with this argument the frame goes too: "ddid"
    // loses d, d and i. The object below the frame stays.
    s.PurgeDataStack(4);
    EXPECT_EQ(Kinds(), "d");
    s.ClearDataStack();
    s.InsertDataObj(&a);
    PushFrame(dsiFor);
    s.InsertDataObj(&a);
    // With 0 only the data above the frame is removed and the frame itself stays, so "dfd" becomes
    // "fd".
    s.PurgeDataStack(0);
    EXPECT_EQ(Kinds(), "fd");
    s.InsertDataObj(&a);
    s.PurgeDataStack(7);
    EXPECT_EQ(Kinds(), "d");
}

TEST(ReporterTablesTest, EditorsTakeTheDefaultFontOfTheConfiguration)
{
    // Globals is shared by the whole test program. It is put back right after the reporter is
    // built, so later tests don't see this font, and the checks below cover what the constructor
    // took over.
    const TQXConfig saved = *Globals;
    Globals->DefaultFontName = "Times New Roman";
    Globals->DefaultFontSize = 12;
    TQXReporter r;
    *Globals = saved;
    for (TQXRichTextDoc *d : {&r.TemplateStore, &r.Output, &r.ValueText}) {
        const TWPCharAttr a = d->Doc().Par(0)->DefaultAttr;
        EXPECT_EQ(d->Doc().FontName(a.FontNr), "Times New Roman");
        // The character size is stored as twice the configured one: 12 becomes 24.
        EXPECT_EQ(a.Size, 24);
    }
    // A cleared editor starts again with it.
    r.Output.InsertText(TQXString("x"), TWPCharAttr());
    // Globals already holds the saved values again, so a Clear that reread it would pick up those
    // instead.
    r.Output.Clear();
    EXPECT_EQ(r.Output.Doc().FontName(r.Output.Doc().Par(0)->DefaultAttr.FontNr), "Times New Roman");
    EXPECT_EQ(r.Output.Doc().Par(0)->DefaultAttr.Size, 24);
}

TEST(ReporterTablesTest, FirstRegisteredNameWinsNullNamesAreIgnored)
{
    TQXReporter r;
    auto f1 = [](TDataStack *) -> TQXDataObject * { return nullptr; };
    auto f2 = [](TDataStack *) -> TQXDataObject * { return &QXEmptyDataObject(); };
    r.InsertFuncFce(f1, "F");
    r.InsertFuncFce(f2, "F");
    r.InsertFuncFce(f2, nullptr);
    // The cast turns the lambda into the plain function pointer that the table stores. The second
    // entry for "F" must not replace it, names are case sensitive, and the if functions are kept
    // in a table of their own.
    EXPECT_EQ(r.FindFuncFce("F"), static_cast<TFuncFce>(f1));
    EXPECT_EQ(r.FindFuncFce("f"), nullptr);
    EXPECT_EQ(r.FindIfFce("F"), nullptr);
}

// One row of the formatting table. The number is a double for every type because a double holds
// each 32-bit integer exactly; the test converts it back to the type named in the row.
struct ValueCase {
    const char *command;
    uint8_t type;
    double number;
    const char *expected; // null: nothing inserted
};

class FieldTextTable : public testing::TestWithParam<ValueCase> {};

TEST_P(FieldTextTable, FormsTheValue)
{
    const ValueCase &c = GetParam();
    TQXString cmdText(c.command);
    unsigned long n = 0;
    auto cmd = DecodeCommand(cmdText, n);
    ASSERT_TRUE(cmd);
    TReportSymbols sym;
    sym.Cur = ",-";
    // FieldText reads the value through an untyped address, so the bytes are copied to the start
    // of this zeroed buffer. A new row must keep its number within the range of its type, since
    // converting an out-of-range double to an integer is undefined.
    uint64_t raw = 0;
    switch (c.type) {
    case QX_DOUBLE: { const double d = c.number; std::memcpy(&raw, &d, 8); break; }
    case QX_DWORD: { const uint32_t v = static_cast<uint32_t>(c.number); std::memcpy(&raw, &v, 4); break; }
    case QX_INT32: { const int32_t v = static_cast<int32_t>(c.number); std::memcpy(&raw, &v, 4); break; }
    default: break;
    }
    TQXString text;
    const bool placed = FieldText(&raw, c.type, *cmd, sym, text);
    // A null expectation means that FieldText returns false. That differs from an empty string,
    // where it returns true with no text, as for the Roman numeral of 0.
    if (!c.expected) {
        EXPECT_FALSE(placed) << c.command << " " << text.ToCharPtr();
        return;
    }
    ASSERT_TRUE(placed) << c.command;
    EXPECT_EQ(text.ToAnsiString(), std::string(c.expected)) << c.command << " " << c.number;
}

// The number after the bar means decimals for a double but a minimum width for integers, sign
// included: 7 with 2 gives "07", -5 with 3 gives "-05". 2.005 gives "2,00" because the nearest
// double lies just below it, whereas 0.125 is exact and goes up. With z, 0.000004 counts as zero
// and 0.00002 doesn't. The largest DWORD places nothing, though 0 is printed. Letters run on after
// Z, so 28 is 26 + 2, "AB".
INSTANTIATE_TEST_SUITE_P(
    Values, FieldTextTable,
    testing::Values(ValueCase{"[x|2]", QX_DOUBLE, 1234567.891, "1 234 567,89"},
                    ValueCase{"[x|-]", QX_DOUBLE, 1500, "1 500,-"},
                    ValueCase{"[x|-]", QX_DOUBLE, 1500.5, "1 500,50"},
                    ValueCase{"[x|-]", QX_DWORD, 1500, "1 500,- Kč"_cz},
                    ValueCase{"[x|2]", QX_DOUBLE, 2.005, "2,00"},
                    ValueCase{"[x|2]", QX_DWORD, 7, "07"},
                    ValueCase{"[x]", QX_DWORD, 4294967295.0, nullptr},
                    ValueCase{"[x]", QX_DWORD, 0, "0"},
                    ValueCase{"[x|z]", QX_DWORD, 0, nullptr},
                    ValueCase{"[x|z]", QX_DOUBLE, 0.000004, nullptr},
                    ValueCase{"[x|z]", QX_DOUBLE, 0.00002, "0,000020"},
                    ValueCase{"[x]", QX_INT32, -123456, "-123 456"},
                    ValueCase{"[x|s]", QX_INT32, -3, "-"},
                    ValueCase{"[x|a]", QX_INT32, -3, "3"},
                    ValueCase{"[x|n]", QX_INT32, 5, "-"},
                    ValueCase{"[x|R]", QX_DWORD, 1994, "MCMXCIV"},
                    ValueCase{"[x|R]", QX_DWORD, 0, ""},
                    ValueCase{"[x|l]", QX_DWORD, 3, "c"},
                    ValueCase{"[x|L]", QX_DWORD, 28, "AB"},
                    ValueCase{"[x|W]", QX_DWORD, 2, "Dvě"_cz},
                    // a real amount in words is the whole amount its figure shows
                    ValueCase{"[x|0]", QX_DOUBLE, 1419965.76, "1 419 966"},
                    ValueCase{"[x|w]", QX_DOUBLE, 1419965.76, "jedenmiliončtyřistadevatenácttisícdevětsetšedesátšest"_cz},
                    ValueCase{"[x|w]", QX_DOUBLE, 12.4, "dvanáct"_cz},
                    ValueCase{"[x|t]", QX_DOUBLE, 12345.5, "12345,500000"},
                    ValueCase{"[x]", QX_DOUBLE, std::numeric_limits<double>::quiet_NaN(), nullptr},
                    ValueCase{"[x]", QX_BOOL, 1, nullptr},
                    ValueCase{"[x|3]", QX_INT32, -5, "-05"},
                    ValueCase{"[x|-]", QX_INT32, -1500, "-1 500,- Kč"_cz},
                    ValueCase{"[x|-]", QX_DOUBLE, -1500.5, "-1 500,50"},
                    // a value exactly halfway goes up, away from zero, as the appraiser rounds
                    ValueCase{"[x|0]", QX_DOUBLE, 12.5, "13"},
                    ValueCase{"[x|0]", QX_DOUBLE, -12.5, "-13"},
                    ValueCase{"[x|2]", QX_DOUBLE, 0.125, "0,13"},
                    ValueCase{"[x|-]", QX_DOUBLE, 1500.125, "1 500,13"}));

TEST(FieldValuesTest, SymbolsSuffixesChecksAndConditions)
{
    TReportSymbols sym;
    // A zero separator switches the grouping of thousands off; only the decimal point is still
    // replaced.
    sym.Tis = 0;
    TQXString t("1234567.5");
    _NormalizeNumber(t, false, sym);
    EXPECT_EQ(t, "1234567,5");
    TQXString e("2*3/4.5");
    sym.Mul = '\xD7';
    _NormalizeExpression(e, sym);
    // The literal is split because a hex escape takes in every hex digit that follows, so the 3
    // and the 4 would become part of it.
    EXPECT_EQ(e, "2\xD7" "3\xF7" "4,5");

    TQXString text("[P|rok,roky,let]");
    unsigned long n = 0;
    auto suffix = DecodeCommand(text, n);
    // The three words serve one, a few, and the rest: 1 takes the first, 3 the second, 0 and 7 the
    // third. A missing value is treated like the rest.
    for (auto [v, word] : std::initializer_list<std::pair<uint32_t, const char *>>{{1, "rok"}, {3, "roky"}, {0, "let"}, {7, "let"}})
        EXPECT_STREQ(SuffixWord(&v, QX_DWORD, *suffix), word) << v;
    EXPECT_STREQ(SuffixWord(nullptr, 0, *suffix), "let");
    // every type's count, the absolute value of the signed ones, the double rounded down;
    // the largest values of each type choose a word as well
    const int8_t minus1 = -1;
    const int32_t minus3 = -3;
    // The absolute value of INT64_MIN doesn't fit in int64_t, so plain negation would overflow.
    const int64_t least = INT64_MIN;
    const uint64_t most = UINT64_MAX - 1;
    // 1e300 is beyond every integer type, so it can't simply be cast to get a count. -0.5 becomes
    // 0 and takes the third word.
    const double values[] = {1.9, -0.5, 1e300, -1e300, 4.0};
    const struct {
        const void *Value;
        uint8_t Type;
        const char *Word;
    } counts[] = {
        {&minus1, QX_INT8, "rok"},     {&minus3, QX_INT32, "roky"},  {&least, QX_INT64, "let"},
        {&most, QX_QWORD, "let"},      {&values[0], QX_DOUBLE, "rok"}, {&values[1], QX_DOUBLE, "let"},
        {&values[2], QX_DOUBLE, "let"}, {&values[3], QX_DOUBLE, "let"}, {&values[4], QX_DOUBLE, "roky"},
    };
    // The type is printed as int because a uint8_t would be streamed as a character.
    for (const auto &c : counts)
        EXPECT_STREQ(SuffixWord(c.Value, c.Type, *suffix), c.Word) << int(c.Type);

    TQXString c2("check(x, B2)"), r2("check(x, R2)");
    auto bit = DecodeCommand(c2, n);
    auto clear = DecodeCommand(r2, n);
    // 4 has only bit 2 set, counting from zero. B2 is checked when that bit is set, and R2 is its
    // opposite.
    const uint32_t four = 4;
    EXPECT_TRUE(CheckBoxState(&four, QX_DWORD, *bit));
    EXPECT_FALSE(CheckBoxState(&four, QX_DWORD, *clear));

    TQXString empty, blank(" ");
    // Strings and expressions are passed the way an item slot holds them, as the address of a
    // pointer. A single blank already counts as a non-empty string.
    TQXString *pe = &empty, *pb = &blank;
    EXPECT_FALSE(ConditionValue(&pe, QX_STRING));
    EXPECT_TRUE(ConditionValue(&pb, QX_STRING));
    // Small enough to count as zero, so the condition is false although the value isn't exactly 0.
    const double small = 0.00004;
    EXPECT_FALSE(ConditionValue(&small, QX_DOUBLE));
    TQXExpression expr("1+1");
    TQXExpression *px = &expr;
    EXPECT_TRUE(ConditionValue(&px, QX_EXPRESSION));
}

TEST_F(DataStackTest, IndexNumbersFollowTheMask)
{
    TQXDataClassObject k{&DC_S_ITEM};
    k.SetDword("W", 2);
    k.SetInt32("I", 2);
    s.InsertDataObj(&k);
    TQXReporter r;
    r.SetIndexMask("An .a .)1 ))");
    r.InsertDataObj(&k);
    for (auto [list, expected] : std::initializer_list<std::pair<const char *, const char *>>{
             {"W", "B."}, {"W,I", "b)"}, {"W,I,W", "b.2)"}, {"W,I,W,I", "b.2)"}, {"Nic", " ."}}) {
        TQXString out;
        r.GetIndexResult(out, list);
        EXPECT_EQ(out.ToAnsiString(), expected) << list;
    }
}

TEST(StyleSheetRewriteTest, DefaultStyleGetsTheSmallestFreeNumber)
{
    EXPECT_EQ(RewriteStyleSheet("{\\rtf1{\\stylesheet{\\fs20 Normal;}}\\pard\\plain Text\\par}", "T"),
              "{\\rtf1{\\stylesheet{\\s1\\fs20 Normal;}}\\pard\\plain \\s1 Text\\par}");
    // Numbers 1, 2 and 4 are taken, so the default style becomes 3. References to style 0 follow
    // it, including sbasedon and snext, and a plain paragraph without a style gets it too. The
    // paragraph that already uses s2 is left alone.
    EXPECT_EQ(RewriteStyleSheet("{\\stylesheet{\\s0\\fs20 N;}{\\s1 A;}{\\s2\\sbasedon0\\snext0 B;}{\\s4 C;}}"
                                "\\pard\\plain \\s0 x\\pard\\s2\\fs20 y\\pard\\plain z",
                                "T"),
              "{\\stylesheet{\\s3\\fs20 N;}{\\s1 A;}{\\s2\\sbasedon3\\snext3 B;}{\\s4 C;}}"
              "\\pard\\plain \\s3 x\\pard\\s2\\fs20 y\\pard\\plain \\s3 z");
    EXPECT_EQ(RewriteStyleSheet("{\\rtf1 no sheet}", "T"), "{\\rtf1 no sheet}");
    try {
        // The style sheet group is never closed. The second argument serves to name the file in
        // the message.
        RewriteStyleSheet("{\\rtf1{\\stylesheet{\\s1 A;}", "Vadna");
        FAIL();
    } catch (const EQXException &e) {
        EXPECT_EQ(e.Message(), TQXString("Soubor Vadna obsahuje chybná data."_cz));
    }
}

// Loading: markers, placeholders, links.
class TemplateLoadTest : public testing::Test {
protected:
    // Puts a template with one RTF variant into the catalogue, which is created on the first call.
    // Both SetIdProfilu and the lookup below rely on the first profile getting the id 1. The
    // profile is linked to the variant before the insert, because v is moved from there.
    void Add(const char *name, const std::string &rtf)
    {
        if (!r.Catalogue) {
            r.Catalogue = std::make_unique<TSouborProfilu>();
            r.Catalogue->pridejProfil("P", false);
            r.SetIdProfilu(1);
        }
        TSouborProfilu &c = *r.Catalogue;
        const int32_t t = c.pridejSablonu(name);
        TVariantaSablony v;
        v.id = c.varianty.getFreeId(false);
        v.idSablony = t;
        v.rtf = rtf;
        c.profily[1]->varianty[t] = v.id;
        c.varianty.Insert(std::move(v));
    }
    TQXReporter r;
};

TEST_F(TemplateLoadTest, CommandsBecomeMarkersFollowedByX)
{
    Add("A", "{\\rtf1 Jmeno: {\\v [Jmeno] [Prijmeni]}!{\\v endtemplate}\\par}");
    Add("B", "{\\rtf1 B{\\v endtemplate}\\par}");
    // The folder part of the path is dropped, so the template is found by "A" alone.
    TTemplateItem *a = r.InsertTemplate("slozka\\A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name, "A");
    EXPECT_EQ(r.GetTemplateDesc("A"), a);
    const std::string text = r.TemplateStore.Doc().GetText(a->Start, a->Length);
    // Each of the three commands leaves one marker, endtemplate included. The blank between the
    // two hidden commands disappears, while the visible text around them is kept.
    EXPECT_EQ(text, "Jmeno: @X@X!@X\r\n");
    TTemplateItem *b = r.InsertTemplate("B");
    ASSERT_TRUE(b);
    // Templates lie one after another in a single store. Loading B must neither shift the text of
    // A nor invalidate the item pointer obtained for it.
    EXPECT_EQ(b->Start, a->Start + a->Length);
    EXPECT_EQ(r.TemplateStore.Doc().GetText(a->Start, a->Length), text);
    EXPECT_EQ(*r.FindBMItem(1)->Name, "Prijmeni");
}

TEST_F(TemplateLoadTest, NestedIfsAndLoopsAreLinked)
{
    Add("N", "{\\rtf1 {\\v if(a)if(b)}x{\\v else}y{\\v endif endif for(x, L)}z{\\v endfor- endtemplate}\\par}");
    ASSERT_TRUE(r.InsertTemplate("N"));
    TBookMarkItem *ifA = r.FindBMItem(0), *ifB = r.FindBMItem(1), *els = r.FindBMItem(2);
    TBookMarkItem *endB = r.FindBMItem(3), *endA = r.FindBMItem(4), *loop = r.FindBMItem(5), *end = r.FindBMItem(6);
    const auto &m = r.TemplateStore.Doc().Markers;
    // Links are stored as marker numbers, whereas a command only knows its own number. The marker
    // is therefore found by its text, which encodes the command number; 0 means that none matched.
    auto markerOf = [&](const TBookMarkItem *c) {
        for (const auto &[nr, mk] : m)
            if (mk.Text == EncodeMarkerCode(static_cast<uint32_t>(c->Number)))
                return static_cast<int32_t>(nr);
        return 0;
    };
    // Commands are numbered from 0 in reading order. The inner if leads to its else and the else
    // to the first endif; the outer if has no else and leads straight to the second endif.
    EXPECT_EQ(ifB->LinkMarker, markerOf(els));
    EXPECT_EQ(els->LinkMarker, markerOf(endB));
    EXPECT_EQ(ifA->LinkMarker, markerOf(endA));
    EXPECT_EQ(loop->LinkMarker, markerOf(end));
    EXPECT_EQ(end->Flags, 2u);
    EXPECT_EQ(ifB->Param, 5); // "@X@Xx" comes before the else marker
}

TEST_F(TemplateLoadTest, TemplateWithoutEndIsNotLoaded)
{
    Add("Bez", "{\\rtf1 text {\\v [x]}\\par}");
    // Failure is reported by a null result here and through ProcessTemplates, not by an exception.
    // The reason, with the template's name, is then read from LastError.
    EXPECT_FALSE(r.InsertTemplate("Bez"));
    EXPECT_EQ(r.ProcessTemplates("Bez"), nullptr);
    EXPECT_EQ(r.LastError(), TQXString("Šablona „Bez“ nemá příkaz endtemplate."_cz));
}

} // namespace
