// The bank's own lists where the program offers them (offscreen): the options offer the bank's
// technicians from its code-list file and take the chosen one's name, and say where the list is
// entered while the file, as shipped, has no rows.
#include "BankWindowFixture.h"

#include "CodeLists.h"
#include "MOptions.h"
#include "QXDataObject.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BankCodeListsUiTest : public banktest::BankWindowTest {};

TEST_F(BankCodeListsUiTest, TheOptionsOfferTheBanksTechniciansOrSayWhereTheyAreEntered)
{
    const struct {
        const char *Name;
        const char *File;
        std::vector<std::string> Offered;
    } cases[] = {
        {"as shipped", "seznam;kod;nazev;klic\n", {}},
        {"entered", "seznam;kod;nazev;klic\ntechnici;0017;Jan Novák;0\ntechnici;0018;Eva Malá;1\n",
         {"Jan Novák", "Eva Malá"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        BankCodeLists.Set(ParseBankCodeLists(c.File));
        QPointer<TFOptions> dialog = TFOptions::Open(nullptr);
        ASSERT_TRUE(dialog);
        auto *choice = dialog->findChild<QComboBox *>(QStringLiteral("Varnesa/Technik ičo"));
        ASSERT_TRUE(choice);
        std::vector<std::string> offered;
        for (int i = 0; i < choice->count(); ++i)
            offered.push_back(choice->itemText(i).toStdString());
        EXPECT_EQ(offered, c.Offered);
        auto *notice = dialog->findChild<QLabel *>(QStringLiteral("Varnesa/Technik ičo:suffix"));
        if (c.Offered.empty()) {
            ASSERT_TRUE(notice);
            EXPECT_EQ(notice->text().toStdString(), "Seznam techniků banky je prázdný: doplní jej správce banky do "
                                                    "souboru „bank/ciselniky.csv“ v datové složce programu.");
        } else {
            EXPECT_FALSE(notice);
            // the chosen technician's code and name
            choice->setCurrentIndex(1);
            EXPECT_EQ(dialog->WorkingCopy()->GetDword("Varnesa.Technik ičo"_cz), 18u);
            EXPECT_EQ(QXToUtf8(dialog->WorkingCopy()->GetString("Varnesa.Technik")), "Eva Malá");
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("Varnesa/Technik"));
            ASSERT_TRUE(name);
            EXPECT_EQ(name->text().toStdString(), "Eva Malá");
        }
        delete dialog.data();
    }
}

}  // namespace
