// A land frame's "Ověřit v katastru nemovitostí" end to end in the object window of a bank
// document: the program's client against a local HTTPS service, the real validation window
// listing the parcel that was not found, and a validated row's button opening the parcel's
// page on the browsing site through the desktop's opener.
#include "KatastrEndToEnd.h"
#include "MAGLes.h"
#include "MObjekt4Multi.h"
#include "ModulesFrames.h"
#include "QXButton.h"
#include "QXMessageSink.h"
#include "RPForm.h"
#include "SheetUi.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using katastrtest::SoapAnswer;
using testsupport::THttpsAnswer;
using testsupport::THttpsRequest;

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class LandValidationEndToEndTest : public katastrtest::TKatastrEndToEndTest {
protected:
    static void SetUpTestSuite() { RegisterLandFrames(); }
    void SetUp() override
    {
        TKatastrEndToEndTest::SetUp();
        OpenCadastreBrowser.Set([this](const std::string &url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        objectWindow.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A land object of the kind with the parcels (stem numbers) on the sheet, in its window.
    TAGLandMainFrame *Open(TLandMethod kind, TQXDataObject &sheet, std::initializer_list<const char *> stems)
    {
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        TQXMethod *method = nullptr;
        for (TQXMSection *section : review->Methodology->Sections)
            for (TQXMethodDesc *d : section->Descriptors)
                for (TQXMVariant *v : d->Variants)
                    if (!method && v == GetLandVariant(kind)) {
                        object->SetSection(section);
                        for (uint16_t i = 0; i < object->GetMethodCount(); ++i)
                            if (TQXMethod *m = object->GetMethod(i); m->Descriptor == d) {
                                m->SetVariant(v);
                                object->Methods()->Extract(m);
                                object->Methods()->Clear();
                                object->Methods()->Insert(m);
                                method = m;
                                break;
                            }
                    }
        if (!method)
            return nullptr;
        for (const char *stem : stems) {
            TQXDataObject *row =
                rulestest::AddRow(method->Data, "Pozemky", TQXDataClass::FindDataClass("DC_LV_POZEMEK"));
            row->SetDword("IdxLV", sheet.GetDword("Id"));
            row->SetString("PCKmen", stem);
            rows.push_back(row);
        }
        TQXObject *raw = object.get();
        review->Objects()->Insert(object.release());
        TFObjekt4Multi::SetPendingObject(raw);
        objectWindow.reset(CreateForm<TFObjekt4Multi>());
        objectWindow->resize(1100, 900);
        objectWindow->show();
        Settle();
        return objectWindow->findChild<TAGLandMainFrame *>();
    }

    std::vector<std::string> opened;
    std::vector<TQXDataObject *> rows;
    std::unique_ptr<TFObjekt4Multi> objectWindow;
};

TEST_F(LandValidationEndToEndTest, AllParcelsAreValidatedAndAValidatedRowOpensItsPage)
{
    // the service knows the parcel 1250 only; its id needs encoding in an address
    server.SetHandler([](const THttpsRequest &request) {
        THttpsAnswer answer;
        if (request.Body.find("<kmenoveCislo>1250</kmenoveCislo>") != std::string::npos)
            answer.Body = SoapAnswer("najdiParcelu", "PARCList",
                                     {{{"idPARC", "25 01/č"},
                                       {"vymeraParcely", "5400"},
                                       {"idLV", "78"},
                                       {"drupozKod", "2"},
                                       {"druhCislovaniPar", "1"}}});
        else
            answer.Body = SoapAnswer("najdiParcelu", "PARCList", {});
        return answer;
    });
    TQXDataObject *sheet = AddSheet("78");
    sheet->SetDword("Kód KU"_cz, 600016);
    TAGLandMainFrame *frame = Open(TLandMethod::Bpej, *sheet, {"1250", "77"});
    ASSERT_NE(frame, nullptr);

    QString problems;
    int waits = 0;
    window.OnWaiting = [&](TFKatastrEval *w) {
        ++waits;
        problems = w->Memo()->toPlainText();
        w->ProblemsOkButton()->click();
    };
    frame->ValidateButton->click();
    Settle();

    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(window.isVisible());
    // the found parcel is filled from the service
    EXPECT_TRUE(rows[0]->GetBool("IsValidated"));
    EXPECT_EQ(QXToUtf8(rows[0]->GetString("Id")), "25 01/č");
    EXPECT_EQ(rows[0]->GetDword("Vymera"), 5400u);
    EXPECT_EQ(QXToUtf8(rows[0]->GetString("IdLV")), "78");
    // the missing one is listed in the problems window and stays unvalidated, as does the document
    EXPECT_FALSE(rows[1]->GetBool("IsValidated"));
    EXPECT_EQ(problems, QStringLiteral("Parcela číslo 77 nebyla v katastru nemovitostí nalezena."));
    EXPECT_FALSE(Data().GetBool("IsValidated"));
    std::vector<std::string> stems;
    for (const THttpsRequest &r : server.Requests()) {
        EXPECT_NE(r.Body.find("<katastrUzemiKod>600016</katastrUzemiKod>"), std::string::npos);
        const size_t at = r.Body.find("<kmenoveCislo>");
        stems.push_back(r.Body.substr(at + 14, r.Body.find('<', at + 14) - at - 14));
    }
    EXPECT_EQ(stems, (std::vector<std::string>{"1250", "77"}));

    // the validated row's button opens its page, the id percent-encoded; nothing asks the service
    const size_t before = server.Requests().size();
    frame->SheetButtonClick(0, LandColumnIndex(TLandMethod::Bpej, TLandColumn::Validate));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://nahlizenidokn.cuzk.cz/ZobrazObjekt.aspx?typ=parcela&id="
                                                "25%2001%2F%C4%8D"}));
    EXPECT_EQ(server.Requests().size(), before);
    // a desktop without a browser: the user is told
    std::vector<std::string> notices;
    {
        TQXMessageSinkGuard sink{[&](const TQXString &text, const TQXString &caption, unsigned) {
            notices.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
            return IDOK;
        }};
        OpenCadastreBrowser.Set([](const std::string &) { return false; });
        frame->SheetButtonClick(0, LandColumnIndex(TLandMethod::Bpej, TLandColumn::Validate));
    }
    EXPECT_EQ(notices,
              std::vector<std::string>{"Upozornění: Stránku katastru nemovitostí se nepodařilo otevřít v prohlížeči."});
    // the unvalidated row's button asks the service again and tells why it failed; nothing opens
    std::vector<std::string> messages;
    TQXMessageSinkGuard sink{[&](const TQXString &text, const TQXString &caption, unsigned) {
        messages.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
        return IDOK;
    }};
    frame->SheetButtonClick(1, LandColumnIndex(TLandMethod::Bpej, TLandColumn::Validate));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(server.Requests().size(), before + 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Ověření v KN: Parcela číslo 77 nebyla v katastru nemovitostí nalezena.");
}

}  // namespace
