// The attachments page in the bank document's window (offscreen): a record added from the last
// line, a record edited in the attachment dialog, the size bar after adding and deleting, and
// the protocol window's copy of the list, which never touches the bar; copy, paste and moves
// in the document's lists of objects.
#include "BankWindowFixture.h"

#include "Attachments.h"
#include "Cp1250.h"
#include "MBQProtokoly.h"
#include "MBQTitulniStranaFrame.h"
#include "MPrilohy.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXFile.h"
#include "QXGroupBox.h"
#include "QXList.h"
#include "QXListModel.h"
#include "RPForm.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class BankAttachmentsPageTest : public banktest::BankWindowTest {
protected:
    TFPrilohy *OpenAttachments()
    {
        OpenWindow(0, 0);
        return dynamic_cast<TFPrilohy *>(ShowPage("Podklady a přílohy"));
    }

    // A record of the list with one file of the size.
    static TQXDataObject *AddRecord(TQXDataObject &owner, const char *list, uint32_t size)
    {
        TQXDataObject *record = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
        owner.GetList(list)->Insert(record);
        TQXDataObject *set = TQXDataClassObject::CreateDCO(record->GetListClass("Soubory"));
        record->GetList("Soubory")->Insert(set);
        TQXFile *&file = set->GetFile("Soubor1");
        if (file == nullptr)
            file = new TQXFile;
        file->GetFile().SetSize(size);
        return record;
    }

    static QTreeWidgetItem *RowOf(TQXDataSeq *seq, TQXDataObject *record)
    {
        for (int i = 0; i < seq->topLevelItemCount(); ++i)
            if (seq->RowElement(seq->topLevelItem(i)) == record)
                return seq->topLevelItem(i);
        return nullptr;
    }
};

TEST_F(BankAttachmentsPageTest, NewRecordAndTheDialog)
{
    TFPrilohy *page = OpenAttachments();
    ASSERT_TRUE(page);
    TQXDataSeq *seq = page->QXDataSeq1;
    ASSERT_EQ(seq->columnCount(), 4);
    EXPECT_EQ(seq->headerItem()->text(3), QString::fromUtf8("Elektronická příloha"));
    QTreeWidgetItem *row = seq->InsertOneItem(-1, nullptr);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(0), QStringLiteral("1."));
    EXPECT_FALSE(row->icon(0).isNull());
    EXPECT_TRUE(row->icon(2).isNull());
    EXPECT_EQ(row->text(2), QString());
    EXPECT_EQ(row->text(3), QStringLiteral("ne"));
    TQXList *records = Review->Data.GetList("Podklady.Podklady");
    ASSERT_EQ(records->GetSize(), 1);
    auto *record = dynamic_cast<TQXDataObject *>(records->GetItem(0));

    // the dialog makes it an attachment of five pages
    TFPrilohy::EditAttachment.Set([](QWidget *, TQXDataObject &r) {
        r.SetString("Text", "Znalecký posudek"_cz);
        r.SetBool("Podklad", false);
        r.SetBool("Příloha"_cz, true);
        r.SetDword("Počet stran"_cz, 5);
    });
    seq->OnCreateInterface(seq, record);
    row = RowOf(seq, record);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(1), QString::fromUtf8("Znalecký posudek"));
    EXPECT_EQ(row->text(2), QStringLiteral("5"));
    EXPECT_TRUE(row->icon(0).isNull());
    EXPECT_FALSE(row->icon(2).isNull());

    // no longer an attachment: its page count goes
    TFPrilohy::EditAttachment.Set([](QWidget *, TQXDataObject &r) { r.SetBool("Příloha"_cz, false); });
    seq->OnCreateInterface(seq, record);
    EXPECT_EQ(record->GetDword("Počet stran"_cz), 0u);
    EXPECT_EQ(RowOf(seq, record)->text(2), QString());
    banktest::Shot(page, "attachments");
}

TEST_F(BankAttachmentsPageTest, SizeBarAfterAddingAndDeleting)
{
    OpenWindow(0, 0);
    TQXDataObject *podklady = Review->Data.GetDataObject("Podklady");
    AddRecord(*podklady, "Podklady", 1000000);
    TQXDataObject *large = AddRecord(*podklady, "Podklady", 3500000);
    auto *page = dynamic_cast<TFPrilohy *>(ShowPage("Podklady a přílohy"));
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->BottomPanel->isHidden());
    EXPECT_EQ(page->SizeBar->maximum(), 4194304);
    EXPECT_EQ(page->SizeBar->value(), 4194304);
    // the bar's text agrees with its fill: the share of the limit, past 100 % above it
    EXPECT_EQ(page->SizeBar->text(), QStringLiteral("107,3 %"));
    EXPECT_EQ(page->QXDataSeq1->topLevelItem(1)->text(3), QStringLiteral("ano"));
    page->QXDataSeq1->DeleteItem(RowOf(page->QXDataSeq1, large));
    EXPECT_EQ(page->SizeBar->value(), 1000000);
    EXPECT_EQ(page->SizeBar->text(), QStringLiteral("23,8 %"));
    page->QXDataSeq1->InsertOneItem(-1, nullptr);
    EXPECT_EQ(page->SizeBar->value(), 1000000);
    EXPECT_EQ(podklady->GetList("Podklady")->GetSize(), 2);
}

TEST_F(BankAttachmentsPageTest, ProtocolCopyListsTheProtocolsOwnAndLeavesTheBar)
{
    OpenWindow(0, 0);
    AddRecord(*Review->Data.GetDataObject("Podklady"), "Podklady", 3000000);
    std::unique_ptr<TQXDataObject> protocol(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_YB_PROTOKOLY_ITEM")));
    TQXDataObject *own = AddRecord(*protocol, "Prilohy.Podklady", 100);
    SetNextFormData(protocol.get(), nullptr);
    std::unique_ptr<TQXForm> window(CreateForm<TQXForm>());
    auto *frame = CreateFrame<TFPrilohy>(window.get());
    frame->setParent(window.get());
    frame->SizeBar->setValue(77);
    frame->UpdateFrame(TFPrilohy::kProtocolAttachments, 0);
    EXPECT_FALSE(frame->SizeIndicatorOn);
    EXPECT_TRUE(frame->BottomPanel->isHidden());
    ASSERT_EQ(frame->QXDataSeq1->topLevelItemCount(), 2);  // the record and the new line
    EXPECT_EQ(frame->QXDataSeq1->RowElement(frame->QXDataSeq1->topLevelItem(0)), own);
    frame->QXDataSeq1->InsertOneItem(-1, nullptr);
    EXPECT_EQ(protocol->GetList("Prilohy.Podklady")->GetSize(), 2);
    frame->QXDataSeq1->DeleteItem(frame->QXDataSeq1->topLevelItem(0));
    EXPECT_EQ(frame->SizeBar->value(), 77);
    EXPECT_EQ(Review->Data.GetList("Podklady.Podklady")->GetSize(), 1);
}

// The document's lists of objects (attachments, protocols, the title page's parts) in their
// pages: "Vložit objekt" gives an element equal to the one copied, an attachment with its
// file; Ctrl+Down and "Posunout řádek nahoru" move the element and its row.
TEST_F(BankAttachmentsPageTest, ObjectListsPasteTheCopiedElementAndMoveIt)
{
    struct Case {
        const char *Name;
        // opens the page on a document holding two elements; the page's list and its elements
        std::function<TQXDataSeq *()> Open;
        std::function<TQXList *()> List;
        bool Files = false;
        // a pasted part is a part of its own: it gets an id of its own, else it is the same
        bool FreshId = false;
    };
    const Case cases[] = {
        {"attachments",
         [this] {
             OpenWindow(0, 0);
             TQXDataObject *podklady = Review->Data.GetDataObject("Podklady");
             for (const auto &[text, size] : {std::pair{"výpis"_cz, 10u}, std::pair{"snímek"_cz, 20u}}) {
                 TQXDataObject *record = AddRecord(*podklady, "Podklady", size);
                 record->SetString("Text", text);
                 record->SetBool("Příloha"_cz, true);
                 // a file as the dialog attaches one: named, with its contents
                 auto *set = dynamic_cast<TQXDataObject *>(record->GetList("Soubory")->GetItem(0));
                 set->GetFile("Soubor1")->ChangeName(text);
             }
             auto *page = dynamic_cast<TFPrilohy *>(ShowPage("Podklady a přílohy"));
             return page ? page->QXDataSeq1 : nullptr;
         },
         [this] { return Review->Data.GetDataObject("Podklady")->GetList("Podklady"); }, true},
        {"protocols",
         [this] {
             OpenWindow(0, 1);
             TQXList *list = Review->Data.GetList("Protokoly");
             for (int i = 0; i < 2; ++i)
                 list->Insert(TQXDataClassObject::CreateDCO(Review->Data.GetListClass("Protokoly")));
             auto *page = dynamic_cast<TFBQProtokoly *>(ShowPage("Dohlídky"));
             return page ? page->QXDataSeq1 : nullptr;
         },
         [this] { return Review->Data.GetList("Protokoly"); }},
        {"parts",
         [this]() -> TQXDataSeq * {
             auto *page = dynamic_cast<TFBQTitulniStranaFrame *>(OpenWindow(55, 0));
             if (!page)
                 return nullptr;
             for (const char *name : {"Hala", "Sklad"}) {
                 auto *part = new TQXPart(Review.get());
                 part->Data.SetString("Název"_cz, name);
                 Review->Parts.Insert(part);
             }
             const int64_t kind = 2;
             page->QXGroupBox1->SetData(&kind, sopUser);
             return page->QXDataSeq2;
         },
         [this] { return &Review->Parts; }, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TQXDataSeq *seq = c.Open();
        ASSERT_TRUE(seq);
        TQXList *list = c.List();
        ASSERT_EQ(list->GetSize(), 2);
        ASSERT_EQ(seq->topLevelItemCount(), 3);
        const uint64_t sizes = c.Files ? SumBQAttachmentSizes(list) : 0;

        seq->setFocus();
        seq->setCurrentItem(seq->topLevelItem(0));
        seq->CopyObject();
        const std::string copied = ElementBytes(*list->GetItem(0));
        seq->setCurrentItem(seq->topLevelItem(1));
        seq->PasteObject();
        ASSERT_EQ(list->GetSize(), 3);
        // above the focused row, in the view and in the list
        EXPECT_EQ(seq->RowElement(seq->topLevelItem(1)), list->GetItem(1));
        if (c.FreshId) {
            TQXDataObject &pasted = dynamic_cast<TQXPart *>(list->GetItem(1))->Data;
            const uint32_t original = dynamic_cast<TQXPart *>(list->GetItem(0))->Data.GetDword("Id");
            EXPECT_NE(pasted.GetDword("Id"), original);
            pasted.SetDword("Id", original);
        }
        EXPECT_EQ(ElementBytes(*list->GetItem(1)), copied);
        // the attachment came with its file
        if (c.Files)
            EXPECT_EQ(SumBQAttachmentSizes(list), sizes + 10);

        auto order = [list] {
            std::vector<const TQXBasic *> elements;
            for (uint16_t i = 0; i < list->GetSize(); ++i)
                elements.push_back(list->GetItem(i));
            return elements;
        };
        const std::vector<const TQXBasic *> before = order();
        seq->setCurrentItem(seq->topLevelItem(0));
        QTest::keyClick(seq, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(order(), (std::vector<const TQXBasic *>{before[1], before[0], before[2]}));
        {
            std::unique_ptr<QMenu> menu(seq->BuildContextMenu());
            for (QAction *entry : menu->actions())
                if (entry->text() == ToQString("Posunout řádek nahoru"_cz))
                    entry->trigger();
        }
        EXPECT_EQ(order(), before);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(seq->RowElement(seq->topLevelItem(i)), list->GetItem(static_cast<uint16_t>(i))) << i;
        delete Window;
        Window = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
