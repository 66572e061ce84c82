#include "QXDataObject.h"

#include "QXExpression.h"
#include "QXFile.h"
#include "QXItemRef.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "QXString.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

DataItem gObjectRowItems[] = {
    {"Index", QX_WORD, 0, 0, 0, true, nullptr},
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_OROW("DC_T_OROW", 1, gObjectRowItems);

void InitObject(TQXDataObject *object)
{
    object->CreateDataObject("Sub");
    object->SetDouble("Plocha", 12.5);
}

DataItem gObjectItems[] = {
    {"Hotovo", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Pocet", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Plocha", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Srazky", QX_ARRAY, QX_DOUBLE, 21, 0, true, nullptr},
    {"Vybaveni", QX_LIST, &DC_T_OROW, 0, 0, true, nullptr},
    {"Sub", QX_DATAOBJECT, &DC_T_OROW, 0, 0, true, nullptr},
    {"Text", QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {"Vyraz", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {"Kod", QX_BOOKCODE, 0, 0, 0, true, nullptr},
    {"Detail", QX_DATAOBJECTREF, nullptr, 0, 0, false, nullptr},
    {"Objekty", QX_BUNDLE, "TQXDataClassObject", 0, 0, true, nullptr},
    {"Priloha", QX_FILE, 0, 0, 0, true, nullptr},
    {"Ukazatel", QX_POINTER, 0, 0, 0, false, nullptr},
    {"Velke", QX_INT64, 0, 0, 0, true, nullptr},
    {"Parcelní číslo"_cz, QX_DWORD, 0, 0, 0, true, nullptr},
    {"Texty", QX_ARRAY, QX_STRING, 3, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_OBJ("DC_T_OBJ", 1, gObjectItems, 0, &InitObject);

// Shares "Nazev" and "Plocha" (same types) with DC_T_OBJ; "Pocet" has another type.
void InitOther(TQXDataObject *object)
{
    object->SetString("Nazev", "výchozí"_cz);
    object->SetWord("Pocet", 7);
}
DataItem gOtherItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Plocha", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Pocet", QX_WORD, 0, 0, 0, true, nullptr},
    {"Vybaveni", QX_LIST, &DC_T_OROW, 0, 0, true, nullptr},
    {"Srazky", QX_ARRAY, QX_DOUBLE, 4, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_OTHER("DC_T_OTHER", 1, gOtherItems, 0, &InitOther);

class TQXDataObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        for (TQXDataClass *cls : {&DC_T_OROW, &DC_T_OBJ, &DC_T_OTHER})
            TQXDataClass::RegisterDataClass(cls);
    }

    static void AddRows(TQXDataObject &object, int n)
    {
        TQXList *list = object.GetList("Vybaveni");
        for (int i = 0; i < n; ++i) {
            auto *row = new TQXDataClassObject(&DC_T_OROW);
            row->SetWord("Index", static_cast<uint16_t>(10 + i));
            list->Insert(row);
        }
    }
};

TEST_F(TQXDataObjectTest, NewObjectHoldsInitialValuesThenDefaults)
{
    TQXDataClassObject o(&DC_T_OBJ);
    EXPECT_FALSE(o.IsEmpty());
    EXPECT_FALSE(o.GetBool("Hotovo"));
    EXPECT_EQ(o.GetByte("Pocet"), 0xFF);
    EXPECT_EQ(o.GetDword("Parcelní číslo"_cz), 0xFFFFFFFFu);
    EXPECT_EQ(o.GetInt64("Velke"), INT64_MIN);
    EXPECT_TRUE(std::isnan(o.GetDouble("Srazky.#0")));
    EXPECT_TRUE(o.GetString("Nazev").IsEmpty());
    EXPECT_TRUE(o.GetExpression("Vyraz").IsEmpty());
    ASSERT_NE(o.GetList("Vybaveni"), nullptr);
    EXPECT_EQ(o.GetList("Vybaveni")->GetSize(), 0);
    ASSERT_NE(o.GetRichText("Text"), nullptr);
    EXPECT_TRUE(o.GetRichText("Text")->IsEmpty());
    ASSERT_NE(o.GetFile("Priloha"), nullptr);
    EXPECT_EQ(o.GetPointer("Ukazatel"), nullptr);
    // The init callback ran after the initial values.
    EXPECT_EQ(o.GetDouble("Plocha"), 12.5);
    ASSERT_NE(o.GetDataObject("Sub"), nullptr);
    EXPECT_EQ(o.GetWord("Sub.Index"), 0xFFFF);
    EXPECT_TRUE(o.IsDefault("Nazev"));

    TQXDataClassObject bare(&DC_T_OTHER);
    bare.SetDataClass(&DC_T_OROW);
    EXPECT_EQ(bare.GetDouble("Cena"), 0.0);  // an item starts at 0.0, an array element at NaN
}

TEST_F(TQXDataObjectTest, ArrayElementsByIndexComponentOrArgument)
{
    TQXDataClassObject o(&DC_T_OBJ);
    for (uint16_t k = 0; k < 21; ++k)
        o.SetDouble("Srazky.%", k * 1.5, k);
    EXPECT_EQ(o.GetDouble("Srazky.#20"), 30.0);
    EXPECT_EQ(o.GetDouble("Srazky.%", 4), 6.0);
    EXPECT_EQ(o.GetDouble("Srazky", 3), 4.5);
    // Past the end: the fallback NaN, and the set goes nowhere.
    EXPECT_TRUE(std::isnan(o.GetDouble("Srazky.#21")));
    EXPECT_TRUE(std::isnan(o.GetDouble("Srazky.#99999")));
    EXPECT_TRUE(std::isnan(o.GetDouble("Srazky.#x")));
    o.SetDouble("Srazky.#21", 1.0);
    EXPECT_TRUE(std::isnan(o.GetDouble("Srazky.#21")));
    o.SetString("Texty.#2", "třetí"_cz);
    EXPECT_EQ(o.GetString("Texty.%", 2), "třetí"_cz);
    EXPECT_EQ(o.TestData("Srazky.#1"), QX_DOUBLE);
}

TEST_F(TQXDataObjectTest, FallbackIsResetBeforeEachFailedAccess)
{
    TQXDataClassObject o(&DC_T_OBJ);
    o.GetDouble("Nic") = 5.0;
    EXPECT_TRUE(std::isnan(o.GetDouble("Nic")));
    o.GetString("Nic") = "zapsáno"_cz;
    EXPECT_TRUE(o.GetString("Jinde").IsEmpty());
    o.GetByte("Nic") = 3;
    EXPECT_EQ(o.GetByte("Nic"), 0xFF);
    o.GetDataObject("Nic") = &o;
    EXPECT_EQ(o.GetDataObject("Nic"), nullptr);

    o.SetString("Nic", "x");
    EXPECT_TRUE(o.GetString("Nazev").IsEmpty());
}

TEST_F(TQXDataObjectTest, AccessorOfAnotherTypeGetsFallbackAndLeavesItem)
{
    TQXDataClassObject o(&DC_T_OBJ);
    o.SetBool("Hotovo", true);
    EXPECT_TRUE(std::isnan(o.GetDouble("Hotovo")));
    o.SetDouble("Hotovo", 1e300);
    o.SetDword("Pocet", 0x12345678);
    o.SetString("Plocha", "text");
    EXPECT_TRUE(o.GetBool("Hotovo"));
    EXPECT_EQ(o.GetByte("Pocet"), 0xFF);
    EXPECT_EQ(o.GetDouble("Plocha"), 12.5);
    EXPECT_EQ(o.GetList("Nazev"), nullptr);
    // String and BookCode hold the same kind of value.
    o.SetBookCode("Kod", "A12");
    EXPECT_EQ(o.GetString("Kod"), "A12");
}

TEST_F(TQXDataObjectTest, ListElementsThroughPaths)
{
    TQXDataClassObject o(&DC_T_OBJ);
    AddRows(o, 3);
    EXPECT_EQ(o.TestData("Vybaveni"), QX_LIST);
    EXPECT_EQ(o.TestData("Vybaveni.%", 0), QX_BASIC);
    EXPECT_EQ(o.TestData("Vybaveni.%", 3), 0);
    EXPECT_EQ(o.GetListClass("Vybaveni"), &DC_T_OROW);
    EXPECT_EQ(o.GetListClass("Nazev"), nullptr);
    uint8_t t = QX_LISTCLASS;
    EXPECT_EQ(o.GetData("Vybaveni", t), &DC_T_OROW);

    EXPECT_EQ(o.GetWord("Vybaveni.%.Index", 2), 12);
    o.SetString("Vybaveni.#1.Nazev", "Kotel");
    EXPECT_EQ(o.GetString("Vybaveni.%.Nazev", 1), "Kotel");
    EXPECT_EQ(o.GetDataObject("Vybaveni.%", 1), o.GetList("Vybaveni")->GetItem(1));
    EXPECT_EQ(o.GetBasic("Vybaveni.#0"), o.GetList("Vybaveni")->GetItem(0));
    EXPECT_EQ(o.GetWord("Vybaveni.#3.Index"), 0xFFFF);
    EXPECT_EQ(o.GetWord("Vybaveni.%.Index"), 0xFFFF);
}

TEST_F(TQXDataObjectTest, BundleElementsAreReachedByIndex)
{
    TQXDataClassObject o(&DC_T_OBJ);
    auto *row = new TQXDataClassObject(&DC_T_OROW);
    row->SetDouble("Cena", 99.0);
    o.GetBundle("Objekty")->Insert(row);
    EXPECT_EQ(o.TestData("Objekty"), QX_BUNDLE);
    EXPECT_EQ(o.TestData("Objekty.#0"), QX_BASIC);
    EXPECT_EQ(o.GetDouble("Objekty.#0.Cena"), 99.0);
    EXPECT_EQ(o.GetDataObject("Objekty.%", 0), row);
}

TEST_F(TQXDataObjectTest, NestedObjectsAndRoot)
{
    TQXDataClassObject o(&DC_T_OBJ);
    o.SetWord("Sub.Index", 4);
    EXPECT_EQ(o.GetWord("Sub.Index"), 4);
    EXPECT_EQ(o.TestData("Sub"), QX_DATAOBJECT);
    o.SetRoot("Sub");
    EXPECT_EQ(o.GetWord("Index"), 4);
    EXPECT_EQ(o.TestData("Plocha"), 0);
    o.SetRoot();
    EXPECT_EQ(o.GetDouble("Plocha"), 12.5);
    o.SetRoot("Nazev");  // names no object: the root stays the object itself
    EXPECT_EQ(o.GetDouble("Plocha"), 12.5);

    o.CreateDataObject("Sub");  // a fresh nested object replaces (and frees) the old one
    EXPECT_EQ(o.GetWord("Sub.Index"), 0xFFFF);

    // A reference item only points at an object it does not own.
    TQXDataClassObject detail(&DC_T_OROW);
    detail.SetWord("Index", 8);
    o.SetDataObject("Detail", &detail);
    EXPECT_EQ(o.GetWord("Detail.Index"), 8);
    // An owning item takes the object and frees the one it held.
    o.SetDataObject("Sub", new TQXDataClassObject(&DC_T_OROW));
    EXPECT_EQ(o.GetWord("Sub.Index"), 0xFFFF);
}

TEST_F(TQXDataObjectTest, FlagBytesAndDefaultBit)
{
    TQXDataClassObject o(&DC_T_OBJ);
    EXPECT_TRUE(o.IsDefault("Text"));
    uint8_t t = 0;
    ASSERT_NE(o.GetFlagData("Text", t), nullptr);
    EXPECT_EQ(t, QX_RICHTEXT);
    auto store = CreateRichTextStore();
    store->SetRtf("{\\rtf1 text}");
    o.SetRichText("Text", store.get());
    EXPECT_FALSE(o.IsDefault("Text"));
    EXPECT_EQ(o.GetRichText("Text")->GetRtf(), "{\\rtf1 text}");
    t = 0;
    EXPECT_EQ(o.GetFlagData("Vybaveni.%", t, 0), nullptr);
    EXPECT_FALSE(o.IsDefault("Nic"));

    EXPECT_EQ(SetItemFlag(3, 1, false), 2);
    EXPECT_EQ(SetItemFlag(0, 2, true), 2);
    EXPECT_EQ(SetItemFlag(3, 4, false), 3);
    EXPECT_EQ(TestItemFlag(3, 2), 2);
    EXPECT_EQ(TestItemFlag(3, 3), 0);
}

TEST_F(TQXDataObjectTest, AssignCopiesItemsOfEqualNameAndType)
{
    TQXDataClassObject source(&DC_T_OTHER);
    source.SetString("Nazev", "Dům"_cz);
    source.SetDouble("Plocha", 80.0);
    source.SetWord("Pocet", 3);
    source.SetDouble("Srazky.#1", 0.5);
    source.SetDouble("Srazky.#3", 0.25);
    AddRows(source, 2);

    TQXDataClassObject target(&DC_T_OBJ);
    AddRows(target, 4);
    target.SetWord("Vybaveni.#0.Index", 77);
    target.SetDouble("Srazky.#5", 9.0);
    target.Assign(&source);
    EXPECT_EQ(target.GetString("Nazev"), "Dům"_cz);
    EXPECT_EQ(target.GetDouble("Plocha"), 80.0);
    EXPECT_EQ(target.GetByte("Pocet"), 0xFF);  // Word in the source, Byte here
    EXPECT_EQ(target.GetDouble("Srazky.#1"), 0.5);
    EXPECT_EQ(target.GetDouble("Srazky.#3"), 0.25);
    EXPECT_EQ(target.GetDouble("Srazky.#5"), 9.0);  // beyond the source's four elements
    ASSERT_EQ(target.GetList("Vybaveni")->GetSize(), 2);
    EXPECT_EQ(target.GetWord("Vybaveni.#0.Index"), 10);

    AddRows(source, 3);
    target.Assign(&source);
    ASSERT_EQ(target.GetList("Vybaveni")->GetSize(), 5);
    EXPECT_EQ(target.GetWord("Vybaveni.#4.Index"), 12);

    // Null resets to the initial values and the defaults.
    target.Assign(nullptr);
    EXPECT_TRUE(target.GetString("Nazev").IsEmpty());
    EXPECT_EQ(target.GetDouble("Plocha"), 12.5);
    EXPECT_EQ(target.GetList("Vybaveni")->GetSize(), 0);
    // The null object copies nothing.
    target.SetDouble("Plocha", 1.0);
    target.Assign(&QXEmptyDataObject());
    EXPECT_EQ(target.GetDouble("Plocha"), 1.0);
}

TEST_F(TQXDataObjectTest, AssignSkipsItemsWhoseValidBitIsClear)
{
    TQXDataClassObject source(&DC_T_OTHER);
    source.SetDouble("Plocha", 80.0);
    uint8_t t = 0;
    *source.GetFlagData("Plocha", t) = QX_FLAG_DEFAULT;
    TQXDataClassObject target(&DC_T_OBJ);
    target.Assign(&source);
    EXPECT_EQ(target.GetDouble("Plocha"), 12.5);
}

TEST_F(TQXDataObjectTest, AssignCopiesNestedObjectsStringsAndFiles)
{
    TQXDataClassObject source(&DC_T_OBJ);
    source.SetWord("Sub.Index", 5);
    source.GetExpression("Vyraz") = "2*3";
    source.GetFile("Priloha")->ChangeName("a.txt");
    source.SetString("Texty.#1", "b");
    auto *bundled = new TQXDataClassObject(&DC_T_OROW);
    bundled->SetDouble("Cena", 3.0);
    source.GetBundle("Objekty")->Insert(bundled);

    TQXDataClassObject copy(source);
    EXPECT_EQ(copy.GetWord("Sub.Index"), 5);
    EXPECT_NE(copy.GetDataObject("Sub"), source.GetDataObject("Sub"));
    EXPECT_EQ(copy.GetExpression("Vyraz").Evaluate(), 6.0);
    EXPECT_EQ(copy.GetFile("Priloha")->GetName(), "a.txt");
    EXPECT_EQ(copy.GetString("Texty.#1"), "b");
    EXPECT_EQ(copy.GetDouble("Objekty.#0.Cena"), 3.0);
    EXPECT_NE(copy.GetBundle("Objekty")->GetItem(0), bundled);

    std::unique_ptr<TQXBasic> duplicate(source.Duplicate());
    auto *d = dynamic_cast<TQXDataClassObject *>(duplicate.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetWord("Sub.Index"), 5);
}

// The document's open keeps methods as read when their data says this; wherever it does, Assign
// of the object into an object of its class that setters have changed must give its record back.
TEST_F(TQXDataObjectTest, AssignsAsIsOnlyWhereAssignGivesTheObjectBackButForDefaultBits)
{
    const auto record = [](const TQXDataClassObject &o) {
        TMemoryStream stream;
        o.Write(stream);
        return testsupport::StreamBytes(stream);
    };
    const auto flag = [](TQXDataClassObject &o, const char *item, uint8_t value) {
        uint8_t t = 0;
        *o.GetFlagData(item, t) = value;
    };
    TQXDataClassObject referenced(&DC_T_OROW);
    const struct {
        const char *name;
        std::function<void(TQXDataClassObject &)> change;
        bool asIs;
        bool assignDiffers;  // Assign into the target gives another record
    } cases[] = {
        {"fresh", [](TQXDataClassObject &) {}, true, false},
        {"values, rows and texts",
         [](TQXDataClassObject &o) {
             o.SetDouble("Plocha", 7.25);
             o.SetString("Nazev", "dům"_cz);
             o.SetString("Texty.#2", "c");
             o.SetWord("Sub.Index", 4);
             AddRows(o, 2);
         },
         true, false},
        // kept as it is or assigned, the text stays the user's (not marked default)
        {"rich text edited (default bit clear)",
         [](TQXDataClassObject &o) {
             const auto text = CreateRichTextStore();
             o.SetRichText("Text", text.get());
         },
         true, false},
        {"value not valid", [&](TQXDataClassObject &o) { flag(o, "Plocha", QX_FLAG_DEFAULT); }, false, true},
        {"array element not valid", [&](TQXDataClassObject &o) { flag(o, "Srazky.#0", QX_FLAG_DEFAULT); }, false, true},
        {"nested object missing", [](TQXDataClassObject &o) { o.SetDataObject("Sub", nullptr); }, false, true},
        {"nested object of another class",
         [](TQXDataClassObject &o) { o.SetDataObject("Sub", new TQXDataClassObject(&DC_T_OTHER)); }, false, true},
        {"row of another class",
         [](TQXDataClassObject &o) { o.GetList("Vybaveni")->Insert(new TQXDataClassObject(&DC_T_OTHER)); }, false,
         true},
        {"row with a value not valid",
         [&](TQXDataClassObject &o) {
             AddRows(o, 1);
             flag(*static_cast<TQXDataClassObject *>(o.GetDataObject("Vybaveni.#0")), "Cena", QX_FLAG_DEFAULT);
         },
         false, true},
        {"bundle element", [](TQXDataClassObject &o) { o.GetBundle("Objekty")->Insert(new TQXDataClassObject(&DC_T_OROW)); },
         false, false},
        {"held reference", [&](TQXDataClassObject &o) { o.SetDataObject("Detail", &referenced); }, false, false},
    };
    for (const auto &c : cases) {
        TQXDataClassObject o(&DC_T_OBJ);
        c.change(o);
        EXPECT_EQ(o.AssignsAsIs(), c.asIs) << c.name;
        TQXDataClassObject target(&DC_T_OBJ);
        target.SetDouble("Plocha", 99.0);
        target.SetString("Nazev", "jiný"_cz);
        target.SetWord("Sub.Index", 9);
        AddRows(target, 3);
        target.Assign(&o);
        EXPECT_EQ(record(target) != record(o), c.assignDiffers) << c.name;
    }
    TQXDataClass layout(nullptr, 0, nullptr, 0, nullptr, nullptr, false);
    TQXDataClassObject anonymous(&layout);
    EXPECT_FALSE(anonymous.AssignsAsIs());  // no registered class: another class on every open
    EXPECT_FALSE(TQXDataClassObject().AssignsAsIs());
}

TEST_F(TQXDataObjectTest, SetDataClassKeepsWhatFits)
{
    TQXDataClassObject o(&DC_T_OBJ);
    o.SetString("Nazev", "Garáž"_cz);
    o.SetDouble("Plocha", 21.0);
    o.SetByte("Pocet", 2);
    o.SetDataClass(&DC_T_OBJ);  // the same class changes nothing
    EXPECT_EQ(o.GetByte("Pocet"), 2);

    o.SetDataClass(&DC_T_OTHER);
    EXPECT_EQ(o.GetDataClass(), &DC_T_OTHER);
    EXPECT_EQ(o.GetString("Nazev"), "Garáž"_cz);  // copied after the init callback
    EXPECT_EQ(o.GetDouble("Plocha"), 21.0);
    EXPECT_EQ(o.GetWord("Pocet"), 7);  // the new class's default

    TQXDataClassObject other(&DC_T_OROW);
    o.SetDataClass(&other);
    EXPECT_EQ(o.GetDataClass(), &DC_T_OROW);
    EXPECT_EQ(o.GetString("Nazev"), "Garáž"_cz);

    o.SetDataClass(static_cast<TQXDataClass *>(nullptr));
    EXPECT_TRUE(o.IsEmpty());
    EXPECT_EQ(o.GetVersion(), 0xFFFF);
    EXPECT_TRUE(o.GetString("Nazev").IsEmpty());
}

TEST_F(TQXDataObjectTest, EmptyObjectAnswersWithZerosAndItself)
{
    TQXDataEmptyObject &e = QXEmptyDataObject();
    EXPECT_TRUE(e.IsDataEmptyObject());
    EXPECT_EQ(e.GetByte("cokoli"), 0);
    EXPECT_EQ(e.GetDouble("cokoli"), 0.0);
    e.SetDouble("cokoli", 5.0);
    EXPECT_EQ(e.GetDouble("jinde"), 0.0);
    EXPECT_TRUE(e.GetString("x").IsEmpty());
    EXPECT_EQ(e.GetDataObject("x"), &e);
    ASSERT_NE(e.GetList("x"), nullptr);
    EXPECT_EQ(e.GetList("x")->GetSize(), 0);
    EXPECT_EQ(e.GetRichTextDefaultEC("x"), 0xFFFF);
    uint8_t t = QX_LISTCLASS;
    EXPECT_EQ(e.GetData("x", t), nullptr);
    e.SetList("x", new TQXList);  // freed, not kept
    EXPECT_EQ(e.GetList("x")->GetSize(), 0);

    TQXDataClassObject empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.TestData("x"), 0);
    EXPECT_EQ(empty.GetRichTextDefaultEC("x"), 0xFFFF);
}

TEST_F(TQXDataObjectTest, RichTextDefaultEC)
{
    TQXDataClassObject o(&DC_T_OBJ);
    AddRows(o, 1);
    EXPECT_EQ(o.GetRichTextDefaultEC("Text"), 0);
    EXPECT_EQ(o.GetRichTextDefaultEC("Nic"), 0xFFFF);
    EXPECT_EQ(o.GetRichTextDefaultEC("Vybaveni"), 0xFFFF);
    EXPECT_EQ(o.GetRichTextDefaultEC("Vybaveni.#0"), 0xFFFF);
    EXPECT_EQ(o.GetRichTextDefaultEC("Vybaveni.#5"), 0);
    EXPECT_EQ(o.GetRichTextDefaultEC("Vybaveni.#0.Nazev"), 0);
}

TEST_F(TQXDataObjectTest, InsertItemGrowsTheObjectKeepingValues)
{
    TQXDataClass layout(nullptr, 0, nullptr, 0, nullptr, nullptr, false);
    layout.InsertItem("Prvni", QX_BYTE, nullptr, 0);
    TQXDataClassObject o(&layout);
    o.SetByte("Prvni", 4);
    o.InsertItem("Text", QX_STRING, nullptr, 0);
    o.InsertItem("Pole", QX_ARRAY, QX_DOUBLE, 3);
    o.SetString("Text", "nový"_cz);
    EXPECT_EQ(o.GetByte("Prvni"), 4);
    EXPECT_EQ(o.GetString("Text"), "nový"_cz);
    EXPECT_TRUE(std::isnan(o.GetDouble("Pole.#2")));
    EXPECT_EQ(o.InsertItem("Text", QX_WORD, nullptr, 0), layout.GetSize());  // refused: the name exists
    EXPECT_EQ(o.TestData("Text"), QX_STRING);
}

// Grown one item at a time, the flags of the new items lying among the old ones: each item
// keeps its value and its flag while the others are added and written.
TEST_F(TQXDataObjectTest, GrowingItemByItemKeepsEveryValueAndFlag)
{
    TQXDataClass layout(nullptr, 0, nullptr, 0, nullptr, nullptr, false);
    layout.InsertItem("D0", QX_DOUBLE, nullptr, 0);
    TQXDataClassObject o(&layout);
    o.SetDouble("D0", 0.5);
    std::vector<std::string> names{"D0"};
    for (int i = 1; i < 20; ++i) {
        const std::string name = (i % 3 == 0 ? "B" : i % 3 == 1 ? "D" : "Y") + std::to_string(i);
        o.InsertItem(name.c_str(), name[0] == 'B' ? QX_BOOL : name[0] == 'D' ? QX_DOUBLE : QX_BYTE, nullptr, 0);
        EXPECT_TRUE(o.IsDefault(name.c_str())) << name;  // a new item's flag as the class starts it
        // every other item's default bit cleared, so that a flag overwritten shows
        uint8_t type = 0;
        if (uint8_t *flag = o.GetFlagData(name.c_str(), type); flag && i % 2 == 0)
            *flag = SetItemFlag(*flag, 1, false);
        if (name[0] == 'B')
            o.SetBool(name.c_str(), true);
        else if (name[0] == 'D')
            o.SetDouble(name.c_str(), i + 0.5);
        else
            o.SetByte(name.c_str(), static_cast<uint8_t>(200 + i));
        names.push_back(name);
        for (const std::string &held : names) {
            SCOPED_TRACE(held + " after " + name);
            const int n = std::stoi(held.substr(1));
            EXPECT_EQ(o.IsDefault(held.c_str()), n % 2 == 1 || n == 0);
            if (held[0] == 'B')
                EXPECT_TRUE(o.GetBool(held.c_str()));
            else if (held[0] == 'D')
                EXPECT_EQ(o.GetDouble(held.c_str()), n + 0.5);
            else
                EXPECT_EQ(o.GetByte(held.c_str()), 200 + n);
        }
    }
}

// A caller keeps the position where an item was found and starts the next look-up there: a
// position that no longer holds the item (another item's, past the class, from another class)
// must cost only a search, never give another item's value.
TEST_F(TQXDataObjectTest, GetDataAtFindsTheItemWhateverPositionItStartsFrom)
{
    TQXDataClassObject o(&DC_T_OBJ);
    o.SetDouble("Plocha", 30.0);
    o.SetDouble("Srazky.#3", 0.25);
    AddRows(o, 2);
    struct Case {
        const char *Path;
        uint32_t Start;
        uint32_t Found;  // the position left
    } cases[] = {
        {"Plocha", 2, 2},             // where it is
        {"Plocha", 3, 2},             // another item's position
        {"Plocha", 999, 2},           // past the class's items
        {"Srazky.#3", 0, 4},          // an array's element: the array's position
        {"Vybaveni.#1.Index", 0, 5},  // a path into a list: its first item's position
        {"Nic", 3, 3},                // no such item: left as it was
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Path);
        uint8_t wantType = 0, gotType = 0;
        void *want = o.GetData(c.Path, wantType);
        uint32_t position = c.Start;
        EXPECT_EQ(o.GetDataAt(c.Path, position, gotType), want);
        EXPECT_EQ(gotType, wantType);
        EXPECT_EQ(position, c.Found);
    }

    // the object takes another class: the kept position now names another item
    uint32_t position = 2;
    uint8_t type = 0;
    ASSERT_NE(o.GetDataAt("Plocha", position, type), nullptr);
    o.SetDataClass(&DC_T_OTHER);
    type = 0;
    auto *area = static_cast<double *>(o.GetDataAt("Plocha", position, type));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(type, QX_DOUBLE);
    EXPECT_EQ(*area, 30.0);
    EXPECT_EQ(position, 1u);
}

TEST_F(TQXDataObjectTest, OwnedValuesAreReplacedAndFreed)
{
    TQXDataClassObject o(&DC_T_OBJ);
    auto *list = new TQXList;
    list->Insert(new TQXDataClassObject(&DC_T_OROW));
    o.SetList("Vybaveni", list);
    EXPECT_EQ(o.GetList("Vybaveni"), list);
    o.SetList("Nic", new TQXList);  // not taken: freed
    o.SetTemplate("Text", CreateRichTextStore().release());
    TQXDataClassObject basic(&DC_T_OROW);
    o.SetBasic("Nic", &basic);
    // Leaks and double frees show under the sanitizers.
}

// An item reference reads and writes what the named accessor of the same name does, for
// objects of two classes in turn (the item at other places), items of another type or
// missing, a path, an array and an object whose root is a nested object.
TEST_F(TQXDataObjectTest, ItemRefsReadAndWriteAsTheNamedAccessors)
{
    TQXDataClassObject obj(&DC_T_OBJ), other(&DC_T_OTHER), rooted(&DC_T_OBJ);
    obj.SetByte("Pocet", 3);
    obj.SetBool("Hotovo", true);
    obj.SetString("Nazev", "dům"_cz);
    obj.SetDouble("Sub.Cena", 99.5);
    obj.SetString("Sub.Nazev", "sklep");
    rooted.SetDouble("Sub.Cena", 12.25);
    rooted.SetRoot("Sub");
    // "object.item" paths: a nested object, a held reference (set on one object only), and
    // heads that are no nested object (a list, an array, a flag)
    TQXDataClassObject detail(&DC_T_OROW);
    detail.SetDouble("Cena", 3.5);
    obj.SetDataObject("Detail", &detail);
    AddRows(obj, 1);
    obj.SetDouble("Vybaveni.#0.Cena", 8);
    obj.SetDouble("Srazky.#2", 6);
    const TQXItemRef plocha("Plocha"), pocet("Pocet"), hotovo("Hotovo"), nazev("Nazev"), cena("Sub.Cena"),
        srazky("Srazky"), rootCena("Cena"), subNazev("Sub.Nazev"), subNic("Sub.Nic"), detailCena("Detail.Cena"),
        radek("Vybaveni.#0.Cena"), srazka("Srazky.#2"), hotovoCena("Hotovo.Cena"), subIndex("Sub.Index");
    for (int round = 0; round < 2; ++round) {
        for (TQXDataClassObject *o : {&obj, &other, &rooted}) {
            SCOPED_TRACE(std::string(o->GetDataClass()->GetDataClassId()) + (o == &rooted ? " rooted" : ""));
            const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
            EXPECT_TRUE(same(plocha.Double(*o), o->GetDouble("Plocha")));
            EXPECT_EQ(pocet.Byte(*o), o->GetByte("Pocet"));
            EXPECT_EQ(hotovo.Bool(*o), o->GetBool("Hotovo"));
            EXPECT_EQ(nazev.String(*o), o->GetString("Nazev"));
            EXPECT_TRUE(same(cena.Double(*o), o->GetDouble("Sub.Cena")));
            EXPECT_TRUE(same(srazky.Double(*o), o->GetDouble("Srazky")));
            EXPECT_TRUE(same(rootCena.Double(*o), o->GetDouble("Cena")));
            EXPECT_EQ(subNazev.String(*o), o->GetString("Sub.Nazev"));
            EXPECT_TRUE(same(subNic.Double(*o), o->GetDouble("Sub.Nic")));
            EXPECT_TRUE(same(detailCena.Double(*o), o->GetDouble("Detail.Cena")));
            EXPECT_TRUE(same(radek.Double(*o), o->GetDouble("Vybaveni.#0.Cena")));
            EXPECT_TRUE(same(srazka.Double(*o), o->GetDouble("Srazky.#2")));
            EXPECT_EQ(hotovoCena.Bool(*o), o->GetBool("Hotovo.Cena"));
            EXPECT_EQ(subIndex.Byte(*o), o->GetByte("Sub.Index"));  // a word there: not a byte
            EXPECT_EQ(detailCena.FindDouble(*o) != nullptr, o->TestData("Detail.Cena") == QX_DOUBLE);
            // a view of the object reads what the references read
            const TQXItemView view(*o);
            EXPECT_TRUE(same(view.Double(plocha), o->GetDouble("Plocha")));
            EXPECT_EQ(view.Byte(pocet), o->GetByte("Pocet"));
            EXPECT_EQ(view.Bool(hotovo), o->GetBool("Hotovo"));
            EXPECT_EQ(view.String(nazev), o->GetString("Nazev"));
            EXPECT_TRUE(same(view.Double(cena), o->GetDouble("Sub.Cena")));
            EXPECT_TRUE(same(view.Double(rootCena), o->GetDouble("Cena")));
            EXPECT_EQ(view.String(subNazev), o->GetString("Sub.Nazev"));
            EXPECT_TRUE(same(view.Double(srazky), o->GetDouble("Srazky")));
            // and by simple names, paths and names of other types going the named accessors' way
            EXPECT_TRUE(same(view.Double("Plocha"), o->GetDouble("Plocha")));
            EXPECT_EQ(view.Byte("Pocet"), o->GetByte("Pocet"));
            EXPECT_EQ(view.Bool("Hotovo"), o->GetBool("Hotovo"));
            EXPECT_TRUE(same(view.Double("Sub.Cena"), o->GetDouble("Sub.Cena")));
            EXPECT_TRUE(same(view.Double("Cena"), o->GetDouble("Cena")));
            EXPECT_FALSE(view.Bool("Nic"));
        }
    }
    EXPECT_EQ(subNazev.String(obj), "sklep");
    EXPECT_EQ(detailCena.Double(obj), 3.5);
    EXPECT_EQ(radek.Double(obj), 8);
    EXPECT_EQ(srazka.Double(obj), 6);
    EXPECT_EQ(subIndex.Byte(obj), 0xFF);
    EXPECT_EQ(hotovo.FindBool(obj), &obj.GetBool("Hotovo"));
    EXPECT_EQ(subNazev.FindDouble(obj), nullptr);
    EXPECT_EQ(pocet.Byte(obj), 3);
    EXPECT_EQ(pocet.Byte(other), 0xFF);  // a word there: not a byte
    EXPECT_FALSE(hotovo.Bool(other));    // no such item
    EXPECT_EQ(rootCena.Double(rooted), 12.25);
    EXPECT_EQ(cena.Double(obj), 99.5);

    // writes land where the named accessors find them; nothing is written where they find nothing
    plocha.SetDouble(other, 4.5);
    nazev.SetString(other, "stodola");
    hotovo.SetBool(obj, false);
    rootCena.SetDouble(rooted, 7);
    pocet.Byte(other) = 9;  // the fallback, not the word
    EXPECT_EQ(other.GetDouble("Plocha"), 4.5);
    EXPECT_EQ(other.GetString("Nazev"), "stodola");
    EXPECT_FALSE(obj.GetBool("Hotovo"));
    rooted.SetRoot();
    EXPECT_EQ(rooted.GetDouble("Sub.Cena"), 7);
    EXPECT_EQ(other.GetWord("Pocet"), 7);
    detailCena.SetDouble(obj, 4.25);
    cena.SetDouble(obj, 1.5);
    EXPECT_EQ(detail.GetDouble("Cena"), 4.25);
    EXPECT_EQ(obj.GetDouble("Sub.Cena"), 1.5);
    obj.SetDataObject("Detail", nullptr);  // the reference let go: nothing found there any more
    EXPECT_EQ(detailCena.FindDouble(obj), nullptr);
    // views write where the references write, and nothing where they find nothing
    TQXItemView(obj).SetDouble(plocha, 6.5);
    TQXItemView(other).SetDouble(plocha, 2.5);
    TQXItemView(other).SetString(nazev, "kůlna"_cz);
    TQXItemView(rooted).SetDouble(rootCena, 9.75);
    TQXItemView(obj).SetDouble(cena, 5.5);
    TQXItemView(other).SetBool(hotovo, true);
    EXPECT_EQ(obj.GetDouble("Plocha"), 6.5);
    EXPECT_EQ(other.GetDouble("Plocha"), 2.5);
    EXPECT_EQ(other.GetString("Nazev"), "kůlna"_cz);
    EXPECT_TRUE(std::isnan(rooted.GetDouble("Cena")));  // its root given back: no such item
    EXPECT_EQ(obj.GetDouble("Sub.Cena"), 5.5);
    EXPECT_EQ(other.TestData("Hotovo"), 0);
    EXPECT_EQ(&TQXItemView(obj).Double(plocha), &obj.GetDouble("Plocha"));
    const TQXItemView named(other);
    named.SetDouble("Plocha", 3.25);
    named.SetByte("Pocet", 2);  // a word there: left as it is
    named.SetString("Nazev", "chlév"_cz);
    named.SetBool("Hotovo", true);
    TQXItemView(obj).SetDouble("Sub.Cena", 8.5);
    TQXItemView(obj).SetByte("Pocet", 6);
    EXPECT_EQ(other.GetDouble("Plocha"), 3.25);
    EXPECT_EQ(other.GetWord("Pocet"), 7);
    EXPECT_EQ(other.GetString("Nazev"), "chlév"_cz);
    EXPECT_EQ(obj.GetDouble("Sub.Cena"), 8.5);
    EXPECT_EQ(obj.GetByte("Pocet"), 6);
}

// Whole numbers through references and views: a byte, word and double word read and written
// where the named accessors of the same name find them (an item of another type or none
// there: the accessor's fallback, no write), nested "object.item" too.
TEST_F(TQXDataObjectTest, ItemRefsReadAndWriteWholeNumbersAsTheNamedAccessors)
{
    TQXDataClassObject obj(&DC_T_OBJ), other(&DC_T_OTHER);
    obj.SetByte("Pocet", 3);
    other.SetWord("Pocet", 700);
    obj.SetDword("Parcelní číslo"_cz, 123456);
    obj.SetWord("Sub.Index", 42);
    static const std::string parcel = "Parcelní číslo"_cz;
    const TQXItemRef pocet("Pocet"), parcela(parcel.c_str()), subIndex("Sub.Index"), nic("Nic");
    for (int round = 0; round < 2; ++round)
        for (TQXDataClassObject *o : {&obj, &other}) {
            SCOPED_TRACE(o->GetDataClass()->GetDataClassId());
            const TQXItemView view(*o);
            EXPECT_EQ(pocet.Byte(*o), o->GetByte("Pocet"));
            EXPECT_EQ(pocet.Word(*o), o->GetWord("Pocet"));
            EXPECT_EQ(view.Word(pocet), o->GetWord("Pocet"));
            EXPECT_EQ(parcela.Dword(*o), o->GetDword(parcel.c_str()));
            EXPECT_EQ(view.Dword(parcela), o->GetDword(parcel.c_str()));
            EXPECT_EQ(subIndex.Word(*o), o->GetWord("Sub.Index"));
            EXPECT_EQ(view.Word(subIndex), o->GetWord("Sub.Index"));
            EXPECT_EQ(nic.Dword(*o), o->GetDword("Nic"));
        }
    EXPECT_EQ(pocet.Word(other), 700);
    EXPECT_EQ(parcela.Dword(obj), 123456u);
    EXPECT_EQ(subIndex.Word(obj), 42);

    pocet.SetByte(obj, 5);
    pocet.SetByte(other, 6);  // a word there: left as it is
    pocet.SetWord(other, 800);
    pocet.SetWord(obj, 9);    // a byte there: left as it is
    parcela.SetDword(obj, 654321);
    parcela.SetDword(other, 1);  // none there
    subIndex.SetWord(obj, 43);
    EXPECT_EQ(obj.GetByte("Pocet"), 5);
    EXPECT_EQ(other.GetWord("Pocet"), 800);
    EXPECT_EQ(obj.GetDword(parcel.c_str()), 654321u);
    EXPECT_EQ(other.TestData(parcel.c_str()), 0);
    EXPECT_EQ(obj.GetWord("Sub.Index"), 43);
    const TQXItemView view(obj), otherView(other);
    view.SetByte(pocet, 7);
    otherView.SetByte(pocet, 8);  // a word: left
    otherView.SetWord(pocet, 900);
    view.SetWord(subIndex, 44);
    EXPECT_EQ(obj.GetByte("Pocet"), 7);
    EXPECT_EQ(other.GetWord("Pocet"), 900);
    EXPECT_EQ(obj.GetWord("Sub.Index"), 44);
    EXPECT_EQ(&view.Object(), &obj);
}

// A view writes a text unless the item already holds the very same bytes: a text that differs
// only after a zero byte, or only in its length, is written.
TEST_F(TQXDataObjectTest, ItemViewsWriteEveryTextThatDiffers)
{
    TQXDataClassObject obj(&DC_T_OBJ);
    const TQXItemRef nazev("Nazev");
    const TQXItemView view(obj);
    TQXString withZero("abx");
    withZero[1] = '\0';  // "a\0x": equal to "a" for strcmp
    const TQXString texts[] = {TQXString("dum"), TQXString("dum"), TQXString("a"), withZero,
                               TQXString("a"),   TQXString(""),    TQXString("dum"), TQXString("domy")};
    for (const TQXString &text : texts) {
        view.SetString(nazev, text);
        const TQXString &held = obj.GetString("Nazev");
        ASSERT_EQ(held.Length(), text.Length());
        EXPECT_EQ(std::string(held.ToCharPtr(), held.Length()), std::string(text.ToCharPtr(), text.Length()));
    }
}

// An image of a list's rows holds until any byte of a row, a text it images, the rows or their
// order change; a text imaged by its length holds while the length does.
TEST_F(TQXDataObjectTest, RowsImageHoldsUntilARowChanges)
{
    TQXDataClassObject obj(&DC_T_OBJ);
    TQXList *list = obj.GetList("Vybaveni");
    const auto row = [&](uint16_t i) { return static_cast<TQXDataClassObject *>(list->GetItem(i)); };
    struct TCase {
        const char *Edit;
        std::function<void()> Apply;
        bool Holds;
    };
    const TCase cases[] = {
        {"nothing", [] {}, true},
        {"a number", [&] { row(1)->SetDouble("Cena", 2.5); }, false},
        {"the same number written again", [&] { row(1)->SetDouble("Cena", 2.5); }, true},
        {"minus zero for zero", [&] { row(0)->SetDouble("Cena", -0.0); }, false},
        {"a text in place", [&] { row(0)->GetString("Nazev") = "kůlna"_cz; }, false},
        {"a text of the same length in place", [&] { row(0)->GetString("Nazev") = "kůlnA"_cz; }, false},
        {"a row added", [&] { AddRows(obj, 1); }, false},
        {"rows swapped", [&] { list->Insert(list->Extract(uint16_t{0}), 1); }, false},
        {"a row removed", [&] { list->Remove(uint16_t{2}); }, false},
        {"all rows removed", [&] { list->Clear(); }, false},
        {"still empty", [] {}, true},
    };
    AddRows(obj, 3);
    TQXRowsImage image;
    EXPECT_FALSE(image.Holds(list));
    ASSERT_TRUE(image.Take(list, {"Index", "Cena", "Nazev"}));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Edit);
        c.Apply();
        EXPECT_EQ(image.Holds(list), c.Holds);
        ASSERT_TRUE(image.Take(list, {"Index", "Cena", "Nazev"}));
        EXPECT_TRUE(image.Holds(list));
    }

    // a text read only for its length
    AddRows(obj, 2);
    row(1)->SetString("Nazev", "dům"_cz);
    ASSERT_TRUE(image.Take(list, {"Index"}, {"Nazev"}));
    row(1)->GetString("Nazev") = "kůň"_cz;
    EXPECT_TRUE(image.Holds(list));
    row(1)->GetString("Nazev") = "";
    EXPECT_FALSE(image.Holds(list));

    // what cannot be imaged is refused: an item the rows lack, a number named as a length, a
    // row of another class
    EXPECT_FALSE(image.Take(list, {"Plocha"}));
    EXPECT_FALSE(image.Take(list, {}, {"Cena"}));
    EXPECT_FALSE(image.Holds(list));
    list->Insert(new TQXDataClassObject(&DC_T_OTHER));
    EXPECT_FALSE(image.Take(list, {"Nazev"}));
    EXPECT_FALSE(image.Take(nullptr, {}));
}

}  // namespace
