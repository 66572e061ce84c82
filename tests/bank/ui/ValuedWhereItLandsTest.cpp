// Objects and units copied, cut and pasted from one open appraisal into another, through the
// lists and sheets of their pages as the user does it: the document they land in values them.
// Its figures are then the ones the same document saved, reopened and computed from scratch
// gives (LiveAgainstFresh.h), and a unit brings none of the values its old document worked out.
#include "LiveAgainstFresh.h"
#include "ShapesInTheProgram.h"

#include "MBQPrehledJednotek.h"
#include "QXDataSeq.h"
#include "QXSheet.h"

#include <QCoreApplication>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace appraisalshapes;

// An apartment building with nothing valued yet: no comparable, no rent, no cost data, its income
// method not used.
void EmptyApartmentBuilding(TQXReview &review)
{
    spzappraisals::AddBuilding(review);
    bankhouses::AddObject(review, "SG_VYNOSY", false, "Výnos")->GetMethod(0)->Used = false;
}

// The object lists of a page (findChildren would take every list view for one: the list class
// has no meta-object of its own).
std::vector<TQXDataSeq *> ListsOf(QWidget *page)
{
    std::vector<TQXDataSeq *> lists;
    for (QWidget *child : page ? page->findChildren<QWidget *>() : QList<QWidget *>())
        if (auto *list = dynamic_cast<TQXDataSeq *>(child))
            lists.push_back(list);
    return lists;
}

class ValuedWhereItLandsTest : public banktest::ShapesInTheProgramTest {
protected:
    TFBQPrehledJednotek *Overview(TFPosudekBar *posudek)
    {
        SwitchTo(posudek);
        QWidget *page = banktest::ShowSideBarPage(posudek, "Přehled jednotek");
        auto *overview = page ? page->findChild<TFBQPrehledJednotek *>() : nullptr;
        return overview ? overview : dynamic_cast<TFBQPrehledJednotek *>(page);
    }
};

// Every kind of unit copied (and cut) on "Přehled jednotek" of a valued apartment building and
// pasted into an empty one: the empty building has nothing that values them, so they bring no
// comparative, income or cost figure with them, and the target's figures are its reopened ones.
TEST_F(ValuedWhereItLandsTest, APastedUnitIsValuedByTheDocumentItLandsIn)
{
    const struct {
        const char *Name;
        void (*Fill)(TQXReview &);
    } sources[] = {
        {"compared-units", &ApartmentBuildingOfUnits},  // the units priced from a sold flat
        {"let-units", &ApartmentBuildingByUnits},       // the first flat let
    };
    for (const auto &source : sources)
        for (bool cut : {false, true}) {
            SCOPED_TRACE(std::string(source.Name) + (cut ? ", cut" : ", copied"));
            apptest::CloseDocumentWindows(*Window);
            TFPosudekBar *from = Open(106, source.Fill, std::string(source.Name) + (cut ? "-cut" : "-copied"));
            TFPosudekBar *into = Open(106, &EmptyApartmentBuilding, std::string(source.Name) + "-target");
            ASSERT_TRUE(from && into);
            TQXReview &target = *into->Review();
            const double compared = target.Data.GetDouble("Porovnavaci SS"), income = target.Data.GetDouble("Vynosova SS");
            for (TQXSheet *TFBQPrehledJednotek::*sheet :
                 {&TFBQPrehledJednotek::BytySheet, &TFBQPrehledJednotek::NebytySheet, &TFBQPrehledJednotek::GarazeSheet}) {
                TFBQPrehledJednotek *overview = Overview(from);
                ASSERT_TRUE(overview);
                TQXSheet *units = overview->*sheet;
                ASSERT_TRUE(units->GetRowDataObject(0));
                units->FocusOnColRow(0, 0);
                QCoreApplication::processEvents();
                cut ? units->CutLine() : units->CopyLine();
                TFBQPrehledJednotek *landing = Overview(into);
                ASSERT_TRUE(landing);
                (landing->*sheet)->FocusOnColRow(0, 0);
                (landing->*sheet)->PasteLine();
                QCoreApplication::processEvents();
                TQXDataObject *pasted = (landing->*sheet)->GetRowDataObject(0);
                ASSERT_TRUE(pasted);
                for (const char *figure : {"UC", "UJC", "CV", "Najem", "Zisk", "VHS", "VHB"}) {
                    const double value = pasted->GetDouble(figure);
                    EXPECT_TRUE(std::isnan(value) || value == 0) << figure << " " << value;
                }
            }
            target.PrepareSummary();
            EXPECT_EQ(target.Data.GetDouble("Porovnavaci SS"), compared);
            EXPECT_EQ(target.Data.GetDouble("Vynosova SS"), income);
            EXPECT_EQ(livefresh::StaleFigures(target), std::vector<std::string>());
            EXPECT_EQ(livefresh::StaleFigures(*from->Review()), std::vector<std::string>());
        }
}

// Every object of every shape copied from the lists of its pages and pasted into the same list of
// another appraisal of the same type: the target's figures are its reopened ones.
TEST_F(ValuedWhereItLandsTest, EveryObjectPastedIntoAnotherAppraisalIsValuedThere)
{
    for (const TShape &shape : CheckedShapes()) {
        SCOPED_TRACE(shape.Name);
        apptest::CloseDocumentWindows(*Window);
        TFPosudekBar *from = Open(shape.Type, shape.Fill, std::string(shape.Name) + "-from");
        TFPosudekBar *into = Open(shape.Type, +[](TQXReview &) {}, std::string(shape.Name) + "-into");
        ASSERT_TRUE(from && into);
        int pasted = 0;
        for (int page = 0; page < from->SideBar()->count(); ++page) {
            const std::string caption = QXToUtf8(FromQString(from->SideBar()->item(page)->text()));
            SwitchTo(from);
            QWidget *shown = banktest::ShowSideBarPage(from, caption.c_str());
            if (!shown)
                continue;
            // counted now: showing a page again makes its lists anew
            std::vector<int> rows;
            for (TQXDataSeq *list : ListsOf(shown))
                rows.push_back(list->topLevelItemCount());
            for (int l = 0; l < static_cast<int>(rows.size()); ++l)
                for (int row = 0; row < rows[static_cast<size_t>(l)]; ++row) {
                    SwitchTo(from);
                    QWidget *again = banktest::ShowSideBarPage(from, caption.c_str());
                    const std::vector<TQXDataSeq *> now = ListsOf(again);
                    if (l >= static_cast<int>(now.size()) || row >= now[l]->topLevelItemCount() ||
                        !now[l]->RowElement(now[l]->topLevelItem(row)))
                        continue;
                    now[l]->setCurrentItem(now[l]->topLevelItem(row));
                    now[l]->CopyObject();
                    SwitchTo(into);
                    QWidget *target = banktest::ShowSideBarPage(into, caption.c_str());
                    const std::vector<TQXDataSeq *> there = ListsOf(target);
                    if (l >= static_cast<int>(there.size()) || !there[l]->OnCreateItem)
                        continue;
                    there[l]->PasteObject();
                    QCoreApplication::processEvents();
                    ++pasted;
                    EXPECT_EQ(livefresh::StaleFigures(*into->Review()), std::vector<std::string>())
                        << caption << " list " << l << " row " << row;
                }
        }
        EXPECT_GT(pasted, 0);
    }
}

}  // namespace
