// The styles window and the style properties window: OK writes the working copy back (only
// what changed), Cancel nothing; deleting, new and edited styles, and the format commands.
#include "QXStylesDlg.h"

#include "HookGuard.h"
#include "QXComDef.h"
#include "QXParStyles.h"
#include "QXRichText.h"

#include "QXQt.h"
#include "ScriptedDialogs.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <memory>

namespace {

TQXString Qx(const char *utf8)
{
    return Utf8ToQX(utf8);
}

// Names come in collection order, so comparing the result also checks the order of the styles.
std::vector<std::string> Names(const TQXStyleCollection &c)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < c.Count(); ++i)
        out.push_back(QXToUtf8(c.Items(i)->Name));
    return out;
}

std::vector<std::string> Rows(const QListWidget *list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->text().toStdString());
    return out;
}

// Fixture with four styles, numbered from 1 in the order they are added. Three form a chain,
// Podnadpis on Nadpis on Normální, so deleting the middle one tests rebasing; Poznámka stands
// alone. Windows get a pointer to Styles, and tests compare it with the copy in Before.
class StylesDialogTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        auto add = [this](const char *name, TQXStyleCollection::TStyleType type, const char *base,
                          std::initializer_list<const char *> lines) {
            TWPParStyle *s = Styles.Add(Qx(name), type);
            if (*base)
                s->SetValue("StyleBaseOn", Qx(base));
            for (const char *line : lines)
                s->Lines.push_back(Qx(line));
        };
        add("Normální", TQXStyleCollection::stSystem, "", {"Font=Arial", "Size=10", "Align=3"});
        add("Nadpis", TQXStyleCollection::stSystem, "Normální", {"Font=Arial", "Size=14", "Bold=1"});
        add("Podnadpis", TQXStyleCollection::stUser, "Nadpis", {"Size=12", "Italic=1"});
        add("Poznámka", TQXStyleCollection::stUser, "", {"Size=8"});
        // The copy is taken last, when all four styles are complete. A test that alters Styles on
        // purpose must take it again before using Same.
        Before = Styles;
    }

    // A control using the collection, its paragraphs styled by the numbers given.
    std::unique_ptr<TQXRichText> Control(std::initializer_list<int> styleNrs)
    {
        auto rich = std::make_unique<TQXRichText>();
        rich->SetStyleCollection(&Styles);
        // Without this the control would look up its styles in the global collection rather than
        // in the fixture's.
        rich->SetUseGlobalStyCol(false);
        TWPDocument &doc = rich->Text().Doc();
        TWPParagraphs body;
        for (int nr : styleNrs) {
            auto p = std::make_unique<TWPParagraph>();
            p->Append("text", TWPCharAttr());
            // The number is stored unchecked, so a test can pass 0 or a number no style has, such
            // as 99.
            p->Props.StyleNr = nr;
            body.push_back(std::move(p));
        }
        // The whole paragraph list is replaced behind the control's back, so the view has to be
        // rebuilt before anyone asks for its blocks.
        doc.Paragraphs() = std::move(body);
        rich->RefreshView();
        return rich;
    }

    // Styles are compared position by position, by name and by their lines, so the same styles in
    // another order count as different.
    static bool Same(const TQXStyleCollection &a, const TQXStyleCollection &b)
    {
        if (a.Count() != b.Count())
            return false;
        for (int32_t i = 0; i < a.Count(); ++i)
            if (a.Items(i)->Name != b.Items(i)->Name || a.Items(i)->Lines != b.Items(i)->Lines)
                return false;
        return true;
    }

    // A failed ASSERT leaves only this helper, not the calling test: the missing name is reported
    // and the test goes on with the row selected before.
    void Select(TFStylesDlg &window, const char *name)
    {
        const QList<QListWidgetItem *> found = window.StyleList->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name;
        window.StyleList->setCurrentItem(found.front());
    }

    // Script answers windows that are run modally from inside a click or a command. Each Form call
    // queues the handler for one window, so it must come before the action that opens it.
    TQXStyleCollection Styles, Before;
    testsupport::HookGuard Hooks;
    testsupport::ScriptedDialogs Script;
};

TEST_F(StylesDialogTest, WithoutAControlOnlyAllStylesAreOffered)
{
    TFStylesDlg window(&Styles, nullptr, false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Styly"));
    // Without a control there is no document whose styles could be listed, so the choice of view
    // has a single entry and is disabled.
    EXPECT_FALSE(window.ViewList->isEnabled());
    ASSERT_EQ(window.ViewList->count(), 1);
    EXPECT_EQ(window.ViewList->itemText(0), QStringLiteral("Všechny styly"));
    EXPECT_EQ(Rows(window.StyleList), Names(Styles));
    EXPECT_EQ(window.StyleList->currentRow(), 0);
    EXPECT_FALSE(window.DescriptionMemo->toPlainText().isEmpty());
    EXPECT_EQ(window.TypeLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(window.FontLabel->text(), QStringLiteral("Arial"));

    // StyleCollection is left unset here, and no handler is queued because no window may open.
    TQXStylesDlg dialog;
    EXPECT_FALSE(dialog.Execute()) << "no collection, no window";
}

TEST_F(StylesDialogTest, PreviewShowsTheSelectedStyleOnTheExampleParagraph)
{
    TFStylesDlg window(&Styles, nullptr, false);
    Select(window, "Nadpis");
    const TWPDocument &doc = window.Preview->Text().Doc();
    ASSERT_EQ(doc.CountParagraphs(), 3);
    const TWPParagraph &example = *doc.Par(StylePreviewPar);
    // The style holds Size=14 in points while the character attributes count half-points, hence
    // 28.
    EXPECT_EQ(example.Attrs.front().Size, 28);
    EXPECT_TRUE(example.Attrs.front().Style & afsBold);
    EXPECT_EQ(doc.Par(0)->Attrs.front().Size, doc.Par(2)->Attrs.front().Size) << "only the example takes the style";
    EXPECT_NE(doc.Par(0)->Attrs.front().Size, 28);
    // The description lists the differences from the base. Arial is in both styles and is left
    // out. Nadpis has no Align line while Normální has Align=3, so the missing value is described
    // as left alignment and not taken from the base.
    EXPECT_EQ(window.DescriptionMemo->toPlainText().toStdString(), "Normální + velikost písma 14, tučné, zarovnání vlevo");
    EXPECT_FALSE(window.Preview->isEnabled());
    EXPECT_EQ(window.Preview->GetStyleCollection(), &window.Working) << "the preview uses the working copy";
}

TEST_F(StylesDialogTest, UsedStylesAreListedByNameAndTheActiveParagraphsStyleIsSelected)
{
    // Only 4 and 2 name existing styles; 0 and 99 name none, and 4 occurs twice. The view of used
    // styles must therefore have two rows.
    auto rich = Control({4, 2, 0, 4, 99});
    // Block 1 is the second paragraph, with style number 2, Nadpis.
    QTextCursor c(rich->document()->findBlockByNumber(1));
    rich->setTextCursor(c);
    TFStylesDlg window(&Styles, rich.get(), false);
    EXPECT_TRUE(window.ViewList->isEnabled());
    EXPECT_EQ(window.StyleList->currentItem()->text(), QStringLiteral("Nadpis")) << "the active paragraph's style";
    window.ViewList->setCurrentIndex(1);
    // In document order Poznámka would come first, since the first paragraph uses it.
    EXPECT_EQ(Rows(window.StyleList), (std::vector<std::string>{"Nadpis", "Poznámka"}));
    EXPECT_EQ(window.StyleList->currentRow(), 0);

    // deleting in this view deletes the selected style, not the one at that position of all
    window.StyleList->setCurrentRow(1);
    // Row 1 of this view is Poznámka, but index 1 of the whole collection is Nadpis. Using the row
    // as an index would delete the wrong style.
    window.DeleteButton->click();
    EXPECT_EQ(Names(window.Working), (std::vector<std::string>{"Normální", "Nadpis", "Podnadpis"}));
    EXPECT_EQ(Rows(window.StyleList), (std::vector<std::string>{"Nadpis"}));

    // Nadpis is row 1 of the full list but row 0 of the shorter one. Carrying the row number over
    // from the shorter view would select Normální instead.
    window.ViewList->setCurrentIndex(0);
    EXPECT_EQ(window.StyleList->currentItem()->text(), QStringLiteral("Nadpis")) << "the remembered row";
}

TEST_F(StylesDialogTest, DeletingRebasesAndOkWritesOnlyWhatChanged)
{
    {
        TFStylesDlg window(&Styles, nullptr, false);
        Select(window, "Nadpis");
        window.DeleteButton->click();
        // Podnadpis was based on Nadpis, which was based on Normální. Deleting the middle style
        // must pass its base on, or Podnadpis would name a style that is gone.
        EXPECT_EQ(QXToUtf8(window.Working.Find(Qx("Podnadpis"))->BaseOn()), "Normální") << "based on the deleted's base";
        EXPECT_EQ(window.StyleList->currentItem()->text(), QStringLiteral("Normální")) << "the row before";
        window.CancelButton->click();
    }
    EXPECT_TRUE(Same(Styles, Before)) << "Zrušit writes nothing";

    // A new window starts with a fresh copy of Styles, so the deletion cancelled above has no
    // effect here.
    TFStylesDlg window(&Styles, nullptr, false);
    Select(window, "Normální");
    window.DeleteButton->click();
    EXPECT_EQ(QXToUtf8(window.Working.Find(Qx("Nadpis"))->BaseOn()), "") << "the deleted style had no base";
    EXPECT_EQ(window.StyleList->currentRow(), 0) << "the first row went: the new first is selected";
    // No row is selected by hand: each click deletes the row that the previous deletion left
    // selected. This one takes Nadpis, and the next two empty the list.
    window.DeleteButton->click();
    EXPECT_EQ(Rows(window.StyleList), (std::vector<std::string>{"Podnadpis", "Poznámka"}));
    window.DeleteButton->click();
    window.DeleteButton->click();
    // With no style left there is no row to act on, so the buttons for a selected style are off
    // and the description is cleared.
    EXPECT_FALSE(window.DeleteButton->isEnabled());
    EXPECT_FALSE(window.EditButton->isEnabled());
    EXPECT_TRUE(window.DescriptionMemo->toPlainText().isEmpty());
    window.OkButton->click();
    EXPECT_EQ(window.result(), mrOk);
    EXPECT_EQ(Styles.Count(), 0) << "every deleted style leaves the collection";
}

TEST_F(StylesDialogTest, TwoAdjacentStylesDeletedLeaveTheOthersAsTheyWere)
{
    // The address is taken before the window opens. It can only match after OK if the write-back
    // leaves unchanged styles in place instead of rebuilding the collection.
    const TWPParStyle *kept = Styles.Find(Qx("Poznámka"));
    TFStylesDlg window(&Styles, nullptr, false);
    // The two styles sit at indexes 1 and 2. Once the first is removed the second moves to index
    // 1, so removing by the old index 2 would take Poznámka instead.
    Select(window, "Nadpis");
    window.DeleteButton->click();
    Select(window, "Podnadpis");
    window.DeleteButton->click();
    window.OkButton->click();
    EXPECT_EQ(Names(Styles), (std::vector<std::string>{"Normální", "Poznámka"}));
    EXPECT_EQ(Styles.Find(Qx("Poznámka")), kept) << "the style object itself stays";
    EXPECT_EQ(Styles.Find(Qx("Normální"))->Lines, Before.Find(Qx("Normální"))->Lines);
}

// A paragraph names its style by number: deleting one style must not rename the paragraphs of
// the styles after it, nor hand its number to a style created later.
TEST_F(StylesDialogTest, DeletingAStyleLeavesEveryOtherParagraphsStyle)
{
    auto rich = Control({1, 2, 3, 4});
    // Resolves each paragraph's number to a name anew on every call, so the same lambda shows the
    // state after the deletion and again after a style is added. A number without a style gives an
    // empty name.
    const auto styleNames = [&rich] {
        std::vector<std::string> out;
        for (int32_t i = 0; i < rich->Text().Doc().CountParagraphs(); ++i)
            out.push_back(QXToUtf8(rich->GetStyleNameForNr(rich->Text().Doc().Par(i)->Props.StyleNr)));
        return out;
    };
    const std::string written = WriteRtf(rich->Text().Doc());
    {
        TFStylesDlg window(&Styles, rich.get(), false);
        Select(window, "Nadpis");
        window.DeleteButton->click();
        window.OkButton->click();
    }
    EXPECT_EQ(styleNames(), (std::vector<std::string>{"Normální", "", "Podnadpis", "Poznámka"}))
        << "the deleted style's paragraph has no style, the others keep theirs";
    // The deletion may change the collection only; the paragraphs keep their numbers, including
    // the one whose style is gone.
    EXPECT_EQ(WriteRtf(rich->Text().Doc()), written) << "the text is written as it was";

    // Queued before the click on New, because the window runs inside that click. The cast to a
    // reference throws if another kind of window opens, so a wrong window cannot pass unnoticed.
    Script.Form<QDialog>([](QDialog &d) {
        dynamic_cast<TFStylePropDlg &>(d).OkButton->click();
        return d.result();
    });
    TFStylesDlg window(&Styles, rich.get(), false);
    window.NewButton->click();
    window.OkButton->click();
    EXPECT_EQ(Names(Styles), (std::vector<std::string>{"Normální", "Podnadpis", "Poznámka", "Styl1"}));
    EXPECT_EQ(styleNames(), (std::vector<std::string>{"Normální", "", "Podnadpis", "Poznámka"}))
        << "a new style takes a number no paragraph had";
    // Numbers 1 to 4 were in use and deleting Nadpis freed 2. Reusing 2 would give the second
    // paragraph the new style, so Styl1 gets 5 although it is fourth in the list.
    EXPECT_EQ(Styles.GetStyleNrForName(Qx("Styl1")), 5);
}

TEST_F(StylesDialogTest, NewStylesAreNumberedAndWrittenOnOk)
{
    TFStylesDlg window(&Styles, nullptr, false);
    std::vector<std::string> captions;
    // The checks run inside the open window, before its OK is clicked. The captions are collected
    // by reference and compared afterwards, which also proves that the handler ran twice.
    const auto newStyle = [&](QDialog &d) {
        auto &prop = dynamic_cast<TFStylePropDlg &>(d);
        captions.push_back(prop.windowTitle().toStdString());
        EXPECT_EQ(prop.BaseList->itemText(0), QStringLiteral("(žádný styl)"));
        EXPECT_EQ(prop.NextList->itemText(0), prop.NameEdit->text()) << "the next list starts with the style itself";
        // a new style starts with the program's default font, so it is described and shown by it
        const std::string font = std::string("typ písma ") + Globals->DefaultFontName + ", velikost písma " +
                                 std::to_string(Globals->DefaultFontSize) + ",";
        // rfind with start position 0 can match only at the beginning, so a result of 0 means the
        // description starts with this text.
        EXPECT_EQ(prop.DescriptionMemo->toPlainText().toStdString().rfind(font, 0), 0u)
            << prop.DescriptionMemo->toPlainText().toStdString();
        EXPECT_EQ(prop.FontLabel->text(), QString::fromUtf8(Globals->DefaultFontName));
        prop.OkButton->click();
        return prop.result();
    };
    // Two handlers for the two clicks below, used in the order queued.
    Script.Form<QDialog>(newStyle).Form<QDialog>(newStyle);
    window.NewButton->click();
    window.NewButton->click();
    EXPECT_EQ(captions, (std::vector<std::string>{"Nový styl", "Nový styl"}));
    // The second name must take the working copy into account: Styl1 exists only there until OK,
    // and a search in Styles would offer Styl1 again.
    EXPECT_EQ(Names(window.Working),
              (std::vector<std::string>{"Normální", "Nadpis", "Podnadpis", "Poznámka", "Styl1", "Styl2"}));
    EXPECT_EQ(window.StyleList->currentItem()->text(), QStringLiteral("Styl2")) << "the last row";
    EXPECT_EQ(TQXStyleCollection::GetStyleType(*window.Working.Find(Qx("Styl1"))), TQXStyleCollection::stUser);
    EXPECT_TRUE(Same(Styles, Before)) << "nothing before OK";

    // a cancelled new window adds nothing
    Script.Form<QDialog>([](QDialog &d) {
        dynamic_cast<TFStylePropDlg &>(d).CancelButton->click();
        return d.result();
    });
    window.NewButton->click();
    // Four original styles and the two accepted ones; the cancelled window leaves the count alone.
    EXPECT_EQ(window.Working.Count(), 6);
    window.OkButton->click();
    EXPECT_EQ(Names(Styles), Names(window.Working));
}

TEST_F(StylesDialogTest, EditedStyleTypeFollowsTheSystemSetting)
{
    // With system editing off, an edited system style becomes stModified and a user style stays
    // stUser. With it on, either becomes stSystem.
    struct TCase {
        const char *Style;
        bool EditSystem;
        TQXStyleCollection::TStyleType Type;
    } cases[] = {
        {"Nadpis", false, TQXStyleCollection::stModified},
        {"Poznámka", false, TQXStyleCollection::stUser},
        {"Poznámka", true, TQXStyleCollection::stSystem},
        {"Nadpis", true, TQXStyleCollection::stSystem},
    };
    for (const TCase &c : cases) {
        // OK in the previous round wrote into Styles, so each case has to start again from the
        // copy, before its window is built.
        Styles = Before;
        TFStylesDlg window(&Styles, nullptr, c.EditSystem);
        Select(window, c.Style);
        const int row = window.StyleList->currentRow();
        Script.Form<QDialog>([](QDialog &d) {
            auto &prop = dynamic_cast<TFStylePropDlg &>(d);
            EXPECT_EQ(prop.windowTitle(), QStringLiteral("Úprava stylu"));
            // Two trailing spaces are added. If they were kept, the lookup by the original name
            // after OK would find nothing.
            prop.NameEdit->setText(prop.NameEdit->text() + QStringLiteral("  "));
            prop.OkButton->click();
            return prop.result();
        });
        window.EditButton->click();
        EXPECT_EQ(window.StyleList->currentRow(), row) << "the same row again";
        window.OkButton->click();
        const TWPParStyle *s = Styles.Find(Qx(c.Style));
        ASSERT_NE(s, nullptr) << c.Style << ": the name is trimmed";
        EXPECT_EQ(TQXStyleCollection::GetStyleType(*s), c.Type) << c.Style << " " << c.EditSystem;
    }
}

TEST_F(StylesDialogTest, NewStyleNamedLikeAnExistingOneOverwritesIt)
{
    // Passing nullptr for the style makes the window create a new one, here directly on Styles
    // with no styles window in between.
    TFStylePropDlg prop(&Styles, nullptr, false);
    EXPECT_EQ(prop.NameEdit->text(), QStringLiteral("Styl1"));
    // Differs from the existing Poznámka only in case, accented letter included. Names are matched
    // without regard to case, so OK replaces that style and the count stays four.
    prop.NameEdit->setText(QStringLiteral("POZNÁMKA"));
    // setText does not emit textEdited, which Qt sends only for typing, so the test sends it to
    // run the window's handler.
    Q_EMIT prop.NameEdit->textEdited(prop.NameEdit->text());
    prop.BaseList->setCurrentIndex(prop.BaseList->findText(QStringLiteral("Nadpis")));
    // Choosing a base copies its values into the edited style: the size is now 14 as in Nadpis,
    // not the 8 of the Poznámka about to be replaced.
    EXPECT_EQ(QXToUtf8(prop.Edited->GetValue("Size")), "14") << "the base's properties";
    EXPECT_EQ(QXToUtf8(prop.Edited->BaseOn()), "Nadpis");
    prop.OkButton->click();
    EXPECT_EQ(Styles.Count(), Before.Count());
    const TWPParStyle *s = Styles.Find(Qx("Poznámka"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(QXToUtf8(s->Name), "POZNÁMKA");
    EXPECT_EQ(QXToUtf8(s->GetValue("Size")), "14");
    // The next style was never chosen, so it is the style itself and must follow the new spelling
    // of the name.
    EXPECT_EQ(QXToUtf8(s->NextName()), "POZNÁMKA");
}

TEST_F(StylesDialogTest, PropertiesWindowShowsTheStyleAndCancelKeepsTheCaller)
{
    Styles.Find(Qx("Podnadpis"))->SetValue("StyleNextName", Qx("Poznámka"));
    // The next style was added after SetUp took its copy. Without a new one the comparison after
    // Cancel would fail on that line.
    Before = Styles;
    TFStylePropDlg prop(&Styles, Styles.Find(Qx("Podnadpis")), false);
    EXPECT_EQ(prop.BaseList->currentText(), QStringLiteral("Nadpis"));
    EXPECT_EQ(prop.NextList->currentText(), QStringLiteral("Poznámka"));
    EXPECT_EQ(prop.BaseList->findText(QStringLiteral("Podnadpis")), -1) << "the style is not its own base";

    // typing into the name renames the first entry of the next list, and keeps it selected
    prop.NextList->setCurrentIndex(0);
    prop.NameEdit->setText(QStringLiteral("Nový název"));
    Q_EMIT prop.NameEdit->textEdited(prop.NameEdit->text());
    EXPECT_EQ(prop.NextList->itemText(0), QStringLiteral("Nový název"));
    EXPECT_EQ(prop.NextList->currentIndex(), 0);
    // Entry 0 of the base list stands for no style, so selecting it clears the base.
    prop.BaseList->setCurrentIndex(0);
    EXPECT_EQ(QXToUtf8(prop.Edited->BaseOn()), "");
    prop.CancelButton->click();
    EXPECT_TRUE(Same(Styles, Before));
}

TEST_F(StylesDialogTest, FormatCommandsReadTheirPartFromTheExampleParagraph)
{
    TFStylePropDlg prop(&Styles, Styles.Find(Qx("Poznámka")), false);
    // The lines of the edited copy before any command. They are compared below with the style
    // still in Styles, which holds because editing starts from an unchanged copy.
    const std::vector<TQXString> before = prop.Edited->Lines;

    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(16);
    font.setItalic(true);
    // The colour goes in as a number and is stored as six hexadecimal digits with the leading
    // zeros kept.
    prop.FontCommand(font, 0x0000C0);
    EXPECT_EQ(QXToUtf8(prop.Edited->GetValue("Font")), "Times New Roman");
    EXPECT_EQ(QXToUtf8(prop.Edited->GetValue("Size")), "16");
    EXPECT_EQ(QXToUtf8(prop.Edited->GetValue("Italic")), "1");
    EXPECT_EQ(QXToUtf8(prop.Edited->GetValue("Color")), "0000C0");
    // Poznámka started with only a Size line, so an Align key here could only have come from the
    // font command.
    EXPECT_FALSE(prop.Edited->HasKey("Align")) << "the font command reads only the font";
    EXPECT_EQ(prop.FontLabel->text(), QStringLiteral("Times New Roman"));

    Script.Form<QDialog>([](QDialog &d) {
        auto &par = dynamic_cast<TFParPropDlg &>(d);
        par.AlignmentList->setCurrentIndex(1);
        // The field is in centimetres and the style stores twips: 1 cm is 1440 / 2.54 = 566.9,
        // rounded to 567.
        par.LeftEdit->setValue(1);
        par.OkButton->click();
        return par.result();
    });
    prop.ParagraphCommand();
    EXPECT_EQ(QXToUtf8(prop.Edited->GetValue("Align")), "1");
    EXPECT_EQ(QXToUtf8(prop.Edited->GetValue("IndentLeft")), "567");
    EXPECT_NE(prop.DescriptionMemo->toPlainText().indexOf(QStringLiteral("na střed")), -1);

    Script.Form<QDialog>([](QDialog &d) {
        auto &tabs = dynamic_cast<TFTabsDlg &>(d);
        // Again in centimetres: 2 cm is 1133.9 twips, stored as 1134, the number after the
        // semicolon.
        tabs.PositionEdit->setValue(2);
        tabs.AddButton->click();
        tabs.OkButton->click();
        return tabs.result();
    });
    prop.TabsCommand();
    EXPECT_EQ(QXToUtf8(prop.Edited->GetValue("Tabs")), "1;1134,0,0");

    Script.Form<QDialog>([](QDialog &d) {
        auto &border = dynamic_cast<TFBorderDlg &>(d);
        border.BoxButton->click();
        border.OkButton->click();
        return border.result();
    });
    prop.BorderCommand();
    // The sides are stored as one decimal number, the four flags combined with OR, so the box
    // button has to set all of them.
    EXPECT_EQ(QXToUtf8(prop.Edited->GetValue("BorderSides")), std::to_string(brdLeft | brdTop | brdRight | brdBottom));

    // a cancelled window reads nothing
    const std::vector<TQXString> read = prop.Edited->Lines;
    Script.Form<QDialog>([](QDialog &d) {
        auto &par = dynamic_cast<TFParPropDlg &>(d);
        // The alignment is changed to a value other than the stored 1 before Cancel, so reading
        // the window anyway would show in the lines.
        par.AlignmentList->setCurrentIndex(2);
        par.CancelButton->click();
        return par.result();
    });
    prop.ParagraphCommand();
    EXPECT_EQ(prop.Edited->Lines, read);
    EXPECT_EQ(Styles.Find(Qx("Poznámka"))->Lines, before) << "nothing reaches the caller before OK";

    prop.OkButton->click();
    const TWPParStyle *s = Styles.Find(Qx("Poznámka"));
    EXPECT_EQ(QXToUtf8(s->GetValue("Align")), "1");
    EXPECT_EQ(QXToUtf8(s->GetValue("Font")), "Times New Roman");
    // Editing with the system setting off leaves a user style a user style, whichever format
    // commands were used.
    EXPECT_EQ(TQXStyleCollection::GetStyleType(*s), TQXStyleCollection::stUser);
}

TEST_F(StylesDialogTest, ExecuteReturnsWhetherTheWindowClosedWithOk)
{
    TQXStylesDlg dialog;
    dialog.StyleCollection = &Styles;
    // Both runs delete the first style and differ only in the closing button, so the result and
    // the state of Styles depend on that button alone.
    Script.Form<QDialog>([](QDialog &d) {
        auto &w = dynamic_cast<TFStylesDlg &>(d);
        w.DeleteButton->click();
        w.CancelButton->click();
        return w.result();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(Same(Styles, Before));
    Script.Form<QDialog>([](QDialog &d) {
        auto &w = dynamic_cast<TFStylesDlg &>(d);
        w.DeleteButton->click();
        w.OkButton->click();
        return w.result();
    });
    EXPECT_TRUE(dialog.Execute());
    // Only Normální is missing. Had the cancelled deletion been kept, the second run would have
    // removed Nadpis as well.
    EXPECT_EQ(Names(Styles), (std::vector<std::string>{"Nadpis", "Podnadpis", "Poznámka"}));
}

} // namespace
