// The bank document's lists of objects (attachments, protocols, the title page's parts) in
// their pages: "Kopírovat objekt" and "Vložit objekt" give an element equal to the one
// copied, an attachment with its file; Ctrl+Up/Down and the menu's moves move the element.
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
#include "QXList.h"
#include "QXListModel.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs one copy, paste and move scenario over three lists of different element types, each behind
// its own page. A table of cases gives the steps that differ: opening a document, filling its list
// with two elements and returning the page's sequence widget, then fetching the list itself. The
// shared loop drives the widget and checks the list after each step, so view and document are held
// to the same order. Each case relies on starting with exactly two elements and closes its window
// before the next one opens.
class BankObjectListsTest : public banktest::BankWindowTest {
protected:
    // A record of the attachments with one file of the size.
    static void AddAttachment(TQXList *list, TQXDataClass *cls, const char *text, uint32_t size)
    {
        TQXDataObject *record = TQXDataClassObject::CreateDCO(cls);
        record->SetString("Text", text);
        list->Insert(record);
        TQXDataObject *set = TQXDataClassObject::CreateDCO(record->GetListClass("Soubory"));
        record->GetList("Soubory")->Insert(set);
        // A reference to the set's own slot, so the file created below is stored in the set and
        // not just in a local pointer.
        TQXFile *&file = set->GetFile("Soubor1");
        if (file == nullptr)
            file = new TQXFile;
        file->GetFile().SetSize(size);
    }
    // Pointers, not contents: a move has to keep the same objects, and the two protocols, created
    // alike, can still be told apart.
    static std::vector<const TQXBasic *> Order(TQXList *list)
    {
        std::vector<const TQXBasic *> order;
        for (uint16_t i = 0; i < list->GetSize(); ++i)
            order.push_back(list->GetItem(i));
        return order;
    }
};

TEST_F(BankObjectListsTest, PasteGivesTheCopiedElementAndMovesMoveIt)
{
    struct Case {
        const char *Name;
        // opens the page on a document holding two elements; the page's list and its elements
        std::function<TQXDataSeq *(BankObjectListsTest &)> Open;
        // Called after Open, so it reads the list of the document that Open has just filled.
        std::function<TQXList *(BankObjectListsTest &)> List;
        bool Files = false;
    };
    const Case cases[] = {
        {"attachments",
         [](BankObjectListsTest &t) {
             t.OpenWindow(0, 0);
             TQXList *list = t.Review->Data.GetList("Podklady");
             TQXDataClass *cls = t.Review->Data.GetListClass("Podklady");
             AddAttachment(list, cls, "výpis", 10);
             AddAttachment(list, cls, "snímek", 20);
             auto *page = dynamic_cast<TFPrilohy *>(t.ShowPage("Podklady a přílohy"));
             return page ? page->QXDataSeq1 : nullptr;
         },
         [](BankObjectListsTest &t) { return t.Review->Data.GetList("Podklady"); }, true},
        {"protocols",
         [](BankObjectListsTest &t) {
             t.OpenWindow(0, 1);
             TQXList *list = t.Review->Data.GetList("Protokoly");
             for (int i = 0; i < 2; ++i)
                 list->Insert(TQXDataClassObject::CreateDCO(t.Review->Data.GetListClass("Protokoly")));
             auto *page = dynamic_cast<TFBQProtokoly *>(t.ShowPage("Dohlídky"));
             return page ? page->QXDataSeq1 : nullptr;
         },
         [](BankObjectListsTest &t) { return t.Review->Data.GetList("Protokoly"); }},
        {"parts",
         [](BankObjectListsTest &t) -> TQXDataSeq * {
             auto *page = dynamic_cast<TFBQTitulniStranaFrame *>(t.OpenWindow(55, 0));
             if (!page)
                 return nullptr;
             // The parts join the document with the title page already open; the choice set
             // afterwards, as a user's input, comes before the row count is checked.
             for (const char *name : {"Hala", "Sklad"}) {
                 auto *part = new TQXPart(t.Review.get());
                 part->Data.SetString("Název"_cz, name);
                 t.Review->Parts.Insert(part);
             }
             const int64_t kind = 2;
             page->QXGroupBox1->SetData(&kind, sopUser);
             return page->QXDataSeq2;
         },
         [](BankObjectListsTest &t) { return &t.Review->Parts; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TQXDataSeq *seq = c.Open(*this);
        ASSERT_TRUE(seq);
        TQXList *list = c.List(*this);
        ASSERT_EQ(list->GetSize(), 2);
        // The view has one row more than the list has elements.
        ASSERT_EQ(seq->topLevelItemCount(), 3);
        const uint64_t sizes = c.Files ? SumBQAttachmentSizes(list) : 0;

        seq->setFocus();
        seq->setCurrentItem(seq->topLevelItem(0));
        seq->CopyObject();
        const std::string copied = ElementBytes(*list->GetItem(0));
        seq->setCurrentItem(seq->topLevelItem(1));
        seq->PasteObject();
        // With the second row current, the paste lands at index 1 and pushes the old second
        // element to index 2. For attachments the total grows from 30 to 40, the 10 of the first
        // record; a copy of the second would add 20.
        ASSERT_EQ(list->GetSize(), 3);
        // above the focused row, in the view and in the list
        EXPECT_EQ(seq->RowElement(seq->topLevelItem(1)), list->GetItem(1));
        EXPECT_EQ(ElementBytes(*list->GetItem(1)), copied);
        // the attachment came with its file
        if (c.Files)
            EXPECT_EQ(SumBQAttachmentSizes(list), sizes + 10);

        const std::vector<const TQXBasic *> before = Order(list);
        seq->setCurrentItem(seq->topLevelItem(0));
        // The first element goes down to index 1, and the current row has to go with it, because
        // the menu's move up below acts on the current row.
        QTest::keyClick(seq, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(Order(list), (std::vector<const TQXBasic *>{before[1], before[0], before[2]}));
        std::unique_ptr<QMenu> menu(seq->BuildContextMenu());
        // If no entry carries this text, nothing is triggered, the order stays swapped and the
        // next check fails.
        for (QAction *entry : menu->actions())
            if (entry->text() == ToQString("Posunout řádek nahoru"_cz))
                entry->trigger();
        EXPECT_EQ(Order(list), before);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(seq->RowElement(seq->topLevelItem(i)), list->GetItem(static_cast<uint16_t>(i))) << i;
        // The pointer is cleared so that nothing reaches the deleted window, and pending deferred
        // deletions run now instead of during the next case.
        delete Window;
        Window = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
