/*
 * Checks the binary record of a data object: its exact bytes, round trips, records from other
 * class versions, unknown classes and damaged input. A record names its class and version and then
 * lists its items, so reading looks the name up among the registered classes and matches the
 * stored items to that class. Several static classes share one name with different versions or
 * items; the unregistered ones serve to write records as another program version would. Helpers
 * turn an object into bytes and read bytes back while checking that all were used. Failed reads
 * are expected to restore the stream position and leave the object as it was, except in the
 * salvaging read at the end.
 */
#include "QXDataObject.h"

#include "QXException.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "QXStream.h"
#include "QXString.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using testsupport::FillStream;
using testsupport::HexBytes;
using testsupport::StreamBytes;
using testsupport::ToHex;

namespace {

// The bytes of a text, for building expected records.
std::string B(const char *text)
{
    // Stops at the first zero byte, so parts of a record that contain zeros are built with
    // HexBytes instead.
    return std::string(text);
}

DataItem gXItems[] = {
    {"A", QX_BOOL, 0, 0, 0, true, nullptr},
    {},
};
// Version 2, which appears as "02 00" in the records expected below.
TQXDataClass DC_X("DC_X", 2, gXItems);

DataItem gYItems[] = {
    {"Y", QX_WORD, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_Y("DC_Y", 1, gYItems);

DataItem gWorkItems[] = {
    {"Mezivysledek", QX_DOUBLE, 0, 0, 0, false, nullptr},
    {},
};
// Its single item has the persistent flag off, so a record of this class has a head and no items.
TQXDataClass DC_W("DC_W", 1, gWorkItems);

DataItem gGoldenItems[] = {
    {"W", QX_WORD, 0, 0, 0, true, nullptr},
    {"S", QX_STRING, 0, 0, 0, true, nullptr},
    {"A", QX_ARRAY, QX_WORD, 2, 0, true, nullptr},
    {"N", QX_DATAOBJECT, &DC_X, 0, 0, true, nullptr},
    {"L", QX_LIST, &DC_X, 0, 0, true, nullptr},
    {"P", QX_POINTER, 0, 0, 0, true, nullptr},
    {"R", QX_DATAOBJECTREF, nullptr, 0, 0, true, nullptr},  // no encoding: never written
    {"T", QX_DOUBLE, 0, 0, 0, false, nullptr},
    {},
};
// Eight items are declared but a record holds six: "R" has no encoding and "T" is not persistent.
// There is no initialiser, so "N" starts as null and a test must create it first.
TQXDataClass DC_G("DC_G", 1, gGoldenItems);

// Every kind of item that a record carries.
DataItem gAllItems[] = {
    {"Bool", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Byte", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Word", QX_WORD, 0, 0, 0, true, nullptr},
    {"Dword", QX_DWORD, 0, 0, 0, true, nullptr},
    {"Int8", QX_INT8, 0, 0, 0, true, nullptr},
    {"Int16", QX_INT16, 0, 0, 0, true, nullptr},
    {"Int32", QX_INT32, 0, 0, 0, true, nullptr},
    {"Double", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"String", QX_STRING, 0, 0, 0, true, nullptr},
    {"RichString", QX_RICHSTRING, 0, 0, 0, true, nullptr},
    {"RichText", QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {"Expression", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {"Template", QX_TEMPLATE, 0, 0, 0, true, nullptr},
    {"Strings", QX_ARRAY, QX_STRING, 2, 0, true, nullptr},
    {"Doubles", QX_ARRAY, QX_DOUBLE, 3, 0, true, nullptr},
    {"Bools", QX_ARRAY, QX_BOOL, 3, 0, true, nullptr},
    {"List", QX_LIST, &DC_X, 0, 0, true, nullptr},
    {"Object", QX_DATAOBJECT, &DC_Y, 0, 0, true, nullptr},
    {"Basic", QX_BASIC, 0, 0, 0, true, nullptr},
    {"File", QX_FILE, 0, 0, 0, true, nullptr},
    {"Bundle", QX_BUNDLE, "TQXDataClassObject", 0, 0, true, nullptr},
    {"BookCode", QX_BOOKCODE, 0, 0, 0, true, nullptr},
    {"Int64", QX_INT64, 0, 0, 0, true, nullptr},
    {"Qword", QX_QWORD, 0, 0, 0, true, nullptr},
    {"Files", QX_ARRAY, QX_FILE, 1, 0, true, nullptr},
    {"Expressions", QX_ARRAY, QX_EXPRESSION, 1, 0, true, nullptr},
    {"Texts", QX_ARRAY, QX_RICHTEXT, 1, 0, true, nullptr},
    {"Int64s", QX_ARRAY, QX_INT64, 2, 0, true, nullptr},
    {},
};
// The initialiser makes the nested object, so that tests can set "Object.Y" by path on a new
// DC_ALL.
TQXDataClass DC_ALL("DC_ALL", 1, gAllItems, 0, [](TQXDataObject *o) { o->CreateDataObject("Object"); });
// The same name with only one item: reading a DC_ALL record into it skips every other value.
DataItem gNarrowItems[] = {
    {"Qword", QX_QWORD, 0, 0, 0, true, nullptr},
    {},
};
// Carries the name of DC_ALL, so the two must not be registered together. The test that uses it
// swaps them and swaps them back.
TQXDataClass DC_ALL_NARROW("DC_ALL", 1, gNarrowItems);

// Version 2 of a class; version 1 had "Stare" and "Zmena" as a Word.
void InitEvol(TQXDataObject *o)
{
    // The value an object shows when the record it was read from has no "Nova". It must survive
    // the read, so the reader may not clear items that were not stored.
    o->SetDouble("Nova", 3.5);
}
// Compared with version 1, "Stare" is gone, "Zmena" and the elements of "Slova" have grown from
// Word to Dword, "Pole" has 8 elements where it had 5, and "Nova" is new. "Posledni" is unchanged
// and comes last, so it is read correctly just when everything before it was passed over by the
// right number of bytes.
DataItem gEvol2Items[] = {
    {"Zmena", QX_DWORD, 0, 0, 0, true, nullptr},
    {"Nova", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Pole", QX_ARRAY, QX_DOUBLE, 8, 0, true, nullptr},
    {"Slova", QX_ARRAY, QX_DWORD, 2, 0, true, nullptr},
    {"Posledni", QX_BYTE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_EVOL("DC_EVOL", 2, gEvol2Items, 0, &InitEvol);
DataItem gEvol1Items[] = {
    {"Stare", QX_STRING, 0, 0, 0, true, nullptr},
    {"Zmena", QX_WORD, 0, 0, 0, true, nullptr},
    {"Pole", QX_ARRAY, QX_DOUBLE, 5, 0, true, nullptr},
    {"Slova", QX_ARRAY, QX_WORD, 2, 0, true, nullptr},
    {"Posledni", QX_BYTE, 0, 0, 0, true, nullptr},
    {},
};
// Used to write version 1 records. The fixture does not register it, so on reading the name
// "DC_EVOL" leads to the current class.
TQXDataClass DC_EVOL_1("DC_EVOL", 1, gEvol1Items, 0, nullptr, nullptr, false);
DataItem gEvolLongItems[] = {
    {"Pole", QX_ARRAY, QX_DOUBLE, 10, 0, true, nullptr},
    {"Posledni", QX_BYTE, 0, 0, 0, true, nullptr},
    {},
};
// Has the same version as DC_EVOL but ten elements in "Pole", which shows that array lengths are
// reconciled even when the versions agree.
TQXDataClass DC_EVOL_LONG("DC_EVOL", 2, gEvolLongItems, 0, nullptr, nullptr, false);
// One version ahead of the registered class, for the refusal of newer records.
TQXDataClass DC_EVOL_3("DC_EVOL", 3, gEvol2Items, 0, nullptr, nullptr, false);

// A converted class: version 1 stored "Cena" as a text.
struct TConverterLog {
    // Counts the conversions. The log is global because a converter is a plain function pointer,
    // so a test has to reset it before reading.
    int Calls = 0;
    std::vector<std::string> Names;
    std::vector<uint8_t> Types;
} gConverted;
// Called with the stored record as old and the new object as now. It logs the layout it was given,
// then fills the current items from the old ones, for example turning the text "1250.5" into the
// number 1250.5.
bool ConvertPrice(TQXDataObject *old, TQXDataObject *now)
{
    ++gConverted.Calls;
    auto *anonymous = dynamic_cast<TQXDataClassObject *>(old);
    // The cast gives null for another kind of object, and the test in the loop condition then
    // skips the logging without touching the pointer.
    for (uint32_t i = 0; anonymous && i < anonymous->GetDataClass()->GetCount(); ++i) {
        gConverted.Names.push_back(anonymous->GetDataClass()->GetItem(i)->name);
        gConverted.Types.push_back(anonymous->GetDataClass()->GetItem(i)->type);
    }
    now->SetDouble("Cena", std::atof(old->GetString("Cena").ToCharPtr()));
    // A path into the nested object works on the old record too, though its layout was made from
    // the record and not from a class.
    now->SetWord("Nested", old->GetWord("Vnoreny.Y"));
    return true;
}
DataItem gPrice2Items[] = {
    {"Cena", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Nested", QX_WORD, 0, 0, 0, true, nullptr},
    {},
};
// Has a converter, so a version 1 record goes through ConvertPrice instead of being matched item
// by item as DC_EVOL is.
TQXDataClass DC_PRICE("DC_PRICE", 2, gPrice2Items, 0, nullptr, &ConvertPrice);
// "Mira" has no counterpart in version 2. It is here to show that a converter also sees stored
// items the current class has dropped.
DataItem gPrice1Items[] = {
    {"Cena", QX_STRING, 0, 0, 0, true, nullptr},
    {"Vnoreny", QX_DATAOBJECT, &DC_Y, 0, 0, true, nullptr},
    {"Mira", QX_ARRAY, QX_WORD, 3, 0, true, nullptr},
    {},
};
TQXDataClass DC_PRICE_1("DC_PRICE", 1, gPrice1Items, 0, [](TQXDataObject *o) { o->CreateDataObject("Vnoreny"); },
                        nullptr, false);

// Classes the program no longer knows: read only without their layout.
DataItem gGoneRowItems[] = {
    {"Z", QX_INT32, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_GONE_ROW("DC_GONE_ROW", 4, gGoneRowItems, 0, nullptr, nullptr, false);
DataItem gGoneItems[] = {
    {"S", QX_STRING, 0, 0, 0, true, nullptr},
    {"N", QX_DATAOBJECT, &DC_GONE_ROW, 0, 0, true, nullptr},
    {"L", QX_LIST, &DC_GONE_ROW, 0, 0, true, nullptr},
    {},
};
// Neither this class nor its row class is registered by the fixture, so records of them are
// foreign to the reader at both levels. The initialiser creates "N", so that a test can set "N.Z"
// by path.
TQXDataClass DC_GONE("DC_GONE", 7, gGoneItems, 0, [](TQXDataObject *o) { o->CreateDataObject("N"); }, nullptr,
                     false);

// Nested without end, for the depth limit.
extern TQXDataClass DC_NEST;
// The class refers to itself, which is why it is declared extern first: the table needs its
// address before the definition. It has no initialiser, so making one object does not make an
// endless chain.
DataItem gNestItems[] = {
    {"N", QX_DATAOBJECT, &DC_NEST, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_NEST("DC_NEST", 1, gNestItems);

// Registers the classes a reader may find and offers the helpers that turn objects into bytes and
// back. Those left out of the list are the old, newer and unknown ones; registering them would
// change what a stored name leads to.
class TQXDataStreamTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        for (TQXDataClass *cls : {&DC_X, &DC_Y, &DC_W, &DC_G, &DC_ALL, &DC_EVOL, &DC_PRICE, &DC_NEST})
            TQXDataClass::RegisterDataClass(cls);
    }

    // Writes to a stream of its own, so two calls can be compared directly, as the tests do to
    // show that a second encoding matches the first.
    static std::string Bytes(const TQXDataObject &object)
    {
        TMemoryStream stream;
        object.Write(stream);
        return StreamBytes(stream);
    }

    // Reads a record from bytes, checking that it used all of them.
    static void ReadFrom(TQXDataClassObject &object, const std::string &bytes)
    {
        TMemoryStream stream;
        FillStream(stream, bytes);
        object.Read(stream);
        // Catches a skip that ends too early. The values read could still look right while the
        // next record in the same stream would start at the wrong byte.
        EXPECT_EQ(stream.Position(), stream.Size());
    }

    // The record of a DC_X: a length of 4 and the name, version 2, one item, then a name length of
    // 1, "A", type 01, the byte 03 and the value. The value is the last byte, which another test
    // relies on to change it.
    static std::string XRecord(bool value)
    {
        return HexBytes("04 00 00 00") + B("DC_X") + HexBytes("02 00 01 00 00 00 01 00 00 00") + B("A") +
               HexBytes(value ? "01 03 01" : "01 03 00");
    }
};

// The smallest complete record, spelled out in full: 44 43 5F 58 is "DC_X", 02 00 the version, 01
// 00 00 00 the item count, and 41 the name "A" after its length. All numbers have their low byte
// first.
TEST_F(TQXDataStreamTest, BoolRecordBytes)
{
    TQXDataClassObject o(&DC_X);
    o.SetBool("A", true);
    EXPECT_EQ(ToHex(Bytes(o)), "04 00 00 00 44 43 5F 58 02 00 01 00 00 00 01 00 00 00 41 01 03 01");
    TQXDataClassObject back;
    ReadFrom(back, Bytes(o));
    EXPECT_EQ(back.GetDataClass(), &DC_X);
    EXPECT_TRUE(back.GetBool("A"));
}

// A value that is set but not persistent leaves no trace: after the name come version 1 and an
// item count of 0.
TEST_F(TQXDataStreamTest, WorkingValuesAreNotStored)
{
    TQXDataClassObject o(&DC_W);
    o.SetDouble("Mezivysledek", 5.0);
    EXPECT_EQ(ToHex(Bytes(o)), "04 00 00 00 44 43 5F 57 01 00 00 00 00 00");
    // An object without class writes the empty name, so a list element, a Basic value or
    // a top-level record of it can be read back.
    EXPECT_EQ(ToHex(Bytes(TQXDataClassObject())), "00 00 00 00");
}

// Fixes the layout of records with arrays, nested objects and lists byte by byte, then reads the
// expected bytes, not the written ones, and encodes the result again. Old files depend on this
// layout.
TEST_F(TQXDataStreamTest, CompositeRecordBytes)
{
    TQXDataClassObject o(&DC_G);
    o.SetWord("W", 0x1234);
    o.SetString("S", "ab");
    // Just the first of two elements is set. The other keeps the Word's no-value, FF FF in the
    // record, and is still written, because an array stores its declared count.
    o.SetWord("A.#0", 1);
    o.CreateDataObject("N");
    o.SetBool("N.A", true);
    o.GetList("L")->Insert(new TQXDataClassObject(&DC_X));
    // Set on purpose although it is a working value, so that its absence from the expected bytes
    // means something.
    o.SetDouble("T", 1.0);

    // The count 06 leaves out "R" and "T". Word 0x1234 appears as 34 12. For "A" the bytes read:
    // array 13, the byte 03, element type 03, count 2, then 1 and FFFF. A pointer item has its
    // head and no value after it.
    const std::string expected =
        HexBytes("04 00 00 00") + B("DC_G") + HexBytes("01 00 06 00 00 00") +
        HexBytes("01 00 00 00") + B("W") + HexBytes("03 03 34 12") +
        HexBytes("01 00 00 00") + B("S") + HexBytes("09 03 02 00 00 00") + B("ab") +
        // element type, declared count, values without flag bytes
        HexBytes("01 00 00 00") + B("A") + HexBytes("13 03 03 02 00 00 00 01 00 FF FF") +
        HexBytes("01 00 00 00") + B("N") + HexBytes("16 03") + XRecord(true) +
        // list: version 0, count, then class name and record per element
        HexBytes("01 00 00 00") + B("L") + HexBytes("15 03 00 00 01 00 12 00 00 00") + B("TQXDataClassObject") +
        XRecord(false) +
        HexBytes("01 00 00 00") + B("P") + HexBytes("11 03");
    EXPECT_EQ(ToHex(Bytes(o)), ToHex(expected));

    TQXDataClassObject back;
    ReadFrom(back, expected);
    EXPECT_EQ(back.GetWord("W"), 0x1234);
    EXPECT_EQ(back.GetString("S"), "ab");
    EXPECT_EQ(back.GetWord("A.#1"), 0xFFFF);
    EXPECT_TRUE(back.GetBool("N.A"));
    ASSERT_EQ(back.GetList("L")->GetSize(), 1);
    EXPECT_FALSE(back.GetBool("L.#0.A"));
    EXPECT_EQ(Bytes(back), expected);
}

// Sets something in each kind of item and compares the encoding before and after reading, then
// spot-checks single values. The second part reads the same bytes through a class that knows one
// item.
TEST_F(TQXDataStreamTest, EveryItemKindRoundTrips)
{
    TQXDataClassObject o(&DC_ALL);
    o.SetBool("Bool", true);
    o.SetByte("Byte", 7);
    o.SetWord("Word", 0xBEEF);
    o.SetDword("Dword", 0xDEADBEEF);
    o.SetInt8("Int8", -5);
    o.SetInt16("Int16", -300);
    o.SetInt32("Int32", -70000);
    o.SetDouble("Double", -2.25);
    o.SetString("String", "Žluťoučký kůň"_cz);
    o.GetRichString("RichString")->SetRtf("{\\rtf1 a}");
    o.GetRichText("RichText")->SetRtf("{\\rtf1 b}");
    o.GetTemplate("Template")->SetRtf("{\\rtf1 c}");
    TQXExpression &e = o.GetExpression("Expression");
    e = "12,5*3";
    e.GetExtraData() = TQXExpression::NewExtraData(3);
    o.SetString("Strings.#1", "druhý"_cz);
    // The other two elements stay unset, and one is expected below as NaN, the no-value of a
    // double.
    o.SetDouble("Doubles.#0", 1.0);
    o.SetBool("Bools.#2", true);
    o.GetList("List")->Insert(new TQXDataClassObject(&DC_X));
    o.SetBool("List.#0.A", true);
    o.SetWord("Object.Y", 42);
    auto *basic = new TQXList;
    basic->Insert(new TQXDataClassObject(&DC_Y));
    o.SetBasic("Basic", basic);
    o.GetFile("File")->ChangeName("a.txt");
    o.GetFile("File")->GetFile().WriteBuffer("abc", 3);
    o.GetBundle("Bundle")->Insert(new TQXDataClassObject(&DC_Y));
    o.SetBookCode("BookCode", "K-1");
    // Minus 2 to the power 40 does not fit 32 bits, so a reader that handled half of the value
    // would change it.
    o.SetInt64("Int64", -(int64_t(1) << 40));
    o.SetQword("Qword", 0x0102030405060708ull);
    o.GetFile("Files.#0")->ChangeName("b.pdf");
    o.GetExpression("Expressions.#0") = "1+1";
    o.GetRichText("Texts.#0")->SetRtf("{\\rtf1 d}");
    o.SetInt64("Int64s.#1", 5);

    const std::string bytes = Bytes(o);
    TQXDataClassObject back;
    ReadFrom(back, bytes);
    // The strongest check here: it covers the items that have no expectation of their own below,
    // such as "Template" and "BookCode", provided both encodings come from the same writer.
    EXPECT_EQ(Bytes(back), bytes);
    EXPECT_EQ(back.GetDword("Dword"), 0xDEADBEEFu);
    EXPECT_EQ(back.GetInt16("Int16"), -300);
    EXPECT_EQ(back.GetDouble("Double"), -2.25);
    EXPECT_EQ(back.GetString("String"), "Žluťoučký kůň"_cz);
    EXPECT_EQ(back.GetRichText("RichText")->GetRtf(), "{\\rtf1 b}");
    EXPECT_EQ(back.GetExpression("Expression").GetExtraSize(), 3u);
    EXPECT_EQ(back.GetString("Strings.#1"), "druhý"_cz);
    EXPECT_TRUE(std::isnan(back.GetDouble("Doubles.#1")));
    EXPECT_TRUE(back.GetBool("Bools.#2"));
    EXPECT_TRUE(back.GetBool("List.#0.A"));
    EXPECT_EQ(back.GetWord("Object.Y"), 42);
    auto *list = dynamic_cast<TQXList *>(back.GetBasic("Basic"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSize(), 1);
    EXPECT_EQ(back.GetFile("File")->GetSize(), 3u);
    EXPECT_EQ(back.GetBundle("Bundle")->GetSize(), 1);
    EXPECT_EQ(back.GetQword("Qword"), 0x0102030405060708ull);
    EXPECT_EQ(back.GetFile("Files.#0")->GetName(), "b.pdf");
    EXPECT_EQ(back.GetExpression("Expressions.#0").Evaluate(), 2.0);
    EXPECT_EQ(back.GetRichText("Texts.#0")->GetRtf(), "{\\rtf1 d}");
    delete basic;  // a set Basic value is not the object's

    // A class that knows only the last item passes over every other value.
    TQXDataClass::UnRegisterDataClass(&DC_ALL);
    TQXDataClass::RegisterDataClass(&DC_ALL_NARROW);
    TQXDataClassObject narrow;
    // Reading must get past items of every other kind, both those before "Qword" and those after
    // it, such as "Files" and "Int64s". ReadFrom checks that the record was used to its end.
    ReadFrom(narrow, bytes);
    EXPECT_EQ(narrow.GetDataClass(), &DC_ALL_NARROW);
    EXPECT_EQ(narrow.GetQword("Qword"), 0x0102030405060708ull);
    // Puts the registration back, since the class table outlives this test and later ones read
    // DC_ALL records.
    TQXDataClass::UnRegisterDataClass(&DC_ALL_NARROW);
    TQXDataClass::RegisterDataClass(&DC_ALL);
}

TEST_F(TQXDataStreamTest, NonZeroBoolByteReadsAsTrue)
{
    std::string bytes = XRecord(true);
    // The last byte of this record is the Bool's value. Any non-zero byte is to read as true, and
    // writing turns it back into 1, so the odd value does not spread.
    bytes.back() = 5;
    TQXDataClassObject o;
    ReadFrom(o, bytes);
    EXPECT_TRUE(o.GetBool("A"));
    EXPECT_EQ(Bytes(o), XRecord(true));
}

// Reads a version 1 record into the version 2 class without a converter. Items are matched by name
// and taken when the type agrees; the rest keep their initial values.
TEST_F(TQXDataStreamTest, OlderVersionReadsItemByItem)
{
    TQXDataClassObject old(&DC_EVOL_1);
    old.SetString("Stare", "pryč"_cz);
    old.SetWord("Zmena", 9);
    for (uint16_t k = 0; k < 5; ++k)
        old.SetDouble("Pole.%", k + 0.5, k);
    // Replaces 2.5 with the no-value, so that a stored NaN is told apart from elements 5 to 7,
    // which the old record did not have. Both must read as NaN.
    old.SetDouble("Pole.#2", NaNValue);
    old.SetWord("Slova.#0", 1);
    old.SetByte("Posledni", 6);

    TQXDataClassObject now;
    ReadFrom(now, Bytes(old));
    EXPECT_EQ(now.GetDataClass(), &DC_EVOL);
    // The stored 9 would fit, but a Word is not widened to a Dword: the type differs, so the item
    // shows its no-value.
    EXPECT_EQ(now.GetDword("Zmena"), 0xFFFFFFFFu);  // was a Word: skipped
    EXPECT_EQ(now.GetDouble("Nova"), 3.5);          // new item: the init callback's default
    EXPECT_EQ(now.GetDouble("Pole.#0"), 0.5);
    EXPECT_EQ(now.GetDouble("Pole.#4"), 4.5);
    for (uint16_t k : {2, 5, 6, 7})
        EXPECT_TRUE(std::isnan(now.GetDouble("Pole.%", k))) << k;
    EXPECT_EQ(now.GetDword("Slova.#0"), 0xFFFFFFFFu);  // Word elements into Dword elements: skipped
    // Comes after two skipped items and a shorter array, so the right value shows that the reader
    // stayed in step.
    EXPECT_EQ(now.GetByte("Posledni"), 6);
}

TEST_F(TQXDataStreamTest, FiveStoredDoublesIntoEightLeaveTheRestWithoutValue)
{
    // DC_EVOL version 2, one item "Pole": Array of Double, 5 stored elements 1.0 .. 5.0.
    const std::string bytes = HexBytes("07 00 00 00") + B("DC_EVOL") + HexBytes("02 00 01 00 00 00") +
                              HexBytes("04 00 00 00") + B("Pole") + HexBytes("13 03 08 05 00 00 00") +
                              HexBytes("00 00 00 00 00 00 F0 3F  00 00 00 00 00 00 00 40  00 00 00 00 00 00 08 40"
                                       "00 00 00 00 00 00 10 40  00 00 00 00 00 00 14 40");
    TQXDataClassObject o;
    // The record has the current version, so the short array is dealt with by its own stored count
    // and not by the path for old versions.
    ReadFrom(o, bytes);
    ASSERT_EQ(o.GetDataClass(), &DC_EVOL);
    for (uint16_t k = 0; k < 5; ++k)
        EXPECT_EQ(o.GetDouble("Pole.%", k), k + 1.0) << k;
    for (uint16_t k = 5; k < 8; ++k)
        EXPECT_TRUE(std::isnan(o.GetDouble("Pole.%", k))) << k;
    // Written back with the declared count and the no-value double for the rest.
    const std::string again = Bytes(o);
    // Type 13, the byte 03, element type 08 for Double, and now a count of 8 where the record read
    // had 5.
    const std::string pole = HexBytes("13 03 08 08 00 00 00");
    EXPECT_NE(again.find(pole), std::string::npos) << ToHex(again);
    // The fifth element, 5.0, is followed at once by the no-value double, whose top bytes are 7F
    // F8 and therefore come last in the stream.
    EXPECT_NE(again.find(HexBytes("00 00 00 00 00 00 14 40 00 00 00 00 00 00 F8 7F")), std::string::npos)
        << ToHex(again);
}

// The reverse case: ten stored doubles for eight declared elements. Elements 8 and 9 have no place
// in the object, but their 16 bytes must still be consumed, or "Posledni" would be read from the
// middle of a double.
TEST_F(TQXDataStreamTest, LongerStoredArrayFillsTheDeclaredElements)
{
    TQXDataClassObject longer(&DC_EVOL_LONG);
    for (uint16_t k = 0; k < 10; ++k)
        longer.SetDouble("Pole.%", k, k);
    longer.SetByte("Posledni", 1);
    TQXDataClassObject now;
    ReadFrom(now, Bytes(longer));
    EXPECT_EQ(now.GetDouble("Pole.#7"), 7.0);
    EXPECT_EQ(now.GetByte("Posledni"), 1);
}

TEST_F(TQXDataStreamTest, NewerVersionIsRefusedAndNothingChanges)
{
    TQXDataClassObject newer(&DC_EVOL_3);
    // The object starts as another class with a value set, so a refusal that had already changed
    // class or contents would be noticed.
    TQXDataClassObject o(&DC_X);
    o.SetBool("A", true);
    TMemoryStream stream;
    FillStream(stream, Bytes(newer));
    try {
        o.Read(stream);
        FAIL() << "no exception";
    } catch (const EQXException &e) {
        EXPECT_EQ(e.Message(), "Načítaný soubor je uložen novější verzí programu"_cz);
    }
    // The reader had to take in name and version to decide, then must put the stream back, so that
    // a caller can try the same record another way.
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(o.GetDataClass(), &DC_X);
    EXPECT_TRUE(o.GetBool("A"));
}

// A stored version 1 with a converter available: the converter has to be called once and see the
// old items in stored order, with their stored types. The second part looks at the temporary
// object it is given.
TEST_F(TQXDataStreamTest, ConverterGetsTheStoredItems)
{
    TQXDataClassObject old(&DC_PRICE_1);
    old.SetString("Cena", "1250.5");
    old.SetWord("Vnoreny.Y", 17);
    // The log is shared by the whole program, so leftovers from an earlier conversion would spoil
    // the count and the lists.
    gConverted = {};
    TQXDataClassObject now;
    ReadFrom(now, Bytes(old));
    EXPECT_EQ(gConverted.Calls, 1);
    EXPECT_EQ(gConverted.Names, (std::vector<std::string>{"Cena", "Vnoreny", "Mira"}));
    EXPECT_EQ(gConverted.Types, (std::vector<uint8_t>{QX_STRING, QX_DATAOBJECT, QX_ARRAY}));
    EXPECT_EQ(now.GetDataClass(), &DC_PRICE);
    EXPECT_EQ(now.GetDouble("Cena"), 1250.5);
    EXPECT_EQ(now.GetWord("Nested"), 17);

    // The anonymous layout itself, as ReadUnknown gives it.
    TMemoryStream stream;
    FillStream(stream, Bytes(old));
    // ReadUnknown starts at the item count, so the position goes past 4 bytes of name length, 8 of
    // "DC_PRICE" and 2 of version, 14 in all. The version is passed as an argument instead.
    stream.SetPosition(4 + 8 + 2);
    std::unique_ptr<TQXDataClassObject> anonymous(TQXDataClassObject::ReadUnknown(stream, 1));
    EXPECT_EQ(anonymous->GetDataClass()->GetDataClassId(), nullptr);
    EXPECT_EQ(anonymous->GetVersion(), 1);
    EXPECT_EQ(anonymous->GetDataClass()->GetItem("Mira")->count, 3);
    EXPECT_FALSE(anonymous->GetDataClass()->GetItem("Cena")->persistent);
    EXPECT_EQ(anonymous->GetString("Cena"), "1250.5");
    // Its copy shares the anonymous layout and outlives the original.
    auto copy = std::make_unique<TQXDataClassObject>(anonymous.get());
    // Destroys the original before the copy is used. The layout they share has no registered class
    // to keep it alive, so it must last until its last user is gone.
    anonymous.reset();
    EXPECT_EQ(copy->GetWord("Vnoreny.Y"), 17);
}

TEST_F(TQXDataStreamTest, NestedRecordBindsToTheClassItNames)
{
    TQXDataClassObject o(&DC_G);
    // "N" is declared with DC_X, but an object of DC_Y is stored in it. The name in the nested
    // record wins over the declaration when it is read.
    o.SetDataObject("N", new TQXDataClassObject(&DC_Y));
    o.SetWord("N.Y", 3);
    TQXDataClassObject back;
    ReadFrom(back, Bytes(o));
    auto *nested = dynamic_cast<TQXDataClassObject *>(back.GetDataObject("N"));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetDataClass(), &DC_Y);
    EXPECT_EQ(back.GetWord("N.Y"), 3);
}

TEST_F(TQXDataStreamTest, MissingNestedObjectIsStoredAsEmptyName)
{
    TQXDataClassObject o(&DC_G);
    ASSERT_EQ(o.GetDataObject("N"), nullptr);
    const std::string bytes = Bytes(o);
    // Type 16 and the byte 03, then a name length of 0. The empty name stands for no object, so
    // the item is present in the record although nothing is held.
    const std::string entry = HexBytes("01 00 00 00") + B("N") + HexBytes("16 03 00 00 00 00");
    EXPECT_NE(bytes.find(entry), std::string::npos) << ToHex(bytes);
    TQXDataClassObject back(&DC_G);
    // Gives the target an object first, so that null afterwards means the read removed it and not
    // that it was missing from the start.
    back.CreateDataObject("N");
    ReadFrom(back, bytes);
    EXPECT_EQ(back.GetDataObject("N"), nullptr);
}

// A nested object the outer class's initialiser made, and changed, is replaced by what the
// record holds: the nested class's own initial values and the stored items, never a value
// the outer initialiser left in it.
DataItem gInnerItems[] = {
    {"Text", QX_STRING, 0, 0, 0, true, nullptr},
    {"Texty", QX_ARRAY, QX_STRING, 2, 0, true, nullptr},
    {"Kod", QX_WORD, 0, 0, 0, true, nullptr},
    {"Mira", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {},
};
// Its own initial text "vychozi" differs from the outer class's "z obalu", so the result tells
// which initialiser a value came from.
TQXDataClass DC_INNER("DC_INNER", 1, gInnerItems, 0, [](TQXDataObject *o) { o->SetString("Text", "vychozi"); });
// The same class as an older program stored it: "Kod" only.
DataItem gInnerKodItems[] = {
    {"Kod", QX_WORD, 0, 0, 0, true, nullptr},
    {},
};
// Stores "Kod" alone under the name of DC_INNER and the same version. On reading, the other items
// must therefore get their values from the class's own initialiser.
TQXDataClass DC_INNER_KOD("DC_INNER", 1, gInnerKodItems, 0, nullptr, nullptr, false);
DataItem gOuterItems[] = {
    {"Vnoreny", QX_DATAOBJECT, &DC_INNER, 0, 0, true, nullptr},
    {},
};
// Changes each of the four inner items, so that any of them left over from this initialiser would
// show in a comparison.
TQXDataClass DC_OUTER("DC_OUTER", 1, gOuterItems, 0, [](TQXDataObject *o) {
    o->CreateDataObject("Vnoreny");
    o->SetString("Vnoreny.Text", "z obalu");
    o->SetString("Vnoreny.Texty", "z obalu", 1);
    o->SetWord("Vnoreny.Kod", 7);
    o->SetDouble("Vnoreny.Mira", 2.5);
});
// The writer's side of DC_OUTER, with the same name and items but no initialiser. What is stored
// is then exactly the nested object a case supplies, or none.
TQXDataClass DC_OUTER_W("DC_OUTER", 1, gOuterItems, 0, nullptr, nullptr, false);

TEST_F(TQXDataStreamTest, NestedObjectOfTheInitialiserIsReplacedByTheRecord)
{
    TQXDataClass::RegisterDataClass(&DC_INNER);
    TQXDataClass::RegisterDataClass(&DC_OUTER);
    const std::string longText(40, 'd');
    // A case has a factory for the nested object to store and a function that brings a fresh
    // DC_INNER to the expected state. An empty Expected means that the object should have come
    // back as DC_Y.
    struct TCase {
        const char *What;
        std::function<TQXDataObject *()> Stored;  // the nested object written; null: none
        std::function<void(TQXDataClassObject &)> Expected;  // on a fresh DC_INNER
    };
    const std::vector<TCase> cases = {
        {"older record with Kod only",
         [] {
             // With just "Kod" stored as 5, the expected result has the text "vychozi" and an
             // unset "Mira", not "z obalu" and 2.5.
             auto *n = new TQXDataClassObject(&DC_INNER_KOD);
             n->SetWord("Kod", 5);
             return n;
         },
         [](TQXDataClassObject &e) { e.SetWord("Kod", 5); }},
        {"every item, a long text",
         [&longText] {
             auto *n = new TQXDataClassObject(&DC_INNER);
             n->SetString("Text", longText.c_str());
             // Sets the first text and leaves the second alone. The outer initialiser put "z
             // obalu" into that second one, so it is where a leftover would be seen.
             n->SetString("Texty", "b", 0);
             n->SetWord("Kod", 9);
             return n;
         },
         [&longText](TQXDataClassObject &e) {
             e.SetString("Text", longText.c_str());
             e.SetString("Texty", "b", 0);
             e.SetWord("Kod", 9);
         }},
        {"another class", [] { return new TQXDataClassObject(&DC_Y); }, nullptr},
        {"no object", [] { return nullptr; }, nullptr},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        // two elements: the second is read where the first one's memory was in use
        TQXList list;
        bool nested = false;
        for (int i = 0; i < 2; ++i) {
            auto *stored = new TQXDataClassObject(&DC_OUTER_W);
            // Called once per list element, because the object made is handed over and cannot be
            // shared by two of them.
            if (TQXDataObject *n = c.Stored()) {
                stored->SetDataObject("Vnoreny", n);
                nested = true;
            }
            list.Insert(stored);
        }
        TMemoryStream stream;
        list.Write(stream);
        stream.SetPosition(0);
        TQXList back;
        back.Read(stream);
        ASSERT_EQ(back.GetSize(), 2);
        for (uint16_t i = 0; i < 2; ++i) {
            auto *outer = dynamic_cast<TQXDataClassObject *>(back.GetItem(i));
            ASSERT_NE(outer, nullptr);
            auto *inner = dynamic_cast<TQXDataClassObject *>(outer->GetDataObject("Vnoreny"));
            if (!nested) {
                EXPECT_EQ(inner, nullptr);
                continue;
            }
            ASSERT_NE(inner, nullptr);
            if (!c.Expected) {
                EXPECT_EQ(inner->GetDataClass(), &DC_Y);
                continue;
            }
            TQXDataClassObject expected(&DC_INNER);
            c.Expected(expected);
            // Comparing encodings covers the whole nested object, so an item added to DC_INNER
            // later is checked without a new line here.
            EXPECT_EQ(ToHex(Bytes(*inner)), ToHex(Bytes(expected)));
            // Checks the state of the second text as well as its bytes: whether it counts as
            // default must match a fresh object too.
            EXPECT_EQ(inner->IsDefault("Texty", 1), expected.IsDefault("Texty", 1));
        }
    }
}

// A list declared for DC_X is read with three such elements and a fourth of another class. Element
// records name their own class, so the mixture must survive.
TEST_F(TQXDataStreamTest, ListsOfObjectsRoundTrip)
{
    TQXDataClassObject o(&DC_G);
    for (int i = 0; i < 3; ++i) {
        auto *x = new TQXDataClassObject(&DC_X);
        // Just the middle one is true, so elements that changed places or shared a value would be
        // noticed.
        x->SetBool("A", i == 1);
        o.GetList("L")->Insert(x);
    }
    o.GetList("L")->Insert(new TQXDataClassObject(&DC_Y));  // an element of another class
    TQXDataClassObject back;
    ReadFrom(back, Bytes(o));
    ASSERT_EQ(back.GetList("L")->GetSize(), 4);
    EXPECT_TRUE(back.GetBool("L.#1.A"));
    EXPECT_FALSE(back.GetBool("L.#2.A"));
    // TestData gives the type found at a path, which here proves that the fourth element has the
    // item "Y" and so came back as a DC_Y.
    EXPECT_EQ(back.TestData("L.#3.Y"), QX_WORD);
}

// A class name that is not registered makes the whole read fail, whether it stands at the top or
// inside a known record. In both cases the stream returns to where the read began.
TEST_F(TQXDataStreamTest, UnknownClassFailsTheWholeRead)
{
    TQXDataClassObject gone(&DC_GONE);
    TQXDataClassObject o(&DC_X);
    o.SetBool("A", true);
    TMemoryStream stream;
    FillStream(stream, Bytes(gone));
    try {
        o.Read(stream);
        FAIL() << "no exception";
    } catch (const EQXException &e) {
        EXPECT_EQ(e.Message(), "Neznámá datová třída \"DC_GONE\" v záznamu dat"_cz);
    }
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_TRUE(o.GetBool("A"));

    // The same inside a known record: the nested name is reported with its position.
    TQXDataClassObject outer(&DC_G);
    outer.SetDataObject("N", new TQXDataClassObject(&DC_GONE));
    FillStream(stream, Bytes(outer));
    try {
        o.Read(stream);
        FAIL() << "no exception";
    } catch (const EQXException &e) {
        EXPECT_NE(TQXString(e.Message()).ToAnsiString().find("DC_GONE"), std::string::npos);
    }
    // The failure arose deep inside the outer record, yet the position is the start of the outer
    // one, not of the nested one.
    EXPECT_EQ(stream.Position(), 0);
}

// The same kind of record can still be read by ReadUnknownEx, which builds the layout from the
// item names and types in the stream. Nested objects and list rows of unknown classes are reached
// by path in the usual way.
TEST_F(TQXDataStreamTest, UnknownClassIsReadWithoutLayout)
{
    TQXDataClassObject gone(&DC_GONE);
    gone.SetString("S", "text");
    gone.SetInt32("N.Z", -4);
    gone.GetList("L")->Insert(new TQXDataClassObject(&DC_GONE_ROW));
    gone.SetInt32("L.#0.Z", 11);
    TMemoryStream stream;
    FillStream(stream, Bytes(gone));
    TQXDataClassObject o;
    EXPECT_EQ(o.ReadUnknownEx(stream), &o);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_TRUE(o.IsAnonymousRead());
    // The record was written with version 7, but the object read without a class reports 0.
    EXPECT_EQ(o.GetVersion(), 0);
    EXPECT_EQ(o.GetString("S"), "text");
    EXPECT_EQ(o.GetInt32("N.Z"), -4);
    EXPECT_EQ(o.GetInt32("L.#0.Z"), 11);
    // Skipping needs no layout either.
    stream.SetPosition(0);
    // A DataObject value is a complete record, so the whole stream can be skipped as one item, and
    // the skip has to end exactly at its last byte.
    o.SkipItem(stream, QX_DATAOBJECT);
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST_F(TQXDataStreamTest, DamagedRecordsFailWithTheReason)
{
    // A valid head without the item count: name and version 2. Most cases below append a count and
    // one damaged item to it.
    const std::string x = HexBytes("04 00 00 00") + B("DC_X") + HexBytes("02 00");
    struct Case {
        const char *What;
        std::string Bytes;
    };
    // Lengths and counts larger than what is left in the stream, such as a name of 0x7FFFFFFF
    // bytes with two present, or an array claiming 0x40000000 doubles with two bytes behind it.
    // They have to be compared with the remaining bytes before room is made for them.
    const Case cases[] = {
        {"class name longer than the stream", HexBytes("FF FF FF 7F 44 43")},
        {"item count beyond the end", x + HexBytes("FF FF FF 0F 01 00 00 00")},
        {"item name longer than the stream", x + HexBytes("01 00 00 00 00 00 00 10 41 42 43 44 45 46")},
        {"text longer than the stream", x + HexBytes("01 00 00 00 01 00 00 00") + B("A") + HexBytes("09 03 FF 00 00 00")},
        {"array count beyond the end",
         x + HexBytes("01 00 00 00 01 00 00 00") + B("Q") + HexBytes("13 03 08 00 00 00 40 00 00")},
    };
    for (const Case &c : cases) {
        TQXDataClassObject o;
        TMemoryStream stream;
        FillStream(stream, c.Bytes);
        try {
            o.Read(stream);
            // Records the failure and goes on, where FAIL would leave the function and the
            // remaining cases would not run.
            ADD_FAILURE() << c.What << ": no exception";
        } catch (const EQXException &e) {
            // Searching backwards from position 0 can match just at the start, so this tests for a
            // prefix. What follows the reason in the message is left open.
            EXPECT_EQ(TQXString(e.Message()).ToAnsiString().rfind(TQXString("Špatná délka načítaných dat"_cz).ToAnsiString(), 0), 0u)
                << c.What << ": " << e.what();
        }
        EXPECT_TRUE(o.IsEmpty()) << c.What;
        EXPECT_EQ(stream.Position(), 0) << c.What;
    }
}

TEST_F(TQXDataStreamTest, StoredCountOfElementsWithoutEncodingTakesNoRoom)
{
    // Arrays of Lists and of type 0 carry no element bytes: 11 bytes each claim 65 535
    // elements, which an anonymous layout must not allocate.
    const std::string bytes = HexBytes("02 00 00 00") + HexBytes("01 00 00 00") + B("Q") +
                              HexBytes("13 03 15 FF FF 00 00") + HexBytes("01 00 00 00") + B("Z") +
                              HexBytes("13 03 00 FF FF 00 00");
    TMemoryStream stream;
    FillStream(stream, bytes);
    // The bytes begin with the item count, here 2, since ReadUnknown expects name and version to
    // have been dealt with already.
    std::unique_ptr<TQXDataClassObject> o(TQXDataClassObject::ReadUnknown(stream, 1));
    EXPECT_EQ(stream.Position(), stream.Size());
    const TQXDataClass *cls = o->GetDataClass();
    ASSERT_EQ(cls->GetCount(), 2u);
    // The layout records no elements in place of the 65 535 claimed, which keeps the storage size
    // small and makes a path to the first element lead nowhere.
    EXPECT_EQ(cls->GetItem("Q")->count, 0);
    EXPECT_EQ(cls->GetItem("Z")->count, 0);
    EXPECT_LT(cls->GetStorageSize(), 64u);
    EXPECT_EQ(o->TestData("Q.#0"), 0);
}

// Cuts a record with a text, a nested object and a list at each possible length, from nothing to
// one byte short. Wherever the cut falls, the read must throw and the target must keep its class.
TEST_F(TQXDataStreamTest, EveryTruncationFailsCleanly)
{
    TQXDataClassObject o(&DC_G);
    o.SetString("S", "abc");
    o.CreateDataObject("N");
    o.GetList("L")->Insert(new TQXDataClassObject(&DC_X));
    const std::string bytes = Bytes(o);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TQXDataClassObject back(&DC_Y);
        TMemoryStream stream;
        FillStream(stream, bytes.substr(0, n));
        bool failed = false;
        try {
            // Catches the broader exception type, because a cut can be noticed at different
            // places; the test asks that the read fails, not how.
            back.Read(stream);
        } catch (const Exception &) {
            failed = true;
        }
        EXPECT_TRUE(failed) << n;
        EXPECT_EQ(back.GetDataClass(), &DC_Y) << n;
    }
}

TEST_F(TQXDataStreamTest, NestingDepthIsBounded)
{
    // Each level ends with the head of item "N", so the next level follows as its value, and the
    // empty name at the end closes the innermost one. A level takes 24 bytes, so 5000 of them make
    // a record of about 120 000 bytes.
    auto nested = [](int depth) {
        std::string bytes;
        const std::string level = HexBytes("07 00 00 00") + B("DC_NEST") + HexBytes("01 00 01 00 00 00 01 00 00 00") +
                                  B("N") + HexBytes("16 03");
        for (int i = 0; i < depth; ++i)
            bytes += level;
        return bytes + HexBytes("00 00 00 00");
    };
    TQXDataClassObject ok;
    // Fifty levels must pass and five thousand must not, so the limit may move between those two
    // without breaking this test. Without one, recursion could exhaust the stack.
    ReadFrom(ok, nested(50));
    EXPECT_NE(ok.GetDataObject("N.N.N.N"), nullptr);

    TQXDataClassObject deep;
    TMemoryStream stream;
    FillStream(stream, nested(5000));
    try {
        deep.Read(stream);
        FAIL() << "no exception";
    } catch (const EQXException &e) {
        EXPECT_EQ(e.Message(), "Záznam dat je vnořen příliš hluboko"_cz);
    }
}

// Counts the bytes a reader takes, to see that nested records are read once.
class TCountingStream : public TMemoryStream {
public:
    // Switches off the window so that readers come through Read, where the bytes are counted.
    TCountingStream() { FOffersWindow = false; }
    int64_t Read(void *buffer, int64_t count) override
    {
        // Counts what was really delivered, which may be less than asked for near the end. Bytes
        // read again after the position has been moved back count again, which is the point of the
        // total.
        const int64_t n = TMemoryStream::Read(buffer, count);
        Taken += n;
        return n;
    }
    int64_t Taken = 0;
};

TEST_F(TQXDataStreamTest, NestedRecordsAreReadOnceAtEveryDepth)
{
    // A chain of records of a class the program does not know, each with a text and the
    // next level in an object item or, every other level, in a list.
    std::string bytes = HexBytes("00 00 00 00");
    // Builds from the inside out, wrapping the bytes so far in one more record per turn. The last
    // level is 15, an odd one, so the outermost record holds its successor in the list "L"; the
    // paths at the end of the test start there for that reason.
    for (int level = 0; level < 16; ++level) {
        const std::string head = HexBytes("07 00 00 00") + B("DC_DEEP") + HexBytes("01 00 02 00 00 00") +
                                 HexBytes("01 00 00 00") + B("S") + HexBytes("09 03 02 00 00 00") + B("ab");
        if (level % 2 == 0)
            bytes = head + HexBytes("01 00 00 00") + B("N") + HexBytes("16 03") + bytes;
        else
            bytes = head + HexBytes("01 00 00 00") + B("L") + HexBytes("15 03 00 00 01 00 12 00 00 00") + B("TQXDataClassObject") + bytes;
    }
    struct {
        const char *what;
        std::function<void(TStream &)> read;
    } const cases[] = {
        {"without layout", [](TStream &s) { TQXDataClassObject().ReadUnknownEx(s); }},
        // The known class skips the unknown item: skipping is reading without layout.
        {"skipped in a known record",
         [](TStream &s) {
             TQXDataClassObject o;
             o.Read(s);
         }},
    };
    // DC_G has no item "Z", so the reader has to skip the whole chain as the value of an unknown
    // item.
    const std::string known = HexBytes("04 00 00 00") + B("DC_G") + HexBytes("01 00 01 00 00 00") +
                              HexBytes("01 00 00 00") + B("Z") + HexBytes("16 03") + bytes;
    for (const auto &c : cases) {
        TCountingStream stream;
        // The first letter of the label picks the input: "without layout" gets the bare chain, the
        // other case the chain inside a known record. Changing a label can therefore change the
        // data used.
        FillStream(stream, std::string(c.what)[0] == 'w' ? bytes : known);
        c.read(stream);
        EXPECT_EQ(stream.Position(), stream.Size()) << c.what;
        // Flat values are looked at twice (skipped while the layout is made, then read);
        // a record read again per level would take 2^depth times the bytes.
        EXPECT_LE(stream.Taken, 2 * stream.Size()) << c.what;
    }
    TMemoryStream stream;
    FillStream(stream, bytes);
    TQXDataClassObject o;
    o.ReadUnknownEx(stream);
    // Goes from level 15 into the list's level 14 and through "N" to level 13; the next path goes
    // down two levels more, to 11.
    EXPECT_EQ(o.GetString("L.#0.N.S"), "ab");
    EXPECT_EQ(o.GetString("L.#0.N.L.#0.N.S"), "ab");
}

// Object trees with empty objects where records go: list and bundle elements, Basic values,
// DataObject items. Each writes, reads back and writes the same bytes again.
TEST_F(TQXDataStreamTest, ObjectTreesRoundTripWithEmptyObjects)
{
    // Declared outside the loop because a Basic value is not owned by the object that holds it, so
    // it must outlive the objects that point to it.
    TQXDataClassObject emptyBasic;
    struct {
        const char *what;
        std::function<void(TQXDataClassObject &)> fill;
    } const cases[] = {
        {"empty list element", [](TQXDataClassObject &o) { o.GetList("List")->Insert(new TQXDataClassObject()); }},
        {"empty bundle element",
         [](TQXDataClassObject &o) {
             o.GetBundle("Bundle")->Insert(new TQXDataClassObject());
             o.GetBundle("Bundle")->Insert(new TQXDataClassObject(&DC_Y));
         }},
        {"empty Basic value", [&](TQXDataClassObject &o) { o.SetBasic("Basic", &emptyBasic); }},
        {"empty nested object", [](TQXDataClassObject &o) { o.SetDataObject("Object", new TQXDataClassObject()); }},
        {"nested tree",
         [](TQXDataClassObject &o) {
             auto *inner = new TQXDataClassObject(&DC_ALL);
             inner->GetList("List")->Insert(new TQXDataClassObject());
             inner->GetBundle("Bundle")->Insert(new TQXDataClassObject());
             o.GetBundle("Bundle")->Insert(inner);
         }},
    };
    // Writes, reads, writes, and then reads and writes once more. The second generation would
    // reveal an empty object that survived one trip but was changed into something else on the
    // way.
    for (const auto &c : cases) {
        TQXDataClassObject o(&DC_ALL);
        c.fill(o);
        const std::string first = Bytes(o);
        TQXDataClassObject back;
        ReadFrom(back, first);
        const std::string second = Bytes(back);
        EXPECT_EQ(ToHex(second), ToHex(first)) << c.what;
        TQXDataClassObject again;
        ReadFrom(again, second);
        EXPECT_EQ(Bytes(again), first) << c.what;
    }
}

}  // namespace

namespace {

DataItem gSalvageItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Pocet", QX_WORD, 0, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {},
};
// The order of the items matters here: the damage is made by cutting from the end, so "Cena" is
// lost first, then "Pocet".
TQXDataClass DC_SALVAGE("DC_SALVAGE", 0, gSalvageItems);

// ReadSalvaging differs from Read: on damage it returns false and keeps the items that were
// complete, and the object is not restored. An unknown class still throws, as no item could be
// placed without one.
TEST(TQXDataStreamSalvageTest, ADamagedRecordKeepsTheItemsReadBeforeTheDamage)
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_SALVAGE);
    TQXDataClassObject written(&DC_SALVAGE);
    written.SetString("Nazev", "dum");
    written.SetWord("Pocet", 3);
    written.SetDouble("Cena", 1500000);
    TMemoryStream whole;
    written.Write(whole);
    const std::string bytes(whole.Memory(), static_cast<size_t>(whole.Size()));
    // Supplies the defaults that items behind the damage must show, so the expectations do not
    // spell out the no-values.
    TQXDataClassObject fresh(&DC_SALVAGE);

    // The long cut is the whole "Cena" item plus one byte: 4 for the name length, 4 for the name,
    // 1 for the type, 1 for the byte after it and 8 for the double make 18, and one more takes the
    // second byte of "Pocet".
    struct {
        const char *what;
        size_t cut;
        bool intact;
        const char *name;
        uint16_t count;
    } cases[] = {
        {"whole", 0, true, "dum", 3},
        {"cut inside the price", 1, false, "dum", 3},
        {"cut inside the count", 4 + 4 + 1 + 1 + 8 + 1, false, "dum", fresh.GetWord("Pocet")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryStream in;
        FillStream(in, bytes.substr(0, bytes.size() - c.cut));
        TQXDataClassObject read(&DC_SALVAGE);
        EXPECT_EQ(read.ReadSalvaging(in), c.intact);
        EXPECT_EQ(QXToUtf8(read.GetString("Nazev")), c.name);
        EXPECT_EQ(read.GetWord("Pocet"), c.count);
        // a value cut inside is not half taken: it keeps its default
        const double price = read.GetDouble("Cena"), expected = c.intact ? 1500000 : fresh.GetDouble("Cena");
        // NaN does not equal itself, so when both the value and the default are NaN the plain
        // comparison would fail; the second half accepts that case.
        EXPECT_TRUE(price == expected || (std::isnan(price) && std::isnan(expected))) << price;
    }

    // A record whose class is unknown gives nothing to keep.
    TMemoryStream unknown;
    // Just a name length and a name that is not registered, with neither version nor items after
    // it.
    FillStream(unknown, HexBytes("04 00 00 00") + "DC_Q");
    TQXDataClassObject read(&DC_SALVAGE);
    EXPECT_THROW(read.ReadSalvaging(unknown), EQXException);
}

} // namespace
