// The sheet frame's "Ověřit v katastru nemovitostí" end to end: the program's client against a
// local HTTPS service, the real validation window asking for an owner and listing the problems.
#include "KatastrEndToEnd.h"
#include "QXQt.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using testsupport::THttpsAnswer;
using testsupport::THttpsRequest;

using katastrtest::SoapAnswer;

using SheetValidationEndToEndTest = katastrtest::TKatastrEndToEndTest;

TEST_F(SheetValidationEndToEndTest, TheSheetButtonAsksAChoiceAndShowsTheProblems)
{
    // The operation named in the request body picks the answer. The two persons share a name and
    // differ in town and id, which forces a choice, and the building is on LV 77 while the parcel
    // is on LV 78, which causes the problem checked below.
    server.SetHandler([](const THttpsRequest &request) {
        THttpsAnswer answer;
        if (request.Body.find("vyh:najdiOS") != std::string::npos)
            answer.Body = SoapAnswer("najdiOS", "OSList",
                                     {{{"idOS", "11"}, {"opsubTyp", "OFO"}, {"jmeno", "Jan"}, {"prijmeni", "Dvořák"},
                                       {"obec", "Praha"}, {"psc", "11000"}},
                                      {{"idOS", "12"}, {"opsubTyp", "OFO"}, {"jmeno", "Jan"}, {"prijmeni", "Dvořák"},
                                       {"obec", "Brno"}, {"psc", "60200"}}});
        else if (request.Body.find("vyh:najdiStavbu") != std::string::npos)
            answer.Body = SoapAnswer("najdiStavbu", "STAList",
                                     {{{"idSTA", "5101"}, {"cpCe", "12"}, {"idLV", "77"}, {"parId", "2094"},
                                       {"zpuvystaKod", "7"}}});
        else
            answer.Body = SoapAnswer("najdiParcelu", "PARCList",
                                     {{{"idPARC", "2094"}, {"vymeraParcely", "450"}, {"idLV", "78"},
                                       {"drupozKod", "13"}, {"druhCislovaniPar", "1"}}});
        return answer;
    });
    TQXDataObject *sheet = AddSheet("77");
    sheet->SetDword("Kód KU"_cz, 600016);
    TQXDataObject *owner = AddOwner(sheet, "700101/1234");
    AddBuilding(sheet, "12");
    AddParcel(sheet, "120");

    QStringList offered;
    QString problems;
    // One callback serves both waits of the run. A visible choice panel means the owner question;
    // otherwise it is the problem list.
    window.OnWaiting = [&](TFKatastrEval *w) {
        if (!w->ChoicePanel()->isHidden()) {
            for (int i = 0; i < w->List()->topLevelItemCount(); ++i)
                offered << w->List()->topLevelItem(i)->text(2);
            w->List()->setCurrentItem(w->List()->topLevelItem(1));
            w->OkButton()->click();
        } else {
            problems = w->Memo()->toPlainText();
            w->ProblemsOkButton()->click();
        }
    };
    EXPECT_FALSE(ValidateSheetInCadastre(*review, *sheet, 0));

    EXPECT_EQ(offered, (QStringList{QStringLiteral("Praha, 11000 Praha"), QStringLiteral("Brno, 60200 Brno")}));
    // Row 1 of the list was chosen, the person from Brno, whose idOS is 12.
    EXPECT_EQ(sheettest::Str(owner->GetString("Id")), "12");
    EXPECT_TRUE(owner->GetBool("IsValidated"));
    // The sheet is 77, but the parcel came back with idLV 78, so its property lies on two sheets.
    // The owner stays validated all the same, while the sheet and the document do not.
    EXPECT_EQ(problems, ToQString("77: Nemovitosti zadané na tomto LV jsou v katastru nemovitostí evidované na více LV."_cz));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(sheet->GetBool("IsValidated"));
    EXPECT_FALSE(Data().GetBool("IsValidated"));
    std::vector<std::string> operations;
    for (const THttpsRequest &r : server.Requests())
        for (const char *op : {"vyh:najdiOS", "vyh:najdiStavbu", "vyh:najdiParcelu"})
            if (r.Body.find(op) != std::string::npos)
                operations.push_back(op + 4);
    // Adding 4 to the operation name skips the prefix "vyh:". The order is part of the check:
    // owner first, then building, then parcel.
    EXPECT_EQ(operations, (std::vector<std::string>{"najdiOS", "najdiStavbu", "najdiParcelu"}));
    // The owner was entered as 700101/1234; the slash must be gone from the request.
    EXPECT_NE(server.Requests().front().Body.find("<rc>7001011234</rc>"), std::string::npos);
    // the land valuation follows the sheet
    bool land = false;
    // Looks through the objects of the review for one in the land group, which the test did not
    // add itself.
    for (uint16_t i = 0; i < review->GetObjectCount(); ++i)
        land = land || review->GetObject(i)->Section->GroupCode == "SG_POZEMKY";
    EXPECT_TRUE(land);

    // pressed again after the problems are mended (a manual parcel), nothing is asked again
    TQXDataObject *parcel = sheet->GetDataObject("Pozemky.#0");
    // Marked as manual and not validated, the parcel is no longer looked up and its LV 78 no
    // longer counts against the sheet. The owner and the building keep their validation from the
    // first run.
    parcel->SetBool("IsValidated", false);
    parcel->SetBool("IsManual", true);
    const size_t before = server.Requests().size();
    EXPECT_TRUE(ValidateSheetInCadastre(*review, *sheet, 0));
    EXPECT_EQ(server.Requests().size(), before);
    EXPECT_TRUE(sheet->GetBool("IsValidated"));
    EXPECT_TRUE(Data().GetBool("IsValidated"));
}

}  // namespace
