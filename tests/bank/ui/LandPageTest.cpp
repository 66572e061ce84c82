// The land page ("Pozemky") of a bank appraisal in its window (offscreen): the page scrolls as
// one, so the tables at its end are reachable at the screen size appraisers use, and a value
// typed into a table leaves the page where it was, on the line being edited.
#include "BankWindowFixture.h"
#include "SheetTyping.h"
#include "PrepareData.h"
#include "SpzWorkData.h"

#include "Cp1250.h"
#include "IdentificationImport.h"
#include "MPozemkyPM.h"
#include "MarketUi.h"
#include "QXDataClass.h"
#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXQt.h"
#include "QXWinControl.h"
#include "QXList.h"
#include "QXSheet.h"
#include "SheetColumns.h"
#include "SheetValidation.h"

#include <QApplication>
#include <QPushButton>
#include <QToolTip>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class BankLandPageTest : public banktest::BankWindowTest {
protected:
    // A family house with three parcels and a list of other structures, on the land page.
    TPozemkyPMMainFrame *OpenLand(bool structures = true)
    {
        RegisterMarketFrames();
        if (!OpenWindow(0, 0))
            return nullptr;
        Window->resize(1600, 1000);
        TBQIdentification identification;
        const std::string file =
            "<IdentifikaceNemovitosti><ListyVlastnictvi><ListVlastnictvi><CisloLV>12</CisloLV><KodKU>600016</KodKU>"
            "<Pozemky><Pozemek><PCKmen>845</PCKmen><CislovaniCode>1</CislovaniCode><Vymera>420</Vymera></Pozemek>"
            "<Pozemek><PCKmen>846</PCKmen><CislovaniCode>2</CislovaniCode><Vymera>900</Vymera></Pozemek>"
            "<Pozemek><PCKmen>847</PCKmen><CislovaniCode>2</CislovaniCode><Vymera>75</Vymera></Pozemek>"
            "</Pozemky></ListVlastnictvi></ListyVlastnictvi></IdentifikaceNemovitosti>";
        EXPECT_TRUE(ReadBQIdentification(file, identification).IsEmpty());
        ImportBQIdentification(*Review, identification);
        SyncLandParcelsWithSheets(Review.get());
        QWidget *page = ShowPage("Pozemky");
        EXPECT_TRUE(page) << ::testing::PrintToString(SideBar());
        auto *land = page ? page->findChild<TPozemkyPMMainFrame *>() : nullptr;
        EXPECT_TRUE(land) << (page ? page->metaObject()->className() : "");
        if (land == nullptr)
            return nullptr;
        TQXDataObject *d = land->GetData();
        if (!structures) {
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            return land;
        }
        for (const char *name : {"plot", "garáž", "studna", "žumpa", "přípojka vody", "přípojka kanalizace", "zpevněné plochy"}) {
            TQXDataObject *row = TQXDataClassObject::CreateDCO(d->GetListClass("Ostatni stavby"));
            row->SetString("Nazev", Utf8ToQX(name));
            d->GetList("Ostatni stavby")->Insert(row);
        }
        land->OstatniSheet->GetData();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return land;
    }
    QScrollArea *PageBox() { return Window->findChild<QScrollArea *>(QStringLiteral("QXScrollBox1")); }
};

TEST_F(BankLandPageTest, OneScrollAreaReachesTheOtherStructures)
{
    TPozemkyPMMainFrame *land = OpenLand();
    ASSERT_TRUE(land);
    QScrollArea *box = PageBox();
    ASSERT_TRUE(box);
    // the frame's own tab shows all of its content: nothing scrolls inside the page
    auto *inner = land->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));
    ASSERT_TRUE(inner);
    EXPECT_GE(inner->viewport()->height(), land->Content->height());
    EXPECT_FALSE(inner->verticalScrollBar()->isVisible());
    // the last table lies inside the page, and the page's scroll bar reaches its end
    QWidget *client = box->widget();
    const QRect table(land->OstatniSheet->mapTo(client, QPoint(0, 0)), land->OstatniSheet->size());
    EXPECT_LE(table.bottom(), client->height());
    EXPECT_GE(box->verticalScrollBar()->maximum() + box->viewport()->height(), table.bottom());
    banktest::Shot(Window, "land_page");
    // the wheel over the frame's content scrolls the page
    ASSERT_GT(box->verticalScrollBar()->maximum(), 0);
    box->verticalScrollBar()->setValue(0);
    QWheelEvent wheel(QPointF(20, 20), inner->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(inner->viewport(), &wheel);
    EXPECT_GT(box->verticalScrollBar()->value(), 0);
}

TEST_F(BankLandPageTest, TypedValueKeepsThePlaceAndTheLine)
{
    TPozemkyPMMainFrame *land = OpenLand();
    ASSERT_TRUE(land);
    QScrollArea *box = PageBox();
    ASSERT_TRUE(box);
    QScrollBar *bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    TQXSheet *sheet = land->OstatniSheet;
    sheet->FocusOnColRow(Column(sheet, "Mnozstvi")->Index(), 4);
    QApplication::processEvents();
    const int scrolled = bar->value();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    TQXDataObject *row = sheet->GetRowDataObject(4);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetDouble("Mnozstvi"), 12);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(sheet->ActiveLineIndex(), 4);
    EXPECT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()));

    // a parcel's unit price the same way
    TQXSheet *parcels = land->PozemkySheet;
    bar->setValue(0);
    parcels->FocusOnColRow(Column(parcels, "SJC")->Index(), 1);
    QApplication::processEvents();
    const int atParcels = bar->value();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("150"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(parcels->GetRowDataObject(1));
    EXPECT_EQ(parcels->GetRowDataObject(1)->GetDouble("Jednotková cena"_cz), 150);
    EXPECT_EQ(bar->value(), atParcels);
    EXPECT_EQ(parcels->ActiveLineIndex(), 1);
    EXPECT_TRUE(parcels->isAncestorOf(QApplication::focusWidget()));
}

// The parcel sheet: what comes from the ownership sheet or is computed looks read-only, also on
// the line being edited, and a click on it says why; "ZHS" takes a click on any line; the line
// being edited shows its button's caption.
TEST_F(BankLandPageTest, ReadOnlyParcelCellsSayWhyAndTheCheckBoxesTakeClicks)
{
    TPozemkyPMMainFrame *land = OpenLand();
    ASSERT_TRUE(land);
    TQXSheet *parcels = land->PozemkySheet;
    const auto centre = [parcels](const char *role, int32_t line) {
        const TGridColumn *col = Column(parcels, role);
        const int x = col->Offset() + col->Width() / 2;
        for (int y = 0; y < parcels->height(); ++y) {
            int32_t c = -1, l = -1;
            parcels->xyToColRow(x, y, c, l);
            if (l == line)
                return QPoint(x, y + parcels->ActiveLine()->Height / 2);
        }
        ADD_FAILURE() << role << " has no line " << line;
        return QPoint();
    };
    // the text the click showed; "" when it showed none (the mark set before it stays)
    const auto click = [&](const char *role, int32_t line) {
        const QString mark = QStringLiteral("-");
        QToolTip::showText(parcels->mapToGlobal(QPoint(1, 1)), mark, parcels);
        QTest::mouseClick(parcels, Qt::LeftButton, Qt::NoModifier, centre(role, line));
        QApplication::processEvents();
        return QToolTip::text() == mark ? std::string() : QXToUtf8(FromQString(QToolTip::text()));
    };
    const QColor closed = ToQColor(Globals->DisabledColor);
    struct Case {
        const char *Role;
        const char *Reason;  // a part of the text shown
    } cases[] = {
        {"Nazev", "z listu vlastnictví"},
        {"Kmen", "z listu vlastnictví"},
        {"PozDil", "z listu vlastnictví"},
        {"Rozloha", "„Rozdělit pozemek“"},
        {"SP1", "po zaškrtnutí „SP“"},
        {"SP2", "po zaškrtnutí „SP“"},
        {"Cena", "počítá"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Role);
        // on a line not being edited, then on the same line being edited
        for (const int32_t line : {2, 1}) {
            parcels->FocusOnColRow(Column(parcels, "SJC")->Index(), 1);
            QApplication::processEvents();
            EXPECT_NE(click(c.Role, line).find(c.Reason), std::string::npos) << "line " << line;
        }
        QWidget *editor = parcels->GetEditControl(Column(parcels, c.Role)->Index())->Widget();
        EXPECT_FALSE(editor->isEnabled());
        EXPECT_EQ(editor->grab().toImage().pixelColor(editor->width() - 4, editor->height() / 2), closed);
    }
    // the cells that take input say nothing
    EXPECT_EQ(click("SJC", 2), "");

    // "ZHS" ticks and clears with a click, on another line and on the line being edited
    for (const int32_t line : {0, 0, 2}) {
        TQXDataObject *row = parcels->GetRowDataObject(line);
        const bool before = row->GetBool("Zastavěno"_cz);
        EXPECT_EQ(click("Zastaveno", line), "");
        EXPECT_NE(row->GetBool("Zastavěno"_cz), before) << "line " << line;
    }
    auto *button = dynamic_cast<QPushButton *>(parcels->GetEditControl(Column(parcels, "Tlacitko")->Index())->Widget());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), ToQString("Rozdělit pozemek"_cz));
    banktest::Shot(Window, "land_parcels");
}
// A page without other structures yet: the line that adds one lies within the page's reach,
// and so does each line it adds, one after another.
TEST_F(BankLandPageTest, EachAddedStructureLineIsReachable)
{
    TPozemkyPMMainFrame *land = OpenLand(false);
    ASSERT_TRUE(land);
    QScrollArea *box = PageBox();
    ASSERT_TRUE(box);
    QWidget *client = box->widget();
    TQXSheet *sheet = land->OstatniSheet;
    for (int added = 0; added < 4; ++added) {
        SCOPED_TRACE(added);
        const QRect table(sheet->mapTo(client, QPoint(0, 0)), sheet->size());
        EXPECT_LE(table.bottom(), client->height());
        EXPECT_GE(box->verticalScrollBar()->maximum() + box->viewport()->height(), table.bottom());
        banktest::AddLine(sheet);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(sheet->DataLineCount(), added + 1);
    }
    banktest::Shot(Window, "land_page_added");

    // the lines left empty are neither printed nor exported; the one typed is
    banktest::TypeCell(sheet, 1, "Nazev", "Plot");
    banktest::TypeCell(sheet, 1, "PC", "846/2");
    TQXDataObject *prepared = nullptr;
    PrepareBQReviewData(Review.get(), prepared);
    const std::unique_ptr<TQXDataObject> owned(prepared);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(QXToUtf8(prepared->GetString("Stavby")), "Plot");
    TSPZUnitSelection selection;
    const std::unique_ptr<TQXDataObject> spz = MakeSPZWorkData(Review.get(), prepared, selection);
    ASSERT_TRUE(spz);
    EXPECT_EQ(QXToUtf8(spz->GetString("STAVBY")), "Plot, 846/2");
}

}  // namespace
