// What the pages show is what the document computes: in every shape of appraisal the bank
// values, each page of the side bar is edited as the user edits it, and after each edit, the page
// still shown, every figure it displays is one of the reopened document's, as a page opened
// afresh on that document shows it, and the status bar shows the reopened document's values.
// VALMERO_PAGE_FIGURES=all edits every figure of a page, not its first few.
#include "AppraisalShapes.h"
#include "BankWindowFixture.h"
#include "LiveAgainstFresh.h"
#include "PageFigures.h"
#include "ShapeWindows.h"
#include "SpzAppraisals.h"

#include "MHeaderFrame.h"
#include "MObjekt.h"
#include "MObjekt4Multi.h"
#include "MPosudek.h"
#include "ProgramFolders.h"
#include "QXAppStatus.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"
#include "QXListView.h"
#include "QXStringEdit.h"
#include "QuickValues.h"
#include "QuickValuesBar.h"
#include "StatusPanels.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace appraisalshapes;

// Figure edits of a page between two looks at it: its first few, or with VALMERO_PAGE_FIGURES=all
// every one.
size_t EditsPerPage()
{
    const char *wide = std::getenv("VALMERO_PAGE_FIGURES");
    return wide && std::strcmp(wide, "all") == 0 ? 1000 : 3;
}

// The figures a user types on the page: its number edits that take a value now.
std::vector<TQXMainEdit *> TypedFigures(QWidget *page)
{
    std::vector<TQXMainEdit *> edits;
    for (TQXMainEdit *edit : page->findChildren<TQXMainEdit *>())
        if (edit->isVisibleTo(page) && edit->isEnabled() && !edit->ReadOnly && !edit->isReadOnly() &&
            (dynamic_cast<TQXDoubleEdit *>(edit) || dynamic_cast<TQXIntEdit *>(edit)))
            edits.push_back(edit);
    return edits;
}

// What the user types for another figure: a quarter more (10 for none), or nothing where the
// field may be left empty.
QString Another(TQXMainEdit &edit, bool empty)
{
    if (empty)
        return QString();
    double value = 0;
    int decimals = 0;
    if (!pagefigures::ReadFigure(edit.text(), value, decimals) || value == 0)
        return QStringLiteral("10");
    const bool whole = dynamic_cast<TQXIntEdit *>(&edit) != nullptr;
    return QString::number(whole ? std::round(value * 1.25) : std::round(value * 125) / 100, 'f', whole ? 0 : 2)
        .replace(QChar(u'.'), QChar(u','));
}

class PagesShowTheDocumentTest : public banktest::ShapeWindowTest, public ::testing::WithParamInterface<size_t> {
public:
    // The texts of the page of the caption opened afresh on the reopened document, in a window of
    // its own of the live window's size; the live window is the active one again after it.
    std::map<std::string, QString> AfreshTexts(TQXReview &fresh, TFPosudekBar &live, const std::string &caption)
    {
        std::map<std::string, QString> texts;
        auto *window = dynamic_cast<TFPosudekBar *>(CreatePosudekWindow(&fresh));
        if (!window)
            return texts;
        window->resize(live.size());
        window->show();
        QCoreApplication::processEvents();
        if (QWidget *page = banktest::ShowSideBarPage(window, caption.c_str()))
            texts = pagefigures::ShownTexts(page);
        delete window;
        QCoreApplication::processEvents();
        // the user comes back to the window he edits in
        if (auto *sub = qobject_cast<QMdiSubWindow *>(live.parentWidget()))
            Window->MdiArea()->setActiveSubWindow(sub);
        QCoreApplication::processEvents();
        return texts;
    }

    // The status bar's texts, and those the reopened document's values give on the same bar.
    std::string BarTexts() { return apptest::StatusPanelTexts(*Window); }
    std::string AfreshBarTexts(TQXReview &fresh)
    {
        TQuickValues values = QuickValues;
        FillDocumentQuickValues(fresh.Data, values);
        std::vector<TStatusPanel> panels;
        TQuickValuesBar *bar = Window->QuickValuesBar();
        if (!BuildStatusPanels(values, bar->width(), panels, TQXString(), bar->TextWidth()))
            return BarTexts();
        std::string texts;
        for (const TStatusPanel &p : panels)
            texts += QXToUtf8(p.Text) + "|";
        return texts;
    }

    // What the shown page and the bar show against the reopened document, after the edit named.
    void Look(TQXReview &review, TFPosudekBar &window, QWidget *page, const std::string &caption,
              const std::string &edit, std::vector<std::string> &faults)
    {
        const std::map<std::string, QString> live = pagefigures::ShownTexts(page);
        const std::string bar = BarTexts();
        std::unique_ptr<TQXReview> fresh = livefresh::Reopened(review);
        const std::vector<double> figures = pagefigures::DocumentFigures(*fresh);
        for (const std::string &fault : pagefigures::PageFaults(live, AfreshTexts(*fresh, window, caption), figures))
            faults.push_back(caption + " after " + edit + ": " + fault);
        if (const std::string afresh = AfreshBarTexts(*fresh); afresh != bar)
            faults.push_back(caption + " after " + edit + ": the status bar shows \"" + bar + "\", afresh \"" + afresh +
                             "\"");
    }
};

TEST_P(PagesShowTheDocumentTest, EveryFigureAPageShowsAfterEachEditIsTheDocuments)
{
    const TShape &shape = CheckedShapes().at(GetParam());
    SCOPED_TRACE(shape.Name);
    TFPosudekBar *window = Open(shape);
    ASSERT_TRUE(window);
    auto *review = dynamic_cast<TQXReview *>(Window->ValApplication().ActiveDocument());
    ASSERT_TRUE(review);
    std::vector<std::string> faults;
    size_t edits = 0;
    for (int i = 0; i < window->SideBar()->count(); ++i) {
        const std::string caption = QXToUtf8(FromQString(window->SideBar()->item(i)->text()));
        QWidget *page = banktest::ShowSideBarPage(window, caption.c_str());
        if (!page)
            continue;
        Look(*review, *window, page, caption, "opening it", faults);
        const std::vector<TQXMainEdit *> typed = TypedFigures(page);
        for (size_t e = 0; e < typed.size() && e < EditsPerPage(); ++e)
            for (bool empty : {false, true}) {
                // the edit may have gone with the page's layout after the one before
                const std::vector<TQXMainEdit *> now = TypedFigures(page);
                if (std::find(now.begin(), now.end(), typed[e]) == now.end())
                    break;
                TQXMainEdit *edit = typed[e];
                if (empty && !edit->allowedNaN)
                    continue;
                const std::string name =
                    pagefigures::WidgetKey(edit, page) + " := \"" + Another(*edit, empty).toStdString() + "\"";
                const size_t boxes = Boxes.size();
                edit->setFocus();
                edit->selectAll();
                edit->setText(Another(*edit, empty));
                edit->SetEdited();
                window->SideBar()->setFocus();
                QCoreApplication::processEvents();
                // a figure the field refuses (beyond its limits) is not stored: the user types
                // another, here the one it held
                if (Boxes.size() != boxes) {
                    edit->ReloadValue();
                    continue;
                }
                ++edits;
                Look(*review, *window, page, caption, name, faults);
            }
    }
    // the walk typed figures, not only looked
    EXPECT_GT(edits, 0u);
    EXPECT_TRUE(faults.empty()) << faults.size() << " figures the document does not show so, the first:\n"
                                << banktest::FirstFaults(faults);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PagesShowTheDocumentTest, ::testing::Range<size_t>(0, CheckedShapes().size()),
                         &banktest::ShapeCaseName);

}  // namespace

namespace {

using StructureWindowTest = PagesShowTheDocumentTest;

// The status bar an object's window shows: the object's method computed on a copy, as the
// window's edit computes it.
std::string OwnBar(TQXMethod &method, TQuickValuesBar &bar)
{
    const TQXTreeEdits::TReading reading;
    TQXMethod copy(method);
    TQuickValues values{};
    const double price = copy.Calc(values);
    if (values.Requested == 0) {
        values.CC = price;
        values.Requested = QV_CC;
    }
    std::vector<TStatusPanel> panels;
    if (!BuildStatusPanels(values, bar.width(), panels, TQXString(), bar.TextWidth()))
        return std::string();
    std::string texts;
    for (const TStatusPanel &p : panels)
        texts += QXToUtf8(p.Text) + "|";
    return texts;
}

// A garage opened from its house's own "Ostatní stavby" shows its own figures on the status bar,
// never the house's: as its window opens and after an edit in it.
TEST_F(StructureWindowTest, AStructureOnItsBuildingsListShowsItsOwnFigures)
{
    const auto shapes = CheckedShapes();
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [](const TShape &s) {
        return std::string(s.Name) == "house-with-garages-on-its-list";
    });
    ASSERT_NE(shape, shapes.end());
    TFPosudekBar *window = Open(*shape);
    ASSERT_TRUE(window);
    auto *review = dynamic_cast<TQXReview *>(Window->ValApplication().ActiveDocument());
    ASSERT_TRUE(review);
    QPointer<TFObjekt> house = OpenObjectWindow(review->GetObject(0), window);
    ASSERT_TRUE(house);
    QCoreApplication::processEvents();
    const std::string houseBar = BarTexts();
    TQXListView *structures = nullptr;
    for (TQXListView *list : house->findChildren<TQXListView *>())
        if (list->Reference == "Prislusenstvi objekty")
            structures = list;
    ASSERT_TRUE(structures);
    ASSERT_GT(structures->topLevelItemCount(), 1);
    QTreeWidgetItem *garage = structures->topLevelItem(0);
    structures->setCurrentItem(garage);
    Q_EMIT structures->itemDoubleClicked(garage, 0);
    QCoreApplication::processEvents();
    auto *opened = dynamic_cast<TFObjekt4Multi *>(Window->ValApplication().ActiveWindow());
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->GetMethod());
    EXPECT_EQ(BarTexts(), OwnBar(*opened->GetMethod(), *Window->QuickValuesBar()));
    EXPECT_NE(BarTexts(), houseBar);
    // an edit in it: its name typed anew
    TQXStringEdit *name = opened->FHeaderFrame1->QXStringEdit1;
    name->setFocus();
    name->selectAll();
    name->setText(QStringLiteral("Garáž za domem"));
    name->SetEdited();
    opened->dxSideBar1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(BarTexts(), OwnBar(*opened->GetMethod(), *Window->QuickValuesBar()));
}

}  // namespace
