// The import plug-in data contract: the record a plug-in writes reads into DC_SUPER_DATA,
// omitted and unknown items behave as the contract says, and damaged or foreign records are
// refused with the reason, the stream left where it was.
#include "ImportContract.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "RecordBytes.h"
#include "Streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using recordbytes::TBytes;

// The position is put back to 0 before reading, because writing leaves it behind the last byte and
// ReadImportData starts where the stream stands.
std::unique_ptr<TQXDataClassObject> Read(const std::string &bytes)
{
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    s.SetPosition(0);
    return ReadImportData(s);
}

// The bytes the class library writes for an object.
std::string Bytes(TQXDataClassObject &o)
{
    TMemoryStream out;
    o.Write(out);
    // The length is passed explicitly because a record is binary: built from the pointer alone,
    // the string would end at the first zero byte.
    return std::string(out.Memory(), size_t(out.Size()));
}

class ImportContractTest : public ::testing::Test {
protected:
    // Runs before each test, so RegisterModel is called several times in one process and has to
    // accept that.
    void SetUp() override { RegisterModel(); }
};

TEST_F(ImportContractTest, TwentyTwoClassesInTheirOrder)
{
    const char *names[] = {"DC_SUPER_ADRESA", "DC_SUPER_SOUBOR", "DC_SUPER_PODKLAD", "DC_SUPER_PODKLADY",
                           "DC_SUPER_LV_VLASTNIK", "DC_SUPER_LV_CAST_STAVBY", "DC_SUPER_LV_STAVBA",
                           "DC_SUPER_LV_POZEMEK", "DC_SUPER_LV_JEDNOTKA", "DC_SUPER_LV", "DC_SUPER_OP",
                           "DC_SUPER_JEDNOTKA", "DC_SUPER_PODLAZI", "DC_SUPER_POROV_TRH_ITEM", "DC_SUPER_VYNOS_ITEM",
                           "DC_SUPER_HRBITOV_ITEM", "DC_SUPER_POROV_ADMIN_ITEM", "DC_SUPER_POZEMEK", "DC_SUPER_POROST",
                           "DC_SUPER_AC", "DC_SUPER_OBJECT", "DC_SUPER_DATA"};
    struct Count {
        const char *name;
        uint32_t items;
    } counts[] = {{"DC_SUPER_ADRESA", 21}, {"DC_SUPER_LV_VLASTNIK", 23}, {"DC_SUPER_LV_STAVBA", 21},
                  {"DC_SUPER_LV_POZEMEK", 31}, {"DC_SUPER_LV_JEDNOTKA", 34}, {"DC_SUPER_LV", 45}};
    for (const char *name : names) {
        TQXDataClass *cls = TQXDataClass::FindDataClass(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->GetVersion(), 0) << name;
    }
    for (const Count &c : counts)
        EXPECT_EQ(TQXDataClass::FindDataClass(c.name)->GetCount(), c.items) << c.name;
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_SUPER_ADRESA")->GetItem("Stat"), nullptr);
    // Compares pointers, not names: the list must refer to the very class object that the registry
    // returns.
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_SUPER_LV")->GetItem("Stavby")->param.Class,
              TQXDataClass::FindDataClass("DC_SUPER_LV_STAVBA"));
}

TEST_F(ImportContractTest, RecordWithObjectsOnlyGetsEmptyNestedObjects)
{
    // A plug-in's record holding "Objects" alone: written through a layout of that one item
    // under the root's name (not registered, so reading takes the contract's class).
    static DataItem items[] = {
        {"Objects", QX_LIST, TQXDataClass::FindDataClass("DC_SUPER_OBJECT"), 0, 0, true, nullptr}, {}};
    // Both statics are initialised when the test body first runs, after SetUp has registered the
    // model, so the lookup of DC_SUPER_OBJECT in the item table finds its class. As statics they
    // also outlive the object built on them.
    static TQXDataClass plugin("DC_SUPER_DATA", 0, items, 0, nullptr, nullptr, false);
    TQXDataClassObject written(&plugin);
    auto *object = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_SUPER_OBJECT"));
    object->SetString("Name", "Dům"_cz);
    written.GetList("Objects")->Insert(object);
    auto data = Read(Bytes(written));
    // The layout that wrote the record does not survive reading: the class is found again by its
    // name and gives the full contract class, not the one-item layout.
    EXPECT_EQ(data->GetDataClass(), GetSuperDataClass());
    // The record names none of these three items. Each must still exist as a real nested object
    // and not as the shared empty one, so that values can be read through it.
    for (const char *nested : {"Objednatel", "Nemovitost", "Podklady"}) {
        ASSERT_NE(data->GetDataObject(nested), nullptr) << nested;
        EXPECT_FALSE(data->GetDataObject(nested)->IsDataEmptyObject()) << nested;
    }
    ASSERT_EQ(data->GetList("Objects")->GetSize(), 1);
    auto *read = dynamic_cast<TQXDataObject *>(data->GetList("Objects")->GetItem(0));
    EXPECT_EQ(QXToUtf8(read->GetString("Name")), "Dům");
    // The same filling applies one level down, to an element of the list whose record did carry
    // data.
    EXPECT_NE(read->GetDataObject("Admin data"), nullptr);
}

TEST_F(ImportContractTest, UnknownItemsAreSkippedAndPhotoFlagsNeverStored)
{
    // Head takes a class name and the number of items that follow. Each item gives its name and
    // type and then its value, and for a data object the value is itself a record, so the address
    // starts with a Head of its own.
    TBytes b;
    b.Head("DC_SUPER_DATA", 1).Item("Objednatel", QX_DATAOBJECT);
    b.Head("DC_SUPER_ADRESA", 2).Item("Stat", QX_STRING).Text("CZ").Item("Mesto", QX_STRING).Text("Brno");
    auto data = Read(b.B);
    // DC_SUPER_ADRESA has no "Stat", so the reader must step over the value "CZ" by its type. Were
    // it to skip too little or too much, the next item would not be found as "Mesto" with "Brno".
    EXPECT_EQ(QXToUtf8(data->GetString("Objednatel.Mesto")), "Brno");

    TQXDataClassObject file(TQXDataClass::FindDataClass("DC_SUPER_SOUBOR"));
    file.SetBool("IsDruhFoto1", true);
    file.SetString("Titulek", "Foto");
    TMemoryStream out;
    file.Write(out);
    const std::string bytes(out.Memory(), size_t(out.Size()));
    // The search text has no digit, so any numbered flag of that name would be caught, not just
    // the one set above. Finding "Titulek" next shows that the record really was written.
    EXPECT_EQ(bytes.find("IsDruhFoto"), std::string::npos);
    EXPECT_NE(bytes.find("Titulek"), std::string::npos);
}

TEST_F(ImportContractTest, ForeignAndDamagedRecordsAreRefused)
{
    TBytes wrongRoot;
    // The class is a registered one, so only its place as the root can be the reason for refusal.
    wrongRoot.Head("DC_SUPER_OBJECT", 0);
    TQXDataClassObject withAddress(GetSuperDataClass());
    // The list takes an element of the wrong class without complaint, so the check has to happen
    // on reading.
    withAddress.GetList("Objects")->Insert(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_SUPER_ADRESA")));
    const std::string wrongElement = Bytes(withAddress);
    TBytes wrongNested;
    wrongNested.Head("DC_SUPER_DATA", 1).Item("Podklady", QX_DATAOBJECT).Head("DC_SUPER_ADRESA", 0);
    TBytes truncated;
    // The head promises 100 items while the bytes hold one, a valid "Metodika" of 256, so the
    // count cannot be met by the bytes that are left.
    truncated.Head("DC_SUPER_DATA", 100).Item("Metodika", QX_DWORD).U32(256);
    TBytes unknown;
    unknown.Head("DC_SUPER_DATA", 1).Item("Podklady", QX_DATAOBJECT).Head("DC_NEZNAMA", 0);
    struct Case {
        const char *what;
        std::string bytes;
        const char *message;
    } cases[] = {
        {"nothing", "", "Import se nezdařil: plugin nepředal žádná data."},
        {"another root class", wrongRoot.B, "Import se nezdařil: data pluginu nejsou záznamem třídy DC_SUPER_DATA."},
        {"a list element of another class", wrongElement,
         "Import se nezdařil: seznam Objects obsahuje prvek třídy DC_SUPER_ADRESA."},
        {"a nested record of another class", wrongNested.B,
         "Import se nezdařil: položka Podklady obsahuje záznam třídy DC_SUPER_ADRESA."},
        {"an item count beyond the bytes", truncated.B, "Import se nezdařil: Špatná délka načítaných dat"},
        {"an unknown class", unknown.B, "Import se nezdařil: Neznámá datová třída \"DC_NEZNAMA\" v záznamu dat"},
    };
    for (const Case &c : cases) {
        TMemoryStream s;
        s.WriteBuffer(c.bytes.data(), int64_t(c.bytes.size()));
        s.SetPosition(0);
        try {
            ReadImportData(s);
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run; FAIL
            // would leave the test here.
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const EQXException &e) {
            EXPECT_EQ(QXToUtf8(e.Message()), c.message) << c.what;
        }
        // Most cases fail after some bytes were already taken, so the reader must put the position
        // back itself before the exception leaves it.
        EXPECT_EQ(s.Position(), 0) << c.what;
    }
}

}  // namespace
