// The data-bound rich-text control: loading, storing when the focus leaves, Escape, the
// typing aids and the round trip of everything the document holds.
#include "QXFormatDlg.h"
#include "QXFormatUnits.h"
#include "QXParTagName.h"
#include "QXParTags.h"
#include "QXRichText.h"
#include "QXRichTextInput.h"

#include "Cp1250.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXUndoStack.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "RPForm.h"
#include "RPFrame.h"
#include "HangGuard.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "ScriptedDialogs.h"
#include "WPPageRenderer.h"
#include "WPQtText.h"
#include "WPRtfReader.h"
#include "WPRtfStorage.h"
#include "WPRtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

DataItem gItems[] = {
    {"Popis", QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_POPIS("DC_T_POPIS", 1, gItems);

void Register()
{
    static bool done = [] {
        RegisterQXDataObject();
        RegisterWPRichText();
        TQXDataClass::RegisterDataClass(&DC_T_POPIS);
        return true;
    }();
    (void)done;
}

TWPDocument &ItemDoc(TQXDataObject &object)
{
    return dynamic_cast<TWPRtfStorage *>(object.GetRichText("Popis"))->Document();
}

int gHookCalls = 0;
void CountHook(TQXComponent *)
{
    ++gHookCalls;
}

class TEditForm : public TQXForm
{
  public:
    TEditForm()
    {
        resize(400, 300);
        Rich = new TQXRichText(this, "Popis");
        Rich->setGeometry(10, 10, 300, 200);
        Other = new QLineEdit(this);
        Other->setGeometry(10, 220, 200, 24);
    }
    TQXRichText *Rich;
    QLineEdit *Other;
};

class RichTextControlTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        Register();
        TQXTypingRules::Reset();
        Object.reset(TQXDataClassObject::CreateDCO(&DC_T_POPIS));
        gHookCalls = 0;
        Globals->DataChangedHook = &CountHook;
    }
    void TearDown() override { Globals->DataChangedHook = nullptr; }

    void SetText(const std::string &rtf) { Object->GetRichText("Popis")->SetRtf(rtf); }

    std::unique_ptr<TEditForm> NewForm()
    {
        SetNextFormData(Object.get(), nullptr);
        std::unique_ptr<TEditForm> form(CreateForm<TEditForm>());
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get(), 30000));
        return form;
    }

    std::unique_ptr<TQXDataObject> Object;
};

TEST_F(RichTextControlTest, LeavingTheControlStoresTheTextAndRaisesTheChange)
{
    SetText("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\pard Dobr\\'fd den\\par}");
    uint8_t type = 0;
    *Object->GetFlagData("Popis", type) = SetItemFlag(0, QX_FLAG_DEFAULT, true);
    int defaultText = 0;
    std::vector<bool> changes;
    SetNextFormData(Object.get(), nullptr);
    auto form = std::make_unique<TEditForm>();
    form->Rich->OnSetDefaultText = [&](TQXRichText *) { ++defaultText; };
    form->Rich->OnChangeData = [&](TQXRichText *, TWPRtfStorage *storage, bool fromLoaded) {
        EXPECT_EQ(storage, Object->GetRichText("Popis"));
        changes.push_back(fromLoaded);
    };
    QXLoadComponents(form.get());
    EXPECT_EQ(defaultText, 1) << "the item still holds its default text";
    EXPECT_EQ(form->Rich->toPlainText(), QStringLiteral("Dobrý den"));
    EXPECT_EQ(changes, std::vector<bool>{true});
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 30000));
    gHookCalls = 0; // the form's activation calls the hook too

    form->Rich->setFocus();
    EXPECT_EQ(form->Rich->MStatus(), stEdited) << "entering is enough to be edited";
    QTest::keyClick(form->Rich, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(form->Rich, QStringLiteral(", pane"));
    EXPECT_EQ(ItemDoc(*Object).Par(0)->Text, "Dobr\xFD den") << "nothing stored while typing";
    form->Other->setFocus();
    EXPECT_EQ(ItemDoc(*Object).Par(0)->Text, "Dobr\xFD den, pane");
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(gHookCalls, 1);
    EXPECT_EQ(form->Rich->MStatus(), stInactive);
    EXPECT_FALSE(Object->IsDefault("Popis")) << "the item now holds the user's text";

    // a visit without typing stores too
    form->Rich->setFocus();
    form->Other->setFocus();
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_EQ(gHookCalls, 2);
}

// A dialog opened from the text (the text store's picker) takes the focus with controls of its
// own, which the shell then takes for the active one; coming back, the text says again that it
// is edited, or the shell's text commands stay with the dialog's control until a key is typed.
TEST_F(RichTextControlTest, ComingBackFromADialogTheTextIsEditedAgain)
{
    int edited = 0;
    static int *counter = nullptr;
    counter = &edited;
    Globals->EditedHook = [](TQXComponent *) { ++*counter; };
    auto form = NewForm();
    form->Rich->setFocus();
    EXPECT_EQ(edited, 1);

    QWidget dialog;
    auto *field = new QLineEdit(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, 30000));
    field->setFocus();
    EXPECT_EQ(form->Rich->MStatus(), stEdited) << "another window is no leaving";
    dialog.close();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 30000));
    EXPECT_TRUE(form->Rich->hasFocus());
    EXPECT_EQ(edited, 2);
    Globals->EditedHook = nullptr;
}

TEST_F(RichTextControlTest, StoringIntoAnEmptyObjectRaisesNothing)
{
    TQXDataClassObject empty;
    TQXFrame frame(nullptr);
    frame.Data = &empty;
    auto *rich = new TQXRichText(&frame, "Popis");
    int changes = 0;
    rich->OnChangeData = [&](TQXRichText *, TWPRtfStorage *, bool) { ++changes; };
    EXPECT_FALSE(rich->SetData(nullptr, sopUser));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(gHookCalls, 0);
}

TEST_F(RichTextControlTest, EscapeOutsideAFormRevertsToTheStoredText)
{
    SetText("{\\rtf1\\ansi\\ansicpg1250\\pard P\\'f9vodn\\'ed\\par}");
    TQXFrame frame(nullptr);
    frame.Data = Object.get();
    frame.resize(300, 200);
    auto *rich = new TQXRichText(&frame, "Popis");
    rich->setGeometry(0, 0, 300, 200);
    QXLoadComponents(&frame);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame, 30000));
    rich->setFocus();
    QTest::keyClicks(rich, QStringLiteral("nova "));
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("nova Původní"));
    QTest::keyClick(rich, Qt::Key_Escape);
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("Původní"));
    EXPECT_EQ(ItemDoc(*Object).Par(0)->Text, "P\xF9vodn\xED");
}

TEST_F(RichTextControlTest, EscapeOnAFormAsksTheFormToClose)
{
    SetText("{\\rtf1\\ansi\\pard text\\par}");
    auto form = NewForm();
    bool asked = false;
    form->OnCloseQuery = [&](TQXForm *, bool &canClose) {
        asked = true;
        canClose = false;
    };
    form->Rich->setFocus();
    QTest::keyClick(form->Rich, Qt::Key_Escape);
    EXPECT_TRUE(asked);
}

TEST_F(RichTextControlTest, TypingAidsReachTheStoredDocument)
{
    SetText("{\\rtf1\\ansi\\pard\\par}");
    auto form = NewForm();
    form->Rich->setFocus();
    QTest::keyClicks(form->Rich, QStringLiteral("plocha 20 m2 a \"byt\""));
    form->Other->setFocus();
    const TWPParagraph &p = *ItemDoc(*Object).Par(0);
    EXPECT_EQ(p.Text, "plocha 20 m2 a \x84" "byt\x94");
    const size_t two = p.Text.find('2', 10);
    ASSERT_NE(two, std::string::npos);
    EXPECT_TRUE(p.Attrs[two].Style & afsSuper) << "m2 followed by a blank";
    EXPECT_FALSE(p.Attrs[two + 1].Style & afsSuper) << "the blank itself stays on the line";
    EXPECT_FALSE(p.Attrs[p.Text.find('a', 12)].Style & afsSuper);
}

TEST_F(RichTextControlTest, CtrlShortcutsFormatTheSelection)
{
    SetText("{\\rtf1\\ansi\\pard slovo\\par}");
    auto form = NewForm();
    form->Rich->setFocus();
    QTest::keyClick(form->Rich, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->Rich, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(form->Rich, Qt::Key_U, Qt::ControlModifier);
    form->Other->setFocus();
    const TWPParagraph &p = *ItemDoc(*Object).Par(0);
    ASSERT_EQ(p.Text, "slovo");
    for (const TWPCharAttr &a : p.Attrs)
        EXPECT_EQ(a.Style & (afsBold | afsUnderline | afsItalic), afsBold | afsUnderline);
}

// Windows-1250 bytes of a UTF-8 literal.
std::string W(const char *utf8)
{
    return Utf8ToQX(utf8).ToAnsiString();
}

// A PNG of 4 × 3 pixels.
std::string Png()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Every kind of content the model holds: styles, hidden text, fields, markers, a picture, a
// table, tags, tabs, borders, shading, spacing, page setup, header and footer.
TWPDocument RichDocument()
{
    TWPDocument d;
    d.Paragraphs().clear();
    const int32_t arial = d.FontNr("Arial");
    const int32_t times = d.FontNr("Times New Roman");
    const uint8_t red = d.ColorNr(0xFF0000);
    TWPStyleDef style;
    style.Number = 1;
    style.Name = "Nadpis";
    style.Props.SpaceBefore = 240;
    style.Attr.Style = afsBold;
    d.Styles.push_back(style);
    d.Page.MarginLeft = 1701;
    d.Page.Landscape = true;
    TWPCharAttr plain;
    plain.FontNr = static_cast<uint8_t>(arial);
    TWPCharAttr hidden = plain;
    hidden.Style = afsHidden;
    auto par = [&](const char *text) {
        auto p = std::make_unique<TWPParagraph>();
        p->DefaultAttr = plain;
        p->Append(W(text), plain);
        d.Paragraphs().push_back(std::move(p));
        return d.Paragraphs().back().get();
    };
    TWPParagraph *title = par("Nadpis zprávy");
    title->Props.StyleNr = 1;
    title->Props.ParId = 7;
    title->Props.Flags |= paprKeepN | paprPageBreakBefore;
    title->Attrs[0].Style = afsBold;

    TWPParagraph *mixed = par("Viditelný ");
    mixed->Append(W("skrytý povel"), hidden);
    TWPCharAttr fieldAttr = plain;
    const uint32_t field = d.AddField({TWPFieldKind::Merge, "Jmeno"});
    fieldAttr.Style = afsFieldStart;
    fieldAttr.Ref = field;
    mixed->Append(WPFieldStartChar, fieldAttr);
    mixed->Append(W("Novák"), plain);
    fieldAttr.Style = afsFieldEnd;
    mixed->Append(WPFieldEndChar, fieldAttr);
    TWPCharAttr marker = plain;
    marker.Style = afsIsFootnote;
    marker.Ref = d.NewMarker(3, W("poznámka"));
    mixed->Append('*', marker);
    TWPCharAttr colored = plain;
    colored.Color = red;
    colored.FontNr = static_cast<uint8_t>(times);
    colored.Size = 28;
    mixed->Append(W(" konec"), colored);

    TWPParagraph *edited = par("Tento odstavec se upraví.");
    edited->Append(W("[skryté]"), hidden);
    edited->Props.Tabs = {{1134, TWPTabKind::Right, TWPTabFill::Dots}};

    TWPParagraph *picture = par("Obrázek: ");
    TWPObject object;
    object.Type = "PNG";
    object.Data = Png();
    object.Width = 600;
    object.Height = 450;
    TWPCharAttr objectAttr = plain;
    objectAttr.Style = afsIsObject;
    objectAttr.Ref = d.AddObject(object);
    picture->Append(WPObjectChar, objectAttr);
    picture->Props.Border = {brdLeft | brdTop | brdRight | brdBottom, red, 20};
    picture->Props.ColorNr = red;
    picture->Props.Shading = 2000;

    const int32_t table = d.NewTable("tabulka", 108, 0, 0);
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t col = 0; col < 2; ++col) {
            TWPParagraph *cell = par(col == 0 ? "Položka" : "1 000 Kč");
            cell->HasCell = true;
            cell->Props.Flags |= paprIsTable;
            cell->Cell.TableNr = table;
            cell->Cell.Row = row;
            cell->Cell.Column = col;
            cell->Cell.CellX = 2000 * (col + 1);
            cell->Cell.Border = {brdBottom, 0, 10};
        }
    TWPParagraph *last = par("Závěr s řádkováním");
    last->Props.LineSpacing = 360;
    last->Props.Flags |= paprMultSpacing;
    last->Props.IndentLeft = 567;
    last->Props.IndentFirst = -283;
    last->Props.Align = TWPAlign::Block;

    auto header = std::make_unique<TWPParagraph>();
    header->Append(W("Záhlaví"), plain);
    d.HeaderFooter[TWPHeaderKind::HeaderAll].push_back(std::move(header));
    return d;
}

TEST_F(RichTextControlTest, EditingOneParagraphKeepsEverythingElse)
{
    TWPDocument original;
    ReadRtf(WriteRtf(RichDocument()), original);
    ASSERT_EQ(original.CountParagraphs(), 9);
    Object->GetRichText("Popis")->SetRtf(WriteRtf(original));
    auto form = NewForm();
    TQXRichText *rich = form->Rich;
    rich->setFocus();
    // into the third paragraph, after "Tento "
    QTextCursor c(rich->document()->findBlockByNumber(2));
    ASSERT_TRUE(c.block().text().startsWith(QStringLiteral("Tento odstavec")));
    c.setPosition(c.block().position() + 6);
    rich->setTextCursor(c);
    QTest::keyClicks(rich, QStringLiteral("kratce "));
    QTest::keyClick(rich, Qt::Key_Delete);
    form->Other->setFocus();

    const TWPDocument &stored = ItemDoc(*Object);
    ASSERT_EQ(stored.CountParagraphs(), original.CountParagraphs());
    for (int32_t i = 0; i < original.CountParagraphs(); ++i) {
        if (i == 2)
            continue;
        EXPECT_TRUE(*stored.Par(i) == *original.Par(i)) << "paragraph " << i << ": " << original.Par(i)->Text;
    }
    const TWPParagraph &changed = *stored.Par(2);
    EXPECT_EQ(changed.Text, W("Tento kratce dstavec se upraví.[skryté]")) << "the hidden text of the edited one too";
    EXPECT_TRUE(changed.Props == original.Par(2)->Props);
    EXPECT_TRUE(changed.Attrs.back().Style & afsHidden);
    EXPECT_EQ(stored.Fonts, original.Fonts);
    EXPECT_EQ(stored.Colors, original.Colors);
    EXPECT_EQ(stored.Styles, original.Styles);
    EXPECT_EQ(stored.Page, original.Page);
    EXPECT_EQ(stored.Objects, original.Objects);
    EXPECT_EQ(stored.Markers, original.Markers);
    EXPECT_EQ(stored.Fields, original.Fields);
    EXPECT_EQ(stored.Tables, original.Tables);
    EXPECT_EQ(stored.HeaderFooter.size(), original.HeaderFooter.size());

    // and through RTF: outside the edited paragraph the written text is the same
    TWPDocument reread;
    ReadRtf(WriteRtf(stored), reread);
    for (int32_t i = 0; i < original.CountParagraphs(); ++i) {
        if (i != 2) {
            EXPECT_TRUE(*reread.Par(i) == *original.Par(i)) << "paragraph " << i;
        }
    }
}

// "AAA [skrytý text] BBB [field Novák] CCC" and a second paragraph "DDD [skryté 2]".
TWPDocument HiddenBetweenDocument()
{
    TWPDocument d;
    d.Paragraphs().clear();
    TWPCharAttr plain;
    plain.FontNr = static_cast<uint8_t>(d.FontNr("Arial"));
    TWPCharAttr hidden = plain;
    hidden.Style = afsHidden;
    auto first = std::make_unique<TWPParagraph>();
    first->DefaultAttr = plain;
    first->Append("AAA ", plain);
    first->Append(W("skrytý text"), hidden);
    first->Append(" BBB ", plain);
    TWPCharAttr fieldAttr = plain;
    // the view shows the field's name, "Jmen]", as long as its value
    fieldAttr.Ref = d.AddField({TWPFieldKind::Merge, "Jmen"});
    fieldAttr.Style = afsFieldStart;
    first->Append(WPFieldStartChar, fieldAttr);
    first->Append(W("Novák"), plain);
    fieldAttr.Style = afsFieldEnd;
    first->Append(WPFieldEndChar, fieldAttr);
    first->Append(" CCC", plain);
    d.Paragraphs().push_back(std::move(first));
    auto second = std::make_unique<TWPParagraph>();
    second->DefaultAttr = plain;
    second->Append("DDD", plain);
    second->Append(W("skryté 2"), hidden);
    d.Paragraphs().push_back(std::move(second));
    return d;
}

// A paragraph in UTF-8 with its hidden text in {}, its fields in <> and its bold shown text
// in [].
std::string Marked(const TWPDocument &doc, const TWPParagraph &p)
{
    std::string out;
    bool inHidden = false, inBold = false;
    for (size_t i = 0; i < p.Text.size(); ++i) {
        const uint32_t style = p.Attrs[i].Style;
        if (style & afsFieldStart) {
            out += doc.Fields.count(p.Attrs[i].Ref) ? "<" : "<?";
            continue;
        }
        if (style & afsFieldEnd) {
            out += ">";
            continue;
        }
        const bool hidden = style & afsHidden;
        if (hidden != inHidden)
            out += hidden ? "{" : "}";
        inHidden = hidden;
        if (!hidden && bool(style & afsBold) != inBold) {
            inBold = !inBold;
            out += inBold ? "[" : "]";
        }
        out += QXToUtf8(TQXString(std::string(1, p.Text[i]).c_str()));
    }
    return out + (inHidden ? "}" : "") + (inBold ? "]" : "");
}

// Typing in several places of a paragraph, splitting and joining paragraphs: the hidden text
// and the field between the places stay in the RTF the control writes back.
TEST_F(RichTextControlTest, EditsInSeveralPlacesKeepWhatLiesBetweenThem)
{
    // the shown text: "AAA  BBB Jmen] CCC" and "DDD"; the field keeps its value "Novák"
    auto at = [](TQXRichText *rich, int block, int offset) {
        QTextCursor c(rich->document()->findBlockByNumber(block));
        c.setPosition(c.block().position() + offset);
        rich->setTextCursor(c);
    };
    struct Case {
        const char *name;
        std::function<void(TQXRichText *)> edit;
        std::vector<std::string> expected;
    } cases[] = {
        {"a letter fixed at the start, a word added at the end",
         [&](TQXRichText *r) {
             at(r, 0, 0);
             QTest::keyClick(r, Qt::Key_Delete);
             QTest::keyClicks(r, QStringLiteral("X"));
             at(r, 0, 18);
             QTest::keyClicks(r, QStringLiteral(" EEE"));
         },
         {"XAA {skrytý text} BBB <Novák> CCC EEE", "DDD{skryté 2}"}},
        {"typing on both sides of the field",
         [&](TQXRichText *r) {
             at(r, 0, 14);
             QTest::keyClicks(r, QStringLiteral("!"));
             at(r, 0, 9);
             QTest::keyClicks(r, QStringLiteral("pan "));
         },
         {"AAA {skrytý text} BBB pan <Novák>! CCC", "DDD{skryté 2}"}},
        {"Enter between the hidden text and the field, typing at both ends",
         [&](TQXRichText *r) {
             at(r, 0, 0);
             QTest::keyClicks(r, QStringLiteral("1"));
             at(r, 0, 9);
             QTest::keyClick(r, Qt::Key_Return);
             at(r, 1, 10);
             QTest::keyClicks(r, QStringLiteral("2"));
         },
         {"1AAA {skrytý text} BBB", " <Novák> CCC2", "DDD{skryté 2}"}},
        {"Backspace joins the second paragraph, typing in the first",
         [&](TQXRichText *r) {
             at(r, 1, 0);
             QTest::keyClick(r, Qt::Key_Backspace);
             at(r, 0, 1);
             QTest::keyClick(r, Qt::Key_Delete);
             QTest::keyClicks(r, QStringLiteral("b"));
         },
         {"AbA {skrytý text} BBB <Novák> CCCDDD{skryté 2}"}},
        {"a selection across the hidden text is deleted with it",
         [&](TQXRichText *r) {
             at(r, 0, 2);
             QTextCursor c = r->textCursor();
             c.setPosition(c.block().position() + 6, QTextCursor::KeepAnchor);
             r->setTextCursor(c);
             QTest::keyClick(r, Qt::Key_Delete);
             at(r, 0, 11);
             QTest::keyClicks(r, QStringLiteral("+"));
         },
         {"AABB <Novák> +CCC", "DDD{skryté 2}"}},
        {"bold over the hidden text keeps it",
         [&](TQXRichText *r) {
             at(r, 0, 2);
             QTextCursor c = r->textCursor();
             c.setPosition(c.block().position() + 7, QTextCursor::KeepAnchor);
             r->setTextCursor(c);
             QTest::keyClick(r, Qt::Key_B, Qt::ControlModifier);
         },
         {"AA[A {skrytý text} BB]B <Novák> CCC", "DDD{skryté 2}"}},
        {"two lines pasted into the paragraph",
         [&](TQXRichText *r) {
             QApplication::clipboard()->setText(QStringLiteral("x\ny"));
             at(r, 0, 2);
             QTest::keyClick(r, Qt::Key_V, Qt::ControlModifier);
         },
         {"AAx", "yA {skrytý text} BBB <Novák> CCC", "DDD{skryté 2}"}},
    };
    const TWPDocument original = HiddenBetweenDocument();
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        Object.reset(TQXDataClassObject::CreateDCO(&DC_T_POPIS));
        SetText(WriteRtf(original));
        auto form = NewForm();
        form->Rich->setFocus();
        test.edit(form->Rich);
        form->Other->setFocus();

        TWPDocument written;
        ReadRtf(Object->GetRichText("Popis")->GetRtf(), written);
        std::vector<std::string> got;
        for (int32_t i = 0; i < written.CountParagraphs(); ++i)
            got.push_back(Marked(written, *written.Par(i)));
        EXPECT_EQ(got, test.expected);
        EXPECT_EQ(written.Fields, original.Fields);
    }
}

TEST_F(RichTextControlTest, NewParagraphsNeverCarryATag)
{
    SetText("{\\rtf1\\ansi\\pard prvn\\'ed\\par}");
    auto form = NewForm();
    TQXRichText *rich = form->Rich;
    rich->setFocus();
    TQXParTagList &tags = ParTagPopupItemsDesc();
    tags.Items.clear();
    tags.DescCreated = true; // no tag file is read in this test
    testsupport::ScriptedDialogs script;
    script.Form<TFParTagProp>([](TFParTagProp &window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Nová značka odstavce"));
        EXPECT_TRUE(window.NameEdit->text().isEmpty());
        window.NameEdit->setText(QStringLiteral("Úvod"));
        window.OkButton->click();
    });
    rich->ParTagCommand(ParTagNewCommand);
    EXPECT_EQ(script.Unused(), 0u);
    ASSERT_EQ(tags.Items.size(), 1u);
    EXPECT_EQ(tags.Items[0].TagNumber, 1);
    EXPECT_EQ(rich->GetActivePar()->Props.ParId, 1u);
    script.Cancel();
    rich->ParTagCommand(ParTagNewCommand);
    EXPECT_EQ(tags.Items.size(), 1u) << "a cancelled name adds no tag";
    EXPECT_EQ(rich->GetActivePar()->Props.ParId, 1u);

    std::unique_ptr<QMenu> menu(rich->GetParTagPopupItems(nullptr));
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 4); // the tag, none, separator, new
    EXPECT_EQ(items[0]->text(), QStringLiteral("Úvod"));
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_EQ(items[3]->text(), QStringLiteral("Nová značka..."));

    QTest::keyClick(rich, Qt::Key_End);
    QTest::keyClick(rich, Qt::Key_Return);
    QTest::keyClicks(rich, QStringLiteral("druhy"));
    form->Other->setFocus();
    const TWPDocument &stored = ItemDoc(*Object);
    ASSERT_EQ(stored.CountParagraphs(), 2);
    EXPECT_EQ(stored.Par(0)->Props.ParId, 1u);
    EXPECT_EQ(stored.Par(1)->Props.ParId, 0u) << "Enter makes an untagged paragraph";

    rich->setFocus();
    QTextCursor c = rich->textCursor();
    c.movePosition(QTextCursor::Start);
    rich->setTextCursor(c);
    rich->ParTagCommand(0); // "<žádná značka>"
    std::unique_ptr<QMenu> after(rich->GetParTagPopupItems(nullptr));
    EXPECT_FALSE(after->actions()[0]->isChecked());
    EXPECT_TRUE(after->actions()[1]->isChecked());
    tags.Items.clear();
    tags.DescCreated = false;
}

TEST_F(RichTextControlTest, TagNameWindowGivesTheNameOnlyOnOk)
{
    TFParTagProp window;
    TQXString name("před");
    window.Result = &name;
    window.NameEdit->setText(QStringLiteral("Závěr"));
    window.CancelButton->click();
    EXPECT_STREQ(name.ToCharPtr(), "před");
    window.NameEdit->clear();
    window.OkButton->click();
    EXPECT_EQ(window.result(), mrOk);
    EXPECT_STREQ(name.ToCharPtr(), "") << "an empty name is accepted";
    // typed past what the tag file keeps, the name stops there
    QTest::keyClicks(window.NameEdit, QString(600, QLatin1Char('n')));
    window.OkButton->click();
    EXPECT_EQ(name.Length(), ParTagMaxName);
}

} // namespace

namespace {

TEST_F(RichTextControlTest, CtrlMGivesTheWholeTextTheDefaultFont)
{
    SetText("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
            "\\pard\\qc\\f1\\fs40\\cf1 velk\\'e9\\par}");
    auto form = NewForm();
    form->Rich->setFocus();
    QTest::keyClick(form->Rich, Qt::Key_M, Qt::ControlModifier);
    form->Other->setFocus();
    const TWPDocument &doc = ItemDoc(*Object);
    const TWPParagraph &p = *doc.Par(0);
    for (const TWPCharAttr &a : p.Attrs) {
        EXPECT_EQ(doc.FontName(a.FontNr), Globals->DefaultFontName);
        EXPECT_EQ(a.Size, Globals->DefaultFontSize * 2);
        EXPECT_EQ(a.Color, 0);
    }
    EXPECT_EQ(p.Props.Align, TWPAlign::Center) << "Ctrl+M leaves the alignment";
}

// A text whose owner chose its font (Arial 11 here, not the program's default) keeps that font
// when the stored text is empty; a stored text with characters keeps its own.
TEST_F(RichTextControlTest, AnEmptyStoredTextKeepsTheFontTheOwnerChose)
{
    struct TOwnFontForm : TEditForm {
        TOwnFontForm() { Rich->Text().SetDefaultFont("Arial", 11); }
    };
    const struct {
        const char *Rtf;
        const char *Font;
        int Size; // half points of the first paragraph's default or first character
    } cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\pard\\f0\\fs20\\par}", "Arial", 22},
        {"", "Arial", 22},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\pard\\f0\\fs20 text\\par}", "Times New Roman", 20},
    };
    for (const auto &c : cases) {
        SetText(c.Rtf);
        SetNextFormData(Object.get(), nullptr);
        std::unique_ptr<TOwnFontForm> form(CreateForm<TOwnFontForm>());
        const TWPDocument &doc = form->Rich->StoredText().Doc();
        const TWPParagraph &p = *doc.Par(0);
        const TWPCharAttr &a = p.Attrs.empty() ? p.DefaultAttr : p.Attrs.front();
        EXPECT_EQ(doc.FontName(a.FontNr), c.Font) << c.Rtf;
        EXPECT_EQ(a.Size, c.Size) << c.Rtf;
    }
}

TEST_F(RichTextControlTest, UserStoresGoOnTheUndoStackAndComeBack)
{
    SetText("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\pard Prvn\\'ed\\par}");
    TQXUndoStack stack;
    Globals->UndoStack = &stack;
    auto form = NewForm();
    TQXRichText *rich = form->Rich;

    rich->setFocus();
    form->Other->setFocus();
    EXPECT_EQ(stack.UndoCount(), 0) << "a visit without a change records nothing";

    rich->setFocus();
    QTest::keyClick(rich, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(rich, QStringLiteral(" text"));
    form->Other->setFocus();
    ASSERT_GT(stack.UndoCount(), 0);
    EXPECT_STREQ(stack.UndoItem(0).Description, "Změna textového editoru"_cz);
    EXPECT_EQ(ItemDoc(*Object).Par(0)->Text, "Prvn\xED text");

    gHookCalls = 0;
    stack.Undo();
    EXPECT_EQ(ItemDoc(*Object).Par(0)->Text, "Prvn\xED") << "the item holds the text before";
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("První"));
    EXPECT_GE(gHookCalls, 1) << "the restored text is stored as a change";
    stack.Redo();
    EXPECT_EQ(ItemDoc(*Object).Par(0)->Text, "Prvn\xED text");
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("První text"));

    form.reset();
    Globals->UndoStack = nullptr;
}

TEST_F(RichTextControlTest, AltArrowsTurnThePagesOfTheEnclosingPageControl)
{
    TQXForm form;
    auto *pages = new TQXPageControl(&form);
    TQXRichText *texts[3];
    for (int i = 0; i < 3; ++i) {
        auto *page = new QWidget;
        texts[i] = new TQXRichText(page);
        pages->addTab(page, QString::number(i + 1));
    }
    form.resize(400, 300);
    pages->resize(380, 280);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 30000));
    EXPECT_EQ(texts[1]->GetParentPageControl(), pages);

    struct TCase {
        int From;
        Qt::Key Key;
        int To;
        const char *What;
    } cases[] = {
        {0, Qt::Key_Right, 1, "the next page"},
        {1, Qt::Key_Left, 0, "the previous page"},
        {0, Qt::Key_Left, 0, "nothing before the first"},
        {2, Qt::Key_Right, 2, "nothing after the last"},
    };
    for (const TCase &c : cases) {
        pages->setCurrentIndex(c.From);
        texts[c.From]->setFocus();
        const QString before = texts[c.From]->toPlainText();
        QTest::keyClick(texts[c.From], c.Key, Qt::AltModifier);
        EXPECT_EQ(pages->currentIndex(), c.To) << c.What;
        EXPECT_EQ(texts[c.From]->toPlainText(), before) << c.What << ": the editor does not see the key";
        if (c.To != c.From) {
            EXPECT_TRUE(pages->hasFocus()) << c.What;
        }
    }

    TQXRichText alone;
    EXPECT_EQ(alone.GetParentPageControl(), nullptr);
}

TEST_F(RichTextControlTest, LayoutModeChangeRaisesItsEventOnce)
{
    TQXRichText rich;
    int raised = 0;
    rich.OnSetLayoutMode = [&](TQXRichText *) { ++raised; };
    rich.SetLayoutMode(wplayFullLayout);
    rich.SetLayoutMode(wplayFullLayout);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(rich.GetLayoutMode(), wplayFullLayout);
    // the page's text area: A4 less 2 x 1440 twips, within the view's margins
    EXPECT_EQ(rich.lineWrapMode(), QTextEdit::FixedPixelWidth);
    EXPECT_NEAR(rich.lineWrapColumnOrWidth() - 2 * rich.document()->documentMargin(), (11906 - 2 * 1440) / 15.0, 1);
    rich.SetLayoutMode(wplayNormal);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(rich.lineWrapMode(), QTextEdit::WidgetWidth);
}

TEST_F(RichTextControlTest, HeaderAndFooterEndInAnEmptyParagraph)
{
    TQXRichText rich;
    ReadRtf("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\pard T\\'eclo\\par}", rich.Text().Doc());
    rich.RefreshView();
    struct TCase {
        const char *Rtf;
        std::vector<std::string> Texts;
        const char *What;
    } cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\pard\\f1 Z\\'e1hlav\\'ed\\par}",
         {"Z\xE1hlav\xED", ""}, "one paragraph gets an empty one"},
        {"{\\rtf1\\pard A\\par\\pard B\\par}", {"A", "B", ""}, "a last paragraph with text gets one"},
        {"{\\rtf1\\pard A\\par\\pard\\par}", {"A", ""}, "an empty last paragraph is kept as it is"},
    };
    for (const TCase &c : cases) {
        TWPDocument header;
        ReadRtf(c.Rtf, header);
        rich.AssignToHeader(&header);
        const TWPDocument &doc = rich.Text().Doc();
        const auto it = doc.HeaderFooter.find(TWPHeaderKind::HeaderAll);
        ASSERT_NE(it, doc.HeaderFooter.end()) << c.What;
        std::vector<std::string> texts;
        for (const auto &p : it->second)
            texts.push_back(p->Text);
        EXPECT_EQ(texts, c.Texts) << c.What;
        EXPECT_EQ(doc.Par(0)->Text, "T\xECl" "o") << c.What << ": the body stays";
    }
    // the header's font joins the document's table
    TWPDocument courier;
    ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\pard\\f1 K\\par}", courier);
    rich.AssignToFooter(&courier);
    const TWPDocument &doc = rich.Text().Doc();
    const TWPParagraph &k = *doc.HeaderFooter.at(TWPHeaderKind::FooterAll).front();
    EXPECT_EQ(doc.FontName(k.Attrs[0].FontNr), "Courier New");
    rich.AssignToHeader(nullptr);
    EXPECT_EQ(rich.Text().Doc().HeaderFooter.count(TWPHeaderKind::HeaderAll), 0u) << "null: no header";
}

TEST_F(RichTextControlTest, FieldsShowNamesWhileTheItemKeepsTheirValues)
{
    SetText("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\pard Cena: \\par}");
    auto form = NewForm();
    TQXRichText *rich = form->Rich;
    TQXRichTextDoc &text = rich->Text();
    text.SetCPPosition(6);
    text.InsertFieldAtCP(TQXString("Cena"));
    rich->RefreshView();
    rich->OnMailMergeGetText = [](TQXRichText *, const TQXString &name, TQXString &contents) {
        contents = name == TQXString("Cena") ? Utf8ToQX("2 450 000 Kč") : TQXString("?");
    };
    EXPECT_EQ(rich->GetFieldViewMode(), vmNames);
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("Cena: Cena]"));

    rich->SetFieldViewMode(vmValues);
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("Cena: 2 450 000 Kč"));
    rich->SetFieldViewMode(vmNames);
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("Cena: Cena]"));

    rich->setFocus();
    form->Other->setFocus();
    const TWPParagraph &stored = *ItemDoc(*Object).Par(0);
    EXPECT_NE(stored.Text.find("2 450 000 K\xE8"), std::string::npos) << "the item holds the value";
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("Cena: Cena]")) << "the view still shows the name";
    EXPECT_EQ(rich->GetFieldViewMode(), vmNames);
}

// The text of the first merge field of a document, "<none>" without one.
std::string MergeFieldText(const TWPDocument &doc)
{
    for (const auto &p : doc.Paragraphs()) {
        for (size_t i = 0; i < p->Text.size(); ++i) {
            const auto field = doc.Fields.find(p->Attrs[i].Ref);
            if (!(p->Attrs[i].Style & afsFieldStart) || field == doc.Fields.end() ||
                field->second.Kind != TWPFieldKind::Merge)
                continue;
            size_t end = i + 1;
            while (end < p->Text.size() && !(p->Attrs[end].Style & afsFieldEnd))
                ++end;
            return p->Text.substr(i + 1, end - i - 1);
        }
    }
    return "<none>";
}

// The names a field shows are a view of it: switching the view and storing never makes
// them the field's value.
TEST_F(RichTextControlTest, StoresKeepFieldValuesWhateverTheViewShows)
{
    struct TCase {
        const char *What;
        bool Handler;
        const char *Value; // the field's value in every store
    };
    const TCase cases[] = {{"no handler: the loaded value", false, "Praha"}, {"the handler's value", true, "Brno"}};
    TQXUndoStack stack;
    Globals->UndoStack = &stack;
    struct TUndoOff {
        ~TUndoOff() { Globals->UndoStack = nullptr; }
    } undoOff;
    for (const TCase &c : cases) {
        SetText("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\pard M\\'edsto: "
                "{\\field{\\*\\fldinst MERGEFIELD ObecNemovitosti}{\\fldrslt Praha}} a okol\\'ed\\par}");
        auto form = NewForm();
        TQXRichText *rich = form->Rich;
        if (c.Handler)
            rich->OnMailMergeGetText = [](TQXRichText *, const TQXString &name, TQXString &contents) {
                contents = name == TQXString("ObecNemovitosti") ? TQXString("Brno") : TQXString("?");
            };
        ASSERT_EQ(rich->GetFieldViewMode(), vmNames);
        EXPECT_EQ(rich->toPlainText(), QStringLiteral("Místo: ObecNemovitosti] a okolí")) << c.What;
        auto store = [&](const char *when) {
            rich->setFocus();
            form->Other->setFocus();
            TWPDocument written;
            ReadRtf(Object->GetRichText("Popis")->GetRtf(), written);
            EXPECT_EQ(MergeFieldText(written), c.Value) << c.What << ", " << when;
            EXPECT_NE(written.Par(0)->Text.find("M\xEDsto: "), std::string::npos) << c.What << ", " << when;
        };
        store("names");
        rich->SetFieldViewMode(vmValues);
        EXPECT_EQ(rich->toPlainText(), QString::fromUtf8("Místo: ") + QString::fromUtf8(c.Value) + QString::fromUtf8(" a okolí")) << c.What;
        store("values");
        rich->SetFieldViewMode(vmNames);
        EXPECT_EQ(rich->toPlainText(), QStringLiteral("Místo: ObecNemovitosti] a okolí")) << c.What;
        store("names again");
        const int32_t undos = stack.UndoCount();
        store("names, a visit without a change");
        EXPECT_EQ(stack.UndoCount(), undos) << c.What << ": the names shown are no change of the text";
        EXPECT_EQ(MergeFieldText(rich->Text().Doc()), c.Value) << c.What << ": the control's own text";

        // typing in names view, on both sides of the field, leaves the field's value alone
        rich->setFocus();
        rich->moveCursor(QTextCursor::End);
        QTest::keyClicks(rich, QStringLiteral(" a dal"));
        rich->moveCursor(QTextCursor::Start);
        QTest::keyClicks(rich, QStringLiteral("Nove "));
        EXPECT_EQ(rich->toPlainText(), QStringLiteral("Nove Místo: ObecNemovitosti] a okolí a dal")) << c.What;
        store("names, typed");
        // a selection behind the field is the same text in the document
        QTextCursor okoli = rich->document()->find(QStringLiteral("okolí"));
        ASSERT_FALSE(okoli.isNull());
        rich->setTextCursor(okoli);
        int32_t start = 0, length = 0;
        rich->GetModelSelection(start, length);
        const TWPParagraph &par = *rich->StoredText().Doc().Par(0);
        EXPECT_EQ(par.Text.substr(static_cast<size_t>(start), static_cast<size_t>(length)), "okol\xED") << c.What;
        rich->SetFieldViewMode(vmValues);
        EXPECT_EQ(rich->toPlainText(), QString::fromUtf8("Nove Místo: ") + QString::fromUtf8(c.Value) + QString::fromUtf8(" a okolí a dal")) << c.What;
    }
}

// Hidden text shown protected (the template commands of an editing frame): the cursor steps
// over it, typing, Delete, Backspace, Ctrl+Backspace, cutting and pasting never change it, on
// the screen or in the RTF written back, which holds it as it was read.
TEST_F(RichTextControlTest, ShownProtectedHiddenTextOutlivesTheEditsAroundIt)
{
    // shown: "AAA skrytý text BBB Jmen] CCC" (the command at 4..14) and "DDD skryté 2"
    auto select = [](TQXRichText *rich, int from, int to) {
        QTextCursor c(rich->document()->firstBlock());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        rich->setTextCursor(c);
    };
    const std::string kRest = " BBB <Novák> CCC";
    struct Case {
        const char *name;
        std::function<void(TQXRichText *)> edit;
        std::string expected;
    } cases[] = {
        {"Backspace after the command steps over it, the next one takes the blank before",
         [&](TQXRichText *r) {
             select(r, 15, 15);
             QTest::keyClick(r, Qt::Key_Backspace);
             EXPECT_EQ(r->textCursor().position(), 4);
             QTest::keyClick(r, Qt::Key_Backspace);
         },
         "AAA{skrytý text}" + kRest},
        {"Delete before the command steps over it",
         [&](TQXRichText *r) {
             select(r, 4, 4);
             QTest::keyClick(r, Qt::Key_Delete);
             QTest::keyClick(r, Qt::Key_Delete);
         },
         "AAA {skrytý text}BBB <Novák> CCC"},
        {"typed right after the command, not part of it",
         [&](TQXRichText *r) {
             select(r, 15, 15);
             QTest::keyClicks(r, QStringLiteral("Y"));
         },
         "AAA {skrytý text}Y" + kRest},
        {"a click into the command puts the cursor at its end",
         [&](TQXRichText *r) {
             select(r, 0, 0);
             select(r, 8, 8);
             EXPECT_EQ(r->textCursor().position(), 15);
             QTest::keyClicks(r, QStringLiteral("Q"));
         },
         "AAA {skrytý text}Q" + kRest},
        {"a selection across the command deleted",
         [&](TQXRichText *r) {
             select(r, 2, 17);
             QTest::keyClick(r, Qt::Key_Delete);
         },
         "AA{skrytý text}BB <Novák> CCC"},
        {"a selection across the command typed over",
         [&](TQXRichText *r) {
             select(r, 2, 17);
             QTest::keyClicks(r, QStringLiteral("Z"));
         },
         "AAZ{skrytý text}BB <Novák> CCC"},
        {"a selection across the command cut",
         [&](TQXRichText *r) {
             select(r, 2, 17);
             QTest::keyClick(r, Qt::Key_X, Qt::ControlModifier);
             // the whole selection went to the clipboard
             EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("A skrytý text B"));
         },
         "AA{skrytý text}BB <Novák> CCC"},
        {"a selection across the command cut from the menu",
         [&](TQXRichText *r) {
             select(r, 2, 17);
             r->Cut();
         },
         "AA{skrytý text}BB <Novák> CCC"},
        {"pasted over a selection across the command",
         [&](TQXRichText *r) {
             QApplication::clipboard()->setText(QStringLiteral("P"));
             select(r, 2, 17);
             r->paste();
         },
         "AAP{skrytý text}BB <Novák> CCC"},
        {"Ctrl+Backspace after a blank behind the command takes the blank only",
         [&](TQXRichText *r) {
             select(r, 16, 16);
             QTest::keyClick(r, Qt::Key_Backspace, Qt::ControlModifier);
         },
         "AAA {skrytý text}BBB <Novák> CCC"},
    };
    const TWPDocument original = HiddenBetweenDocument();
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        Object.reset(TQXDataClassObject::CreateDCO(&DC_T_POPIS));
        SetText(WriteRtf(original));
        auto form = NewForm();
        TQXRichText *rich = form->Rich;
        // a paste may reset the whole text to the configured font; the command's own
        // characters are what is watched here
        rich->ResetFontInRTFMode = rfNever;
        TWPHiddenTextAttr attr;
        attr.Background = 0xFFE793;
        attr.Protected = true;
        rich->SetHiddenTextAttr(attr);
        rich->SetViewOptions(wpShowInvisibleText);
        ASSERT_EQ(rich->document()->firstBlock().text(), QStringLiteral("AAA skrytý text BBB Jmen] CCC"));
        rich->setFocus();
        test.edit(rich);
        // on the screen too, not only in what is stored
        EXPECT_TRUE(rich->toPlainText().contains(QString::fromUtf8("skrytý text"))) << rich->toPlainText().toStdString();
        form->Other->setFocus();

        TWPDocument written;
        ReadRtf(Object->GetRichText("Popis")->GetRtf(), written);
        ASSERT_EQ(written.CountParagraphs(), 2);
        EXPECT_EQ(Marked(written, *written.Par(0)), test.expected);
        EXPECT_EQ(Marked(written, *written.Par(1)), "DDD{skryté 2}");
        // the command's characters come back exactly as they were
        EXPECT_EQ(written.Par(0)->Attrs[written.Par(0)->Text.find("skryt")], original.Par(0)->Attrs[4]);

        // the option off leaves the commands out of the view again, not out of the text
        rich->SetViewOptions(0);
        EXPECT_FALSE(rich->toPlainText().contains(QStringLiteral("skryt")));
        EXPECT_EQ(Marked(rich->Text().Doc(), *rich->Text().Doc().Par(0)), test.expected);
    }
}

// An untouched text with its commands shown writes back the RTF it was loaded from.
TEST_F(RichTextControlTest, ShownHiddenTextKeepsTheRtfByteForByte)
{
    const std::string rtf = WriteRtf(HiddenBetweenDocument());
    for (const bool protect : {false, true}) {
        Object.reset(TQXDataClassObject::CreateDCO(&DC_T_POPIS));
        SetText(rtf);
        auto form = NewForm();
        TQXRichText *rich = form->Rich;
        TWPHiddenTextAttr attr;
        attr.UnderlineColor = 0xFF00FF;
        attr.Protected = protect;
        attr.Hidden = false;
        rich->SetHiddenTextAttr(attr);
        ASSERT_TRUE(rich->toPlainText().contains(QStringLiteral("skrytý text")));
        // typed and taken away again: the paragraph is merged from the view
        rich->setFocus();
        QTextCursor c(rich->document()->lastBlock());
        c.movePosition(QTextCursor::EndOfBlock);
        rich->setTextCursor(c);
        QTest::keyClicks(rich, QStringLiteral("x"));
        QTest::keyClick(rich, Qt::Key_Backspace);
        QTest::keyClick(rich, Qt::Key_Home);
        QTest::keyClicks(rich, QStringLiteral("y"));
        QTest::keyClick(rich, Qt::Key_Backspace);
        form->Other->setFocus();
        EXPECT_EQ(Object->GetRichText("Popis")->GetRtf(), rtf) << protect;
    }
}

// Rows of an image holding a horizontal line: a run of 80 or more pixels of one colour
// that is not white.
int HorizontalLines(const QImage &image)
{
    int lines = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        QRgb last = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y) | 0xFF000000;
            run = px != 0xFFFFFFFF && px == last ? run + 1 : 1;
            last = px;
            if (px != 0xFFFFFFFF && run == 80) {
                ++lines;
                break;
            }
        }
    }
    return lines;
}

// A table without borders gets grey grid lines on the screen with the option, none without
// it, and never on a printed page.
TEST_F(RichTextControlTest, GridLinesShowBorderlessTablesOnTheScreenOnly)
{
    SetText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\trowd\\cellx2500\\cellx5000\\pard\\intbl a\\cell b\\cell\\row"
            "\\trowd\\cellx2500\\cellx5000\\pard\\intbl c\\cell d\\cell\\row\\pard po\\par}");
    auto form = NewForm();
    TQXRichText *rich = form->Rich;
    auto shown = [&] {
        QCoreApplication::processEvents();
        return HorizontalLines(rich->viewport()->grab().toImage());
    };
    EXPECT_EQ(shown(), 0);
    rich->SetViewOptions(wpShowGridlines);
    const int lines = shown();
    EXPECT_GE(lines, 3) << "above, between and below the rows";
    const QImage withGrid = rich->viewport()->grab().toImage();
    bool grey = false;
    for (int y = 0; y < withGrid.height() && !grey; ++y)
        for (int x = 0; x < withGrid.width() && !grey; ++x)
            grey = (withGrid.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0;
    EXPECT_TRUE(grey);
    rich->SetViewOptions(0);
    EXPECT_EQ(shown(), 0);

    // the page painted for print and PDF from the text the control holds with the option on
    rich->SetViewOptions(wpShowGridlines);
    const TWPPageLayout layout(rich->Text().Doc());
    QImage page(int(layout.PageSetup(1).Width / 15), int(layout.PageSetup(1).Height / 15), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(1.0 / 15, 1.0 / 15);
    layout.PaintPage(painter, 1);
    painter.end();
    EXPECT_EQ(HorizontalLines(page), 0);
}

// A new table from the table window is drawn in the view (its half-point border too), the
// caret goes into its first cell, and what is typed into the cells is stored in them.
TEST_F(RichTextControlTest, NewTableIsShownAndItsCellsTakeTheTyping)
{
    SetText("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\pard P\\'f8ed tabulkou\\par}");
    auto form = NewForm();
    TQXRichText *rich = form->Rich;
    rich->setFocus();
    {
        TFTableDlg window(rich);
        window.ColumnsEdit->setValue(2);
        window.RowsEdit->setValue(2);
        window.OkButton->click();
    }
    QCoreApplication::processEvents();
    EXPECT_GE(HorizontalLines(rich->viewport()->grab().toImage()), 3) << "above, between and below the rows";
    QTextTable *table = rich->textCursor().currentTable();
    ASSERT_NE(table, nullptr) << "the caret in the new table";
    EXPECT_EQ(table->cellAt(rich->textCursor()).row(), 0);
    EXPECT_EQ(table->cellAt(rich->textCursor()).column(), 0);
    QTest::keyClicks(rich, QStringLiteral("a1"));
    rich->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
    QTest::keyClicks(rich, QStringLiteral("b2"));
    // Ctrl+Z takes the typing back, then the table
    const TWPDocument typed = rich->Text().Doc();
    QTest::keyClick(rich, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(rich, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(rich, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rich->Text().CountParagraphs(), 1) << "the table is undone";
    while (rich->Redo())
        ;
    EXPECT_TRUE(rich->Text().Doc() == typed);
    form->Other->setFocus();

    TWPDocument reread;
    ReadRtf(WriteRtf(ItemDoc(*Object)), reread);
    for (const TWPDocument *doc : {&ItemDoc(*Object), &reread}) {
        ASSERT_EQ(doc->CountParagraphs(), 5);
        EXPECT_EQ(doc->Par(0)->Text, W("Před tabulkou"));
        EXPECT_FALSE(doc->Par(0)->HasCell);
        const char *cells[] = {"a1", "", "", "b2"};
        for (int i = 0; i < 4; ++i) {
            const TWPParagraph &cell = *doc->Par(1 + i);
            EXPECT_EQ(cell.Text, cells[i]) << i;
            EXPECT_TRUE(cell.HasCell) << i;
            EXPECT_EQ(cell.Cell.Row, i / 2) << i;
            EXPECT_EQ(cell.Cell.Column, i % 2) << i;
        }
        // typed in the font of the paragraph the table was made after
        ASSERT_FALSE(doc->Par(1)->Attrs.empty());
        EXPECT_EQ(doc->FontName(doc->Par(1)->Attrs[0].FontNr), doc->FontName(doc->Par(0)->Attrs[0].FontNr));
        EXPECT_EQ(doc->Par(1)->Attrs[0].Size, doc->Par(0)->Attrs[0].Size);
    }
}

// A paragraph border shows on the screen: one box around paragraphs in a row with the same
// border, a line between them only when the border asks for it.
TEST_F(RichTextControlTest, ParagraphBordersAreDrawnOnTheScreen)
{
    SetText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard jedna\\par dva\\par\\pard\\qc konec\\par}");
    auto form = NewForm();
    TQXRichText *rich = form->Rich;
    const struct {
        uint8_t Sides;
        int Lines; // rows of the screen with a long line
    } cases[] = {
        {0, 0},
        {brdTop | brdBottom | brdLeft | brdRight, 2},
        {brdTop | brdBottom | brdLeft | brdRight | brdBetween, 3},
        {brdBottom, 1},
    };
    for (const auto &c : cases) {
        TWPDocument &doc = rich->Text().Doc();
        for (int32_t i : {0, 1}) {
            doc.Par(i)->Props.Border.Sides = c.Sides;
            doc.Par(i)->Props.Border.Width = 15;
        }
        rich->RefreshView();
        QCoreApplication::processEvents();
        EXPECT_EQ(HorizontalLines(rich->viewport()->grab().toImage()), c.Lines) << int(c.Sides);
    }
}

// In page layout a right tab stop at the right margin (a contents line's page number) keeps
// its text on the line, as on the printed page.
TEST_F(RichTextControlTest, RightTabAtTheMarginStaysOnItsLineInPageLayout)
{
    SetText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw11906\\margl1417\\margr1417"
            "\\pard\\tqr\\tldot\\tx9072\\f0\\fs24 \\'davod\\tab 3\\par}");
    auto form = NewForm();
    TQXRichText *rich = form->Rich;
    rich->SetLayoutMode(wplayFullLayout);
    QCoreApplication::processEvents();
    const QTextBlock first = rich->document()->begin();
    ASSERT_TRUE(first.layout());
    EXPECT_EQ(first.layout()->lineCount(), 1);
}

// Tab leaders are filled on the screen as on the page: in each line's band the widest blank
// stretch between the text and the stop is a dot's gap with a leader, the whole gap without.
// Stops count from the margin, also in an indented paragraph.
TEST_F(RichTextControlTest, TabLeadersAreDrawnOnTheScreen)
{
    const struct {
        const char *Rtf;
        bool Filled;
        char Stop; // the text after the tab: ends at a right stop, starts at a left one
    } cases[] = {
        {"\\pard\\tqr\\tldot\\tx3000 Obsah\\tab 3\\par", true, 'r'},
        {"\\pard\\tx3000 Obsah\\tab 3\\par", false, 'l'},
        {"\\pard\\tlul\\tx3000 Podpis\\tab\\par", true, 0},
        {"\\pard\\li720\\tlhyph\\tx3000 Odsazeno\\tab 4\\par", true, 'l'},
        {"\\trowd\\cellx4200\\pard\\intbl\\tldot\\tx3000 Bunka\\tab 5\\cell\\row", true, 'l'},
    };
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
    for (const auto &c : cases)
        rtf += c.Rtf;
    SetText(rtf + "\\pard konec\\par}");
    auto form = NewForm();
    TQXRichText *rich = form->Rich;
    QCoreApplication::processEvents();
    const QImage shot = rich->viewport()->grab().toImage();
    QTextBlock b = rich->document()->begin();
    for (const auto &c : cases) {
        while (b.isValid() && !b.text().contains(QLatin1Char('\t')))
            b = b.next();
        ASSERT_TRUE(b.isValid()) << c.Rtf;
        const QRectF r = rich->document()->documentLayout()->blockBoundingRect(b);
        const int left = static_cast<int>(r.left()), stop = left + 200; // 3000 twips
        ASSERT_LT(stop + 10, shot.width());
        std::vector<bool> inked(static_cast<size_t>(shot.width()), false);
        for (int y = static_cast<int>(r.top()); y < static_cast<int>(r.bottom()) && y < shot.height(); ++y)
            for (int x = left; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 160)
                    inked[size_t(x)] = true;
        const int first = static_cast<int>(std::find(inked.begin() + left, inked.end(), true) - inked.begin());
        int widest = 0, run = 0;
        for (int x = first; x < stop - 5; ++x) {
            run = inked[size_t(x)] ? 0 : run + 1;
            widest = std::max(widest, run);
        }
        if (c.Filled)
            EXPECT_LT(widest, 15) << c.Rtf;
        else
            EXPECT_GT(widest, 100) << c.Rtf;
        // where the text after the tab starts or ends
        const QTextLine line = b.layout()->lineAt(0);
        const int tab = static_cast<int>(b.text().indexOf(QLatin1Char('\t')));
        if (c.Stop == 'l') {
            EXPECT_NEAR(r.left() + line.cursorToX(tab + 1), stop, 1.5) << c.Rtf;
        }
        if (c.Stop == 'r') {
            EXPECT_NEAR(r.left() + line.cursorToX(static_cast<int>(b.text().size())), stop, 1.5) << c.Rtf;
        }
        b = b.next();
    }
}

// One long paragraph opens in the shown control and shows its text: the view was laid out
// for the 1440-dpi bridge device first, where such a paragraph is fifteen times as tall, and
// Qt's layout ran for minutes over it.
TEST_F(RichTextControlTest, OneLongParagraphOpensInTheShownControl)
{
    const struct {
        const char *What;
        const char *Piece;
        int Count;
    } cases[] = {
        {"words", "slovo ", 35000},
        {"tabs", "abc\t", 70000},
    };
    for (const auto &c : cases) {
        std::string text;
        for (int i = 0; i < c.Count; ++i)
            text += c.Piece;
        TWPDocument &doc = ItemDoc(*Object);
        doc.Paragraphs().clear();
        auto p = std::make_unique<TWPParagraph>();
        p->Append(text, TWPCharAttr());
        doc.Paragraphs().push_back(std::move(p));
        auto form = NewForm();
        TQXRichText *rich = form->Rich;
        {
            // a second or two of work here; the hang took minutes
            THangGuard guard(std::chrono::seconds(240), c.What);
            rich->GetData();
            QCoreApplication::processEvents();
        }
        const QTextBlock b = rich->document()->firstBlock();
        EXPECT_EQ(rich->document()->blockCount(), 1) << c.What;
        EXPECT_EQ(b.text(), QString::fromLatin1(text.c_str())) << c.What;
        ASSERT_TRUE(b.layout()) << c.What;
        EXPECT_GT(b.layout()->lineCount(), 100) << c.What << ": laid out in the control's width";
        EXPECT_GT(rich->document()->documentLayout()->documentSize().height(), rich->viewport()->height()) << c.What;
    }
}

// A long table opens at once: the control shows its first rows and lays the rest out in steps
// while events go on, where it used to lay out the whole table before it answered (126 s for
// 30 000 rows). Each part is a table of its own, and the typing in a cell of a later part is
// stored in that cell.
TEST_F(RichTextControlTest, LongTableShowsItsFirstRowsAndIsLaidOutInSteps)
{
    constexpr int kRows = 3000;
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
    for (int row = 0; row < kRows; ++row)
        rtf += "\\trowd\\cellx2000\\cellx4000\\intbl r" + std::to_string(row) + "\\cell plocha\\cell\\row";
    SetText(rtf + "\\pard konec\\par}");
    auto form = NewForm();
    TQXRichText *rich = form->Rich;
    rich->GetData();
    const QTextDocument *doc = rich->document();
    const QTextBlock last = doc->lastBlock();
    ASSERT_EQ(last.text(), QStringLiteral("konec"));
    EXPECT_GT(doc->firstBlock().next().layout()->lineCount(), 0) << "the first row is shown";
    EXPECT_EQ(last.layout()->lineCount(), 0) << "the end waits for its step";
    {
        THangGuard guard(std::chrono::seconds(120), "the layout in steps");
        while (last.layout()->lineCount() == 0)
            QTest::qWait(10);
    }

    QTextCursor c = doc->find(QStringLiteral("r2500"));
    ASSERT_FALSE(c.isNull());
    ASSERT_NE(c.currentTable(), nullptr);
    EXPECT_LT(c.currentTable()->rows(), kRows) << "a part of the table";
    c.movePosition(QTextCursor::EndOfBlock);
    rich->setFocus();
    rich->setTextCursor(c);
    QTest::keyClicks(rich, QStringLiteral("x"));
    form->Other->setFocus();
    const TWPDocument &stored = ItemDoc(*Object);
    ASSERT_EQ(stored.CountParagraphs(), 2 * kRows + 1);
    const TWPParagraph &cell = *stored.Par(2 * 2500);
    EXPECT_EQ(cell.Text, "r2500x");
    EXPECT_TRUE(cell.HasCell);
    EXPECT_EQ(cell.Cell.Row, 2500);
    EXPECT_EQ(cell.Cell.TableNr, stored.Par(0)->Cell.TableNr) << "one table in the text";
}


// Qt shows what is typed below a table that ends the text in a block of its own whose format
// names no font: the text was stored at 1 pt without a font ("\pard\plain\fs2 Text pod
// tabulkou") and came back as specks a pixel high. It takes the text's font (here a text
// document's Times New Roman 12 pt, not the program's default), in the file and on the screen.
TEST_F(RichTextControlTest, TextTypedBelowANewTableTakesTheTextsFont)
{
    auto form = NewForm();
    TQXRichText *rich = form->Rich;
    TWPDocument &doc = rich->Text().Doc();
    TWPCharAttr font;
    font.FontNr = static_cast<uint8_t>(doc.FontNr("Times New Roman"));
    font.Size = 24;
    doc.Par(0)->DefaultAttr = font;
    doc.Par(0)->Append("Text", font);
    InsertTable(doc, 0, 2, 2, 4000); // as "Vytvořit tabulku" makes it
    rich->RefreshView();
    rich->setFocus();
    rich->moveCursor(QTextCursor::End);
    ASSERT_EQ(rich->textCursor().currentTable(), nullptr) << "below the table";
    QTest::keyClicks(rich, QStringLiteral("Text pod tabulkou"));
    form->Other->setFocus();

    const TWPDocument &stored = ItemDoc(*Object);
    const TWPParagraph &below = *stored.Par(stored.CountParagraphs() - 1);
    ASSERT_EQ(below.Text, "Text pod tabulkou");
    EXPECT_FALSE(below.HasCell);
    for (const TWPCharAttr *a : {&below.Attrs[0], &below.Attrs[below.Text.size() - 1], &below.DefaultAttr}) {
        EXPECT_EQ(a->Size, font.Size);
        EXPECT_EQ(stored.FontName(a->FontNr), "Times New Roman");
    }
    TWPDocument back;
    ReadRtf(WriteRtf(stored), back);
    const TWPParagraph &reopened = *back.Par(back.CountParagraphs() - 1);
    EXPECT_EQ(reopened.Attrs[0].Size, font.Size) << "not 1 pt after reopening";
    EXPECT_EQ(back.FontName(reopened.Attrs[0].FontNr), "Times New Roman");

    // the shown line is as high as a line of the text before the table
    const QTextBlock first = rich->document()->firstBlock();
    const QTextBlock typed = rich->document()->lastBlock();
    ASSERT_EQ(typed.text(), QStringLiteral("Text pod tabulkou"));
    rich->document()->documentLayout()->blockBoundingRect(typed);
    ASSERT_GT(typed.layout()->lineCount(), 0);
    EXPECT_NEAR(typed.layout()->lineAt(0).height(), first.layout()->lineAt(0).height(), 0.5);
}

// A picture that cannot be decoded was left out of the view, and typing in its paragraph then
// dropped it from the text. It shows the photo slots' placeholder and stays, bytes and all.
TEST_F(RichTextControlTest, APictureThatCannotBeDecodedStaysAndShowsThePlaceholder)
{
    const struct {
        const char *What;
        const char *Picture; // the \pict group's type and bytes
    } cases[] = {
        {"a PNG cut after its signature", "\\pngblip 89504e470d0a1a0a"},
        {"not a picture at all", "\\jpegblip 00112233445566778899"},
    };
    const QImage placeholder = WPPicturePlaceholder();
    for (const auto &c : cases) {
        SetText(std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard p\\'f8ed {\\pict\\picwgoal1440\\pichgoal1080") +
                c.Picture + "} za\\par}");
        const TWPDocument loaded = ItemDoc(*Object);
        ASSERT_EQ(loaded.Objects.size(), 1u) << c.What;
        auto form = NewForm();
        TQXRichText *rich = form->Rich;
        const QTextBlock b = rich->document()->firstBlock();
        ASSERT_EQ(b.text().size(), 9) << c.What << ": the picture is a character of the view";
        QTextCursor at(b);
        at.setPosition(b.position() + 6); // the format of the character before
        ASSERT_TRUE(at.charFormat().isImageFormat()) << c.What;
        const QImage shown =
            rich->document()->resource(QTextDocument::ImageResource, QUrl(at.charFormat().toImageFormat().name())).value<QImage>();
        EXPECT_EQ(shown, placeholder) << c.What;

        rich->setFocus();
        rich->moveCursor(QTextCursor::End);
        QTest::keyClicks(rich, QStringLiteral("kem"));
        form->Other->setFocus();
        const TWPDocument &stored = ItemDoc(*Object);
        ASSERT_EQ(stored.Par(0)->Text.size(), 12u) << c.What;
        const TWPCharAttr &object = stored.Par(0)->Attrs[5];
        ASSERT_TRUE(object.Style & afsIsObject) << c.What << ": kept when its paragraph is typed into";
        ASSERT_EQ(stored.Objects.count(object.Ref), 1u) << c.What;
        EXPECT_EQ(stored.Objects.at(object.Ref).Data, loaded.Objects.begin()->second.Data) << c.What;
    }
}

// Megabytes of plain text pasted into the text is taken whole, paragraph for paragraph, in one long
// paragraph and in many short lines alike; the window used to run for minutes over it.
TEST_F(RichTextControlTest, MegabytesOfPlainTextPasteWhole)
{
    constexpr size_t kSize = 2 * 1024 * 1024;
    const struct {
        const char *What;
        const char *Piece;
        const char *LineEnd; // nullptr: one paragraph
    } cases[] = {
        {"one long paragraph", "slovo ", nullptr},
        {"many short lines", "radek s par slovy", "\n"}, // fewer than a text's 100 000 paragraphs
        {"lines of a letter", "Oceňovaná stavba stojí na pozemku parc. č. 1234/5 v obci.", "\n"},
    };
    for (const auto &c : cases) {
        SetText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard zac\\par\\pard konec\\par}");
        auto form = NewForm();
        TQXRichText *rich = form->Rich;
        rich->GetData();
        rich->setFocus();
        QTextCursor at(rich->document());
        at.setPosition(2); // "za|c"
        rich->setTextCursor(at);

        const QString piece = QString::fromUtf8(c.Piece);
        QStringList lines;
        QString text;
        text.reserve(static_cast<qsizetype>(kSize + 100));
        size_t bytes = 0;
        while (bytes < kSize) {
            const QString line = c.LineEnd ? piece + QString::number(lines.size()) : piece;
            if (c.LineEnd) {
                if (!lines.isEmpty())
                    text += QLatin1Char('\n');
                lines.append(line);
            }
            text += line;
            bytes += static_cast<size_t>(line.toUtf8().size()) + 1;
        }
        if (!c.LineEnd)
            lines.append(text);
        QApplication::clipboard()->setText(text);
        {
            // about fifteen seconds under the sanitizer; the hang took minutes
            THangGuard guard(std::chrono::seconds(240), c.What);
            rich->paste();
            QCoreApplication::processEvents();
            form->Other->setFocus();
        }
        const TWPDocument &stored = ItemDoc(*Object);
        auto shown = [&stored](qsizetype i) { return ToQString(stored.Par(static_cast<int>(i))->Text.c_str()); };
        const qsizetype n = lines.size();
        ASSERT_EQ(stored.CountParagraphs(), n + 1) << c.What;
        lines.front().prepend(QStringLiteral("za"));
        lines.back().append(QStringLiteral("c"));
        for (qsizetype i = 0; i < n; ++i)
            if (shown(i) != lines[i]) {
                ADD_FAILURE() << c.What << ": paragraph " << i << " is " << shown(i).left(80).toStdString();
                break;
            }
        EXPECT_EQ(shown(n), QStringLiteral("konec")) << c.What;
    }
}

// A text field takes no more paragraphs than a text may hold and says so: 10 MB of short lines
// made 815 000 paragraphs and minutes of layout. The text stays as it was.
TEST_F(RichTextControlTest, AFieldRefusesAPasteOfMoreParagraphsThanATextMayHold)
{
    std::vector<std::string> said;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned flags) {
        said.push_back(ToQString(text).toStdString());
        return QXDefaultButton(flags);
    });
    SetText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard zac\\par\\pard konec\\par}");
    auto form = NewForm();
    TQXRichText *rich = form->Rich;
    rich->setFocus();
    QTextCursor at(rich->document());
    at.setPosition(2);
    rich->setTextCursor(at);
    QString lines;
    for (size_t i = 0; i < WPMaxParagraphs; ++i)
        lines += QStringLiteral("r\n");
    QApplication::clipboard()->setText(lines);
    rich->paste();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "Text může mít nejvýše 100 000 odstavců; vložený text se do něj nevejde.");
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("zac\nkonec"));
    form->Other->setFocus();
    EXPECT_EQ(ItemDoc(*Object).CountParagraphs(), 2);
}

// A paste builds the view from the text once, also when the text then takes the default font:
// each build of a view of megabytes of short lines took a minute under the sanitizer.
TEST_F(RichTextControlTest, PasteBuildsTheViewOnce)
{
    const struct {
        const char *What;
        TQXResetFontMode Reset;
        const char *Clip;
    } cases[] = {
        {"reset to the default font", rfAutomatic, "prvni\ndruhy\ntreti"},
        {"own fonts kept", rfNever, "prvni\ndruhy\ntreti"},
        {"one line, reset", rfAutomatic, "slovo"},
    };
    for (const auto &c : cases) {
        SetText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard zac\\par\\pard konec\\par}");
        auto form = NewForm();
        TQXRichText *rich = form->Rich;
        rich->ResetFontInRTFMode = c.Reset;
        rich->GetData();
        rich->setFocus();
        QTextCursor at(rich->document());
        at.setPosition(2);
        rich->setTextCursor(at);
        QApplication::clipboard()->setText(QString::fromUtf8(c.Clip));
        const int before = rich->ViewBuilds();
        rich->paste();
        QCoreApplication::processEvents();
        form->Other->setFocus();
        EXPECT_LE(rich->ViewBuilds() - before, 1) << c.What;
        const TWPDocument &stored = ItemDoc(*Object);
        std::string text;
        for (int32_t i = 0; i < stored.CountParagraphs(); ++i)
            text += (i ? "\n" : "") + stored.Par(i)->Text;
        EXPECT_EQ(text, "za" + std::string(c.Clip) + "c\nkonec") << c.What;
    }
}

// A table cell takes a paste up to its bound and says why it refuses more: 10 MB pasted into a
// narrow cell froze the window in Qt's layout of the cell.
TEST_F(RichTextControlTest, ATableCellRefusesAPasteBeyondItsBoundAndSaysWhy)
{
    std::vector<std::string> said;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned flags) {
        said.push_back(ToQString(text).toStdString());
        return QXDefaultButton(flags);
    });
    const std::string table = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\trowd\\cellx300\\cellx4000\\intbl ab\\cell "
                              "cd\\cell\\row\\pard konec\\par}";
    const QString huge = QString(kTableCellTextLimit, QLatin1Char('x'));
    const struct {
        const char *What;
        std::string Rtf;
        int At; // the caret
        QString Clip;
        bool Refused;
    } cases[] = {
        {"a word into the cell", table, 1, QStringLiteral("slovo"), false},
        {"more than the cell takes", table, 1, huge, true},
        {"as much outside a table", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard zac\\par}", 1, huge, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        said.clear();
        SetText(c.Rtf.c_str());
        auto form = NewForm();
        TQXRichText *rich = form->Rich;
        rich->GetData();
        rich->setFocus();
        QTextCursor at(rich->document());
        at.setPosition(c.At + (c.Rtf == table ? 1 : 0)); // past the table's own first position
        rich->setTextCursor(at);
        ASSERT_EQ(rich->textCursor().currentTable() != nullptr, c.Rtf == table);
        const qsizetype before = rich->document()->characterCount();
        QApplication::clipboard()->setText(c.Clip);
        rich->paste();
        QCoreApplication::processEvents();
        EXPECT_EQ(said.size(), c.Refused ? 1u : 0u);
        if (c.Refused)
            EXPECT_EQ(rich->document()->characterCount(), before);
        else
            EXPECT_EQ(rich->document()->characterCount(), before + c.Clip.size());
    }
}

// Qt breaks a word longer than its line by looking for the word's end again on every line: a
// megabyte of letters without a space, pasted or opened, ran for minutes. A text with such a word
// breaks its lines anywhere; a text of words keeps breaking between them.
TEST_F(RichTextControlTest, ARunawayWordIsLaidOutInALinesTime)
{
    const QString word(1000000, QLatin1Char('a'));
    const QString words = QStringLiteral("slovo ").repeated(200000);
    const struct {
        const char *What;
        const QString &Text;
        bool Paste;
        QTextOption::WrapMode Wrap;
    } cases[] = {
        {"a megabyte word pasted", word, true, QTextOption::WrapAnywhere},
        {"a megabyte word opened", word, false, QTextOption::WrapAnywhere},
        {"a megabyte of words pasted", words, true, QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Paste) {
            SetText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard \\par}");
        } else {
            TWPDocument &doc = ItemDoc(*Object);
            doc.Paragraphs().clear();
            auto p = std::make_unique<TWPParagraph>();
            p->Append(c.Text.toStdString(), TWPCharAttr());
            doc.Paragraphs().push_back(std::move(p));
        }
        auto form = NewForm();
        TQXRichText *rich = form->Rich;
        {
            // a second or two; the word's layout took minutes
            THangGuard guard(std::chrono::seconds(120), c.What);
            rich->GetData();
            rich->setFocus();
            if (c.Paste) {
                QApplication::clipboard()->setText(c.Text);
                rich->paste();
            }
            QCoreApplication::processEvents();
        }
        const QTextBlock b = rich->document()->firstBlock();
        ASSERT_EQ(b.length(), c.Text.size() + 1);
        EXPECT_GT(b.layout()->lineCount(), 100);
        EXPECT_EQ(rich->document()->defaultTextOption().wrapMode(), c.Wrap);
    }
}

// Qt never finishes laying out a paragraph whose lines reach 8 388 607 pixels down. One long
// paragraph in a window a few pixels wide gets there (a line for each word): the window hung for
// good. However the text and the window came to that, the text is laid out wider than the window,
// which scrolls sideways, and a wide window wraps at its own width again.
TEST_F(RichTextControlTest, ALongParagraphInANarrowWindowIsLaidOutWiderAndScrolls)
{
    constexpr int kWords = 800000; // a line each at no width: 11 million pixels
    QString words;
    words.reserve(2 * kWords);
    for (int i = 0; i < kWords; ++i)
        words += QStringLiteral("a ");
    constexpr int kNarrow = 2; // the frame only
    constexpr double kReach = 8388607;

    enum TWay { Paste, Shrink, Open, UndoCut };
    const struct {
        const char *What;
        TWay Way;
    } cases[] = {
        {"pasted into a narrow window", Paste},
        {"the window made narrow under the text", Shrink},
        {"opened in a narrow window", Open},
        {"a cut undone after a later paste", UndoCut},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Way == Open) {
            TWPDocument &doc = ItemDoc(*Object);
            doc.Paragraphs().clear();
            auto p = std::make_unique<TWPParagraph>();
            p->Append(words.toStdString(), TWPCharAttr());
            doc.Paragraphs().push_back(std::move(p));
        } else {
            SetText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard \\par}");
        }
        auto form = NewForm();
        TQXRichText *rich = form->Rich;
        // the fonts kept, the paste stays in the view's own history
        if (c.Way == UndoCut)
            rich->ResetFontInRTFMode = rfNever;
        if (c.Way != Shrink)
            rich->resize(kNarrow, 200);
        {
            // seconds of layout; the hang never ended
            THangGuard guard(std::chrono::seconds(300), c.What);
            rich->GetData();
            rich->setFocus();
            if (c.Way != Open) {
                QApplication::clipboard()->setText(words);
                rich->paste();
                QCoreApplication::processEvents();
            }
            if (c.Way == Shrink) {
                rich->resize(kNarrow, 200);
                QCoreApplication::processEvents();
            }
            if (c.Way == UndoCut) {
                rich->selectAll();
                rich->Cut();
                QApplication::clipboard()->setText(QStringLiteral("x"));
                rich->paste();
                ASSERT_EQ(rich->document()->characterCount(), 2);
                EXPECT_TRUE(rich->Undo());
                EXPECT_TRUE(rich->Undo());
                QCoreApplication::processEvents();
            }
        }
        const QTextBlock b = rich->document()->firstBlock();
        ASSERT_EQ(b.length(), 2 * kWords + 1) << "the text whole and the paragraph's end";
        ASSERT_TRUE(b.layout());
        EXPECT_GT(b.layout()->lineCount(), 0);
        EXPECT_LT(rich->document()->documentLayout()->documentSize().height(), kReach);
        EXPECT_GT(rich->horizontalScrollBar()->maximum(), 0) << "the window scrolls sideways";
        if (c.Way == Shrink) {
            rich->resize(300, 200);
            QCoreApplication::processEvents();
            EXPECT_EQ(rich->lineWrapMode(), QTextEdit::WidgetWidth);
            EXPECT_EQ(rich->horizontalScrollBar()->maximum(), 0);
        }
    }
}

} // namespace

namespace
{

// The configuration's zoom is applied as a control loads: the document's own 12-point line and
// its indent are shown half as large again, what is typed while zoomed is kept, and the stored
// document keeps its sizes.
TEST_F(RichTextControlTest, ConfigurationZoomShowsTheDocumentsOwnSizesLarger)
{
    struct TRestore {
        ~TRestore()
        {
            Globals->ZoomEnabled = false;
            Globals->ZoomPercent = 100;
        }
    } restore;
    SetText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\li720\\f0\\fs24 Text\\par}");
    struct TShown {
        double Height, Indent;
    };
    const auto shown = [](TQXRichText *rich) {
        const QTextBlock b = rich->document()->firstBlock();
        QTextCursor start(b);
        return TShown{rich->document()->documentLayout()->blockBoundingRect(b).height(),
                      rich->cursorRect(start).left() - rich->document()->documentMargin()};
    };
    std::unique_ptr<TEditForm> plain = NewForm();
    EXPECT_EQ(plain->Rich->GetZooming(), 100);
    const TShown normal = shown(plain->Rich);
    plain.reset();

    Globals->ZoomEnabled = true;
    Globals->ZoomPercent = 150;
    std::unique_ptr<TEditForm> form = NewForm();
    TQXRichText *rich = form->Rich;
    EXPECT_EQ(rich->GetZooming(), 150);
    const TShown zoomed = shown(rich);
    EXPECT_NEAR(zoomed.Height / normal.Height, 1.5, 0.15);
    EXPECT_NEAR(zoomed.Indent / normal.Indent, 1.5, 0.15);

    rich->setFocus();
    QTest::keyClick(rich, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(rich, QStringLiteral(" dal"));
    form->Other->setFocus();
    QCoreApplication::processEvents();
    const TWPParagraph &par = *ItemDoc(*Object).Par(0);
    EXPECT_EQ(par.Text, "Text dal");
    EXPECT_EQ(par.Props.IndentLeft, 720);
    EXPECT_EQ(par.Attrs.back().Size, 24);

    // a new scale reaches the open texts that show the configuration's at once; a text set to
    // a scale of its own keeps it
    std::unique_ptr<TEditForm> own = NewForm();
    own->Rich->SetZooming(200);
    TQXRichText::ApplyConfigurationZoom(120);
    EXPECT_EQ(Globals->ZoomPercent, 120);
    EXPECT_EQ(rich->GetZooming(), 120);
    EXPECT_EQ(own->Rich->GetZooming(), 200);
}

} // namespace
