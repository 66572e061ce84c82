// The property's address frame in the bank's program: a postal code the user types is kept in
// the bank's form, five digits with a blank after the third.
#include "BankWindowFixture.h"

#include "MLexikon.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXStringEdit.h"
#include "RPForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

DataItem kPropertyItems[] = {
    {"Nazev", QX_STRING, {}, 0, 0, true, nullptr}, {"Ulice", QX_STRING, {}, 0, 0, true, nullptr},
    {"CP", QX_STRING, {}, 0, 0, true, nullptr},    {"CO", QX_STRING, {}, 0, 0, true, nullptr},
    {"Mesto", QX_STRING, {}, 0, 0, true, nullptr}, {"PSC", QX_STRING, {}, 0, 0, true, nullptr},
    {},
};
TQXDataClass &PropertyClass()
{
    static TQXDataClass cls("DC_TEST_BANK_NEMOVITOST", 0, kPropertyItems);
    return cls;
}
DataItem kHolderItems[] = {
    {"Nemovitost", QX_DATAOBJECT, &PropertyClass(), 0, 0, true, nullptr},
    {},
};
TQXDataClass &HolderClass()
{
    static TQXDataClass cls("DC_TEST_BANK_ADRESA", 0, kHolderItems, 0,
                            [](TQXDataObject *o) { o->CreateDataObject("Nemovitost"); });
    return cls;
}

class AddressHost : public TQXForm {
public:
    AddressHost() : Frame(new TFAdresaFrame(this, this)) {}
    TFAdresaFrame *Frame;
};

class AddressFrameTest : public banktest::BankProgramTest {};

TEST_F(AddressFrameTest, ATypedPostalCodeIsKeptInTheBanksForm)
{
    const struct {
        const char *Typed, *Kept;
    } cases[] = {
        {"67801", "678 01"},
        {"678 01", "678 01"},
        {"6780", "6780"},
        {"678012", "678012"},
        {"", ""},
    };
    TQXDataClassObject data(&HolderClass());
    SetNextFormData(&data, nullptr);
    std::unique_ptr<AddressHost> host(CreateForm<AddressHost>());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        data.SetString("Nemovitost.PSC", "111 11");
        host->Frame->PostalCode()->ReloadValue();
        const TQXString typed(c.Typed);
        host->Frame->PostalCode()->SetData(&typed, sopUser);
        EXPECT_EQ(QXToUtf8(data.GetString("Nemovitost.PSC")), c.Kept);
        EXPECT_EQ(QXToUtf8(FromQString(host->Frame->PostalCode()->text())), c.Kept);
    }
}

}  // namespace
