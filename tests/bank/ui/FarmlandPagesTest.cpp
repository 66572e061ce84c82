// A farmland appraisal as the user walks it (offscreen): the side bar's "Ocenění" lists the
// farmland and forest sections, a new line of each opens its object window, every method and
// variant of the object shows its frame, and each method prints its section of the report.
#include "BankWindowFixture.h"

#include "MObjekt.h"
#include "MOceneniFrames.h"
#include "MarketUi.h"
#include "QXDataSeq.h"
#include "QXReporter.h"
#include "ReportCompose.h"
#include "ReportFunctions.h"
#include "WPDocument.h"
#include "WPRtfWriter.h"

#include <QApplication>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class FarmlandPagesTest : public banktest::BankWindowTest {
protected:
    FarmlandPagesTest() { RegisterMarketFrames(); }
};

TFObjekt *ObjectWindowOf(TQXObject *object)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = dynamic_cast<TFObjekt *>(w); window && window->Object() == object)
            return window;
    return nullptr;
}

TEST_F(FarmlandPagesTest, EveryMethodFrameFromTheSideBarPrintsItsSection)
{
    OpenWindow(99, 0);
    auto *overview = dynamic_cast<TFBQOceneniZemFrame *>(ShowPage("Ocenění"));
    ASSERT_TRUE(overview) << ::testing::PrintToString(SideBar());
    ASSERT_EQ(overview->ListCount(), 7);
    TQXReporter reporter;
    reporter.InitProfiles(true, false);
    RegisterTemplateFunctions(&reporter);
    std::set<std::string> reached;
    for (int i = 0; i < overview->ListCount(); ++i) {
        SCOPED_TRACE(i);
        TQXDataSeq *list = overview->List(i);
        const uint16_t before = Review->GetObjectCount();
        ASSERT_GT(list->topLevelItemCount(), 0);
        Q_EMIT list->itemDoubleClicked(list->topLevelItem(list->topLevelItemCount() - 1), 1);
        QCoreApplication::processEvents();
        ASSERT_EQ(Review->GetObjectCount(), before + 1);
        TQXObject *object = Review->GetObject(before);
        QPointer<TFObjekt> window = ObjectWindowOf(object);
        ASSERT_TRUE(window);
        for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
            window->MethodChanged(m, false);
            for (size_t v = 0; v < window->VariantList().size(); ++v) {
                window->VariantChanged(static_cast<int64_t>(v), false);
                QCoreApplication::processEvents();
                TQXMethod *method = window->GetMethod();
                ASSERT_TRUE(method && method->Variant);
                const std::string id = QXToUtf8(method->Variant->Id);
                SCOPED_TRACE(id);
                EXPECT_TRUE(window->MainFrame()) << "no frame";
                reached.insert(id);
                TWPDocument printed;
                ASSERT_TRUE(ComposeObjectReport(reporter, *method, method->Result, printed))
                    << QXToUtf8(reporter.LastError());
                const std::string text = QXToUtf8(TQXString(DocumentToText(printed).c_str()));
                EXPECT_NE(text.find("Výměra celkem"), std::string::npos) << text;
                EXPECT_NE(text.find("Cena pozemků"), std::string::npos) << text;
            }
        }
        delete window.data();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(reached, (std::set<std::string>{"AG bpejporov", "AG jtcporov", "AG hrre", "AG trava hrre",
                                              "AG vinice vynos", "AG chmelnice", "AG sad", "AG les", "AG ostatni"}));
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
}

}  // namespace
