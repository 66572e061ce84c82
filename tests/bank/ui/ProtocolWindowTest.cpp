// "Dohlídka nemovitosti", one inspection protocol opened from the page "Dohlídky" (offscreen):
// the values that follow the progress, the progress computed from the construction rows,
// split and delete, the report types' tabs, the previous protocol taken over, the building
// list, the protocol number's check, the line redrawn on closing, the protocol as PDF and
// the refusals of the mail and the package.
#include "BankWindowFixture.h"

#include "BankHouses.h"
#include "Cp1250.h"
#include "MBQProtokoly.h"
#include "MBQProtokolyItem.h"
#include "MBQProtokolySubItem.h"
#include "MFotoEditor.h"
#include "PdfText.h"
#include "Protocols.h"
#include "ExportNames.h"
#include "MailSend.h"
#include "ScriptedDialogs.h"
#include "volby.h"
#include "QXButton.h"
#include "Screenshot.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXDoubleEdit.h"
#include "QXGrid.h"
#include "QXFile.h"
#include "QXGroupBox.h"
#include "QXImage.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "ReportCompose.h"
#include "System.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Works the window of one inspection protocol through its edits, buttons and grids and checks the
// protocol's fields, the widgets and the files that result. Page makes a document with the wanted
// number of protocols, and Open brings up the window of one and notes it for deletion. The window
// starts from the fields as they stand at Open, so tests set up the protocol first, and a field
// changed directly afterwards needs a handler or a reload before the window follows. Messages are
// read from Boxes, which a test clears before the step whose boxes it counts.
class BankProtocolWindowTest : public banktest::BankWindowTest {
protected:
    ~BankProtocolWindowTest() override
    {
        // A window closed during the test has turned its pointer null, so it is not deleted twice.
        // The rest go here, before the base fixture with its document is torn down.
        for (const QPointer<TQXForm> &form : Opened)
            delete form.data();
    }
    // The protocols page of a new document with count protocols; null when it is not shown.
    TFBQProtokoly *Page(int count)
    {
        OpenWindow(0, 1);
        // The cast gives null for a page of another type; the loop then inserts nothing and the
        // caller's ASSERT_TRUE stops the test.
        auto *page = dynamic_cast<TFBQProtokoly *>(ShowPage("Dohlídky"));
        for (int i = 0; page && i < count; ++i)
            page->QXDataSeq1->InsertOneItem(-1, nullptr);
        return page;
    }
    TQXDataObject *Protocol(uint16_t i)
    {
        return dynamic_cast<TQXDataObject *>(Review->Data.GetList("Protokoly")->GetItem(i));
    }
    // The protocol's window, opened as the user opens its line.
    TFBQProtokolyItem *Open(TFBQProtokoly *page, uint16_t i)
    {
        TQXDataSeq *seq = page->QXDataSeq1;
        // The list's own handler makes the window, the queued events are run, and only then is the
        // page asked for the window it holds for this protocol.
        seq->OnCreateInterface(seq, Protocol(i));
        QCoreApplication::processEvents();
        // Noted before the cast, so that a window of an unexpected type is deleted as well.
        Opened.emplace_back(page->ProtocolWindow(Protocol(i)));
        return dynamic_cast<TFBQProtokolyItem *>(Opened.back().data());
    }
    // Two construction rows of one construction each.
    static void TwoRows(TQXDataObject &protocol, double secondDone)
    {
        // The first row is complete and both shares are 50, so the computed progress is 50 +
        // secondDone / 2: with 20 it is 60.
        TQXList *rows = protocol.GetList("Konstrukce");
        rows->Clear();
        for (int i = 0; i < 2; ++i) {
            TQXDataObject *r = TQXDataClassObject::CreateDCO(protocol.GetListClass("Konstrukce"));
            // Different numbers make each row the only one of its construction, which is what the
            // refused deletion relies on.
            r->SetByte("Konstrukce", static_cast<uint8_t>(i));
            r->SetString("Název"_cz, i ? "Střecha"_cz : "Základy"_cz);
            r->SetDouble("Podíl"_cz, 50);
            r->SetDouble("UP", 50);
            r->SetDouble("Rozestavěnost"_cz, i ? secondDone : 100);
            rows->Insert(r);
        }
    }
    // A picture file in the documents folder, chosen for the panel as the user chooses one.
    bool LoadPicture(TQXImage *panel, const QImage &image, const char *name, const char *format)
    {
        const QString path = QString::fromStdString(FFolders.Docs() + "/" + name);
        // The picture is loaded only if it was saved, so false covers a failure of either step.
        // The format decides the encoding whatever the extension of the name.
        return image.save(path, format) && panel->LoadFromFile(path);
    }
    std::vector<QPointer<TQXForm>> Opened;
    // Read through Qt's property system, so one helper serves different edit classes; a widget
    // without such a property gives an empty string.
    static QString Text(QWidget *w) { return w->property("text").toString(); }
    static bool TabShown(TFBQProtokolyItem *w, QWidget *tab)
    {
        return w->PageControl1->isTabVisible(w->PageControl1->indexOf(tab));
    }
};

TEST_F(BankProtocolWindowTest, ValuesFollowTheProgress)
{
    TFBQProtokoly *page = Page(1);
    ASSERT_TRUE(page);
    TQXDataObject *p = Protocol(0);
    // The odd 1 makes rounding visible: 60 % of 1 000 001 is 600 000.6.
    p->SetDouble("Obvyklá cena stavby B"_cz, 1000001);
    p->SetDouble("Obvyklá cena pozemku"_cz, 200000);
    p->SetDouble("Náklady"_cz, 500000);
    // Type 1 is the estimated mode; in the computed one the progress edit is locked and nothing
    // could be typed.
    p->SetByte("Rozestavěnost typ"_cz, 1);
    TFBQProtokolyItem *w = Open(page, 0);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Dohlídka nemovitosti"));
    EXPECT_EQ(w->GetData(), p);
    EXPECT_EQ(w->ProgressCaption->text(), QString::fromUtf8("Odhadnutá rozestavěnost:"));
    ASSERT_TRUE(w->ProgressEdit->isEnabled());

    TypeAndLeave(w->ProgressEdit, "60", w->CostsEdit);
    EXPECT_EQ(p->GetDouble("Rozestavěnost"_cz), 60);
    // 600 000.6 is stored as the whole number 600 001, and the sum builds on the rounded value:
    // 600 001 + 200 000 = 800 001.
    EXPECT_EQ(p->GetDouble("Obvyklá cena stavby"_cz), 600001);
    EXPECT_EQ(p->GetDouble("Obvyklá cena"_cz), 800001);
    EXPECT_EQ(Text(w->BuildingEdit), QString::fromUtf8("600 001,00"));
    EXPECT_EQ(Text(w->PriceEdit), QString::fromUtf8("800 001,00"));

    // the built-up amount follows only while ticked; ticked, its edit is locked
    EXPECT_TRUE(w->BuiltUpEdit->isEnabled());
    // Ticking computes at once, without waiting for an edit: 500 000 × 60 % = 300 000.
    w->AutoBuiltUpBox->click();
    EXPECT_TRUE(p->GetBool("IsAutoProstavěno"_cz));
    EXPECT_FALSE(w->BuiltUpEdit->isEnabled());
    EXPECT_EQ(p->GetDouble("Prostavěno"_cz), 300000);
    // While ticked, new costs carry through: 1 000 000 × 60 % = 600 000.
    TypeAndLeave(w->CostsEdit, "1000000", w->LandEdit);
    EXPECT_EQ(p->GetDouble("Prostavěno"_cz), 600000);
    EXPECT_EQ(Text(w->BuiltUpEdit), QString::fromUtf8("600 000,00"));
    w->AutoBuiltUpBox->click();
    EXPECT_TRUE(w->BuiltUpEdit->isEnabled());
    // Following these costs would give 1 200 000; unticked, the last computed 600 000 stays as an
    // ordinary value.
    TypeAndLeave(w->CostsEdit, "2000000", w->LandEdit);
    EXPECT_EQ(p->GetDouble("Prostavěno"_cz), 600000);

    // the land typed: only the sum; the future values recompute nothing
    TypeAndLeave(w->LandEdit, "250000", w->CostsEdit);
    EXPECT_EQ(p->GetDouble("Obvyklá cena"_cz), 850001);
    TypeAndLeave(w->BuildingFutureEdit, "2000000", w->CostsEdit);
    // Were the future value taken as the base, 60 % of it would make this 1 200 000.
    EXPECT_EQ(p->GetDouble("Obvyklá cena stavby"_cz), 600001);
    EXPECT_EQ(p->GetDouble("Obvyklá cena"_cz), 850001);
    banktest::Shot(w, "protocol-window");
}

TEST_F(BankProtocolWindowTest, ComputedProgressSplitAndDelete)
{
    TFBQProtokoly *page = Page(1);
    ASSERT_TRUE(page);
    TQXDataObject *p = Protocol(0);
    TwoRows(*p, 20);
    p->SetDouble("Obvyklá cena stavby B"_cz, 1000000);
    // Starts as estimated, so that the switch to 0 below is a real change of mode.
    p->SetByte("Rozestavěnost typ"_cz, 1);
    TFBQProtokolyItem *w = Open(page, 0);
    ASSERT_TRUE(w);
    TQXGrid *grid = w->VSGrid1;
    ASSERT_EQ(grid->columnCount(), 12);

    // computed at once: (50 × 100 + 50 × 20) %
    w->ProgressModeGroup->SelectChange(0);
    EXPECT_EQ(p->GetDouble("Rozestavěnost"_cz), 60);
    EXPECT_EQ(Text(w->ProgressEdit), QStringLiteral("60,00"));
    EXPECT_FALSE(w->ProgressEdit->isEnabled());
    EXPECT_EQ(w->ProgressCaption->text(), QString::fromUtf8("Vypočtená rozestavěnost:"));
    // The price follows a computed progress just as it follows a typed one: 1 000 000 × 60 %.
    EXPECT_EQ(p->GetDouble("Obvyklá cena stavby"_cz), 600000);
    EXPECT_EQ(grid->Model().AllowedCell(9, 0), ecEnabled);

    // a progress cell changed: computed again
    dynamic_cast<TQXDataObject *>(p->GetList("Konstrukce")->GetItem(1))->SetDouble("Rozestavěnost"_cz, 100);
    grid->OnDataChanged(grid, 9, 1);
    EXPECT_EQ(p->GetDouble("Rozestavěnost"_cz), 100);
    EXPECT_EQ(p->GetDouble("Obvyklá cena stavby"_cz), 1000000);

    // split the first construction, then delete its copy: the part returns
    grid->OnButtonClicked(grid, 11, 0);
    TQXList *rows = p->GetList("Konstrukce");
    ASSERT_EQ(rows->GetSize(), 3);
    EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("50"));
    EXPECT_EQ(grid->item(1, 5)->text(), QStringLiteral("50"));
    EXPECT_EQ(grid->item(1, 1)->text(), QString::fromUtf8("Základy"));
    // Row 2 is the only row of its construction, so the deletion is refused with a message.
    EXPECT_FALSE(grid->DeleteLine(2));
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(Boxes.back(), "Chyba!!: Poslední položku dané konstrukce nelze odstranit.");
    // The copy goes, and its 50 is added back to the row above.
    EXPECT_TRUE(grid->DeleteLine(1));
    ASSERT_EQ(rows->GetSize(), 2);
    EXPECT_EQ(dynamic_cast<TQXDataObject *>(rows->GetItem(0))->GetByte("Podil100"), 100);
    EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("100"));
    w->PageControl1->setCurrentWidget(w->TabConstructions);
    banktest::Shot(w, "protocol-window-constructions");

    // the list types take their progress from the buildings: the mode changes nothing
    p->SetByte("Typ zprávy"_cz, 2);
    // 33 is a marker: both construction rows are complete by now, so computing from them would put
    // 100 here.
    p->SetDouble("Rozestavěnost"_cz, 33);
    w->ProgressModeGroup->SelectChange(0);
    EXPECT_EQ(p->GetDouble("Rozestavěnost"_cz), 33);
}

TEST_F(BankProtocolWindowTest, ReportTypesShowTheirTabs)
{
    TFBQProtokoly *page = Page(1);
    ASSERT_TRUE(page);
    TFBQProtokolyItem *w = Open(page, 0);
    ASSERT_TRUE(w);
    // One report type with the tabs it should show. Monitoring also stands for the contract's
    // edit, which appears together with that tab.
    struct Case {
        int Type;
        bool Constructions, Buildings, Monitoring;
    };
    // Types 0 and 1 work with constructions, 2 and 3 with a list of buildings; 1 and 3 add the
    // monitoring.
    for (const Case &c : {Case{0, true, false, false}, Case{1, true, false, true}, Case{2, false, true, false},
                          Case{3, false, true, true}}) {
        SCOPED_TRACE(c.Type);
        w->ReportTypeSelection->Choose(c.Type);
        EXPECT_EQ(Protocol(0)->GetByte("Typ zprávy"_cz), c.Type);
        EXPECT_EQ(TabShown(w, w->TabConstructions), c.Constructions);
        EXPECT_EQ(TabShown(w, w->TabBuildings), c.Buildings);
        EXPECT_EQ(TabShown(w, w->TabMonitoring), c.Monitoring);
        // isVisibleTo judges the edit relative to the window, so the answer does not depend on the
        // window itself being on screen.
        EXPECT_EQ(w->ContractEdit->isVisibleTo(w), c.Monitoring);
        EXPECT_TRUE(TabShown(w, w->TabReport));
        EXPECT_TRUE(TabShown(w, w->TabAttachments));
    }
    // The loop ended with type 3, which this text belongs to. The monitoring steps below need that
    // type too, as its tab is hidden for 0 and 2.
    EXPECT_EQ(w->ReportTypeSelection->GetText(),
              TQXString("zpráva o stavu výstavby spojená se stavebním monitoringem - seznam"_cz));
    // the contract's text only while it was checked
    w->ContractCheckGroup->SelectChange(1);
    // isHidden tells only whether the widget itself was hidden, so it holds although its tab need
    // not be in front.
    EXPECT_FALSE(w->ContractText->isHidden());
    w->ContractCheckGroup->SelectChange(0);
    EXPECT_TRUE(w->ContractText->isHidden());
    banktest::Shot(w, "protocol-window-report-type");
    w->PageControl1->setCurrentWidget(w->TabMonitoring);
    banktest::Shot(w, "protocol-window-monitoring");
    w->PageControl1->setCurrentWidget(w->TabAttachments);
    banktest::Shot(w, "protocol-window-attachments");
}

TEST_F(BankProtocolWindowTest, PreviousProtocolTakenOverAndNumberChecked)
{
    TFBQProtokoly *page = Page(2);
    ASSERT_TRUE(page);
    // Only the earlier protocol gets costs and type 3, so finding them on the later one shows that
    // they were copied.
    Protocol(0)->SetString("Číslo protokolu"_cz, "1");
    Protocol(0)->SetDouble("Náklady"_cz, 1500000);
    Protocol(0)->SetByte("Typ zprávy"_cz, 3);
    Protocol(1)->SetString("Číslo protokolu"_cz, "2");

    // the first protocol has none before it
    TFBQProtokolyItem *first = Open(page, 0);
    ASSERT_TRUE(first);
    // With nothing to take over, the click must leave the protocol as it is, its number included.
    first->QXButton3->click();
    EXPECT_EQ(Protocol(0)->GetString("Číslo protokolu"_cz), TQXString("1"));

    TFBQProtokolyItem *w = Open(page, 1);
    ASSERT_TRUE(w);
    EXPECT_EQ(Text(w->NumberEdit), QStringLiteral("2"));
    w->QXButton3->click();
    EXPECT_EQ(Protocol(1)->GetDouble("Náklady"_cz), 1500000);
    EXPECT_EQ(Text(w->NumberEdit), QStringLiteral("2"));  // its own number stays
    EXPECT_EQ(Text(w->CostsEdit), QString::fromUtf8("1 500 000,00"));
    // Type 3 came over with the rest, and the window has set its tabs again to match.
    EXPECT_TRUE(TabShown(w, w->TabBuildings));

    // digits only
    Boxes.clear();
    TypeAndLeave(w->NumberEdit, "3a", w->CostsEdit);
    // A refused entry never reaches the data: the stored number is still 2, and the valid "3"
    // typed next replaces it.
    EXPECT_EQ(Protocol(1)->GetString("Číslo protokolu"_cz), TQXString("2"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find(QXToUtf8(TQXString(kBQProtocolNumberMessage))), std::string::npos) << Boxes[0];
    TypeAndLeave(w->NumberEdit, "3", w->CostsEdit);
    EXPECT_EQ(Protocol(1)->GetString("Číslo protokolu"_cz), TQXString("3"));
}

// Taken over from a protocol without a photo, the window shows none: no photo of before stays
// to be framed and written back.
TEST_F(BankProtocolWindowTest, ATakenOverProtocolWithoutAPhotoShowsNone)
{
    TFBQProtokoly *page = Page(2);
    ASSERT_TRUE(page);
    // The second protocol is opened because it has an earlier one to take over from, and that one
    // never gets a photo.
    TFBQProtokolyItem *w = Open(page, 1);
    ASSERT_TRUE(w);
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(LoadPicture(w->QXImage1, photo, "dum.png", "PNG"));
    ASSERT_FALSE(w->QXImage1->Picture().isNull());

    w->QXButton3->click();
    const TQXFile *taken = Protocol(1)->GetFile("Foto 1");
    // No file object and an empty one both count as having no photo.
    ASSERT_TRUE(!taken || taken->IsEmpty()) << "the earlier protocol has no photo";
    EXPECT_TRUE(w->QXImage1->Picture().isNull());
    // Framing works on the picture the panel holds and stores the result, so a leftover picture
    // would turn up in the data here.
    w->QXImage1->ImageBorderClick();
    const TQXFile *framed = Protocol(1)->GetFile("Foto 1");
    EXPECT_TRUE(!framed || framed->IsEmpty());

    // a stored photo that cannot be decoded (a PNG's header and nothing more) shows a
    // placeholder, and its bytes stay
    const QByteArray cut("\x89PNG\r\n\x1a\n", 8);
    // A reference to the protocol's own pointer, so a file created below is stored in the protocol
    // and not merely in a local variable.
    TQXFile *&file = Protocol(1)->GetFile("Foto 1");
    if (!file)
        file = new TQXFile();
    file->GetFile().WriteBuffer(cut.constData(), cut.size());
    file->ChangeName("sken.png");
    // The file was changed behind the window's back; setting the same object again makes the
    // window read it anew.
    w->SetDataObject(Protocol(1), w->ExtraData);
    EXPECT_TRUE(w->QXImage1->ShowsPlaceholder());
    Shot(w->QXImage1, "protocol_photo_placeholder");
    w->QXImage1->ImageBorderClick();
    // Framing a placeholder must store nothing: the undecodable bytes are compared one for one
    // with those written.
    EXPECT_EQ(QByteArray(file->GetFile().Memory(), qsizetype(file->GetFile().Size())), cut);
}

TEST_F(BankProtocolWindowTest, BuildingListFromTheDocumentAndTheLineOnClosing)
{
    TFBQProtokoly *page = Page(1);
    ASSERT_TRUE(page);
    bankhouses::AddHouse(*Review, 0);
    bankhouses::AddHouse(*Review, 1);
    // Type 2 is one of the list types, so the tab with the buildings is there once the window
    // opens.
    Protocol(0)->SetByte("Typ zprávy"_cz, 2);
    TFBQProtokolyItem *w = Open(page, 0);
    ASSERT_TRUE(w);
    // The button fills the protocol's list from the document, one entry for each of the two houses
    // added above.
    w->QXButton5->click();
    TQXList *buildings = Protocol(0)->GetList("Stavby");
    ASSERT_EQ(buildings->GetSize(), 2);
    ASSERT_GE(w->QXSheet1->rowCount(), 2);
    // Row 1 is the house added with index 1; the one with index 0 carries number 100.
    EXPECT_EQ(w->QXSheet1->item(1, 0)->text(), QString::fromUtf8("Rodinný dům č. p. 101"));
    EXPECT_EQ(w->QXSheet1->Model().AllowedCell(0, 0), ecDisabled);
    EXPECT_EQ(w->QXSheet1->Model().AllowedCell(4, 0), ecEnabled);
    w->PageControl1->setCurrentWidget(w->TabBuildings);
    banktest::Shot(w, "protocol-window-buildings");

    // the building's window belongs to this one; closing it sets the average
    dynamic_cast<TQXDataObject *>(buildings->GetItem(0))->SetDouble("Rozestavěnost"_cz, 40);
    // Estimated mode keeps the 40 as entered when the building's window closes. With 80 on the
    // second building the average is (40 + 80) / 2 = 60.
    dynamic_cast<TQXDataObject *>(buildings->GetItem(0))->SetByte("Rozestavěnost typ"_cz, 1);
    dynamic_cast<TQXDataObject *>(buildings->GetItem(1))->SetDouble("Rozestavěnost"_cz, 80);
    // Column 4 holds the button that opens the building's window.
    w->QXSheet1->OnButtonClicked(w->QXSheet1, 4, 0);
    // The window may be a child of this one or a top-level window of its own, so both places are
    // searched; a visible top-level match takes precedence.
    QPointer<TFBQProtokolySubItem> building = w->findChild<TFBQProtokolySubItem *>();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("FBQProtokolySubItem") && top->isVisible())
            building = static_cast<TFBQProtokolySubItem *>(top);
    ASSERT_TRUE(building);
    EXPECT_EQ(building->GetData(), buildings->GetItem(0));
    // Set while the building's window is open, so the 600 000 below can only come from its
    // closing: average 60, then 60 % of this base.
    Protocol(0)->SetDouble("Obvyklá cena stavby B"_cz, 1000000);
    building->CloseWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(Protocol(0)->GetDouble("Rozestavěnost"_cz), 60);
    EXPECT_EQ(Protocol(0)->GetDouble("Obvyklá cena stavby"_cz), 600000);

    // the list's line shows the new price once the window closes
    QTreeWidgetItem *line = page->QXDataSeq1->topLevelItem(0);
    // Guards the check after closing: if the line already showed the price, that check would prove
    // nothing.
    EXPECT_NE(line->text(2), QString::fromUtf8("600 000,00 Kč"));
    w->QXButton2->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(line->text(2), QString::fromUtf8("600 000,00 Kč"));
}

TEST_F(BankProtocolWindowTest, ProtocolAsPdf)
{
    TFBQProtokoly *page = Page(1);
    ASSERT_TRUE(page);
    bankhouses::AddHouse(*Review, 0);
    Review->Data.SetString("Číslo odhadu"_cz, "4711");
    TQXDataObject *p = Protocol(0);
    TwoRows(*p, 20);
    p->SetString("Číslo protokolu"_cz, "2");
    p->SetDouble("Obvyklá cena stavby B"_cz, 1000001);
    p->SetDouble("Obvyklá cena pozemku"_cz, 200000);
    // Called after the base and the land price are set, because the prices derive from them: 1 000
    // 001 × 60 % gives 600 001, with the land 800 001.
    ApplyBQProtocolProgress(*p, 60);
    TFBQProtokolyItem *w = Open(page, 0);
    ASSERT_TRUE(w);
    const std::string folder = FFolders.Docs();
    // Texts that a report of this type must contain, and texts that belong to another type and
    // must be missing.
    struct Case {
        int Type;
        std::vector<std::string> Shown, Absent;
    };
    const Case cases[] = {
        {0,
         {"ZPRÁVA O STAVU VÝSTAVBY", "pořadové číslo zprávy 2", "600 001 Kč", "800 001 Kč", "1 000 001 Kč",
          "Rozestavěnost a popis konstrukcí", "Základy", "Střecha", "60,00 %"},
         {"MONITORINGEM", "Seznam staveb"}},
        {3,
         {"SPOJENÁ SE STAVEBNÍM MONITORINGEM", "Seznam staveb", "Rodinný dům č. p. 100", "Stavební monitoring",
          "Kontrola předložených faktur"},
         {"Rozestavěnost a popis konstrukcí"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Type);
        // The type is changed in the data alone; the same open window composes both reports.
        p->SetByte("Typ zprávy"_cz, static_cast<uint8_t>(c.Type));
        // Type 3 prints the list of buildings, which is empty until it is built from the
        // document's house.
        if (c.Type == 3)
            RebuildBQProtocolBuildings(Review.get(), *p);
        // A file for each type, so that the second report cannot be mistaken for the first.
        const std::string pdf = folder + "/protocol" + std::to_string(c.Type) + ".pdf";
        ASSERT_TRUE(w->ComposeProtocolPdf(Review.get(), Utf8ToQX(pdf)));
        const std::string text = testsupport::PdfText(pdf);
        for (const std::string &shown : c.Shown)
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        for (const std::string &absent : c.Absent)
            EXPECT_EQ(text.find(absent), std::string::npos) << absent;
        // Copies are kept only when the environment variable names a folder; overwriting lets a
        // repeated run use the same one.
        if (const char *shots = std::getenv("VALMERO_FRAME_SHOTS"))
            std::filesystem::copy_file(pdf, std::string(shots) + "/protocol" + std::to_string(c.Type) + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // a folder that cannot take the file: the reason, no file
    Boxes.clear();
    // The folder "missing" is never created, so the file cannot be opened for writing.
    EXPECT_FALSE(w->ComposeProtocolPdf(Review.get(), Utf8ToQX(folder + "/missing/protocol.pdf")));
    ASSERT_EQ(Boxes.size(), 1u);
    // rfind with position 0 tests the beginning only; the path and the reason that follow may
    // vary.
    EXPECT_EQ(Boxes[0].rfind("Chyba: Do souboru ", 0), 0u) << Boxes[0];
}

TEST_F(BankProtocolWindowTest, MailAndPackageRefusedBeforeAnythingIsWritten)
{
    TFBQProtokoly *page = Page(1);
    ASSERT_TRUE(page);
    TFBQProtokolyItem *w = Open(page, 0);
    ASSERT_TRUE(w);
    // never saved: no PDF beside a document that has no folder
    Boxes.clear();
    // The document has no file name yet, so there is no folder to put the PDF in, and the click
    // ends with one message.
    w->QXButton4->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Chyba: Vytvoření dohlídky se nezdařilo, protože odhad není uložen.");

    // the document's check, as an inspection, refuses the package before the save dialog
    Boxes.clear();
    w->QXButton6->click();
    ASSERT_EQ(Boxes.size(), 1u);
    // Only the beginning is compared, because the list of missing items follows it.
    EXPECT_EQ(Boxes[0].rfind("Upozornění: Posudek není úplný. Chybí vyplněny položky:\n\r", 0), 0u) << Boxes[0];
    // The check runs as for an inspection, yet a refusal must not leave the document marked as
    // one.
    EXPECT_FALSE(Review->Data.GetBool("IsDohlidka"));
}

TEST_F(BankProtocolWindowTest, PhotosEditedAsACopyInThePrivateTempFolder)
{
    TFBQProtokoly *page = Page(1);
    ASSERT_TRUE(page);
    TFBQProtokolyItem *w = Open(page, 0);
    ASSERT_TRUE(w);
    // a 16-colour picture becomes true colour, stored as JPEG under its name with ".jpg"
    QImage few(40, 30, QImage::Format_Indexed8);
    few.setColorCount(16);
    for (int i = 0; i < 16; ++i)
        few.setColor(i, qRgb(i * 16, 255 - i * 16, 40));
    few.fill(3);
    ASSERT_TRUE(LoadPicture(w->QXImage1, few, "dum.bmp", "BMP"));
    TQXFile *stored = Protocol(0)->GetFile("Foto 1");
    ASSERT_TRUE(stored && !stored->IsEmpty());
    // The name changes along with the format: "dum.bmp" is stored as "dum.jpg".
    EXPECT_EQ(QXToUtf8(TQXString(stored->GetName())), "dum.jpg");

    int runs = 0;
    std::string edited;
    bool presentWhileOpen = false;
    testsupport::ScriptedDialogs script;
    // Answers the editor's modal run. The path and the file's existence are noted inside, because
    // the copy is gone once the editor has closed; mrCancel ends the run without accepting an
    // edit.
    script.Form<TFFotoEditor>([&](TFFotoEditor &editor) {
        ++runs;
        edited = QXToUtf8(editor.FileName);
        presentWhileOpen = std::filesystem::exists(edited);
        return static_cast<int>(mrCancel);
    });
    Boxes.clear();
    w->QXImage1->ImageEditClick();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(presentWhileOpen);
    // Compared as paths and not as strings, so the way the folder and the name are joined does not
    // matter.
    EXPECT_EQ(std::filesystem::path(edited), std::filesystem::path(FotoEditorTempFolder()) / "dum.jpg");
    // The temporary copy is removed after a cancelled edit as well.
    EXPECT_FALSE(std::filesystem::exists(edited));
    // an empty picture opens nothing
    w->QXImage2->ImageEditClick();
    // Still 1: the second picture panel is empty, so the script was not called again.
    EXPECT_EQ(runs, 1);
}

// What the internal mail window was given.
struct TMailCall {
    std::string To, Cc, Subject;
    std::vector<std::string> Attachments;
};
// Kept outside the fixture because the hook is a plain function pointer and cannot carry a test
// object; the test empties it before use.
std::vector<TMailCall> MailCalls;
// Takes the place of the mail window: it notes the call, ignores the last argument and returns
// MAIL_OK, so the caller goes on as after a sent mail.
int RecordingMailWindow(const TQXString &to, const TQXString &cc, const TQXString &subject,
                        const std::vector<TQXString> &attachments, const TQXString &)
{
    std::vector<std::string> paths;
    for (const TQXString &a : attachments)
        paths.push_back(QXToUtf8(a));
    MailCalls.push_back({QXToUtf8(to), QXToUtf8(cc), QXToUtf8(subject), paths});
    return MAIL_OK;
}

TEST_F(BankProtocolWindowTest, MailedAsPdfToTheContactWithTheBankInCopy)
{
    TFBQProtokoly *page = Page(1);
    ASSERT_TRUE(page);
    // Gives the document a name without writing it. That gets past the refusal of an unsaved
    // document and decides the folder of the PDF.
    Review->FileName = Utf8ToQX(FFolders.Docs() + "/odhad.pos");
    Review->Data.SetString("Číslo odhadu"_cz, "4711");
    Review->Data.SetString("Objednatel.Jmeno", "Petr");
    Review->Data.SetString("Objednatel.Prijmeni", "Novák"_cz);
    Protocol(0)->SetString("Číslo protokolu"_cz, "2");
    TFBQProtokolyItem *w = Open(page, 0);
    ASSERT_TRUE(w);
    MailCalls.clear();
    const TShowMailWindow window = ShowMailWindowHook;
    ShowMailWindowHook = &RecordingMailWindow;
    // Puts the former hook back when the test ends, also when a failed ASSERT leaves it early;
    // otherwise later tests would keep the recording one.
    struct TRestore {
        TShowMailWindow Window;
        ~TRestore() { ShowMailWindowHook = Window; }
    } restore{window};
    // Selects the internal mail window, the one the hook replaces; without it the calls would not
    // be recorded.
    GetOptionsGroup(OG_KOMUNIKACE)->SetBool("Pouzit interni e-mail", true);
    // Made with the number 2 set on the protocol above, so it should equal the path the window
    // chooses by itself.
    const std::string pdf = QXToUtf8(
        MakeProtocolExportFileName(Review.get(), TQXString("2"), TQXString(), TQXString(".pdf"), true));
    EXPECT_EQ(pdf.rfind(FFolders.Docs() + "/ZP_", 0), 0u) << pdf;
    // Calls is a running total, since MailCalls is not emptied between cases: 0, then 1, then 2.
    // The case without an address has to come first, because it checks that no PDF exists yet and
    // the later ones write it.
    const struct {
        const char *Name, *Bank, *Contact;
        size_t Calls;
        const char *To, *Cc;
    } cases[] = {
        {"no bank address", "", "", 0, "", ""},
        {"bank only", "zajisteni@banka.example", "", 1, "zajisteni@banka.example", ""},
        {"contact, bank in copy", "zajisteni@banka.example", "odhadce@example.cz", 2, "odhadce@example.cz",
         "zajisteni@banka.example"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Both addresses are set anew for each case. With a contact the mail goes there and the
        // bank moves to the copy; without one the bank is the recipient.
        GetOptionsGroup(OG_PROGRAM)->SetString("Email banky", c.Bank);
        Review->Data.SetString("Kontakt.Email", c.Contact);
        Boxes.clear();
        w->QXButton4->click();
        ASSERT_EQ(MailCalls.size(), c.Calls);
        if (c.Calls == 0) {
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0].rfind("Upozornění: Není zadána e-mailová adresa banky.", 0), 0u) << Boxes[0];
            // The missing address is noticed before the report is composed, so no file is left
            // behind.
            EXPECT_FALSE(std::filesystem::exists(pdf));
            continue;
        }
        EXPECT_TRUE(Boxes.empty()) << Boxes.front();
        // The newest call belongs to this case; the count checked above makes sure that there is
        // one.
        const TMailCall &call = MailCalls.back();
        EXPECT_EQ(call.To, c.To);
        EXPECT_EQ(call.Cc, c.Cc);
        EXPECT_EQ(call.Subject, "Petr Novák - Dohlídka - PDF soubor");
        // Exactly one attachment, under the expected path; its text is then read to show that a
        // real report was written there.
        EXPECT_EQ(call.Attachments, std::vector<std::string>{pdf});
        EXPECT_NE(testsupport::PdfText(pdf).find("ZPRÁVA O STAVU VÝSTAVBY"), std::string::npos);
    }
}

}  // namespace
