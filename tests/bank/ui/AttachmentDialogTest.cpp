// The attachment dialog "Podklady a přílohy" (offscreen) on a bank document's attachment: one
// tab per sheet with the frame of its kind, sheets added from the icons, the picture wizard and
// the document buttons, removed tabs dropped at closing with their sheets, the totals written
// at every close, the quick entries of a name, the dialog opened from the attachments page and
// a document page scanned through SANE's test backend.
#include "BankWindowFixture.h"

#include "AttachmentSheets.h"
#include "BankData.h"
#include "BankDesktop.h"
#include "Cp1250.h"
#include "MFotoLayoutFrames.h"
#include "MPrilohy.h"
#include "MPrilohyItem.h"
#include "MYBFrames.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXFile.h"
#include "QXImage.h"
#include "QXList.h"
#include "QXStringEdit.h"
#include "SaneTestBackend.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture of the dialog cases: Attachment is the record being edited, Dialog the form opened on
// it. A case fills the record with AddSheet first and calls Open afterwards, since the tabs are
// made from the sheets found then. Dialog works on the record it was given, so a case that
// replaces Attachment has to reset Dialog first.
class AttachmentDialogTest : public banktest::BankWindowTest {
protected:
    // The classes have to be registered before "DC_PODKLAD" is looked up, and the lookup gives the
    // class the empty record is made of.
    AttachmentDialogTest()
    {
        RegisterBankDataClasses();
        Attachment.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PODKLAD")));
    }
    // The form goes first, while the record and the rest of the fixture it works on are still
    // whole.
    ~AttachmentDialogTest() override { Dialog.reset(); }

    // A sheet of the kind with its first `filled` files stored.
    TQXDataObject *AddSheet(int32_t kind, int filled)
    {
        // The list names the class of its items, so the sheet gets the fields the dialog expects
        // of one.
        TQXDataObject *sheet = TQXDataClassObject::CreateDCO(Attachment->GetListClass("Soubory"));
        sheet->SetByte("Druh podkladu", static_cast<uint8_t>(kind));
        for (int n = 1; n <= filled; ++n) {
            // A reference to the record's own file pointer: assigning a new TQXFile here puts it
            // into the sheet, where a copied pointer would leave the sheet without a file.
            TQXFile *&file = sheet->GetFile(("Soubor" + std::to_string(n)).c_str());
            if (!file)
                file = new TQXFile;
            // Four bytes are enough for the file to count as filled; they are neither a picture
            // nor a document.
            file->GetFile().WriteBuffer("data", 4);
            file->ChangeName("f" + std::to_string(n) + ".dat");
        }
        Attachment->GetList("Soubory")->Insert(sheet);
        return sheet;
    }
    // The index is the sheet's place in the list, which is also its tab's index until closing
    // drops the removed sheets.
    TQXDataObject *Sheet(uint16_t i) { return dynamic_cast<TQXDataObject *>(Attachment->GetList("Soubory")->GetItem(i)); }
    uint16_t Sheets() { return Attachment->GetList("Soubory")->GetSize(); }
    // Slots count from 1, as the fields "Soubor1" to "Soubor8" do. A slot that never had a file
    // may hold a null pointer, which counts as not filled just like an empty file.
    static bool Filled(TQXDataObject *sheet, int n)
    {
        const TQXFile *file = sheet->GetFile(("Soubor" + std::to_string(n)).c_str());
        return file && !file->IsEmpty();
    }

    // The dialog as the attachments page creates it, left open for the case.
    TFPrilohyItem &Open()
    {
        // The record is handed over for the next form created, so nothing may create another form
        // between this call and CreateForm.
        SetNextFormData(Attachment.get(), nullptr);
        // The new form is created before reset destroys the old one. Cases that open the dialog
        // twice therefore reset Dialog themselves, so that two never stand over the same record.
        Dialog.reset(CreateForm<TFPrilohyItem>());
        Dialog->CreateFilePages();
        return *Dialog;
    }
    std::string Caption(int tab) { return QXToUtf8(FromQString(Dialog->PageControl1->tabText(tab))); }
    std::string FrameName(int tab)
    {
        // A tab of an unknown kind has no frame; it gives an empty name instead of a null pointer
        // to follow.
        QWidget *frame = Dialog->FrameOf(tab);
        return frame ? frame->objectName().toStdString() : std::string();
    }
    // Picture files of the wizard, each of its own colour.
    QStringList Pictures(int n)
    {
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            QImage image(32, 24, QImage::Format_RGB32);
            // The red part grows by 20 with each picture: 0, 20, 40 and so on, up to 180 for the
            // tenth, the most a case asks for, so it stays below 255.
            image.fill(qRgb(20 * i, 100, 200));
            paths << Folder.filePath(QStringLiteral("obr%1.png").arg(i + 1));
            image.save(paths.back());
        }
        return paths;
    }

    // Members are destroyed from the last to the first, so the form goes before the record and the
    // record before the folder of pictures. Keep this order when adding a member.
    QTemporaryDir Folder;
    std::unique_ptr<TQXDataObject> Attachment;
    std::unique_ptr<TFPrilohyItem> Dialog;
};

// Kind 4 stands for a kind the dialog does not know: it still gets a tab, but with no caption and
// no frame, so tabs and sheets keep the same indexes.
TEST_F(AttachmentDialogTest, OneTabPerSheetWithTheFrameOfItsKind)
{
    EXPECT_EQ(Open().PageControl1->count(), 0) << "no sheets, no tabs";
    EXPECT_EQ(Dialog->windowTitle(), QString::fromUtf8("Podklady a přílohy"));
    EXPECT_EQ(Dialog->minimumSize(), QSize(792, 573));
    const struct {
        int32_t Kind;
        const char *Caption, *Frame;
    } cases[] = {
        {1, "Fotodokumentace", "FFotoLayoutOneFrame"},   {2, "Fotodokumentace", "FFotoLayoutTwoFrame"},
        {3, "Fotodokumentace", "FFotoLayoutThreeFrame"}, {5, "Fotodokumentace", "FFotoLayoutThree3Frame"},
        {6, "Fotodokumentace", "FFotoLayoutFourFrame"},  {7, "Fotodokumentace", "FFotoLayoutFiveFrame"},
        {8, "Fotodokumentace", "FFotoLayoutSixFrame"},   {9, "Fotodokumentace", "FFotoLayoutEightFrame"},
        {20, "Dokument Word", "FYBWordFrame"},           {21, "Dokument Excel", "FYBExcelFrame"},
        {22, "Dokument PDF", "FYBPDFFrame"},             {30, "Dokument", "FFotoLayoutTextFrame"},
        {4, "", ""},
    };
    // The empty dialog is dropped before sheets are added, so that the next one makes its tabs
    // from the full list.
    Dialog.reset();
    for (const auto &c : cases)
        AddSheet(c.Kind, 0);
    Open();
    ASSERT_EQ(Dialog->PageControl1->count(), static_cast<int>(std::size(cases)));
    std::vector<std::string> names;
    for (int i = 0; i < Dialog->PageControl1->count(); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.Kind);
        EXPECT_EQ(Caption(i), c.Caption);
        const std::string name = FrameName(i);
        // Only as many characters as the expected name has are compared, because the rest of a
        // frame's name may differ to keep it unique among the tabs.
        EXPECT_EQ(name.substr(0, std::string(c.Frame).size()), c.Frame);
        if (auto *frame = dynamic_cast<TQXCustomFrame *>(Dialog->FrameOf(i))) {
            EXPECT_EQ(frame->GetData(), Sheet(static_cast<uint16_t>(i))) << "bound to its own sheet";
            names.push_back(name);
        } else {
            EXPECT_EQ(c.Kind, 4);
        }
    }
    // std::unique finds only equal neighbours, hence the sorting; it returns the end exactly when
    // no name occurs twice.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "every frame's name its own";
    // Tabs 8 and 10 are the rows of kinds 20 and 22 in the table, counted from 0.
    EXPECT_TRUE(dynamic_cast<TFYBWordFrame *>(Dialog->FrameOf(8)));
    EXPECT_TRUE(dynamic_cast<TFYBPDFFrame *>(Dialog->FrameOf(10)));
}

// Every sheet can be seen whole: on a small screen its tab scrolls to each edge, in a window
// made large enough nothing scrolls; the panel's "Ok" follows the window's foot.
TEST_F(AttachmentDialogTest, EverySheetCanBeSeenWhole)
{
    // The photo layouts and the text page, whose frames all derive from TFFotoLayoutFrame as the
    // cast below demands; the Word, Excel and PDF kinds are left out.
    for (int32_t kind : {1, 2, 3, 5, 6, 7, 8, 9, 30})
        AddSheet(kind, 0);
    Open().show();
    // what still lies beyond the visible part of a scroll area, across and down
    auto hidden = [](QScrollArea *area) {
        // Content 900 wide in a viewport of 700 needs a scroll range of 200: with a maximum of 200
        // nothing is hidden, with 150 a strip of 50 could never be reached. Content smaller than
        // the viewport would give a negative number, which is taken as 0.
        QWidget *content = area->widget();
        return QSize(std::max(0, content->width() - area->viewport()->width() - area->horizontalScrollBar()->maximum()),
                     std::max(0, content->height() - area->viewport()->height() - area->verticalScrollBar()->maximum()));
    };
    auto scrolls = [](QScrollArea *area) {
        return area->horizontalScrollBar()->maximum() > 0 || area->verticalScrollBar()->maximum() > 0;
    };
    for (const QSize size : {QSize(792, 573), QSize(1400, 1000)}) {
        Dialog->resize(size);
        // The layouts settle only when the events are processed; geometry read before that would
        // be that of the previous size.
        QApplication::processEvents();
        EXPECT_EQ(Dialog->size(), size);
        const QWidget *panel = Dialog->findChild<QWidget *>(QStringLiteral("LeftPanel"));
        ASSERT_TRUE(panel);
        // QRect's bottom is the last row inside the button, so height − 9 leaves eight rows free
        // below it.
        EXPECT_EQ(Dialog->QXButton4->geometry().bottom(), panel->height() - 9) << "Ok at the panel's foot";
        for (int i = 0; i < Dialog->PageControl1->count(); ++i) {
            SCOPED_TRACE(FrameName(i) + " in " + std::to_string(size.width()) + " x " + std::to_string(size.height()));
            // Each page is made current before it is measured, because a page not yet shown may
            // not have been laid out.
            Dialog->PageControl1->setCurrentIndex(i);
            QApplication::processEvents();
            auto *page = qobject_cast<QScrollArea *>(Dialog->PageControl1->widget(i));
            ASSERT_TRUE(page);
            auto *frame = dynamic_cast<TFFotoLayoutFrame *>(page->widget());
            ASSERT_TRUE(frame);
            std::vector<QScrollArea *> areas = {page};
            // Some frames scroll their content in a box of their own inside the page; then both
            // areas have to reach their edges, or part of the sheet stays hidden.
            if (frame->ScrollBox)
                areas.push_back(frame->ScrollBox);
            for (QScrollArea *area : areas) {
                EXPECT_EQ(hidden(area), QSize(0, 0)) << "cut off";
                // Only the 1400 x 1000 window passes this test; at 792 x 573 scrolling is allowed,
                // as long as it reaches everything.
                if (size.width() > 1000) {
                    EXPECT_FALSE(scrolls(area)) << "a large window shows the sheet whole";
                }
            }
        }
    }
    // Qt holds a resize to the minimum size, so asking for 600 x 400 gives the 792 x 573 the form
    // was made with.
    Dialog->resize(600, 400);
    EXPECT_EQ(Dialog->size(), QSize(792, 573)) << "never smaller than it was made";
}

// A desktop font wider than the one the panel was drawn for (DejaVu Sans where Arial is missing)
// widens the panel: every button shows its whole caption and stays beside the sheets.
TEST_F(AttachmentDialogTest, ButtonsShowTheirWholeCaptionsInAWideFont)
{
    // The font belongs to the whole application, so it is kept here and put back at the end for
    // the cases that follow.
    const QFont before = QApplication::font();
    QFont wide = before;
    wide.setFamilies({QStringLiteral("DejaVu Sans")});
    // Set before the form is created, so that the panel is measured with the wide font from the
    // start.
    QApplication::setFont(wide);
    Open().show();
    QApplication::processEvents();
    const QWidget *panel = Dialog->findChild<QWidget *>(QStringLiteral("LeftPanel"));
    ASSERT_TRUE(panel);
    for (QPushButton *button : panel->findChildren<QPushButton *>()) {
        if (button->text().isEmpty())
            continue;
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->width(), button->sizeHint().width()) << "caption cut";
        EXPECT_LE(button->geometry().right(), panel->width()) << "beyond the panel";
    }
    EXPECT_GE(Dialog->PageControl1->x(), panel->width());
    // The form is closed before the old font returns, so it is not laid out again by the change.
    Dialog.reset();
    QApplication::setFont(before);
}

TEST_F(AttachmentDialogTest, ClosingSumsPagesAndTheFilesEachKindCounts)
{
    // Filled is the number of files put into the sheet, Pages the page count stored with it; the
    // two are summed separately.
    struct SheetCase {
        int32_t Kind;
        int Filled;
        uint32_t Pages;
    };
    // Pages are added as stored, files only up to the slots of the kind. In the row of files
    // beyond the slots, kind 1 counts 1 of 3, kind 6 counts 4 of 5, kinds 22 and 30 count 1 of 2
    // each: 7 files on 4 pages. In the next row 12 + 2 pages make 14 and 1 + 5 files make 6.
    const struct {
        const char *Name;
        std::vector<SheetCase> Sheets;
        uint32_t Pages, Files;
    } cases[] = {
        {"two kind-2 pages full and a Word file", {{2, 2, 1}, {2, 2, 1}, {20, 1, 1}}, 3, 5},
        {"an eight-photo page full", {{9, 8, 1}}, 1, 8},
        {"an unknown kind counts all eight", {{4, 8, 1}}, 1, 8},
        {"files beyond a layout's slots do not count", {{1, 3, 1}, {6, 5, 1}, {22, 2, 1}, {30, 2, 1}}, 4, 7},
        {"a document's own page count", {{21, 1, 12}, {7, 5, 2}}, 14, 6},
        {"no sheets", {}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Dialog.reset();
        Attachment.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PODKLAD")));
        for (const SheetCase &s : c.Sheets)
            AddSheet(s.Kind, s.Filled)->SetDword("Počet stran"_cz, s.Pages);
        // The totals are written by closing, so they are read from the record only after "Ok".
        Open().QXButton4->click();
        EXPECT_EQ(Attachment->GetDword("Počet stran"_cz), c.Pages);
        EXPECT_EQ(Attachment->GetDword("Počet souboru"_cz), c.Files);
    }
}

TEST_F(AttachmentDialogTest, IconsAndButtonsAddSheetsAndMakeItAnAttachment)
{
    // Cleared first, so that the flag found set at the end can only come from adding sheets.
    Attachment->SetBool("Příloha"_cz, false);
    Open();
    EXPECT_FALSE(Dialog->QXCheckBox1->isChecked());
    const std::pair<TQXButton *, const char *> captions[] = {
        {Dialog->QXButton1, "Vložit dokument MS Wordu"}, {Dialog->QXButton2, "Vložit dokument MS Excelu"},
        {Dialog->QXButton3, "Vložit dokument PDF"},       {Dialog->QXButton4, "Ok"},
        {Dialog->QXButton5, "Odstranit aktivní list"},
    };
    for (const auto &[button, caption] : captions)
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    ASSERT_EQ(Dialog->LayoutImages.size(), 8u);
    // An icon's tag is the kind of sheet it adds; the row skips 4, which has no layout.
    const int32_t tags[] = {1, 2, 3, 5, 6, 7, 8, 9};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(Dialog->LayoutImages[i]->property("tag").toInt(), tags[i]);
    for (TQXButton *icon : Dialog->LayoutImages)
        icon->click();
    Dialog->TextImage->click();
    const std::string doc = (FFolders.Root / "smlouva.doc").string();
    std::ofstream(doc, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(56, '\0');
    testsupport::ScriptedDialogs script;
    // The answers are used up in the order of the clicks below: Word gets the file, Excel and PDF
    // are cancelled. They are queued beforehand because each click opens its choice at once.
    script.ChooseFile(QString::fromStdString(doc)).Cancel().Cancel();
    Dialog->QXButton1->click();
    Dialog->QXButton2->click();
    Dialog->QXButton3->click();
    // every document button opened its frame's file choice at once; the Word file is stored
    std::vector<std::string> asked;
    for (const testsupport::AskedDialog &a : script.Asked(testsupport::DialogKind::File))
        asked.push_back(a.File.Filter.toStdString());
    EXPECT_EQ(asked, (std::vector<std::string>{"Dokumenty MS Word (*.doc *.DOC)", "Dokumenty MS Excel (*.xls *.XLS)",
                                               "Dokument ve formátu PDF (*.pdf *.PDF)"}));
    // The kinds in the order of the clicks: eight layouts, the text page, then Word, Excel and
    // PDF. A cancelled file choice still leaves its sheet, only without a file.
    const int32_t kinds[] = {1, 2, 3, 5, 6, 7, 8, 9, 30, 20, 21, 22};
    ASSERT_EQ(Sheets(), std::size(kinds));
    for (uint16_t i = 0; i < Sheets(); ++i) {
        EXPECT_EQ(Sheet(i)->GetByte("Druh podkladu"), kinds[i]);
        EXPECT_EQ(Sheet(i)->GetDword("Počet stran"_cz), 1u) << "a new sheet has one page";
    }
    EXPECT_EQ(std::string(Sheet(9)->GetFile("Soubor1")->GetName().c_str()), "smlouva.doc");
    EXPECT_EQ(Dialog->PageControl1->currentIndex(), Dialog->PageControl1->count() - 1) << "the newest is active";
    EXPECT_TRUE(Attachment->GetBool("Příloha"_cz));
    EXPECT_TRUE(Dialog->QXCheckBox1->isChecked());
    Dialog->QXButton4->click();
    // Twelve sheets of one page each, but a single stored file, the Word document.
    EXPECT_EQ(Attachment->GetDword("Počet stran"_cz), 12u);
    EXPECT_EQ(Attachment->GetDword("Počet souboru"_cz), 1u);
}

TEST_F(AttachmentDialogTest, PictureWizardPicksTheLayoutByTheNumberOfFiles)
{
    // The smallest layout that holds the files is taken: 4 files give kind 6, since kind 5 is
    // another layout of three, and 7 files give the eight-photo kind 9 with one slot left empty.
    // Of 10 files the first eight are loaded and the other two left out.
    const struct {
        int Files;
        int32_t Kind;
        int Loaded;
    } cases[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 6, 4}, {5, 7, 5}, {6, 8, 6}, {7, 9, 7}, {10, 9, 8}};
    testsupport::ScriptedDialogs script;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Files);
        Dialog.reset();
        Attachment.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PODKLAD")));
        const QStringList files = Pictures(c.Files);
        script.ChooseFiles(files);
        Open().WizardImage->click();
        ASSERT_EQ(Sheets(), 1);
        EXPECT_EQ(Sheet(0)->GetByte("Druh podkladu"), c.Kind);
        EXPECT_EQ(Caption(0), "Fotodokumentace");
        // The wizard's frame goes by the same general name whatever its kind, unlike the frames
        // made from stored sheets; rfind from position 0 asks whether the name starts with it.
        EXPECT_EQ(FrameName(0).rfind("FFotoLayoutFrame", 0), 0u) << FrameName(0);
        for (int n = 1; n <= 8; ++n) {
            // Slots fill from the first without gaps, in the order the files were chosen; a png
            // picture is kept under the same name ending in .jpg.
            EXPECT_EQ(Filled(Sheet(0), n), n <= c.Loaded) << n;
            if (n <= c.Loaded) {
                EXPECT_EQ(std::string(Sheet(0)->GetFile(("Soubor" + std::to_string(n)).c_str())->GetName().c_str()),
                          "obr" + std::to_string(n) + ".jpg");
            }
        }
        EXPECT_TRUE(Attachment->GetBool("Příloha"_cz));
    }
    // cancelled: no sheet, still an attachment
    Dialog.reset();
    Attachment.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PODKLAD")));
    // Cleared so that the case can tell that the wizard sets the flag even when no picture is
    // chosen.
    Attachment->SetBool("Příloha"_cz, false);
    script.Cancel();
    Open().WizardImage->click();
    EXPECT_EQ(Sheets(), 0);
    EXPECT_EQ(Dialog->PageControl1->count(), 0);
    EXPECT_TRUE(Attachment->GetBool("Příloha"_cz));
    EXPECT_TRUE(Dialog->QXCheckBox1->isChecked());
}

TEST_F(AttachmentDialogTest, RemovedTabsTakeTheirSheetsAtClosing)
{
    TQXDataObject *first = AddSheet(2, 2);
    AddSheet(9, 8);
    AddSheet(4, 3);
    Open();
    Dialog->PageControl1->setCurrentIndex(1);
    Dialog->QXButton5->click();
    // The tab is hidden, not taken out, so the tabs after it keep their indexes and still match
    // their sheets; that is why index 2 below is the sheet of kind 4.
    EXPECT_FALSE(Dialog->PageControl1->isTabVisible(1));
    EXPECT_EQ(Sheets(), 3) << "removed only when the dialog closes";
    // a tab without a frame goes with its sheet as well
    Dialog->PageControl1->setCurrentIndex(2);
    Dialog->QXButton5->click();
    Dialog->LayoutImages[0]->click();
    // Taken before closing, because dropping the two removed sheets moves this one from index 3 to
    // 1.
    TQXDataObject *added = Sheet(3);
    Dialog->QXButton4->click();
    ASSERT_EQ(Sheets(), 2);
    EXPECT_EQ(Sheet(0), first);
    EXPECT_EQ(Sheet(1), added);
    EXPECT_EQ(Dialog->PageControl1->count(), 2);
    // The two files of the first sheet only: the added one is empty, and the 8 and 3 files of the
    // removed sheets no longer count.
    EXPECT_EQ(Attachment->GetDword("Počet souboru"_cz), 2u);
    EXPECT_EQ(Attachment->GetDword("Počet stran"_cz), 2u);
}

TEST_F(AttachmentDialogTest, QuickEntriesNameTheAttachment)
{
    Open();
    // The photo entry comes before each of the others, so every other entry has to clear the flag
    // again, not merely leave it unset.
    const struct {
        int Button;
        bool Photo;
        const char *Name;
    } cases[] = {
        {2, true, "Fotodokumentace nemovitosti."},
        {0, false, "Výpis z katastru nemovitostí pro LV č.  ze dne  ."},
        {2, true, "Fotodokumentace nemovitosti."},
        {1, false, "Snímek katastrální mapy ze dne  ."},
        {2, true, "Fotodokumentace nemovitosti."},
        {3, false, "Mapa oblasti."},
    };
    const char *captions[] = {"Výpis z KN", "Snímek z katastrální mapy", "Fotodokumentace", "Mapa oblasti"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Dialog->QuickButtons[i]->text(), QString::fromUtf8(captions[i]));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Dialog->QuickButtons[c.Button]->click();
        EXPECT_EQ(QXToUtf8(Attachment->GetString("Text")), c.Name);
        EXPECT_EQ(Dialog->QXStringEdit1->text(), QString::fromUtf8(c.Name));
        EXPECT_EQ(Attachment->GetBool("IsFotodokumentace"), c.Photo);
    }
}

// The way a user gets there: the document's attachments page, a line opened, the dialog modal
// over the window, "Ok"; the line shows what the dialog left.
TEST_F(AttachmentDialogTest, OpenedFromTheAttachmentsPage)
{
    OpenWindow(0, 0);
    auto *page = dynamic_cast<TFPrilohy *>(ShowPage("Podklady a přílohy"));
    ASSERT_TRUE(page);
    TQXDataSeq *seq = page->QXDataSeq1;
    ASSERT_TRUE(seq->InsertOneItem(-1, nullptr));
    auto *record = dynamic_cast<TQXDataObject *>(Review->Data.GetList("Podklady.Podklady")->GetItem(0));
    ASSERT_TRUE(record);
    const QStringList files = Pictures(2);
    testsupport::ScriptedDialogs script;
    // The checks of the dialog run inside the handler; without this flag a dialog that never
    // opened would go unnoticed there.
    bool shown = false;
    // Registered before the line is opened: the dialog is modal, so the handler has to act on it
    // and close it while the call below still waits.
    script.Form<TFPrilohyItem>([&](TFPrilohyItem &form) {
        TFPrilohyItem *dialog = &form;
        shown = true;
        script.ChooseFiles(files);
        dialog->QuickButtons[2]->click();
        dialog->WizardImage->click();
        // A second sheet, left empty: the record ends with two pages but only the wizard's two
        // files.
        dialog->LayoutImages[1]->click();
        // The added sheet became the active one; going back shows the filled sheet in the picture
        // taken.
        dialog->PageControl1->setCurrentIndex(0);
        QCoreApplication::processEvents();
        banktest::Shot(dialog, "attachment-dialog");
        dialog->QXButton4->click();
    });
    // Calls the list's own handler for opening a line and returns only when the dialog is closed,
    // so the record can be read right after it.
    seq->OnCreateInterface(seq, record);
    EXPECT_TRUE(shown);
    EXPECT_EQ(QXToUtf8(record->GetString("Text")), "Fotodokumentace nemovitosti.");
    EXPECT_EQ(record->GetDword("Počet stran"_cz), 2u);
    EXPECT_EQ(record->GetDword("Počet souboru"_cz), 2u);
    QTreeWidgetItem *row = seq->topLevelItem(0);
    EXPECT_EQ(row->text(1), QString::fromUtf8("Fotodokumentace nemovitosti."));
    EXPECT_EQ(row->text(2), QStringLiteral("2"));
    EXPECT_EQ(row->text(3), QStringLiteral("ano"));
}

// SANE's "test" backend in a configuration folder of its own: the document page's slot scans
// at the options' resolution into a JPEG of the options' quality; a cancelled choice of the
// scanner leaves the page as it was.
TEST_F(AttachmentDialogTest, ScanningADocumentPage)
{
    TQXDataObject *options = GetOptionsGroup(OG_PROGRAM);
    ASSERT_TRUE(options);
    options->SetWord("DPI", 100);
    options->SetByte("Kvalita JPEG", 30);
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // Writes SANE's configuration anew, replacing the files of an earlier call: dll.conf names the
    // backend to load, test.conf sets how many scanners it offers and the scanned area in
    // millimetres, 25.4 by 12.7, which is one inch by half an inch.
    const auto configure = [&](int devices) {
        for (const auto &[name, text] :
             {std::pair{"dll.conf", std::string("test\n")},
              std::pair{"test.conf", "number_of_devices " + std::to_string(devices) +
                                         "\ntest-picture \"Color pattern\"\nbr_x 25.4\nbr_y 12.7\n"}}) {
            QFile file(config.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.c_str());
        }
    };
    configure(1);
    // SANE finds its configuration through this variable, so the folder is filled and the variable
    // set before the first scan.
    testsupport::EnvGuard sane("SANE_CONFIG_DIR", config.path().toLocal8Bit().constData());
    testsupport::KeepSaneTestBackendLoaded();
    Open().TextImage->click();
    auto *frame = dynamic_cast<TFFotoLayoutTextFrame *>(Dialog->FrameOf(0));
    ASSERT_TRUE(frame);
    TQXImage *slot = frame->Slot(0);
    slot->ImageScanClick();
    // The message is streamed only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    // The file belongs to the sheet in Attachment, not to the form, so this pointer stays good
    // when the dialog is closed and opened again below.
    TQXFile *file = Sheet(0)->GetFile("Soubor1");
    ASSERT_TRUE(file && !file->IsEmpty());
    EXPECT_EQ(std::string(file->GetName().c_str()), "ScanImg.jpg");
    // QByteArray copies the bytes, so they can be compared with the file's content after the
    // second attempt.
    const QByteArray stored(file->GetFile().Memory(), static_cast<qsizetype>(file->GetFile().Size()));
    // one inch by half an inch at 100 dpi
    const QImage scanned = DecodeStoredPicture(stored, "ScanImg.jpg");
    // One pixel is allowed for rounding between millimetres and pixels.
    EXPECT_NEAR(scanned.width(), 100, 1);
    EXPECT_NEAR(scanned.height(), 50, 1);
    QByteArray expected;
    QBuffer buffer(&expected);
    buffer.open(QIODevice::WriteOnly);
    // Saving the slot's picture at quality 30 must give the same bytes as the stored file; a scan
    // written at another quality would differ.
    slot->Picture().save(&buffer, "JPEG", 30);
    EXPECT_EQ(stored, expected) << "written with the options' quality";

    // two scanners, the choice cancelled: nothing changes
    configure(2);
    // The sheet with its scan stays in the record, so the new dialog has it on tab 0 again; the
    // old slot went with the old form and has to be fetched anew.
    Dialog.reset();
    Open();
    slot = dynamic_cast<TFFotoLayoutTextFrame *>(Dialog->FrameOf(0))->Slot(0);
    {
        testsupport::ScriptedDialogs script;
        script.Form<QDialog>([](QDialog &dialog) {
            auto *list = dialog.findChild<QListWidget *>();
            EXPECT_TRUE(list && list->count() == 2) << "both scanners offered";
            return QDialog::Rejected;
        });
        slot->ImageScanClick();
        // Without this, an unchanged file would also pass if the choice had never been offered.
        EXPECT_EQ(script.Unused(), 0u) << "the scanner choice was asked";
    }
    EXPECT_EQ(QByteArray(file->GetFile().Memory(), static_cast<qsizetype>(file->GetFile().Size())), stored);
    EXPECT_EQ(std::string(file->GetName().c_str()), "ScanImg.jpg");
    EXPECT_TRUE(Boxes.empty());
    Dialog->show();
    QCoreApplication::processEvents();
    banktest::Shot(Dialog.get(), "attachment-document-page");
}

}  // namespace
