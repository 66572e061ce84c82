// The "Popis" pages of the methods and the bank's text pages hold the text editor frame
// (offscreen): a stored text's shortcut followed by "+" becomes the text of the page's category,
// another category's shortcut is typed as it is, and what is typed is stored in the page's item.
#include "BankWindowFixture.h"

#include "MarketUi.h"

#include "HookGuard.h"
#include "MBQTitulniStranaFrame.h"
#include "MHeaderFrame.h"
#include "MTextEditorFrame.h"
#include "MVecnaTrh.h"
#include "MZasobnik.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXRichText.h"
#include "QXRichTextStore.h"
#include "QXSelection.h"
#include "RPForm.h"
#include "TestSupport.h"
#include "TextStore.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

class TextPagesTest : public banktest::BankWindowTest {
protected:
    // the market and comparative frames of the method pages, as the program registers them
    TextPagesTest() { RegisterMarketFrames(); }
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The method frame of a method page after its variant (caption in UTF-8, or the first) is
    // chosen; the page itself when it is no method page.
    QWidget *Chosen(QWidget *page, const char *variant)
    {
        auto *method = dynamic_cast<TFVecnaTrh *>(page);
        if (!method)
            return page;
        TQXSelection *variants = method->FHeaderFrame1->VarSelection;
        int64_t id = -1;
        for (const SelItem *item = variants->Params(); item && item->id != SEL_TABLE_END; ++item)
            if (id == -1 && (!variant || QXToUtf8(TQXString(item->text)) == variant))
                id = item->id;
        EXPECT_NE(id, -1) << (variant ? variant : "first");
        variants->Choose(id);
        Settle();
        return method->MethodFrame();
    }

    // The editor frame of the frame's "Popis" tab, that tab shown.
    TFTextEditorFrame *DescriptionEditor(QWidget *frame)
    {
        if (!frame)
            return nullptr;
        auto *pages = frame->findChild<TQXPageControl *>(QStringLiteral("QXPageControl1"));
        if (!pages)
            return nullptr;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i).startsWith(QStringLiteral("Popis"))) {
                pages->setCurrentIndex(i);
                Settle();
                return pages->widget(i)->findChild<TFTextEditorFrame *>();
            }
        return nullptr;
    }

    testsupport::TempDir FStoreDir;
};

TEST_F(TextPagesTest, PlusExpandsTheStoredTextsOfThePagesCategory)
{
    LoadedTextStore(nullptr);
    ZasobnikTextu().Load(FStoreDir.Path().string(), FStoreDir.Path().string());
    const struct {
        uint16_t PropertyType;
        const char *Page;
        const char *Variant;  // null: the first
        uint16_t Category;
    } cases[] = {
        {0, "Věcná hodnota", "Rodinný a rekreační dům, rekreační chalupa", 5},  // the family house's descriptions
        {0, "Výnosová metoda", "Konstantní zisk po neomezenou dobu", 405},
        {0, "Analýza tržního nájemného", nullptr, 407},
    };
    for (const auto &c : cases) {
        TZasobnikTextuItem item;
        item.Name = item.Shortcut = "p" + std::to_string(c.Category);
        item.Category = c.Category;
        item.Body = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Ulozeny text " + std::to_string(c.Category) + "\\par}";
        ZasobnikTextu().AddText(item);
    }
    uint16_t shownType = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Page);
        if (!Window) {
            OpenWindow(c.PropertyType, 0);
        } else if (c.PropertyType != shownType) {
            // the title page's type brings the type's pages
            auto *title = dynamic_cast<TFBQTitulniStranaFrame *>(ShowPage(SideBar().front().c_str()));
            ASSERT_TRUE(title);
            title->QXSelection1->Choose(c.PropertyType);
            Settle();
        }
        shownType = c.PropertyType;
        QWidget *page = ShowPage(c.Page);
        ASSERT_TRUE(page);
        TFTextEditorFrame *editor = DescriptionEditor(Chosen(page, c.Variant));
        ASSERT_TRUE(editor);
        TQXRichText *text = editor->QXRichText1;
        ASSERT_TRUE(text->isVisibleTo(Window));
        text->setFocus();
        Settle();
        QTest::keyClicks(text, QString::fromStdString(" p" + std::to_string(c.Category) + "+"));
        // the other pages' shortcut is no shortcut here
        const std::string other = c.Category == 405 ? "p407" : "p405";
        QTest::keyClicks(text, QString::fromStdString(" " + other + "+"));
        const std::string shown = text->toPlainText().toStdString();
        EXPECT_NE(shown.find("Ulozeny text " + std::to_string(c.Category)), std::string::npos) << shown;
        EXPECT_EQ(shown.find("p" + std::to_string(c.Category)), std::string::npos) << shown;
        EXPECT_NE(shown.find(other + "+"), std::string::npos) << shown;

        // leaving the text stores it in the item the page edits
        Window->SideBar()->setFocus();
        Settle();
        TQXDataObject *data = GetDataObject(QXOwner(text));
        ASSERT_TRUE(data);
        TQXRichTextStore *stored = data->GetRichText(text->Reference.ToCharPtr());
        ASSERT_TRUE(stored) << text->Reference.ToCharPtr();
        EXPECT_NE(stored->GetRtf().find("Ulozeny text " + std::to_string(c.Category)), std::string::npos);
    }
    ZasobnikTextu().Clear();
}

}  // namespace
