// The user's add paths: in every shape of the checks, each way a page adds to a list (the blue
// add line of a list, the "Přidat…" buttons, the context menu's copy and paste) is taken as the
// user takes it, the dialogs it opens cancelled. What an add line or a button adds, left as it
// comes, counts in no mean or total: every figure of the document's valuation is as before; a
// pasted object is valued as its source. An object window an add opens is switched through every
// variant its header offers, and shows no "Neuvedeno" nor "???" beside a price.
#include "AppraisalShapes.h"
#include "LiveAgainstFresh.h"
#include "PageFigures.h"
#include "ShapeWindows.h"

#include "HeaderLayout.h"
#include "MHeaderFrame.h"
#include "MObjekt.h"
#include "MObjekt4Multi.h"
#include "QXDataSeq.h"
#include "QXListView.h"
#include "QXSelection.h"
#include "ScriptedDialogs.h"
#include "SheetValidation.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace appraisalshapes;

// One way a page adds: where it is (the widget's key in its page) and how the user takes it;
// false when the widget is not one it takes.
struct TAddPath {
    std::string Key;
    std::function<bool(QWidget *)> Take;
    // adds a copy of an object there, valued as its source, not an empty one
    bool Copies = false;
};

// The new-line row of a list, opened as a double click opens it.
template <class View> bool OpenLastRow(QWidget *widget)
{
    auto *view = dynamic_cast<View *>(widget);
    if (!view || view->topLevelItemCount() == 0)
        return false;
    QTreeWidgetItem *last = view->topLevelItem(view->topLevelItemCount() - 1);
    view->setCurrentItem(last);
    Q_EMIT view->itemDoubleClicked(last, 0);
    return true;
}

// The entry of the context menu of the list, chosen; false when it is not offered.
bool Choose(TQXDataSeq &seq, const char *entry)
{
    std::unique_ptr<QMenu> menu(seq.BuildContextMenu());
    for (QAction *action : menu->actions())
        if (action->isEnabled() && action->text() == QString::fromUtf8(entry)) {
            action->trigger();
            return true;
        }
    return false;
}

// The list's first object copied and pasted through its context menu.
bool CopyAndPasteFirst(QWidget *widget)
{
    auto *seq = dynamic_cast<TQXDataSeq *>(widget);
    if (!seq || seq->topLevelItemCount() < 2)
        return false;
    seq->setCurrentItem(seq->topLevelItem(0));
    return Choose(*seq, "Kopírovat objekt") && Choose(*seq, "Vložit objekt");
}

// Every add path of a shown page: the lists with an add line and the buttons that add.
std::vector<TAddPath> AddPaths(QWidget *page)
{
    std::vector<TAddPath> paths;
    // the list controls carry no meta-object of their own: qobject_cast cannot tell them apart
    for (QTreeWidget *tree : page->findChildren<QTreeWidget *>()) {
        if (auto *view = dynamic_cast<TQXListView *>(tree); view && view->EnableAdding && view->topLevelItemCount() > 0)
            paths.push_back({pagefigures::WidgetKey(view, page), &OpenLastRow<TQXListView>});
        if (auto *seq = dynamic_cast<TQXDataSeq *>(tree);
            seq && seq->topLevelItemCount() > 0 && seq->IsNewLineRow(seq->topLevelItem(seq->topLevelItemCount() - 1)))
            paths.push_back({pagefigures::WidgetKey(seq, page), &OpenLastRow<TQXDataSeq>});
    }
    // the context menu of a list of objects: its first object copied and pasted
    for (QTreeWidget *tree : page->findChildren<QTreeWidget *>())
        if (auto *seq = dynamic_cast<TQXDataSeq *>(tree);
            seq && seq->topLevelItemCount() > 1 && dynamic_cast<TQXObject *>(seq->RowElement(seq->topLevelItem(0))))
            paths.push_back({pagefigures::WidgetKey(seq, page) + " context menu", &CopyAndPasteFirst, true});
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>())
        if (button->isEnabled() && button->text().startsWith(QString::fromUtf8("Přidat")))
            paths.push_back(
                {pagefigures::WidgetKey(button, page) + " \"" + button->text().toStdString() + "\"", [](QWidget *w) {
                     auto *button = qobject_cast<QAbstractButton *>(w);
                     if (button)
                         button->click();
                     return button != nullptr;
                 }});
    return paths;
}

// The path taken on the page as it is now (an add before may have rebuilt it); false when the
// page has it no more.
bool Take(QWidget *page, const TAddPath &path)
{
    for (QWidget *w : page->findChildren<QWidget *>()) {
        const std::string key = pagefigures::WidgetKey(w, page);
        if (path.Key.rfind(key, 0) == 0 && (path.Key.size() == key.size() || path.Key[key.size()] == ' ') &&
            path.Take(w))
            return true;
    }
    return false;
}

// The figures of the valuation: every number of the document's data, of each used object and of
// its used methods' input and results, outside the rows of lists (an added row brings figures of
// its own) and but the counters that number new rows and objects. Read on the document saved and
// computed afresh, its land rows as its ownership sheets give them: a shape types its parcels
// where a sheet added on the page has them rebuilt from the sheets.
std::map<std::string, double> Valuation(const TQXReview &review)
{
    std::unique_ptr<TQXReview> fresh = livefresh::Reopened(review);
    SyncLandParcelsWithSheets(fresh.get());
    fresh->PrepareSummary();
    std::map<std::string, double> figures;
    for (auto &[name, value] : livefresh::Figures(*fresh)) {
        if (name.find('[') != std::string::npos || name.ends_with("ID") || value.empty())
            continue;
        char *end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        if (*end == '\0' && std::isfinite(number))
            figures[name] = number;
    }
    return figures;
}

// The figures an add changed, one line each; the last bits of a sum taken in another order are
// no change.
std::vector<std::string> Changed(const std::map<std::string, double> &before,
                                 const std::map<std::string, double> &after)
{
    std::vector<std::string> lines;
    for (const auto &[name, was] : before)
        if (const auto now = after.find(name);
            now != after.end() && std::fabs(now->second - was) > 1e-9 * std::max(1.0, std::fabs(was)))
            lines.push_back(name + ": " + std::to_string(was) + " before, " + std::to_string(now->second));
    return lines;
}

// The figures of the valuation under an object, by their name under it: its own data and its
// methods' input and results.
std::map<std::string, double> ObjectFigures(const std::map<std::string, double> &valuation, const std::string &object)
{
    std::map<std::string, double> figures;
    for (const auto &[name, value] : valuation)
        if (name.rfind(object + " ", 0) == 0 || name.rfind(object + "/", 0) == 0)
            figures[name.substr(object.size())] = value;
    figures.erase("/Name");
    return figures;
}

// The objects a copy added that no object of before is valued as, one line each.
std::vector<std::string> CopiesUnlikeTheirSources(TQXReview &review, const std::vector<const TQXObject *> &old,
                                                  const std::map<std::string, double> &before,
                                                  const std::map<std::string, double> &after, size_t &copies)
{
    std::vector<std::string> lines;
    for (uint16_t o = 0; o < review.GetObjectCount(false); ++o) {
        if (std::find(old.begin(), old.end(), review.GetObject(o, false)) != old.end())
            continue;
        ++copies;
        const std::map<std::string, double> copy = ObjectFigures(after, "object " + std::to_string(o));
        bool alike = false;
        for (size_t n = 0; n < old.size() && !alike; ++n)
            alike = Changed(ObjectFigures(before, "object " + std::to_string(n)), copy).empty() &&
                    Changed(copy, ObjectFigures(before, "object " + std::to_string(n))).empty();
        if (!alike)
            lines.push_back("object " + std::to_string(o) + " is valued as none of the objects it was copied from");
    }
    return lines;
}

// What an object window shows beside a price that no valued object shows: a choice it does not
// know ("Neuvedeno") or an expression without a value ("???"). Without a price, both are the
// state of an object still to be filled.
std::vector<std::string> WindowFaults(QWidget *window, TQXMethod &method)
{
    std::vector<std::string> faults;
    const TQXTreeEdits::TReading reading;
    TQXMethod copy(method);
    TQuickValues values{};
    const double price = copy.Calc(values);
    if (price == 0 || !std::isfinite(price))
        return faults;
    std::map<std::string, QString> shown = pagefigures::ShownTexts(window);
    for (TQXSelection *choice : window->findChildren<TQXSelection *>())
        if (choice->isVisibleTo(window))
            shown[pagefigures::WidgetKey(choice, window)] = choice->text();
    for (const auto &[key, text] : shown)
        if (text.contains(QStringLiteral("???")) || text.trimmed() == QStringLiteral("Neuvedeno"))
            faults.push_back(key + ": \"" + text.toStdString() + "\" beside the price " + std::to_string(price));
    return faults;
}

// The object window an add opened, switched through each variant its header offers as the user
// chooses it; what it shows after each.
std::vector<std::string> EveryVariant(QWidget *opened, size_t &variants)
{
    std::vector<std::string> faults;
    TQXMethod *method = nullptr;
    TQXSelection *choice = nullptr;
    if (auto *w = dynamic_cast<TFObjekt *>(opened)) {
        method = w->GetMethod();
        choice = w->Header().Variant;
    } else if (auto *m = dynamic_cast<TFObjekt4Multi *>(opened)) {
        method = m->GetMethod();
        choice = m->FHeaderFrame1->VarSelection;
    }
    if (!method)
        return faults;
    for (const auto &[key, variant] : OfferedVariants(method, false)) {
        int64_t chosen = key;
        if (choice)
            choice->SetData(&chosen, sopUser);
        QCoreApplication::processEvents();
        if (!method->Variant || method->Variant != variant)
            continue;
        ++variants;
        for (const std::string &fault : WindowFaults(opened, *method))
            faults.push_back(QXToUtf8(variant->ChoiceName()) + ": " + fault);
    }
    return faults;
}

class AddPathsTest : public banktest::ShapeWindowTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(AddPathsTest, WhatTheUserAddsCountsInNoMeanAndShowsNoPlaceholderBesideAPrice)
{
    const TShape &shape = CheckedShapes().at(GetParam());
    SCOPED_TRACE(shape.Name);
    TFPosudekBar *window = Open(shape);
    ASSERT_TRUE(window);
    TQXReview *review = ActiveReview();
    ASSERT_TRUE(review);
    using testsupport::DialogKind;
    // a dialog the path opens that no answer expects fails the case by its name
    testsupport::ScriptedDialogs dialogs({DialogKind::Form, DialogKind::File, DialogKind::Folder, DialogKind::Date,
                                          DialogKind::Font, DialogKind::Color});
    std::vector<std::string> faults, reached;
    size_t variants = 0;
    for (int i = 0; i < window->SideBar()->count(); ++i) {
        const std::string caption = QXToUtf8(FromQString(window->SideBar()->item(i)->text()));
        QWidget *page = banktest::ShowSideBarPage(window, caption.c_str());
        if (!page)
            continue;
        for (const TAddPath &path : AddPaths(page)) {
            page = banktest::ShowSideBarPage(window, caption.c_str());
            if (!page)
                continue;
            const std::string where = caption + " / " + path.Key;
            const std::map<std::string, double> before = Valuation(*review);
            std::vector<const TQXObject *> old;
            for (uint16_t o = 0; o < review->GetObjectCount(false); ++o)
                old.push_back(review->GetObject(o, false));
            const QList<QMdiSubWindow *> windows = Window->MdiArea()->subWindowList();
            // a form the add opens is cancelled: what it would add complete is the fixtures' part
            while (dialogs.Unused() < 4)
                dialogs.Form<QDialog>([](QDialog &form) { form.reject(); });
            if (!Take(page, path))
                continue;
            QCoreApplication::processEvents();
            reached.push_back(where);
            for (QMdiSubWindow *sub : Window->MdiArea()->subWindowList())
                if (!windows.contains(sub) && sub->widget())
                    for (const std::string &fault : EveryVariant(sub->widget(), variants))
                        faults.push_back(where + ": " + fault);
            for (QMdiSubWindow *sub : Window->MdiArea()->subWindowList())
                if (!windows.contains(sub)) {
                    sub->close();
                    QCoreApplication::processEvents();
                }
            const std::map<std::string, double> after = Valuation(*review);
            size_t copies = 0;
            for (const std::string &fault :
                 path.Copies ? CopiesUnlikeTheirSources(*review, old, before, after, copies) : Changed(before, after))
                faults.push_back(where + ": " + fault);
            // a paste that adds nothing has checked nothing
            if (path.Copies && copies == 0)
                faults.push_back(where + ": the paste added no object");
        }
    }
    // a shape whose pages offer no add path checks nothing
    EXPECT_FALSE(reached.empty());
    RecordProperty("add paths", static_cast<int>(reached.size()));
    RecordProperty("variants", static_cast<int>(variants));
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n" << banktest::FirstFaults(faults);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AddPathsTest, ::testing::Range<size_t>(0, CheckedShapes().size()),
                         &banktest::ShapeCaseName);

}  // namespace
