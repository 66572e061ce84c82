/*
 * Exercises the mirror of a data object in the registry: a filled object is written under one test
 * key, then read back into a second object or inspected value by value. The fixture points the
 * registry at its own temporary directory through an environment variable and registers the data
 * classes, which has to happen before a test writes or reads. Several tests edit the stored values
 * between writing and reading to see which damage is refused and what the target keeps. The mirror
 * stores the class name and version beside the items, and these decide whether a read takes place.
 */
#include "QXDataRegistry.h"

#include "QXDataObject.h"
#include "QXDate.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXRegistry.h"
#include "QXRichTextStore.h"
#include "QXStream.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The empty entry ends the table, so a new item goes above it. The name comes first, then the
// type, what the item is made of, an array's count, and last the persistent flag.
DataItem kAddressItems[] = {
    {"Obec", QX_STRING, {}, 0, 0, true},
    {"PSC", QX_DWORD, {}, 0, 0, true},
    {},
};
// The second argument is the class version, which a mirror stores as "DCVersion" and a record
// stores after the class name.
TQXDataClass DC_ADRESA("DC_ADRESA", 2, kAddressItems);

DataItem kRowItems[] = {
    {"Nazev", QX_STRING, {}, 0, 0, true},
    {"Cena", QX_DOUBLE, {}, 0, 0, true},
    {},
};
TQXDataClass DC_RADEK("DC_RADEK", 1, kRowItems);

// Gives a new DC_OBJECT its nested "Adresa" at once. The tests call SetString and GetString
// straight on what GetDataObject returns, without a null test, so they depend on this.
void InitRegistryObject(TQXDataObject *object) { object->CreateDataObject("Adresa"); }

// One item for nearly every kind the mirror handles, with arrays of plain values and of files.
// "Pomocna" is the odd one out: its last flag is false, so it is a working value and must not
// reach the registry.
DataItem kObjectItems[] = {
    {"Hotovo", QX_BOOL, {}, 0, 0, true},
    {"Bajt", QX_BYTE, {}, 0, 0, true},
    {"Slovo", QX_WORD, {}, 0, 0, true},
    {"Dvojslovo", QX_DWORD, {}, 0, 0, true},
    {"Int8", QX_INT8, {}, 0, 0, true},
    {"Int16", QX_INT16, {}, 0, 0, true},
    {"Int32", QX_INT32, {}, 0, 0, true},
    {"Int64", QX_INT64, {}, 0, 0, true},
    {"Qword", QX_QWORD, {}, 0, 0, true},
    {"Plocha", QX_DOUBLE, {}, 0, 0, true},
    {"Popis", QX_STRING, {}, 0, 0, true},
    {"Kod", QX_BOOKCODE, {}, 0, 0, true},
    {"Vzorec", QX_EXPRESSION, {}, 0, 0, true},
    {"Text", QX_RICHTEXT, {}, 0, 0, true},
    {"Foto", QX_FILE, {}, 0, 0, true},
    {"Koef", QX_ARRAY, QX_DOUBLE, 3, 0, true},
    {"Prilohy", QX_ARRAY, QX_FILE, 2, 0, true},
    {"Adresa", QX_DATAOBJECT, &DC_ADRESA, 0, 0, true},
    {"Datum", QX_BASIC, {}, 0, 0, true},
    {"Rows", QX_LIST, &DC_RADEK, 0, 0, true},
    {"Pomocna", QX_DWORD, {}, 0, 0, false},
    {},
};
// Version 3 matters to the version test, which stores 4 to have the mirror refused and 1 to have
// it accepted.
TQXDataClass DC_OBJECT("DC_OBJECT", 3, kObjectItems, 0, &InitRegistryObject);

// Shares the item name "Popis" with DC_OBJECT on purpose. A reader that skipped the class name
// check would find a fitting text here and overwrite the target's own.
DataItem kOtherItems[] = {
    {"Popis", QX_STRING, {}, 0, 0, true},
    {},
};
TQXDataClass DC_JINY("DC_JINY", 1, kOtherItems);

// A bundle names a C++ class instead of a data class, so its elements may differ in data class.
// The mirror therefore has to say for each element which one it was.
DataItem kBundleItems[] = {
    {"Svazek", QX_BUNDLE, "TQXDataClassObject", 0, 0, true},
    {},
};
TQXDataClass DC_SVAZEK("DC_SVAZEK", 1, kBundleItems);

// Item names that a path would split.
DataItem kDottedItems[] = {
    {"Plocha m.2", QX_DOUBLE, {}, 0, 0, true},
    {"Koef.", QX_ARRAY, QX_WORD, 2, 0, true},
    {"Adresa.trvala", QX_DATAOBJECT, &DC_ADRESA, 0, 0, true},
    {"Rows.x", QX_LIST, &DC_RADEK, 0, 0, true},
    {},
};
TQXDataClass DC_TECKY("DC_TECKY", 1, kDottedItems, 0,
                      [](TQXDataObject *object) { object->CreateDataObject("Adresa.trvala"); });

const char *const kKey = "Software\\Test\\Objekt";

// Holds what the tests share: the redirected registry, the class registration and the helpers for
// rows and files. GoogleTest makes a new fixture object for each test, so values left under kKey
// do not pass from one test to the next.
class TQXDataRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument makes setenv replace a value inherited from the environment, so the
        // tests do not write into a directory set up by whoever started them.
        setenv("VALMERO_REGISTRY_DIR", FDir.Path().c_str(), 1);
        RegisterQXDataObject();
        RegisterQXDate();
        // Runs before each test, so in one process the same static classes are registered again
        // and again; registration has to put up with that. Reading a bundle needs it, because
        // elements are made from a class name.
        for (TQXDataClass *cls : {&DC_ADRESA, &DC_RADEK, &DC_OBJECT, &DC_JINY, &DC_SVAZEK, &DC_TECKY})
            TQXDataClass::RegisterDataClass(cls);
    }
    // Removed while FDir still exists, since members are destroyed after TearDown. Code that runs
    // later in the process does not see a path from a finished test.
    void TearDown() override { unsetenv("VALMERO_REGISTRY_DIR"); }

    // Appends a row to "Rows". The unique_ptr owns the row while its values are set, and release()
    // hands it to the list at the last moment, so an exception from a setter does not leak it.
    static void AddRow(TQXDataObject &object, const char *name, double price)
    {
        auto row = std::make_unique<TQXDataClassObject>(&DC_RADEK);
        row->SetString("Nazev", name);
        row->SetDouble("Cena", price);
        object.GetList("Rows")->Insert(row.release());
    }

    // Replaces name and contents together. Clear drops earlier bytes, which a shorter text would
    // otherwise leave behind at the end, and the position goes back to 0 so that a later reader
    // starts at the first byte.
    static void SetFile(TQXFile *file, const char *name, const std::string &bytes)
    {
        file->ChangeName(name);
        TMemoryStream &contents = file->GetFile();
        contents.Clear();
        contents.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        contents.SetPosition(0);
    }

    // The 8 binary bytes of a Double value; NaN when the value is missing or of another size.
    static double StoredDouble(TQXRegistry &reg, const char *name)
    {
        std::vector<uint8_t> bytes;
        double d = std::numeric_limits<double>::quiet_NaN();
        // The size test guards the memcpy, which copies exactly 8 bytes. On a mismatch d stays
        // NaN, and since NaN equals nothing, an EXPECT_EQ on the result fails as it should.
        if (reg.ReadBinary(name, bytes) && bytes.size() == sizeof d)
            std::memcpy(&d, bytes.data(), sizeof d);
        return d;
    }

    // Gives the contents as a std::string so that comparisons take in zero bytes, such as the
    // third byte of the "Foto" contents in the round trip.
    static std::string Contents(TQXFile *file)
    {
        return testsupport::StreamBytes(file->GetFile());
    }

    testsupport::TempDir FDir;
};

}  // namespace

// Fills one object with values chosen to expose narrowing and sign errors, mirrors it and reads it
// into a second object that already holds other data. Negative numbers, a Dword with its top bit
// set and a Qword with different halves would each come back changed if a width or an order were
// wrong.
TEST_F(TQXDataRegistryTest, EveryItemKindRoundTripsThroughTheStore)
{
    TQXDataClassObject source(&DC_OBJECT);
    source.SetBool("Hotovo", true);
    source.SetByte("Bajt", 200);
    source.SetWord("Slovo", 65000);
    source.SetDword("Dvojslovo", 0xDEADBEEF);
    source.SetInt8("Int8", -5);
    source.SetInt16("Int16", -30000);
    source.SetInt32("Int32", -2000000000);
    source.SetInt64("Int64", -5000000000LL);
    source.SetQword("Qword", 0x0000000500000007ULL);
    source.SetDouble("Plocha", 123.45);
    source.SetString("Popis", "Rodinný dům čp. 12"_cz);
    source.SetBookCode("Kod", "801.6");
    TQXExpression formula("2*(3+4)");
    formula.GetExtraData() = TQXExpression::NewExtraData(3);
    // The three bytes go in at offset 4 of the block, behind its head. GetExtraBytes later gives
    // them without that head, which is why the comparison below starts at its first byte.
    std::memcpy(static_cast<unsigned char *>(formula.GetExtraData()) + 4, "\x01\x02\x03", 3);
    source.SetExpression("Vzorec", formula);
    source.GetRichText("Text")->SetRtf("{\\rtf1 Posudek}");
    // The length is passed because the contents include a zero byte, where a plain literal would
    // end after two of the four bytes.
    SetFile(source.GetFile("Foto"), "dum.jpg", std::string("\xFF\xD8\x00\x01", 4));
    for (uint16_t i = 0; i < 3; ++i)
        source.SetDouble("Koef", 1.5 * (i + 1), i);
    // The two elements differ on purpose: one has a name and contents, the other just a name. The
    // mirror must keep an empty file apart from a missing one.
    SetFile(source.GetFile("Prilohy", 1), "list.pdf", "%PDF");
    source.GetFile("Prilohy", 0)->ChangeName("prazdny.txt");
    source.GetDataObject("Adresa")->SetString("Obec", "Třeboň"_cz);
    source.GetDataObject("Adresa")->SetDword("PSC", 37901);
    TQXDateTime date(2008, 3, 5);
    // The object keeps the address it is given, not ownership, so the date can live on the stack.
    // It is read through that pointer when the mirror is written.
    source.SetBasic("Datum", &date);
    AddRow(source, "Garáž"_cz, 150000);
    AddRow(source, "Studna", 30000.5);
    AddRow(source, "Plot", 0);
    source.SetDword("Pomocna", 77);

    // Through the root object's slots, as any caller holding a TQXBasic does.
    const TQXBasic &asBasic = source;
    asBasic.WriteToRegistry(HKEY_CURRENT_USER, kKey);

    TQXDataClassObject target(&DC_OBJECT);
    TQXDateTime otherDate;
    // The target needs an object in "Datum" before reading, because that object reads its own part
    // of the mirror. The result is then seen in otherDate itself, through the pointer held.
    target.SetBasic("Datum", &otherDate);
    // A row that must disappear: three rows are expected afterwards, so reading has to replace the
    // list and not append to it, which would give four.
    AddRow(target, "stará", 1);
    static_cast<TQXBasic &>(target).ReadFromRegistry(HKEY_CURRENT_USER, kKey);

    EXPECT_TRUE(target.GetBool("Hotovo"));
    EXPECT_EQ(target.GetByte("Bajt"), 200);
    EXPECT_EQ(target.GetWord("Slovo"), 65000);
    EXPECT_EQ(target.GetDword("Dvojslovo"), 0xDEADBEEF);
    EXPECT_EQ(target.GetInt8("Int8"), -5);
    EXPECT_EQ(target.GetInt16("Int16"), -30000);
    EXPECT_EQ(target.GetInt32("Int32"), -2000000000);
    EXPECT_EQ(target.GetInt64("Int64"), -5000000000LL);
    EXPECT_EQ(target.GetQword("Qword"), 0x0000000500000007ULL);
    // Exact equality is right here, since a double is stored as its 8 binary bytes and not as
    // decimal text.
    EXPECT_EQ(target.GetDouble("Plocha"), 123.45);
    EXPECT_EQ(target.GetString("Popis"), "Rodinný dům čp. 12"_cz);
    EXPECT_EQ(target.GetBookCode("Kod"), "801.6");
    const TQXExpression &e = target.GetExpression("Vzorec");
    EXPECT_EQ(static_cast<const TQXString &>(e), "2*(3+4)");
    // An assertion, not an expectation, because memcmp on the next line reads three bytes and may
    // not run on a shorter block.
    ASSERT_EQ(e.GetExtraSize(), 3u);
    EXPECT_EQ(std::memcmp(e.GetExtraBytes(), "\x01\x02\x03", 3), 0);
    EXPECT_EQ(target.GetRichText("Text")->GetRtf(), "{\\rtf1 Posudek}");
    EXPECT_EQ(target.GetFile("Foto")->GetName(), "dum.jpg");
    EXPECT_EQ(Contents(target.GetFile("Foto")), std::string("\xFF\xD8\x00\x01", 4));
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(target.GetDouble("Koef", i), 1.5 * (i + 1)) << i;
    EXPECT_EQ(target.GetFile("Prilohy", 0)->GetName(), "prazdny.txt");
    EXPECT_TRUE(target.GetFile("Prilohy", 0)->IsEmpty());
    EXPECT_EQ(target.GetFile("Prilohy", 1)->GetName(), "list.pdf");
    EXPECT_EQ(Contents(target.GetFile("Prilohy", 1)), "%PDF");
    EXPECT_EQ(target.GetDataObject("Adresa")->GetString("Obec"), "Třeboň"_cz);
    EXPECT_EQ(target.GetDataObject("Adresa")->GetDword("PSC"), 37901u);
    EXPECT_EQ(static_cast<int>(otherDate), static_cast<int>(date));  // the held object read its own mirror
    TQXList *rows = target.GetList("Rows");
    ASSERT_EQ(rows->GetSize(), 3);
    const char *const names[] = {"Garáž"_cz, "Studna", "Plot"};
    const double prices[] = {150000, 30000.5, 0};
    // Names and prices are compared by position, so this also checks that the rows come back in
    // the order they were added.
    for (uint16_t i = 0; i < 3; ++i) {
        auto *row = dynamic_cast<TQXDataClassObject *>(rows->GetItem(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetDataClass(), &DC_RADEK);
        EXPECT_EQ(row->GetString("Nazev"), names[i]);
        EXPECT_EQ(row->GetDouble("Cena"), prices[i]);
    }
    EXPECT_NE(target.GetDword("Pomocna"), 77u);  // not persistent: not mirrored
}

// Pins the value names, types and subkeys of the mirror. A round trip would still pass if writer
// and reader changed together, but existing mirrors would then become unreadable; this test
// notices it.
TEST_F(TQXDataRegistryTest, LayoutOfTheMirror)
{
    TQXDataClassObject source(&DC_OBJECT);
    source.SetInt8("Int8", -1);
    source.SetQword("Qword", 0x0000000500000007ULL);
    source.SetDouble("Koef", 2.0, 1);
    SetFile(source.GetFile("Foto"), "a.png", "PNG");
    AddRow(source, "A", 1);
    AddRow(source, "B", 2);
    AddRow(source, "C", 3);
    source.WriteToRegistry(HKEY_CURRENT_USER, kKey);

    TQXRegistry reg;
    reg.SetAccess(0x200);
    ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, kKey, false));
    TQXString text;
    EXPECT_TRUE(reg.ReadString("DCName", text, nullptr));
    EXPECT_EQ(text, "DC_OBJECT");
    EXPECT_EQ(reg.GetValueType("DCVersion"), REG_DWORD);
    EXPECT_EQ(reg.ReadDword("DCVersion", 0), 3u);
    EXPECT_EQ(reg.ReadDword("Int8", 0), 0xFFFFFFFFu);  // sign-extended
    // A 64-bit value is kept as two Dwords: 0x0000000500000007 gives 5 in the high half and 7 in
    // the low one.
    EXPECT_EQ(reg.ReadDword("Qword_hi", 0), 5u);
    EXPECT_EQ(reg.ReadDword("Qword_lo", 0), 7u);
    // "Plocha" was not set in this test, yet it has a value, so items are mirrored even when they
    // still hold their default.
    EXPECT_EQ(reg.GetValueType("Plocha"), REG_BINARY);
    // An array element is named by the item, a full stop and its index from 0, so "Koef.1" is the
    // second of the three elements. "Koef.2" exists too although it was not set.
    EXPECT_EQ(StoredDouble(reg, "Koef.1"), 2.0);
    EXPECT_TRUE(reg.ValueExists("Koef.2"));
    EXPECT_EQ(reg.ReadDword("Foto.file_size", 0), 3u);
    EXPECT_TRUE(reg.ValueExists("Text.data_size"));
    EXPECT_FALSE(reg.ValueExists("Vzorec.extra_size"));  // no extra block
    EXPECT_FALSE(reg.ValueExists("Prilohy.0.file_size"));  // no contents
    EXPECT_FALSE(reg.ValueExists("Pomocna"));
    EXPECT_FALSE(reg.ValueExists("data"));  // not the root object's one-record form
    EXPECT_FALSE(reg.ValueExists("Datum"));
    // List elements and nested objects get subkeys of their own, while plain values sit in the
    // object's key. Three rows give the indexes 0 to 2, so "Rows.3" must be absent.
    for (const char *sub : {"Software\\Test\\Objekt\\Rows.0", "Software\\Test\\Objekt\\Rows.1",
                            "Software\\Test\\Objekt\\Rows.2", "Software\\Test\\Objekt\\Adresa"})
        EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, sub)) << sub;
    EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\Test\\Objekt\\Rows.3"));
    EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\Test\\Objekt\\Datum"));  // nothing held
}

// Three mirrors that must leave the target alone, then one that must not: another class, a missing
// key, version 4, and finally version 1. The target is the same object throughout, so a partial
// change from an early step would show later.
TEST_F(TQXDataRegistryTest, OtherClassNewerVersionOrMissingKeyChangeNothing)
{
    TQXDataClassObject other(&DC_JINY);
    other.SetString("Popis", "cizí"_cz);
    WriteDataObjectToRegistry(other, HKEY_CURRENT_USER, kKey);

    TQXDataClassObject target(&DC_OBJECT);
    target.SetString("Popis", "původní"_cz);
    // The foreign mirror has no rows, so this one would vanish if the reader emptied the list
    // before checking the class.
    AddRow(target, "zůstane"_cz, 1);
    ReadDataObjectFromRegistry(target, HKEY_CURRENT_USER, kKey);
    EXPECT_EQ(target.GetString("Popis"), "původní"_cz);
    EXPECT_EQ(target.GetList("Rows")->GetSize(), 1);

    ReadDataObjectFromRegistry(target, HKEY_CURRENT_USER, "Software\\Test\\Nic");
    EXPECT_EQ(target.GetString("Popis"), "původní"_cz);

    TQXDataClassObject source(&DC_OBJECT);
    source.SetString("Popis", "novější"_cz);
    // Writes over the mirror of DC_JINY at the same key, so the stored class name has to be
    // replaced as well; otherwise the last read of this test would be refused.
    WriteDataObjectToRegistry(source, HKEY_CURRENT_USER, kKey);
    {
        TQXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, kKey, false));
        // One above the class's version 3, the smallest number that counts as newer.
        reg.WriteDword("DCVersion", 4);
    }
    ReadDataObjectFromRegistry(target, HKEY_CURRENT_USER, kKey);
    EXPECT_EQ(target.GetString("Popis"), "původní"_cz);
    {
        TQXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, kKey, false));
        reg.WriteDword("DCVersion", 1);  // older versions are read like the current one
    }
    // Since the refusal above just "DCVersion" has changed, so the text that now arrives shows
    // that the number alone had stopped the read.
    ReadDataObjectFromRegistry(target, HKEY_CURRENT_USER, kKey);
    EXPECT_EQ(target.GetString("Popis"), "novější"_cz);
}

// Damage to one value must cost that item alone. The target starts with values unlike those in the
// source, so an item that was kept can be told from one that was read or reset.
TEST_F(TQXDataRegistryTest, MissingOrDamagedValuesLeaveTheirItems)
{
    TQXDataClassObject source(&DC_OBJECT);
    source.SetString("Popis", "nový"_cz);
    source.SetDouble("Plocha", 10);
    WriteDataObjectToRegistry(source, HKEY_CURRENT_USER, kKey);
    {
        TQXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, kKey, false));
        reg.DeleteValue("Popis");
        reg.WriteBinary("Plocha", "abc", 3);  // not the 8 bytes of a double
        reg.WriteBinary("Text", "\x50\x00\x00\x00{", 5);  // claims 80 bytes, holds 1
        // The size value agrees with the 5 bytes stored, so the fault lies just in the length
        // inside the data, and the reader has to check that as well.
        reg.WriteDword("Text.data_size", 5);
        reg.WriteString("Foto", "jen-jmeno.jpg");
        reg.WriteDword("Foto.file_size", 0x7FFFFFFF);  // far more than stored
        reg.WriteBinary("Foto.file_data", "XY", 2);
        // Half of a 64-bit value is no value: with the low part gone the target must keep 42, not
        // combine the stored high part with something else.
        reg.DeleteValue("Qword_lo");
    }
    TQXDataClassObject target(&DC_OBJECT);
    target.SetString("Popis", "starý"_cz);
    target.SetDouble("Plocha", 99);
    target.GetRichText("Text")->SetRtf("{\\rtf1 zůstane}");
    target.SetQword("Qword", 42);
    ReadDataObjectFromRegistry(target, HKEY_CURRENT_USER, kKey);
    EXPECT_EQ(target.GetString("Popis"), "starý"_cz);
    EXPECT_EQ(target.GetDouble("Plocha"), 99);
    EXPECT_EQ(target.GetRichText("Text")->GetRtf(), "{\\rtf1 zůstane}");
    EXPECT_EQ(target.GetQword("Qword"), 42u);
    EXPECT_EQ(target.GetFile("Foto")->GetName(), "jen-jmeno.jpg");
    // Files are more lenient than texts: the two bytes that exist are taken in spite of the
    // claimed size, and the name is taken too.
    EXPECT_EQ(Contents(target.GetFile("Foto")), "XY");
}

// A bundle with two elements of different data classes has to come back with the same classes in
// the same order. The second half removes one class name and expects the whole bundle to be left
// alone.
TEST_F(TQXDataRegistryTest, BundleElementsAreMadeAgainFromTheClassTheyName)
{
    TQXDataClassObject source(&DC_SVAZEK);
    auto address = std::make_unique<TQXDataClassObject>(&DC_ADRESA);
    address->SetString("Obec", "Brno");
    source.GetBundle("Svazek")->Insert(address.release());
    auto row = std::make_unique<TQXDataClassObject>(&DC_RADEK);
    row->SetDouble("Cena", 7);
    source.GetBundle("Svazek")->Insert(row.release());
    WriteDataObjectToRegistry(source, HKEY_CURRENT_USER, kKey);

    TQXDataClassObject target(&DC_SVAZEK);
    ReadDataObjectFromRegistry(target, HKEY_CURRENT_USER, kKey);
    TQXList *bundle = target.GetBundle("Svazek");
    ASSERT_EQ(bundle->GetSize(), 2);
    auto *first = dynamic_cast<TQXDataClassObject *>(bundle->GetItem(0));
    auto *second = dynamic_cast<TQXDataClassObject *>(bundle->GetItem(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetDataClass(), &DC_ADRESA);
    EXPECT_EQ(first->GetString("Obec"), "Brno");
    EXPECT_EQ(second->GetDataClass(), &DC_RADEK);
    EXPECT_EQ(second->GetDouble("Cena"), 7);

    // An element whose class cannot be told: the bundle stays as it was.
    {
        TQXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, "Software\\Test\\Objekt\\Svazek.1", false));
        // "Svazek.0" is still intact, so this also rules out a partial result: the bundle must not
        // end up with just the element that could be read.
        reg.DeleteValue("DCName");
    }
    TQXDataClassObject kept(&DC_SVAZEK);
    // An element of a third class, so that finding DC_JINY afterwards proves it is the original
    // one and not something made from the mirror.
    kept.GetBundle("Svazek")->Insert(new TQXDataClassObject(&DC_JINY));
    ReadDataObjectFromRegistry(kept, HKEY_CURRENT_USER, kKey);
    ASSERT_EQ(kept.GetBundle("Svazek")->GetSize(), 1);
    EXPECT_EQ(dynamic_cast<TQXDataClassObject *>(kept.GetBundle("Svazek")->GetItem(0))->GetDataClass(), &DC_JINY);
}

// Builds a DC_TECKY record by hand, reads it, mirrors it and compares the target's record with the
// source's. Whole records are compared because paths cannot name these items.
TEST_F(TQXDataRegistryTest, ItemsWithFullStopsInTheirNamesAreMirrored)
{
    // Such items cannot be reached by path; they are filled from a record.
    TQXDataClassObject record(&DC_RADEK);
    record.SetString("Nazev", "Dolní"_cz);
    TMemoryStream bytes;
    const std::string name1 = "Plocha m.2", name2 = "Koef.", name3 = "Adresa.trvala", name4 = "Rows.x";
    // Writes the head of one item: the name's length in 32 bits, the name, the type and the byte 3
    // that record items carry after their type. The value must follow directly.
    auto entry = [&](const std::string &name, uint8_t type) {
        Write(bytes, static_cast<uint32_t>(name.size()));
        bytes.WriteBuffer(name.data(), static_cast<int64_t>(name.size()));
        Write(bytes, type);
        Write(bytes, uint8_t{3});
    };
    // The record head: a name length of 8 for "DC_TECKY", the name, version 1 as 16 bits and a
    // count of 4, which must match the number of entries below.
    Write(bytes, uint32_t{8});
    bytes.WriteBuffer("DC_TECKY", 8);
    Write(bytes, uint16_t{1});
    Write(bytes, uint32_t{4});
    entry(name1, QX_DOUBLE);
    Write(bytes, 12.5);
    entry(name2, QX_ARRAY);
    Write(bytes, uint8_t{QX_WORD});
    Write(bytes, uint32_t{2});
    Write(bytes, uint16_t{7});
    Write(bytes, uint16_t{8});
    entry(name3, QX_DATAOBJECT);
    TQXDataClassObject address(&DC_ADRESA);
    address.SetDword("PSC", 60200);
    address.Write(bytes);
    entry(name4, QX_LIST);
    TQXList rows;
    // Inserts a copy made from record, because the list takes over what it gets and record itself
    // lives on the stack.
    rows.Insert(new TQXDataClassObject(&record));
    rows.Write(bytes);
    bytes.SetPosition(0);
    // Made without a class; the record's name supplies it, which the assertion after the read
    // confirms.
    TQXDataClassObject source;
    source.Read(bytes);
    ASSERT_EQ(source.GetDataClass(), &DC_TECKY);

    // A root set on the object does not redirect the mirror.
    source.SetRoot("Adresa.trvala");
    WriteDataObjectToRegistry(source, HKEY_CURRENT_USER, kKey);
    {
        TQXRegistry reg;
        reg.SetAccess(0x200);
        ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, kKey, false));
        EXPECT_EQ(StoredDouble(reg, "Plocha m.2"), 12.5);
        // The item name already ends in a full stop and the index adds its own, hence two in a
        // row. Element 1 is the second stored word, 8.
        EXPECT_EQ(reg.ReadDword("Koef..1", 0), 8u);
        EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\Test\\Objekt\\Adresa.trvala"));
        EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\Test\\Objekt\\Rows.x.0"));
    }

    TQXDataClassObject target(&DC_TECKY);
    // The target gets a root as well, so the reading side is shown to ignore it just as the
    // writing side does.
    target.SetRoot("Adresa.trvala");
    ReadDataObjectFromRegistry(target, HKEY_CURRENT_USER, kKey);
    TMemoryStream a, b;
    source.Write(a);
    target.Write(b);
    EXPECT_EQ(testsupport::ToHex(testsupport::StreamBytes(b)), testsupport::ToHex(testsupport::StreamBytes(a)));
}
