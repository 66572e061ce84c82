// Every text the program shows reads as Czech: the names of the registered methodologies,
// sections, methods and variants, the items of the data classes, the building kinds, and every
// caption and list text of the pages of each kind of property and of each variant's object
// window. A literal left without its Windows-1250 marking is found here, not by eye.
#include "BankWindowFixture.h"
#include "CzechText.h"
#include "MObjekt4Multi.h"
#include "QXDataClass.h"
#include "QXRegReviewHierarchy.h"
#include "RPForm.h"
#include "VecnaThu.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTextDocument>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Gathers texts from the registry, the data classes and live widgets and puts each distinct one to
// testsupport::NotCzech. The Check overloads bring their argument to UTF-8 and end in the
// std::string one, which keeps Seen and Bad; CheckWindow feeds them from a widget tree. A refused
// text does not fail the test on the spot: it goes into Bad, which is expected to be empty at the
// end, so one run lists all the offenders it met. Lower bounds on what was visited stop a run that
// found nothing to read from passing.
class CzechTextsTest : public banktest::BankWindowTest {
protected:
    CzechTextsTest() = default;

    // A text is judged once per test, at the first place it turns up: insert reports false for a
    // repeat and the text is skipped. A refused text therefore stands in Bad once, under that
    // first place, even when later pages show it too.
    void Check(const std::string &utf8, const std::string &where)
    {
        if (utf8.empty() || !Seen.insert(utf8).second)
            return;
        if (const std::string why = testsupport::NotCzech(utf8); !why.empty())
            Bad.push_back(where + ": \"" + utf8 + "\" (" + why + ")");
    }
    void Check(const TQXString &text, const std::string &where) { Check(QXToUtf8(text), where); }
    // The bytes of a literal must not be taken as UTF-8, so they go through TQXString and QXToUtf8
    // first. A null pointer counts as no text.
    void Check(const char *cp1250, const std::string &where)
    {
        if (cp1250)
            Check(TQXString(cp1250), where);
    }
    void Check(const QString &text, const std::string &where) { Check(text.toStdString(), where); }

    // The captions, titles, hints and list texts of a window and all it holds.
    void CheckWindow(QWidget *window, const std::string &name)
    {
        // findChildren goes down through all levels but leaves out the window itself; without the
        // prepend its own title would be missed.
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *w : widgets) {
            const std::string where = name + " / " + w->objectName().toStdString();
            Check(w->windowTitle(), where);
            Check(w->toolTip(), where);
            if (auto *label = qobject_cast<QLabel *>(w)) {
                // The words are judged, not the markup: a label with bold tags around Cena is
                // checked as Cena.
                QTextDocument plain;
                plain.setHtml(label->text());
                Check(Qt::mightBeRichText(label->text()) ? plain.toPlainText() : label->text(), where);
            }
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                Check(button->text(), where);
            if (auto *box = qobject_cast<QGroupBox *>(w))
                Check(box->title(), where);
            // Only the hint is read, since what stands in the edit is data and not a caption.
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                Check(edit->placeholderText(), where);
            if (auto *combo = qobject_cast<QComboBox *>(w))
                for (int i = 0; i < combo->count(); ++i)
                    Check(combo->itemText(i), where);
            if (auto *tabs = qobject_cast<QTabBar *>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    Check(tabs->tabText(i), where);
            // Read from the model, so cells scrolled out of sight are covered too. A view may have
            // no model, hence the second condition.
            if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model()) {
                const QAbstractItemModel *model = view->model();
                for (int c = 0; c < model->columnCount(); ++c)
                    Check(model->headerData(c, Qt::Horizontal).toString(), where);
                // Top-level rows only, and at most the first 200, which bounds the work on a long
                // list.
                for (int r = 0; r < model->rowCount() && r < 200; ++r)
                    for (int c = 0; c < model->columnCount(); ++c)
                        Check(model->data(model->index(r, c)).toString(), where);
            }
        }
        // Actions are QObjects but not widgets, so the search above does not return them.
        for (QAction *action : window->findChildren<QAction *>())
            Check(action->text(), name + " / " + action->objectName().toStdString());
    }

    // Holds good and bad texts alike. gtest builds a new fixture for each test, so Seen and Bad
    // start empty every time.
    std::set<std::string> Seen;
    std::vector<std::string> Bad;
};

TEST_F(CzechTextsTest, TheRegistryDataClassesAndBuildingKindsReadAsCzech)
{
    GetBQReview();
    for (uint32_t i = 0; i < TQXRegReviewHierarchy::GetMethodologyCount(); ++i) {
        TQXMReview *m = TQXRegReviewHierarchy::GetMethodology(i);
        const std::string where = "methodology " + QXToUtf8(m->Id);
        Check(m->Name, where);
        Check(m->Description, where);
        for (const TQXReviewInterfaceItem &item : m->InterfaceItems)
            Check(item.Caption, where + " page");
        for (TQXMSection *s : m->Sections) {
            Check(s->Caption, where + " section " + QXToUtf8(s->Id));
            Check(s->Description, where + " section " + QXToUtf8(s->Id));
            for (TQXMethodDesc *d : s->Descriptors) {
                const std::string at = where + " method " + QXToUtf8(d->Id);
                Check(d->Name, at);
                Check(d->ReportName, at);
                for (const TQXString &t : d->VariantNames)
                    Check(t, at);
                for (const TQXString &t : d->VariantDescriptions)
                    Check(t, at);
                for (TQXMVariant *v : d->Variants) {
                    Check(v->Name, at + " variant " + QXToUtf8(v->Id));
                    Check(v->Approach, at + " variant " + QXToUtf8(v->Id));
                }
            }
        }
    }
    // The methods are also listed apart from the sections' descriptors. Names already met above
    // are dropped by Seen, so only texts new here are judged.
    for (uint32_t i = 0; i < TQXRegReviewHierarchy::GetMMethodCount(); ++i) {
        TQXMMethod *m = TQXRegReviewHierarchy::GetMMethod(i);
        Check(m->Name, "method");
        Check(m->Description, "method " + QXToUtf8(m->Name));
        for (TQXMVariant *v : m->Variants) {
            Check(v->Name, "variant " + QXToUtf8(v->Id));
            Check(v->Approach, "variant " + QXToUtf8(v->Id));
        }
    }
    const TQXContainerN<TQXDataClass> *classes = TQXDataClass::GetClasses();
    ASSERT_NE(classes, nullptr);
    for (uint32_t i = 0; i < classes->GetSize(); ++i) {
        TQXDataClass *cls = classes->GetItem(i);
        for (uint32_t k = 0; k < cls->GetCount(); ++k) {
            const DataItem *item = cls->GetItem(k);
            Check(item->name, std::string("class ") + cls->GetDataClassId());
            Check(item->description, std::string("class ") + cls->GetDataClassId());
        }
    }
    for (const TThuObjectType &row : ThuObjectTypes())
        Check(row.Name, "building kind " + std::to_string(row.Code));
    // Seen counts distinct non-empty texts. An empty registry would leave Bad empty as well, and
    // this bound is what fails then.
    EXPECT_GT(Seen.size(), 500u);
    EXPECT_TRUE(Bad.empty()) << ::testing::PrintToString(Bad);
}

TEST_F(CzechTextsTest, EveryPageOfEveryKindOfPropertyReadsAsCzech)
{
    // a house, a flat, land, a commercial property, a developer's project, farmland; the
    // house also in reconstruction, which shows the future state's pages
    const std::pair<uint16_t, uint32_t> kinds[] = {{0, 0}, {0, 2}, {3, 0}, {5, 0}, {55, 0}, {81, 0}, {99, 0}};
    for (const auto &[type, state] : kinds) {
        // The old window goes before the next one opens, and the pointer is cleared so that
        // nothing deletes it a second time.
        delete Window;
        Window = nullptr;
        OpenWindow(type, state);
        for (const std::string &caption : SideBar()) {
            Check(caption, "side bar");
            // A page that does not open ends the test here, and the texts gathered in Bad so far
            // are then not printed.
            ASSERT_TRUE(ShowPage(caption.c_str())) << caption;
            // The whole window is walked, not just the page, so its common parts come up again on
            // each page and are skipped through Seen. The place starts with type and state, such
            // as 0/2 for the house in reconstruction.
            CheckWindow(Window, std::to_string(type) + "/" + std::to_string(state) + " " + caption);
        }
    }
    EXPECT_GT(Seen.size(), 300u);
    EXPECT_TRUE(Bad.empty()) << ::testing::PrintToString(Bad);
}

// Each variant a bank section offers, in the object window that edits it.
TEST_F(CzechTextsTest, EveryObjectWindowReadsAsCzech)
{
    OpenWindow(0, 2);
    int windows = 0;
    for (TQXMSection *section : GetBQReview()->Sections)
        for (TQXMethodDesc *d : section->Descriptors)
            for (TQXMVariant *variant : d->Variants) {
                if (variant->CreateFrame == nullptr)
                    continue;
                auto object = std::make_unique<TQXObject>();
                object->Review = Review.get();
                // The section is set first, because the methods searched below are read from the
                // object afterwards. The method whose Descriptor is d gets the variant; if there
                // is none, the unique_ptr drops the object at the continue.
                object->SetSection(section);
                TQXMethod *method = nullptr;
                for (uint16_t i = 0; i < object->GetMethodCount(); ++i)
                    if (TQXMethod *m = object->GetMethod(i); m->Descriptor == d) {
                        m->SetVariant(variant);
                        method = m;
                    }
                if (method == nullptr)
                    continue;
                // release empties the unique_ptr, so the address is kept beforehand for
                // SetPendingObject.
                TQXObject *raw = object.get();
                Review->Objects()->Insert(object.release());
                // CreateForm is given no object, so this call has to name it before the window is
                // built.
                TFObjekt4Multi::SetPendingObject(raw);
                std::unique_ptr<TFObjekt4Multi> window(CreateForm<TFObjekt4Multi>());
                window->resize(1100, 900);
                window->show();
                QCoreApplication::processEvents();
                CheckWindow(window.get(), QXToUtf8(section->Id) + " " + QXToUtf8(variant->Id));
                // The window is destroyed first and then the deletions still posted are carried
                // out, so none is pending when the next variant's window opens.
                window.reset();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                ++windows;
            }
    // Variants without a frame or a matching method are passed over silently; this bound fails the
    // test if too many are.
    EXPECT_GE(windows, 10);
    EXPECT_TRUE(Bad.empty()) << ::testing::PrintToString(Bad);
}

}  // namespace
