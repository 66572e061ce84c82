// The comparable dialog of the comparative page in the program's main window (offscreen): a
// child of the work area, the list and the dialog's prices follow what is typed, the variation
// coefficients show two decimals, and the unit price and the value reload as the list is entered
// and left and as a cell of it is stored.
#include "BankWindowFixture.h"

#include "MarketUi.h"

#include "MHeaderFrame.h"
#include "MMainWindow.h"
#include "MPorovTrhFrame.h"
#include "MPorovTrhItem.h"
#include "MVecnaTrh.h"
#include "QXButton.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXSheetModel.h"
#include "QXStringEdit.h"
#include "SheetColumns.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

class ComparableWindowsTest : public banktest::BankWindowTest {
protected:
    // the market and comparative frames of the method pages, as the program registers them
    ComparableWindowsTest() { RegisterMarketFrames(); }
    ~ComparableWindowsTest() override
    {
        // the document window lives in the main window's area: it goes before the main window
        delete Window;
        Window = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The text the list shows in a cell (the cells are made as they are painted).
    static std::string Cell(TQXSheet *sheet, const char *role, int32_t line)
    {
        sheet->grab();
        const TGridLine *l = sheet->Model().GetLine(line);
        const auto column = static_cast<size_t>(Column(sheet, role)->Index());
        return l && column < l->Cells().size() ? QXToUtf8(l->Cells()[column].Text) : std::string();
    }
    // Types into a cell of the sheet and leaves it.
    static void TypeCell(TQXSheet *sheet, const char *role, int32_t line, const char *text)
    {
        QApplication::setActiveWindow(sheet->window());
        sheet->FocusOnColRow(Column(sheet, role)->Index(), line);
        Settle();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
    }
    template <class E>
    void TypeIn(E *edit, const char *text)
    {
        QApplication::setActiveWindow(edit->window());
        TypeAndLeave(edit, text, Window->SideBar());
    }

    TFMainWindow Main;
};

TEST_F(ComparableWindowsTest, TheDialogIsAWorkAreaWindowAndTheFrameFollowsIt)
{
    Main.resize(1300, 950);
    Main.show();
    OpenWindow(0, 0);
    auto *page = dynamic_cast<TFVecnaTrh *>(ShowPage("Porovnávací metoda"));
    ASSERT_TRUE(page);
    {
        TQXSelection *variants = page->FHeaderFrame1->VarSelection;
        for (const SelItem *item = variants->Params(); item && item->id != SEL_TABLE_END; ++item)
            if (QXToUtf8(TQXString(item->text)) == "Porovnávací metoda")
                variants->Choose(item->id);
        Settle();
    }
    auto *frame = dynamic_cast<TFPorovTrhFrame *>(page->MethodFrame());
    ASSERT_TRUE(frame);
    TQXDataObject &input = *frame->GetData();

    frame->AddButton->click();
    Settle();
    ASSERT_EQ(frame->OpenDialogs().size(), 1u);
    QPointer<TFPorovTrhItem> dialog = frame->OpenDialogs().back();
    auto *sub = qobject_cast<QMdiSubWindow *>(dialog->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(Main.MdiArea()->subWindowList().contains(sub));
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_EQ(Main.MdiArea()->activeSubWindow(), sub);
    EXPECT_GE(sub->width(), dialog->width());

    // the new line is shown at once and follows the dialog's typing
    EXPECT_EQ(Cell(frame->QXSheet2, "K1", 0), "1,00");
    TypeIn(dialog->QXStringEdit1, "Vila u parku");
    TypeIn(dialog->QXDoubleEdit4, "2000000");
    TypeIn(dialog->QXDoubleEdit1, "80");
    EXPECT_EQ(Cell(frame->QXSheet2, "Nazev", 0), "Vila u parku");
    EXPECT_EQ(Cell(frame->QXSheet2, "JCena", 0), "25 000,00");

    // a coefficient changes the overall coefficient and with it the adjusted unit price
    TypeCell(dialog->QXSheet1, "Hodnota", 0, "0,9");
    EXPECT_EQ(dialog->KCDoubleEdit->text().toStdString(), "0,90");
    EXPECT_EQ(dialog->QXDoubleEdit6->text().toStdString(), "22 500,00");
    EXPECT_EQ(Cell(frame->QXSheet2, "UCena", 0), "22 500");
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(Main.MdiArea()->subWindowList().contains(sub));

    // a second comparable: the variation coefficients with two fixed decimals
    frame->AddButton->click();
    Settle();
    dialog = frame->OpenDialogs().back();
    TypeIn(dialog->QXDoubleEdit4, "2400000");
    TypeIn(dialog->QXDoubleEdit1, "100");
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    const QRegularExpression twoDecimals(QStringLiteral("^\\d+,\\d\\d$"));
    for (TQXDoubleEdit *vk : {frame->QXDoubleEdit8, frame->QXDoubleEdit9})
        EXPECT_TRUE(twoDecimals.match(vk->text()).hasMatch()) << vk->text().toStdString();

    // entering the list shows the unit price as it now is, leaving it the value as well
    input.SetDouble("JCena", 12345);
    input.SetDouble("Porovnavaci hodnota", 678);
    frame->QXSheet2->FocusOnColRow(Column(frame->QXSheet2, "K1")->Index(), 0);
    Settle();
    EXPECT_EQ(frame->QXDoubleEdit6->text().toStdString(), "12 345,00");
    input.SetDouble("JCena", 23456);
    frame->QXSheet2->FocusOnColRow(Column(frame->QXSheet2, "K1")->Index(), 1);
    Settle();
    EXPECT_EQ(frame->QXDoubleEdit6->text().toStdString(), "23 456,00");
    Window->SideBar()->setFocus();
    Settle();
    EXPECT_EQ(frame->QXDoubleEdit7->text().toStdString(), "678,00");

    // a coefficient stored in the list: the unit price and the value show the new result at
    // once, while the list keeps the focus
    TypeCell(frame->QXSheet2, "K1", 0, "0,5");
    EXPECT_TRUE(frame->QXSheet2->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(frame->QXDoubleEdit6->text().toStdString(), "18 250,00");
    EXPECT_NE(frame->QXDoubleEdit7->text().toStdString(), "678,00");

    // the page goes with a dialog open: the dialog and its frame in the area go too
    frame->AddButton->click();
    Settle();
    dialog = frame->OpenDialogs().back();
    sub = qobject_cast<QMdiSubWindow *>(dialog->parentWidget());
    ShowPage("Rekapitulace");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(Main.MdiArea()->subWindowList().contains(sub));
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// The comparable dialog opens beside a maximised appraisal window and leaves it maximised, and
// so does choosing the appraisal window again.
TEST_F(ComparableWindowsTest, TheAppraisalWindowStaysMaximisedWhileItsDialogsOpen)
{
    Main.resize(1300, 950);
    Main.show();
    OpenWindow(0, 0);
    Window->ShowWindow();
    Settle();
    auto *appraisal = qobject_cast<QMdiSubWindow *>(Window->parentWidget());
    ASSERT_NE(appraisal, nullptr);
    ASSERT_TRUE(appraisal->isMaximized());
    auto *page = dynamic_cast<TFVecnaTrh *>(ShowPage("Porovnávací metoda"));
    ASSERT_TRUE(page);
    auto *frame = dynamic_cast<TFPorovTrhFrame *>(page->MethodFrame());
    ASSERT_TRUE(frame);

    frame->AddButton->click();
    Settle();
    ASSERT_EQ(frame->OpenDialogs().size(), 1u);
    auto *dialog = qobject_cast<QMdiSubWindow *>(frame->OpenDialogs().back()->parentWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(appraisal->isMaximized());
    EXPECT_FALSE(dialog->isMaximized());
    EXPECT_EQ(Main.MdiArea()->activeSubWindow(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    // the dialog stands above the appraisal window, at its own size and whole in sight
    EXPECT_LT(dialog->width(), appraisal->width());
    EXPECT_TRUE(Main.MdiArea()->viewport()->rect().contains(dialog->geometry()))
        << dialog->x() << "," << dialog->y() << " " << dialog->width() << " x " << dialog->height();

    // back and forth between the two, as the user clicks them
    for (QMdiSubWindow *chosen : {appraisal, dialog, appraisal, dialog}) {
        Main.MdiArea()->setActiveSubWindow(chosen);
        Settle();
        EXPECT_EQ(Main.MdiArea()->activeSubWindow(), chosen);
        EXPECT_TRUE(appraisal->isMaximized());
        EXPECT_FALSE(dialog->isMaximized());
    }
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

}  // namespace
