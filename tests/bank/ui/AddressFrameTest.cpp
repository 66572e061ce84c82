// The property's address frame in the bank's program: a postal code the user types is kept in
// the bank's form, five digits with a blank after the third.
#include "BankWindowFixture.h"

#include "AddressFrameHost.h"
#include "QXStringEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testsupport::AddressHost;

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
    TQXDataClassObject data(&testsupport::AddressHolderClass());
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
