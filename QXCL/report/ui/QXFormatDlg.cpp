/*
 * Builds the modal windows for page setup, tables, paragraphs, tab stops, borders and lists of a
 * rich-text control. A window's constructor reads the document into its controls and a working
 * state, and the handlers change that state, its change marks and a preview. The document itself
 * is written in Apply, which the OK button calls before closing, so Cancel and Esc leave it alone.
 * Filling a control must not count as an edit: handlers are attached after filling, or held off by
 * FFilling or blocked signals. Windows for several paragraphs write just the marked settings, so
 * the paragraphs keep their other differences.
 */
#include "QXFormatDlg.h"

#include "QXDialogs.h"
#include "QXRichText.h"

#include "PrintSupport.h"
#include "QXFormat.h"
#include "QXQt.h"
#include "WPQtText.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QMouseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QButtonGroup>
#include <QTabWidget>
#include <QToolButton>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace
{

// The locale gives the number boxes a decimal comma, and without group separators 1234,5 is shown
// unbroken.
QLocale Czech()
{
    QLocale l(QLocale::Czech, QLocale::CzechRepublic);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

QComboBox *List(QWidget *parent, const QStringList &items, int x, int y, int w)
{
    auto *c = new QComboBox(parent);
    c->addItems(items);
    c->setGeometry(x, y, w, 24);
    return c;
}

// Runs the change with the widget's signals blocked, then restores the earlier state instead of
// plain unblocking, so a call inside another blocked stretch does not end it early.
template <class W> void Quietly(W *w, const std::function<void()> &change)
{
    const bool blocked = w->blockSignals(true);
    change();
    w->blockSignals(blocked);
}

// The page drawn to scale with its margins.
class TPagePreview : public QWidget
{
  public:
    // Holds a reference to the window's working page, not a copy: after a change the window just
    // calls update(). The page must outlive this widget.
    TPagePreview(QWidget *parent, const TWPPageSetup &page) : QWidget(parent), Page(page) {}

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Mid));
        // Width and Height are stored for the upright sheet, so landscape swaps them for drawing;
        // the margins keep their sides.
        const double w = Page.Landscape ? Page.Height : Page.Width;
        const double h = Page.Landscape ? Page.Width : Page.Height;
        // Also keeps the scale below from dividing by zero.
        if (w <= 0 || h <= 0)
            return;
        // The smaller ratio makes the sheet fit both ways with 10 pixels free around it. A4
        // upright in the 220 by 284 widget gives 200/11906 = 0.0168 and 264/16838 = 0.0157, so the
        // height decides and the sheet is about 187 by 264 pixels.
        const double scale = std::min((width() - 20) / w, (height() - 20) / h);
        const QRectF sheet((width() - w * scale) / 2, (height() - h * scale) / 2, w * scale, h * scale);
        p.fillRect(sheet, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(sheet);
        const QRectF text = sheet.adjusted(Page.MarginLeft * scale, Page.MarginTop * scale, -Page.MarginRight * scale,
                                           -Page.MarginBottom * scale);
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.drawRect(text);
        p.setPen(QPen(QColor(120, 120, 120), 1));
        // Grey strokes stand for the text. When the margins leave no height, the loop draws
        // nothing.
        for (double y = text.top() + 4; y < text.bottom() - 2; y += 5)
            p.drawLine(QPointF(text.left() + 2, y), QPointF(text.right() - 2, y));
    }

  private:
    const TWPPageSetup &Page;
};

// A new window on the control, shown modally (freed when it closes); true on OK. Nothing
// without a control, or without an active paragraph when the window needs one.
template <class W> bool ExecuteWindow(TQXRichText *richText, bool needsParagraph)
{
    // The order of the tests matters: the control is known to exist before it is asked for its
    // active paragraph.
    if (!richText || (needsParagraph && !richText->GetActivePar()))
        return false;
    // The constructor has already filled the window from the document when RunModal starts; the
    // result is read before the unique_ptr frees the window.
    auto window = std::make_unique<W>(richText);
    return Dialogs().RunModal(*window) == mrOk;
}

} // namespace

// --- base ----------------------------------------------------------------------------------------

namespace
{

const char kWords[] = "Odstavec odstavec odstavec odstavec odstavec odstavec odstavec";
const char kMoreWords[] = "odstavec odstavec odstavec odstavec odstavec odstavec odstavec";
// The sample example paragraph is written in colour 0x12, the paragraphs around it in grey.
constexpr uint8_t kExampleColor = 0x12;
constexpr uint32_t kExampleRgb = 0x000000;
constexpr uint32_t kAroundRgb = 0x808080;
// Upper limit on the characters copied from the source paragraph, so a long paragraph does not
// fill the preview.
constexpr size_t kExampleChars = 300;

} // namespace

// Gives a disabled control with three paragraphs, the example standing at index StylePreviewPar
// between or beside grey filler. Callers change the example later through that index and call
// RefreshView. The parent widget owns the control, and source and sourceDoc are just read, so the
// preview can be altered freely.
TQXRichText *MakeParPreview(QWidget *parent, const TWPDocument *sourceDoc, const TWPParagraph *source)
{
    auto *preview = new TQXRichText(parent);
    preview->AllowParTagging = false;
    preview->SetUseGlobalStyCol(false);
    // disabled, yet drawn in the text's own colours
    QPalette palette = preview->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    preview->setPalette(palette);
    preview->setEnabled(false);

    preview->Clear();
    TWPDocument &doc = preview->Text().Doc();
    // Read before the paragraphs are replaced below, as the starting look of the filler text.
    TWPCharAttr attr = doc.Par(0)->DefaultAttr;
    // the source's own characters (no pictures), with its fonts and colours
    auto example = std::make_unique<TWPParagraph>();
    if (sourceDoc && source) {
        // Characters name their colour by its number in the document's table, so copied attributes
        // need the source's tables to look the same here.
        doc.Fonts = sourceDoc->Fonts;
        doc.Colors = sourceDoc->Colors;
        // Text and Attrs run in parallel, one attribute per character. Objects and footnotes are
        // skipped and do not count towards the limit.
        for (size_t i = 0; i < source->Text.size() && example->Text.size() < kExampleChars; ++i)
            if (!(source->Attrs[i].Style & (afsIsObject | afsIsFootnote)))
                example->Append(source->Text[i], source->Attrs[i]);
        example->Props = source->Props;
        // A page break or table flag would change the layout of the preview itself, so both are
        // taken off the copy.
        example->Props.Flags &= ~(paprPageBreakBefore | paprIsTable);
        example->DefaultAttr = source->DefaultAttr;
        // Fewer than two usable characters show too little, so the copy is dropped together with
        // its Props and the sample words are used instead.
        if (example->Text.size() < 2)
            example = std::make_unique<TWPParagraph>();
    }
    // Gives the table an entry 0 before the grey is looked up.
    if (doc.Colors.empty())
        doc.Colors.push_back(0);
    const bool copied = !example->Text.empty();
    attr.Color = doc.ColorNr(kAroundRgb);
    const std::string words = std::string(kWords) + kMoreWords + kMoreWords;
    if (!copied) {
        // Grows the table until index 0x12 exists, which takes 19 entries; new ones are grey, and
        // the example's own entry is then set to black. This touches the preview's copy of the
        // table, not the source's.
        while (doc.Colors.size() <= kExampleColor)
            doc.Colors.push_back(kAroundRgb);
        doc.Colors[kExampleColor] = kExampleRgb;
        TWPCharAttr a = attr;
        a.Color = kExampleColor;
        example->Append(words, a);
        example->DefaultAttr = a;
    }
    TWPParagraphs body;
    for (int i = 0; i < 3; ++i) {
        // The example is moved in at its index; the other two places get filler in the grey
        // attribute.
        if (i == StylePreviewPar) {
            body.push_back(std::move(example));
            continue;
        }
        auto p = std::make_unique<TWPParagraph>();
        p->Append(words, attr);
        p->DefaultAttr = attr;
        body.push_back(std::move(p));
    }
    // Replaces the whole body at once; pointers to the old paragraphs are invalid from here on.
    doc.Paragraphs() = std::move(body);
    preview->RefreshView();
    // Comes after RefreshView because the block is looked up in the view's text, which must
    // already show the new paragraphs.
    preview->setTextCursor(QTextCursor(preview->document()->findBlockByNumber(StylePreviewPar)));
    return preview;
}

// Lays out the frame the windows share: a fixed size with OK and Cancel at the bottom right. OK is
// the default button, so Enter can apply the window. The derived constructor adds its own controls
// afterwards.
TQXFormatWindow::TQXFormatWindow(QWidget *parent, int width, int height) : TQXForm(parent)
{
    setFixedSize(width, height);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setGeometry(width - 170, height - 35, 75, 25);
    CancelButton = new QPushButton(QStringLiteral("Zrušit"), this);
    CancelButton->setGeometry(width - 85, height - 35, 75, 25);
    SetDefaultButton(OkButton, true);
    // Apply runs first, so the document is already changed when ExecuteWindow gets mrOk. As a
    // virtual call made from a click, it reaches the derived window, which is fully built by then.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        Apply();
        done(mrOk);
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TQXFormatWindow::keyPressEvent(QKeyEvent *event)
{
    // Key preview: Esc closes as cancelled.
    if (event->key() == Qt::Key_Escape) {
        // Ends with mrCancel like the Cancel button, so Apply is not called and Execute gives
        // false.
        done(mrCancel);
        return;
    }
    TQXForm::keyPressEvent(event);
}

// Makes a number box in centimetres with its unit label to the right. Limits are in centimetres
// too; twips are converted by the caller. The decimals are set before the range because Qt rounds
// the limits to them.
QDoubleSpinBox *TQXFormatWindow::CmEdit(QWidget *parent, int x, int y, double min, double max)
{
    auto *e = new QDoubleSpinBox(parent);
    e->setLocale(Czech());
    e->setDecimals(2);
    e->setSingleStep(0.1);
    e->setRange(min, max);
    e->setGeometry(x, y, 70, 24);
    auto *unit = new QLabel(QStringLiteral("cm"), parent);
    unit->setGeometry(x + 74, y + 3, 24, 18);
    return e;
}

QGroupBox *TQXFormatWindow::Group(QWidget *parent, const QString &title, int x, int y, int w, int h)
{
    auto *g = new QGroupBox(title, parent);
    g->setGeometry(x, y, w, h);
    return g;
}

// The label is 18 high and starts 3 lower, which centres it on a 24 high control placed at the
// same y.
QLabel *TQXFormatWindow::Label(QWidget *parent, const QString &text, int x, int y, int width)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y + 3, width, 18);
    return l;
}

// --- page setup --------------------------------------------------------------------------------------

const std::vector<TQXPaperDef> &PaperDefinitions()
{
    // Sizes are in twips, 1440 to the inch, for the upright sheet. A4 is 210 mm wide: 210 / 25.4 *
    // 1440 = 11905.5, rounded to 11906.
    static const std::vector<TQXPaperDef> papers = {
        {QStringLiteral("A4"), 11906, 16838},     {QStringLiteral("A3"), 16838, 23811},
        {QStringLiteral("A5"), 8391, 11906},      {QStringLiteral("B5"), 9979, 14175},
        {QStringLiteral("Letter"), 12240, 15840}, {QStringLiteral("Legal"), 12240, 20160},
    };
    return papers;
}

// Converts Qt's page sizes to twips, keeping their order and names. Invalid sizes, and those that
// come out as zero or above WPMaxTwips, are left out, so the result may be empty.
std::vector<TQXPaperDef> PaperDefinitionsOf(const QList<QPageSize> &sizes)
{
    std::vector<TQXPaperDef> papers;
    for (const QPageSize &size : sizes) {
        if (!size.isValid())
            continue;
        // twips from the unit the size is defined in, so that A4 is 11906 x 16838
        const QPageSize::Unit unit = size.definitionUnits();
        const QSizeF d = size.definitionSize();
        // Twips per unit: Letter is 8.5 inches wide, which gives 12240. Going through Qt's whole
        // points would lose precision: A4 is 595 points wide there, which would give 11900 and no
        // longer match a page of 11906.
        const double perUnit = unit == QPageSize::Millimeter ? 1440 / 25.4
                               : unit == QPageSize::Inch     ? 1440
                               : unit == QPageSize::Point    ? 20
                                                             : 0;
        // Units not listed above go through points, 20 twips each, at the cost of that rounding.
        const QSizeF twips = perUnit > 0 ? d * perUnit : size.size(QPageSize::Point) * 20;
        const auto w = static_cast<int32_t>(std::lround(twips.width()));
        const auto h = static_cast<int32_t>(std::lround(twips.height()));
        if (w > 0 && h > 0 && w <= WPMaxTwips && h <= WPMaxTwips)
            papers.push_back({size.name(), w, h});
    }
    return papers;
}

std::vector<TQXPaperDef> PrinterPaperDefinitions()
{
    // without the print module the dialog offers the sizes it knows itself
    const print::TPrintSupport *support = print::Support();
    std::vector<TQXPaperDef> papers = support ? PaperDefinitionsOf(support->DefaultPrinterPageSizes())
                                              : std::vector<TQXPaperDef>();
    // An empty list covers both cases, no print module and a printer that gave no usable size.
    return papers.empty() ? PaperDefinitions() : papers;
}

TFPagePropDlg::TFPagePropDlg(TQXRichText *target, QWidget *parent)
    : TQXFormatWindow(parent, 560, 370), FTarget(target)
{
    FEdited = target;
    setWindowTitle(QStringLiteral("Vlastnosti stránky"));
    // A working copy: edits and the preview use it, and the document gets it back in Apply.
    Page = target->Text().Doc().Page;
    CheckMargins(Page);

    QGroupBox *format = Group(this, QStringLiteral(" Formát "), 10, 8, 290, 150);
    Label(format, QStringLiteral("Velikost papíru:"), 10, 22);
    // Entry 0 is the custom size, so paper i of Papers is entry i + 1. The handlers rely on this
    // shift.
    PaperList = List(format, {QStringLiteral("Vlastní")}, 120, 22, 130);
    Papers = PrinterPaperDefinitions();
    for (const TQXPaperDef &d : Papers)
        PaperList->addItem(d.Name);
    Label(format, QStringLiteral("Šířka:"), 10, 52);
    WidthEdit = CmEdit(format, 120, 52, 5, 50);
    Label(format, QStringLiteral("Výška:"), 10, 82);
    HeightEdit = CmEdit(format, 120, 82, 5, 50);
    Label(format, QStringLiteral("Orientace:"), 10, 114);
    OrientationList = List(format, {QStringLiteral("Na výšku"), QStringLiteral("Na šířku")}, 120, 114, 130);

    QGroupBox *margins = Group(this, QStringLiteral(" Okraje "), 10, 164, 290, 160);
    Label(margins, QStringLiteral("Vlevo:"), 10, 22, 50);
    LeftEdit = CmEdit(margins, 60, 22, 0, 50);
    Label(margins, QStringLiteral("Vpravo:"), 10, 52, 50);
    RightEdit = CmEdit(margins, 60, 52, 0, 50);
    Label(margins, QStringLiteral("Nahoře:"), 10, 82, 50);
    TopEdit = CmEdit(margins, 60, 82, 0, 50);
    Label(margins, QStringLiteral("Dole:"), 10, 112, 50);
    BottomEdit = CmEdit(margins, 60, 112, 0, 50);
    Label(margins, QStringLiteral("Záhlaví:"), 180, 22, 60);
    HeaderEdit = CmEdit(margins, 180, 44, 0, 50);
    Label(margins, QStringLiteral("Zápatí:"), 180, 82, 60);
    FooterEdit = CmEdit(margins, 180, 104, 0, 50);

    QGroupBox *preview = Group(this, QStringLiteral(" Náhled "), 310, 8, 240, 316);
    // The preview keeps a reference to the Page member, which lives as long as the window.
    Preview = new TPagePreview(preview, Page);
    Preview->setGeometry(10, 22, 220, 284);

    // the last paper of the page's size
    int paper = 0;
    // The page must match both sizes to the twip; without a match paper stays 0 and the custom
    // size is chosen.
    for (size_t i = 0; i < Papers.size(); ++i)
        if (Papers[i].Width == Page.Width && Papers[i].Height == Page.Height)
            paper = static_cast<int>(i) + 1;
    PaperList->setCurrentIndex(paper);
    // Width and height can be typed for the custom size alone; a named paper fixes both.
    WidthEdit->setEnabled(paper == 0);
    HeightEdit->setEnabled(paper == 0);
    ShowCm(WidthEdit, Page.Width);
    ShowCm(HeightEdit, Page.Height);
    ShowCm(HeaderEdit, Page.HeaderY);
    ShowCm(FooterEdit, Page.FooterY);
    OrientationList->setCurrentIndex(Page.Landscape ? 1 : 0);
    CheckAndShowMargins();

    // attached after filling: filling is no edit
    connect(PaperList, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Changing to the custom entry just unlocks the two boxes and keeps the present size, so
        // it can serve as a starting point.
        WidthEdit->setEnabled(index == 0);
        HeightEdit->setEnabled(index == 0);
        if (index <= 0)
            return;
        const TQXPaperDef d = Papers[static_cast<size_t>(index - 1)];
        // ShowCm holds off the boxes' own handlers, and the exact twips are then stored directly.
        // Read back from the box they could drift: 9979 twips show as 17.60 cm, which is about
        // 9978.
        ShowCm(WidthEdit, d.Width);
        ShowCm(HeightEdit, d.Height);
        Page.Width = d.Width;
        Page.Height = d.Height;
        PageSizeChanged();
    });
    connect(OrientationList, &QComboBox::currentIndexChanged, this, [this](int index) {
        Page.Landscape = index == 1;
        PageSizeChanged();
    });
    // One handler for four boxes: the pointer to member says which field of Page the box writes,
    // and is captured by value because this lambda ends with the constructor.
    auto size = [this](QDoubleSpinBox *edit, int32_t TWPPageSetup::*field) {
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this, field](double cm) {
            // Values shown by the program must not be converted back into twips, since the two
            // decimals lose precision.
            if (FFilling)
                return;
            Page.*field = CmToTwips(cm);
            PageSizeChanged();
        });
    };
    size(WidthEdit, &TWPPageSetup::Width);
    size(HeightEdit, &TWPPageSetup::Height);
    size(HeaderEdit, &TWPPageSetup::HeaderY);
    size(FooterEdit, &TWPPageSetup::FooterY);
    // Margins need their own handler, because changing one may force the opposite one to give way.
    for (QDoubleSpinBox *edit : {LeftEdit, RightEdit, TopEdit, BottomEdit})
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this, edit](double) { MarginChanged(edit); });
    // From here on a changed value counts as the user's edit.
    FFilling = false;
}

// Shows a size without its being taken for an edit. The flag is put back to its earlier value, not
// to false, because CheckAndShowMargins calls this while it is filling itself.
void TFPagePropDlg::ShowCm(QDoubleSpinBox *edit, int32_t twips)
{
    const bool filling = FFilling;
    FFilling = true;
    edit->setValue(TwipsToShownCm(twips));
    FFilling = filling;
}

// Brings the working margins in line with the present page size, then the boxes' limits, then
// their contents. It must run after each change of Page.Width or Page.Height.
void TFPagePropDlg::CheckAndShowMargins()
{
    CheckMargins(Page);
    const bool filling = FFilling;
    // Lowering a maximum can make Qt cut the box's value and signal it; without the flag
    // MarginChanged would take that for typing.
    FFilling = true;
    // A single margin may use the page up to MinMarginGap. The lower bound of 0 keeps the limit
    // from going negative on a very small page.
    const double maxWidth = TwipsToCm(std::max(0, Page.Width - MinMarginGap));
    const double maxHeight = TwipsToCm(std::max(0, Page.Height - MinMarginGap));
    LeftEdit->setMaximum(maxWidth);
    RightEdit->setMaximum(maxWidth);
    TopEdit->setMaximum(maxHeight);
    BottomEdit->setMaximum(maxHeight);
    ShowCm(LeftEdit, Page.MarginLeft);
    ShowCm(RightEdit, Page.MarginRight);
    ShowCm(TopEdit, Page.MarginTop);
    ShowCm(BottomEdit, Page.MarginBottom);
    FFilling = filling;
}

// The margins are settled first, so the preview draws the page with margins that belong to its new
// size.
void TFPagePropDlg::PageSizeChanged()
{
    CheckAndShowMargins();
    Preview->update();
}

// Takes over the typed margin and lets the opposite one give way when the two no longer fit the
// page. Left and right are fitted to the width, top and bottom to the height. The box being typed
// in is not rewritten, so the caret and the half-typed number stay.
void TFPagePropDlg::MarginChanged(QDoubleSpinBox *edit)
{
    if (FFilling)
        return;
    const int32_t value = CmToTwips(edit->value());
    if (edit == LeftEdit || edit == RightEdit) {
        const bool left = edit == LeftEdit;
        (left ? Page.MarginLeft : Page.MarginRight) = value;
        // A reference into Page, so storing the fitted value changes the working copy itself.
        int32_t &opposite = left ? Page.MarginRight : Page.MarginLeft;
        const int32_t fitted = FitOppositeMargin(value, opposite, Page.Width);
        // The opposite box is rewritten just when its margin really changed, through ShowCm, so
        // this handler is not entered again for it.
        if (fitted != opposite) {
            opposite = fitted;
            ShowCm(left ? RightEdit : LeftEdit, fitted);
        }
    } else {
        const bool top = edit == TopEdit;
        (top ? Page.MarginTop : Page.MarginBottom) = value;
        int32_t &opposite = top ? Page.MarginBottom : Page.MarginTop;
        const int32_t fitted = FitOppositeMargin(value, opposite, Page.Height);
        if (fitted != opposite) {
            opposite = fitted;
            ShowCm(top ? BottomEdit : TopEdit, fitted);
        }
    }
    Preview->update();
}

void TFPagePropDlg::Apply()
{
    // The whole page record is replaced, so fields the window does not show go back as they were
    // when it opened.
    FTarget->Text().Doc().Page = Page;
}

bool TQXPageDlg::Execute()
{
    // Page setup belongs to the document, so no active paragraph is needed.
    return ExecuteWindow<TFPagePropDlg>(RichText, false);
}

// --- table ---------------------------------------------------------------------------------------

namespace
{

// The width between the side margins, in twips: A4 with margins of 1417 gives 11906 - 2834 = 9072.
// It is at least 1, so it can serve as the base of a percentage.
int32_t TextWidth(const TWPDocument &doc)
{
    return std::max(1, doc.Page.Width - doc.Page.MarginLeft - doc.Page.MarginRight);
}

// The table's right edge, measured from its left: the largest CellX among its cells. A table
// without cells gives 0, which callers must check before dividing by it.
int32_t TableRight(const TWPDocument &doc, int32_t table)
{
    int32_t right = 0;
    for (const auto &p : doc.Paragraphs())
        if (p->HasCell && p->Cell.TableNr == table)
            right = std::max(right, p->Cell.CellX);
    return right;
}

} // namespace

TFTableDlg::TFTableDlg(TQXRichText *target, QWidget *parent) : TQXFormatWindow(parent, 300, 190), FTarget(target)
{
    FEdited = target;
    Label(this, QStringLiteral("Počet sloupců:"), 12, 12);
    ColumnsEdit = new QSpinBox(this);
    ColumnsEdit->setGeometry(130, 12, 80, 24);
    // The lower limit of 1 here and for the rows means a new table has at least one cell, which
    // Apply relies on when it takes the first cell.
    ColumnsEdit->setRange(1, MaxTableColumns);
    Label(this, QStringLiteral("Počet řádků:"), 12, 42);
    RowsEdit = new QSpinBox(this);
    RowsEdit->setGeometry(130, 42, 80, 24);
    RowsEdit->setRange(1, MaxTableRows);
    Label(this, QStringLiteral("Zarovnání:"), 12, 72);
    AlignmentList = List(this, {QStringLiteral("Vlevo"), QStringLiteral("Na střed"), QStringLiteral("Vpravo")}, 130,
                         72, 120);
    Label(this, QStringLiteral("Šířka:"), 12, 102);
    WidthEdit = new QDoubleSpinBox(this);
    WidthEdit->setLocale(Czech());
    WidthEdit->setGeometry(130, 102, 80, 24);
    WidthEdit->setRange(0.1, 100);
    WidthEdit->setDecimals(1);
    WidthEdit->setSingleStep(1);
    auto *percent = new QLabel(QStringLiteral("%"), this);
    percent->setGeometry(214, 105, 20, 18);

    const TWPDocument &doc = target->Text().Doc();
    const TWPParagraph *active = target->GetActivePar();
    // Decides the window's mode: inside a table it changes that table's width and alignment,
    // elsewhere it makes a new one. Apply follows the same flag.
    InTable = active && active->HasCell;
    if (InTable) {
        setWindowTitle(QStringLiteral("Vlastnosti tabulky"));
        FTable = active->Cell.TableNr;
        int32_t columns = 0;
        std::vector<int32_t> rows;
        for (const auto &p : doc.Paragraphs())
            if (p->HasCell && p->Cell.TableNr == FTable) {
                // Column numbers start at 0, so the highest one plus 1 is the count, even when
                // rows differ in length.
                columns = std::max(columns, p->Cell.Column + 1);
                // A row has several cells and a cell may have several paragraphs, so a row number
                // is counted the first time it appears.
                if (std::find(rows.begin(), rows.end(), p->Cell.Row) == rows.end())
                    rows.push_back(p->Cell.Row);
            }
        ColumnsEdit->setValue(columns);
        RowsEdit->setValue(static_cast<int>(rows.size()));
        // For an existing table the counts are shown for information; Apply does not add or remove
        // cells.
        ColumnsEdit->setEnabled(false);
        RowsEdit->setEnabled(false);
        const int32_t a = TextWidth(doc);
        // Table numbers start at 1, so table n is entry n - 1 of Tables. A number without an entry
        // is taken as having no left indent.
        const int32_t left = FTable > 0 && static_cast<size_t>(FTable) <= doc.Tables.size()
                                 ? doc.Tables[static_cast<size_t>(FTable) - 1].Left
                                 : 0;
        // What is left of the text width to the right of the table: with a width of 9072, no left
        // indent and a right edge at 4536, it is 4536. A table wider than the text gives 0.
        const int32_t right = std::max(0, a - left - TableRight(doc, FTable));
        WidthEdit->setValue(TableWidthPercent(left, right, a));
        AlignmentList->setCurrentIndex(TableAlignOf(left, right));
    } else {
        setWindowTitle(QStringLiteral("Nová tabulka"));
        ColumnsEdit->setValue(5);
        RowsEdit->setValue(2);
        AlignmentList->setCurrentIndex(0);
        WidthEdit->setValue(100);
    }
}

// Inserts the new table when there is none, then sets indent and width the same way for both
// modes. Cell edges are scaled instead of recomputed, so uneven columns stay uneven.
void TFTableDlg::Apply()
{
    // a new table, or a table's new width, is one step of the text's history
    FTarget->RecordUndo();
    TWPDocument &doc = FTarget->Text().Doc();
    const int32_t a = TextWidth(doc);
    const TWPParagraph *firstCell = nullptr;
    if (!InTable) {
        // Without an active paragraph the table is inserted at the first one.
        const int32_t active = std::max(0, FTarget->ActiveParIndex());
        const int32_t first = InsertTable(doc, active, ColumnsEdit->value(), RowsEdit->value(), a);
        firstCell = doc.Par(first);
        // The number the new table got, needed by the steps below, which find it by FTable.
        FTable = firstCell->Cell.TableNr;
    }
    const TTableIndents indents = TableIndents(AlignmentList->currentIndex(), WidthEdit->value(), a);
    // Protects the index FTable - 1 below; a table without an entry in Tables is left as it is.
    if (FTable <= 0 || static_cast<size_t>(FTable) > doc.Tables.size())
        return;
    doc.Tables[static_cast<size_t>(FTable) - 1].Left = indents.Left;
    // The cells keep their proportions within the new width.
    const int32_t right = TableRight(doc, FTable);
    // CellX counts from the table's left edge, so the left indent is taken off the width along
    // with the right one.
    const int32_t width = std::max(1, a - indents.Left - indents.Right);
    // Edges at 3000, 6000 and 9000 scaled to a width of 4500 become 1500, 3000 and 4500. The old
    // right edge is read once before the loop, so the cells share one factor, and testing it
    // against 0 avoids the division by zero.
    if (right > 0 && right != width)
        for (auto &p : doc.Paragraphs())
            if (p->HasCell && p->Cell.TableNr == FTable)
                p->Cell.CellX = static_cast<int32_t>(std::lround(static_cast<double>(p->Cell.CellX) * width / right));
    // The view is rebuilt from the changed document before the caret is placed in it.
    FTarget->RefreshView();
    // what is typed next goes into the new table
    if (firstCell)
        FTarget->SetModelCaret(doc.GetParStart(firstCell));
}

bool TQXTableDlg::Execute()
{
    // Needs an active paragraph, because the window reads from it whether the caret is in a table.
    return ExecuteWindow<TFTableDlg>(RichText, true);
}

// --- paragraph -----------------------------------------------------------------------------------

TFParPropDlg::TFParPropDlg(TQXRichText *target, QWidget *parent) : TQXFormatWindow(parent, 700, 350), FTarget(target)
{
    FEdited = target;
    setWindowTitle(QStringLiteral("Vlastnosti odstavce"));
    TWPDocument &doc = target->Text().Doc();
    int32_t start = 0, length = 0;
    target->GetModelSelection(start, length);
    // Indexes, not pointers, of the paragraphs the selection reaches. Apply uses them later, so
    // paragraphs must not be added or removed while the window is open.
    Touched = TouchedParagraphs(doc, start, length);
    // The first paragraph touched fills the window for the whole selection; with none touched, the
    // document's first paragraph does.
    const TWPParagraph &first = *doc.Par(Touched.empty() ? 0 : Touched.front());
    // Limits follow the page, half a centimetre short of its width and height, and do not go
    // beyond MaxParTwips.
    const double maxWidth = TwipsToCm(std::min(MaxParTwips, doc.Page.Width)) - 0.5;
    const double maxHeight = TwipsToCm(std::min(MaxParTwips, doc.Page.Height)) - 0.5;

    QGroupBox *indents = Group(this, QStringLiteral(" Zarovnání a odsazení "), 10, 8, 450, 120);
    Label(indents, QStringLiteral("Zarovnání:"), 10, 22);
    AlignmentList = List(indents,
                         {QStringLiteral("Vlevo"), QStringLiteral("Na střed"), QStringLiteral("Vpravo"),
                          QStringLiteral("Do bloku")},
                         120, 22, 100);
    Label(indents, QStringLiteral("Vertikální v buňce:"), 235, 22, 120);
    VerticalList = List(indents, {QStringLiteral("Nahoru"), QStringLiteral("Na střed"), QStringLiteral("Dolů")},
                        355, 22, 85);
    Label(indents, QStringLiteral("Odsazení zleva:"), 10, 54);
    // Indents may be negative, which moves the text out into the margin; the amount of the special
    // indent may not, as its direction comes from the list.
    LeftEdit = CmEdit(indents, 120, 54, -maxWidth, maxWidth);
    Label(indents, QStringLiteral("Speciální:"), 235, 54, 120);
    SpecialList = List(indents,
                       {QStringLiteral("(žádné)"), QStringLiteral("první řádek"), QStringLiteral("předsazení")}, 330,
                       54, 110);
    Label(indents, QStringLiteral("Odsazení zprava:"), 10, 86);
    RightEdit = CmEdit(indents, 120, 86, -maxWidth, maxWidth);
    Label(indents, QStringLiteral("O kolik:"), 235, 86, 90);
    AmountEdit = CmEdit(indents, 330, 86, 0, maxWidth);

    QGroupBox *spacing = Group(this, QStringLiteral(" Mezery a řádkování "), 10, 134, 450, 90);
    Label(spacing, QStringLiteral("Mezera před:"), 10, 22);
    BeforeEdit = CmEdit(spacing, 120, 22, 0, maxHeight);
    Label(spacing, QStringLiteral("Mezera za:"), 10, 54);
    AfterEdit = CmEdit(spacing, 120, 54, 0, maxHeight);
    Label(spacing, QStringLiteral("Řádkování:"), 235, 22, 90);
    // The list order has to match TLineSpacingChoice, since the index is cast to it: multiples at
    // 3, at least at 4, exactly at 5.
    SpacingList = List(spacing,
                       {QStringLiteral("Jednoduché"), QStringLiteral("1,5 řádku"), QStringLiteral("Dvojité"),
                        QStringLiteral("Násobky"), QStringLiteral("Nejméně"), QStringLiteral("Přesně")},
                       330, 22, 110);
    Label(spacing, QStringLiteral("Výška:"), 235, 54, 90);
    HeightEdit = new QDoubleSpinBox(spacing);
    HeightEdit->setLocale(Czech());
    HeightEdit->setDecimals(2);
    HeightEdit->setGeometry(330, 54, 70, 24);
    HeightUnit = new QLabel(QStringLiteral("cm"), spacing);
    HeightUnit->setGeometry(404, 57, 24, 18);

    QGroupBox *flow = Group(this, QStringLiteral(" Stránkování "), 10, 230, 450, 76);
    PageBreakBox = new QCheckBox(QStringLiteral("Vložit konec stránky před"), flow);
    PageBreakBox->setGeometry(10, 20, 220, 24);
    KeepBox = new QCheckBox(QStringLiteral("Svázat řádky"), flow);
    KeepBox->setGeometry(235, 20, 200, 24);
    KeepNextBox = new QCheckBox(QStringLiteral("Svázat s následujícím odstavcem"), flow);
    KeepNextBox->setGeometry(10, 46, 300, 24);

    QGroupBox *preview = Group(this, QStringLiteral(" Náhled "), 470, 8, 220, 298);
    // The preview gets a copy of the first paragraph, so the changes shown on it do not reach the
    // document before Apply.
    Preview = MakeParPreview(preview, &doc, &first);
    Preview->setGeometry(8, 20, 204, 270);

    // filled from the first touched paragraph
    const TWPParProps &p = first.Props;
    AlignmentList->setCurrentIndex(static_cast<int>(p.Align));
    // The stored left and first-line indents are split into the three things shown: the left
    // indent, the kind of special indent and its amount.
    const TIndentShown indent = IndentOf(p);
    LeftEdit->setValue(indent.Left);
    SpecialList->setCurrentIndex(indent.Special);
    AmountEdit->setValue(indent.Amount);
    // Without a special indent there is no amount to type.
    AmountEdit->setEnabled(indent.Special != 0);
    FRememberedAmount = indent.Amount;
    RightEdit->setValue(TwipsToShownCm(p.IndentRight));
    BeforeEdit->setValue(TwipsToShownCm(p.SpaceBefore));
    AfterEdit->setValue(TwipsToShownCm(p.SpaceAfter));
    const TLineSpacingShown shown = LineSpacingOf(p.LineSpacing, p.Flags & paprMultSpacing);
    FSpacingChoice = shown.Choice;
    SpacingList->setCurrentIndex(shown.Choice);
    if (shown.Choice == lsMultiple)
        FRememberedMultiple = shown.Height;
    else if (shown.Choice >= lsAtLeast)
        FRememberedHeight = shown.Height;
    SpacingChoiceChanged();
    PageBreakBox->setChecked(p.Flags & paprPageBreakBefore);
    KeepBox->setChecked(p.Flags & paprKeep);
    KeepNextBox->setChecked(p.Flags & paprKeepN);
    // VAlign is limited to the list's three entries; a paragraph outside a table shows the first
    // one, disabled.
    VerticalList->setCurrentIndex(first.HasCell ? std::clamp<int>(first.Cell.VAlign, 0, 2) : 0);
    VerticalList->setEnabled(first.HasCell);

    // the change marks, attached after filling
    auto mark = [this](uint32_t flag) { return [this, flag] { Changed |= flag; }; };
    connect(AlignmentList, &QComboBox::currentIndexChanged, this, mark(pcAlign));
    connect(LeftEdit, &QDoubleSpinBox::valueChanged, this, mark(pcLeft));
    connect(RightEdit, &QDoubleSpinBox::valueChanged, this, mark(pcRight));
    // The mark is set before SpecialChanged changes the amount box, so the changed kind is written
    // even if no amount is typed.
    connect(SpecialList, &QComboBox::currentIndexChanged, this, [this] {
        Changed |= pcSpecial;
        SpecialChanged();
    });
    // Remembers what the user typed, so switching the special indent off and on again brings it
    // back. A disabled box holds a 0 that is not the user's.
    connect(AmountEdit, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (AmountEdit->isEnabled()) {
            Changed |= pcSpecial;
            FRememberedAmount = v;
        }
    });
    connect(BeforeEdit, &QDoubleSpinBox::valueChanged, this, mark(pcBefore));
    connect(AfterEdit, &QDoubleSpinBox::valueChanged, this, mark(pcAfter));
    connect(SpacingList, &QComboBox::currentIndexChanged, this, [this] {
        Changed |= pcSpacing;
        SpacingChoiceChanged();
    });
    // The height belongs to the line spacing setting, so it shares that mark; a change in the
    // disabled box is not counted.
    connect(HeightEdit, &QDoubleSpinBox::valueChanged, this, [this] {
        if (HeightEdit->isEnabled())
            Changed |= pcSpacing;
    });
    connect(PageBreakBox, &QCheckBox::toggled, this, mark(pcPageBreak));
    connect(KeepBox, &QCheckBox::toggled, this, mark(pcKeep));
    connect(KeepNextBox, &QCheckBox::toggled, this, mark(pcKeepNext));
    connect(VerticalList, &QComboBox::currentIndexChanged, this, mark(pcVertical));
    // every change shows on the preview (after its change mark)
    for (QComboBox *list : {AlignmentList, SpecialList, SpacingList, VerticalList})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { ShowPreview(); });
    // Qt runs slots in the order they were connected, so these, connected last, find the marks
    // already set when WriteChanges reads them.
    for (QDoubleSpinBox *edit : {LeftEdit, RightEdit, AmountEdit, BeforeEdit, AfterEdit, HeightEdit})
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this] { ShowPreview(); });
}

// Switches the amount box with the list. With 1.25 typed, choosing no special indent shows 0, and
// choosing a first-line or hanging indent again shows 1.25. The signals are blocked so the shown 0
// does not replace the remembered amount.
void TFParPropDlg::SpecialChanged()
{
    const bool on = SpecialList->currentIndex() != 0;
    Quietly(AmountEdit, [&] {
        AmountEdit->setEnabled(on);
        AmountEdit->setValue(on ? FRememberedAmount : 0);
    });
}

// The one height box serves two measures: a multiple of the line for lsMultiple, and centimetres
// for the choices from lsAtLeast on. They are remembered apart, so a multiple of 3 is not carried
// over as 3 cm. The comparisons rely on the order of the choices.
void TFParPropDlg::SpacingChoiceChanged()
{
    const auto choice = static_cast<TLineSpacingChoice>(SpacingList->currentIndex());
    if (HeightEdit->isEnabled() && FSpacingChoice == lsMultiple)
        FRememberedMultiple = HeightEdit->value();
    else if (HeightEdit->isEnabled() && FSpacingChoice >= lsAtLeast)
        FRememberedHeight = HeightEdit->value();
    FSpacingChoice = choice;
    // Blocked because new limits and values would otherwise signal an edit for each step.
    Quietly(HeightEdit, [&] {
        const bool on = choice >= lsMultiple;
        HeightEdit->setEnabled(on);
        HeightUnit->setVisible(choice >= lsAtLeast);
        if (!on) {
            // Qt shows the special text when the value equals the minimum, so with a range of 0 to
            // 0 the box looks blank instead of showing a height that does not apply.
            HeightEdit->setSpecialValueText(QStringLiteral(" "));
            HeightEdit->setRange(0, 0);
            HeightEdit->setValue(0);
            return;
        }
        HeightEdit->setSpecialValueText(QString());
        // The limits are set before the value, because Qt cuts a value to the limits in force. A
        // multiple starts at 1, a height at 0.
        HeightEdit->setRange(choice == lsMultiple ? 1 : 0, MaxLineHeight(choice));
        HeightEdit->setSingleStep(choice == lsMultiple ? 0.5 : 0.1);
        HeightEdit->setValue(choice == lsMultiple ? FRememberedMultiple : FRememberedHeight);
    });
}

// Writes into the paragraph just the settings marked in Changed, so in a mixed selection an
// untouched setting stays different from paragraph to paragraph. It serves the preview and Apply
// alike, which keeps what is shown and what is written the same.
void TFParPropDlg::WriteChanges(TWPParagraph &par) const
{
    int32_t left = 0, firstLine = 0;
    // The two stored indents are worked out from all three controls together, whichever of them
    // was changed.
    IndentFor(LeftEdit->value(), SpecialList->currentIndex(), AmountEdit->value(), left, firstLine);
    int32_t lineSpacing = 0;
    bool multiple = false;
    LineSpacingFor(static_cast<TLineSpacingChoice>(SpacingList->currentIndex()), HeightEdit->value(), lineSpacing,
                   multiple);
    auto flag = [](TWPParProps &p, uint32_t bit, bool on) { p.Flags = on ? p.Flags | bit : p.Flags & ~bit; };
    TWPParProps &p = par.Props;
    if (Changed & pcAlign)
        p.Align = static_cast<TWPAlign>(AlignmentList->currentIndex());
    // A changed kind or amount may move the left indent too, so it is written with either mark;
    // the first-line indent follows the special mark alone.
    if (Changed & (pcLeft | pcSpecial))
        p.IndentLeft = left;
    if (Changed & pcSpecial)
        p.IndentFirst = firstLine;
    if (Changed & pcRight)
        p.IndentRight = std::clamp(CmToTwips(RightEdit->value()), -MaxParTwips, MaxParTwips);
    if (Changed & pcBefore)
        p.SpaceBefore = CmToTwips(BeforeEdit->value());
    if (Changed & pcAfter)
        p.SpaceAfter = CmToTwips(AfterEdit->value());
    // The number and its flag are written together, because the flag says whether the number is a
    // multiple or a height.
    if (Changed & pcSpacing) {
        p.LineSpacing = lineSpacing;
        flag(p, paprMultSpacing, multiple);
    }
    if (Changed & pcPageBreak)
        flag(p, paprPageBreakBefore, PageBreakBox->isChecked());
    if (Changed & pcKeep)
        flag(p, paprKeep, KeepBox->isChecked());
    if (Changed & pcKeepNext)
        flag(p, paprKeepN, KeepNextBox->isChecked());
    // The selection may mix cells and ordinary paragraphs; the vertical alignment goes just to
    // those in cells.
    if ((Changed & pcVertical) && par.HasCell)
        par.Cell.VAlign = static_cast<uint8_t>(VerticalList->currentIndex());
}

// Marks are not cleared while the window is open, so the preview paragraph gets the full set of
// changes so far and keeps the source's values for the rest.
void TFParPropDlg::ShowPreview()
{
    WriteChanges(*Preview->Text().Doc().Par(StylePreviewPar));
    Preview->RefreshView();
}

// Writes the marked settings into the paragraphs touched when the window opened, then rebuilds the
// view once for all of them.
void TFParPropDlg::Apply()
{
    TWPDocument &doc = FTarget->Text().Doc();
    for (int32_t i : Touched)
        WriteChanges(*doc.Par(i));
    FTarget->RefreshView();
}

bool TQXParDlg::Execute()
{
    return ExecuteWindow<TFParPropDlg>(RichText, true);
}

// --- tab stops -----------------------------------------------------------------------------------

namespace
{

// Role of a row's entry index.
constexpr int kEntryRole = Qt::UserRole + 1;

} // namespace

// Rows show the tab stops, while Entries holds them; a row carries its entry's index under
// kEntryRole. A changed stop gets a new entry but keeps its row, so row number and entry index
// soon differ, and code must go through the role.
TFTabsDlg::TFTabsDlg(TQXRichText *target, QWidget *parent) : TQXFormatWindow(parent, 420, 300), FTarget(target)
{
    FEdited = target;
    setWindowTitle(QStringLiteral("Tabulátory"));
    StopList = new QListWidget(this);
    StopList->setGeometry(10, 10, 140, 200);
    QGroupBox *stop = Group(this, QStringLiteral(" Zarážka "), 160, 4, 250, 206);
    Label(stop, QStringLiteral("Umístění:"), 10, 22, 70);
    PositionEdit = CmEdit(stop, 80, 22, 0, TwipsToCm(MaxParTwips));
    Label(stop, QStringLiteral("Zarovnání:"), 10, 52, 70);
    const QString kinds[] = {QStringLiteral("vlevo"), QStringLiteral("vpravo"), QStringLiteral("na střed"),
                             QStringLiteral("desetinná čárka")};
    for (int i = 0; i < 4; ++i) {
        KindButtons[i] = new QRadioButton(kinds[i], stop);
        KindButtons[i]->setGeometry(80, 52 + i * 24, 150, 22);
    }
    AddButton = new QPushButton(QStringLiteral("Přidat"), stop);
    AddButton->setGeometry(10, 170, 72, 25);
    ChangeButton = new QPushButton(QStringLiteral("Upravit"), stop);
    ChangeButton->setGeometry(88, 170, 72, 25);
    DeleteButton = new QPushButton(QStringLiteral("Vymazat"), stop);
    DeleteButton->setGeometry(166, 170, 72, 25);
    Label(this, QStringLiteral("Výchozí krok tabulátoru:"), 10, 222, 160);
    // The smallest default step is 0.01 cm, because a step of 0 would give no tab positions.
    DefaultEdit = CmEdit(this, 170, 222, 0.01, TwipsToCm(MaxParTwips));
    DeleteAllButton = new QPushButton(QStringLiteral("Vymazat vše"), this);
    DeleteAllButton->setGeometry(10, 265, 100, 25);

    const TWPDocument &doc = target->Text().Doc();
    DefaultEdit->setValue(TwipsToShownCm(doc.Page.DefaultTab));
    // Stops come from the active paragraph, while the default step belongs to the document's page.
    if (const TWPParagraph *active = target->GetActivePar())
        Entries.Read(active->Props);
    for (size_t i = 0; i < Entries.Entries.size(); ++i)
        AddRow(static_cast<int32_t>(i));
    // The buttons and fields are set by hand here, since the row handler is connected further
    // down.
    if (StopList->count() == 0) {
        NoRows();
    } else {
        StopList->setCurrentRow(0);
        RowSelected();
    }

    connect(StopList, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row becomes -1 when the list is emptied; NoRows deals with that.
        if (row >= 0)
            RowSelected();
    });
    connect(AddButton, &QPushButton::clicked, this, [this] {
        // A negative result means the stop was not taken, and the list then stays as it is.
        const int32_t entry = Entries.TakeStop(PositionEdit->value(), SelectedKind());
        if (entry < 0)
            return;
        AddRow(entry);
        StopList->setCurrentRow(StopList->count() - 1);
    });
    connect(ChangeButton, &QPushButton::clicked, this, [this] {
        QListWidgetItem *row = StopList->currentItem();
        if (!row)
            return;
        // The new stop is taken before the old one is deleted, so when it is refused the old one
        // remains.
        const int32_t entry = Entries.TakeStop(PositionEdit->value(), SelectedKind());
        if (entry < 0)
            return;
        Entries.Delete(row->data(kEntryRole).toInt());
        AddRow(entry, StopList->currentRow());
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        const int row = StopList->currentRow();
        if (row < 0)
            return;
        Entries.Delete(StopList->item(row)->data(kEntryRole).toInt());
        // takeItem hands the item over to the caller, so it must be deleted here. The entry's
        // index is read from it first.
        delete StopList->takeItem(row);
        if (StopList->count() == 0) {
            NoRows();
            return;
        }
        // Goes to the row above, or stays at the top. RowSelected is called directly because Qt
        // sends no signal when the current row does not change.
        StopList->setCurrentRow(std::max(0, row - 1));
        RowSelected();
    });
    connect(DeleteAllButton, &QPushButton::clicked, this, [this] {
        // Reads entry indexes row by row while deleting, so Entries.Delete must leave the indexes
        // of the other entries as they are.
        for (int row = 0; row < StopList->count(); ++row)
            Entries.Delete(StopList->item(row)->data(kEntryRole).toInt());
        StopList->clear();
        NoRows();
    });
}

// Rewrites the given row, or appends one when row is negative, and ties it to the entry. The
// position has two decimals and is padded to 8 characters so the numbers line up.
void TFTabsDlg::AddRow(int32_t entry, int row)
{
    const TTabEntry &e = Entries.Entries[static_cast<size_t>(entry)];
    const char *kinds[] = {"vlevo", "vpravo", "na střed", "des. čárka"};
    // The mask keeps the index within the four names, whose order is that of KindButtons.
    const QString text = ToQString(FormatFloat(e.Position, 2, false)).rightJustified(8) + QStringLiteral(" cm  ") +
                         QString::fromUtf8(kinds[e.Kind & 3]);
    QListWidgetItem *item = row >= 0 ? StopList->item(row) : new QListWidgetItem(StopList);
    // An item made with the list as its parent is already in it, so no separate insertion follows.
    item->setText(text);
    item->setData(kEntryRole, entry);
}

// Copies the selected stop into the fields, ready for changing. It needs a current row and does
// nothing without one.
void TFTabsDlg::RowSelected()
{
    QListWidgetItem *row = StopList->currentItem();
    if (!row)
        return;
    const TTabEntry &e = Entries.Entries[static_cast<size_t>(row->data(kEntryRole).toInt())];
    PositionEdit->setValue(e.Position);
    KindButtons[e.Kind & 3]->setChecked(true);
    ChangeButton->setEnabled(true);
    DeleteButton->setEnabled(true);
}

// The state of an empty list: a left stop at 0, and nothing to change or delete. RowSelected
// switches the two buttons on again.
void TFTabsDlg::NoRows()
{
    KindButtons[0]->setChecked(true);
    PositionEdit->setValue(0);
    ChangeButton->setEnabled(false);
    DeleteButton->setEnabled(false);
}

// The button's index is the stored kind: 0 left, 1 right, 2 centred, 3 decimal.
uint8_t TFTabsDlg::SelectedKind() const
{
    for (uint8_t i = 0; i < 4; ++i)
        if (KindButtons[i]->isChecked())
            return i;
    return 0;
}

// The stops go to the active paragraph alone, not to a whole selection, while the default step
// changes for the whole document.
void TFTabsDlg::Apply()
{
    TWPDocument &doc = FTarget->Text().Doc();
    if (TWPParagraph *active = FTarget->GetActivePar())
        Entries.Apply(active->Props);
    const int32_t step = CmToTwips(DefaultEdit->value());
    if (step != doc.Page.DefaultTab && step > 0)
        doc.Page.DefaultTab = step;
    FTarget->RefreshView();
}

bool TQXTabsDlg::Execute()
{
    return ExecuteWindow<TFTabsDlg>(RichText, true);
}

// --- borders and shading -----------------------------------------------------------------------------

namespace
{

QColor Rgb(uint32_t rgb)
{
    // Splits 0xRRGGBB into its bytes: 0x336699 gives 51, 102 and 153.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void ShowColor(QPushButton *button, uint32_t rgb)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; }").arg(Rgb(rgb).name()));
}

// The bordered box drawn as the window's settings say; a click toggles a side.
class TBorderPreview : public QWidget
{
  public:
    explicit TBorderPreview(TFBorderDlg *window, QWidget *parent) : QWidget(parent), Window(window) {}

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Reads the window's live state, so a handler that changes a drawn setting just has to
        // call update().
        const TBorderShown &s = Window->Shown;
        // the shading colour tinted by its percentage towards white
        const QColor shade = Rgb(s.ShadingRgb);
        const double k = std::clamp(s.ShadingPercent, 0, 100) / 100.0;
        // At 100 percent the shading colour is full, at 0 it is white. Black at 50 percent gives
        // 255 - 255 * 0.5 = 127 after the cut to a whole number.
        const QColor tint(int(255 - (255 - shade.red()) * k), int(255 - (255 - shade.green()) * k),
                          int(255 - (255 - shade.blue()) * k));
        p.fillRect(QRect(QPoint(20, 20), QPoint(106, 106)), tint);
        p.setPen(QColor(160, 160, 160));
        for (int y = 30; y < 100; y += 8)
            p.drawLine(30, y, 96, y);
        const QColor line = Rgb(s.BorderRgb);
        // Draws a side as two strokes one pixel wide, in white when it is off. startOn and endOn
        // say whether the neighbouring sides are on.
        auto side = [&](bool on, bool horizontal, int at, bool startOn, bool endOn) {
            p.setPen(QPen(on ? line : QColor(Qt::white), 1, s.Dotted && on ? Qt::DotLine : Qt::SolidLine));
            // A side that is off starts at 20 instead of 18 when its neighbour there is on, so its
            // white does not wipe the neighbour's corner at 18 and 19.
            const int from = on || !startOn ? 18 : 20;
            const int to = on || !endOn ? 108 : 106;
            for (int k2 = 0; k2 < 2; ++k2) {
                if (horizontal)
                    p.drawLine(from, at + k2, to, at + k2);
                else
                    p.drawLine(at + k2, from, at + k2, to);
            }
        };
        side(s.Left, false, 18, s.Top, s.Bottom);
        side(s.Top, true, 18, s.Left, s.Right);
        side(s.Right, false, 106, s.Top, s.Bottom);
        side(s.Bottom, true, 106, s.Left, s.Right);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // The window decides which side was hit, using the same coordinates the drawing uses.
        if (event->button() == Qt::LeftButton)
            Window->PreviewClicked(int(event->position().x()), int(event->position().y()));
    }

  private:
    TFBorderDlg *Window;
};

QPushButton *Toggle(QWidget *parent, const QString &text, int x, int y, int w = 60)
{
    auto *b = new QPushButton(text, parent);
    b->setCheckable(true);
    b->setGeometry(x, y, w, 24);
    return b;
}

} // namespace

TFBorderDlg::TFBorderDlg(TQXRichText *target, QWidget *parent) : TQXFormatWindow(parent, 470, 330), FTarget(target)
{
    FEdited = target;
    TWPDocument &doc = target->Text().Doc();
    int32_t start = 0, length = 0;
    target->GetModelSelection(start, length);
    Touched = TouchedParagraphs(doc, start, length);
    // One common state for the touched paragraphs, which the controls show and the handlers then
    // change.
    Shown = BorderOf(doc, Touched);

    QGroupBox *shading = Group(this, QStringLiteral(" Stínování "), 10, 8, 200, 90);
    Label(shading, QStringLiteral("Barva:"), 10, 22, 60);
    ShadingColorButton = new QPushButton(shading);
    ShadingColorButton->setGeometry(80, 22, 60, 24);
    Label(shading, QStringLiteral("Sytost:"), 10, 54, 60);
    ShadingPercentEdit = new QSpinBox(shading);
    ShadingPercentEdit->setGeometry(80, 54, 60, 24);
    ShadingPercentEdit->setRange(0, 100);
    auto *percent = new QLabel(QStringLiteral("%"), shading);
    percent->setGeometry(144, 57, 20, 18);

    QGroupBox *style = Group(this, QStringLiteral(" Styl ohraničení "), 10, 104, 200, 182);
    DoubleBox = new QCheckBox(QStringLiteral("Dvojitě"), style);
    DoubleBox->setGeometry(10, 22, 180, 22);
    DottedBox = new QCheckBox(QStringLiteral("Tečkovaně"), style);
    DottedBox->setGeometry(10, 46, 180, 22);
    ThinBox = new QCheckBox(QStringLiteral("Tence"), style);
    ThinBox->setGeometry(10, 70, 180, 22);
    Label(style, QStringLiteral("Tloušťka:"), 10, 96, 65);
    ThicknessEdit = new QSpinBox(style);
    ThicknessEdit->setGeometry(80, 96, 60, 24);
    ThicknessEdit->setRange(0, MaxBorderPoints);
    Label(style, QStringLiteral("bodů"), 144, 96, 40);
    Label(style, QStringLiteral("Mezera:"), 10, 124, 65);
    SpacingEdit = new QSpinBox(style);
    SpacingEdit->setGeometry(80, 124, 60, 24);
    SpacingEdit->setRange(0, MaxBorderSpacing);
    Label(style, QStringLiteral("bodů"), 144, 124, 40);
    Label(style, QStringLiteral("Barva:"), 10, 152, 65);
    BorderColorButton = new QPushButton(style);
    BorderColorButton->setGeometry(80, 152, 60, 24);

    QGroupBox *border = Group(this, QStringLiteral(" Ohraničení "), 220, 8, 240, 278);
    BoxButton = Toggle(border, QStringLiteral("Rámeček"), 10, 22, 100);
    BetweenButton = Toggle(border, QStringLiteral("Mezi odstavci"), 120, 22, 110);
    TopButton = Toggle(border, QStringLiteral("Nahoře"), 10, 52, 70);
    BottomButton = Toggle(border, QStringLiteral("Dole"), 85, 52, 70);
    LeftButton = Toggle(border, QStringLiteral("Vlevo"), 10, 82, 70);
    RightButton = Toggle(border, QStringLiteral("Vpravo"), 85, 82, 70);
    Preview = new TBorderPreview(this, border);
    Preview->setGeometry(57, 118, 125, 125);

    // filled, then the change handlers
    BetweenButton->setEnabled(Touched.size() > 1);
    TopButton->setChecked(Shown.Top);
    BottomButton->setChecked(Shown.Bottom);
    LeftButton->setChecked(Shown.Left);
    RightButton->setChecked(Shown.Right);
    BetweenButton->setChecked(Shown.Between);
    DoubleBox->setChecked(Shown.Double);
    DottedBox->setChecked(Shown.Dotted);
    ThinBox->setChecked(Shown.Thin);
    ThicknessEdit->setValue(Shown.Thickness);
    // The thin style excludes a thickness of its own, so its box is off while thin is ticked.
    ThicknessEdit->setEnabled(!Shown.Thin);
    SpacingEdit->setValue(Shown.Spacing);
    ShadingPercentEdit->setValue(Shown.ShadingPercent);
    ShowColor(ShadingColorButton, Shown.ShadingRgb);
    ShowColor(BorderColorButton, Shown.BorderRgb);
    InLine();

    connect(ShadingColorButton, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(Rgb(Shown.ShadingRgb), this);
        // A cancelled colour dialog gives an invalid colour, and the old one stays. The mask drops
        // the alpha byte: 0xFF336699 becomes 0x336699.
        if (c.isValid())
            SetShadingColor(static_cast<uint32_t>(c.rgb()) & 0xFFFFFF);
    });
    connect(BorderColorButton, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(Rgb(Shown.BorderRgb), this);
        if (c.isValid())
            SetBorderColor(static_cast<uint32_t>(c.rgb()) & 0xFFFFFF);
    });
    connect(ShadingPercentEdit, &QSpinBox::valueChanged, this, [this](int v) {
        Shown.ShadingPercent = v;
        Changed |= bcShadingPercent;
        Preview->update();
    });
    // Thickness, spacing, double and thin are not drawn by the preview, so their handlers ask for
    // no repaint.
    connect(ThicknessEdit, &QSpinBox::valueChanged, this, [this](int v) {
        Shown.Thickness = v;
        Changed |= bcThickness;
    });
    connect(SpacingEdit, &QSpinBox::valueChanged, this, [this](int v) {
        Shown.Spacing = v;
        Changed |= bcSpacing;
    });
    connect(DoubleBox, &QCheckBox::toggled, this, [this](bool on) {
        Shown.Double = on;
        Changed |= bcDouble;
    });
    connect(DottedBox, &QCheckBox::toggled, this, [this](bool on) {
        Shown.Dotted = on;
        Changed |= bcDotted;
        Preview->update();
    });
    connect(ThinBox, &QCheckBox::toggled, this, [this](bool on) {
        Shown.Thin = on;
        Changed |= bcThin;
        ThicknessEdit->setEnabled(!on);
    });
    // Connected to clicked, which Qt sends for a click but not for setChecked, so the code below
    // can set buttons without entering these handlers again.
    for (QPushButton *b : {TopButton, BottomButton, LeftButton, RightButton})
        connect(b, &QPushButton::clicked, this, [this, b] { SideClicked(b); });
    // Pressing the box sets the four sides, releasing it clears them and the line between as well.
    connect(BoxButton, &QPushButton::clicked, this, [this](bool down) {
        for (QPushButton *b : {TopButton, BottomButton, LeftButton, RightButton})
            b->setChecked(down);
        if (!down)
            BetweenButton->setChecked(false);
        // All four sides are marked, even those already in the wanted state, so paragraphs that
        // differ from the first end up alike. The line between is marked just when it was cleared.
        Changed |= bcTop | bcBottom | bcLeft | bcRight | (down ? 0u : uint32_t{bcBetween});
        ReadButtons();
    });
    connect(BetweenButton, &QPushButton::clicked, this, [this](bool down) {
        // A line between needs the whole box, so pressing it brings in the four sides. Releasing
        // it leaves them.
        if (down) {
            BoxButton->setChecked(true);
            for (QPushButton *b : {TopButton, BottomButton, LeftButton, RightButton})
                b->setChecked(true);
            Changed |= bcTop | bcBottom | bcLeft | bcRight;
        }
        Changed |= bcBetween;
        ReadButtons();
    });
}

// For a side button that has already changed its state. InLine comes first, as it may release the
// line between, and ReadButtons then copies the final state.
void TFBorderDlg::SideClicked(QPushButton *button)
{
    Changed |= button == TopButton ? bcTop : button == BottomButton ? bcBottom : button == LeftButton ? bcLeft : bcRight;
    InLine();
    ReadButtons();
}

// The box is down exactly when all four sides are; "between" only with the box.
void TFBorderDlg::InLine()
{
    const bool all = TopButton->isChecked() && BottomButton->isChecked() && LeftButton->isChecked() &&
                     RightButton->isChecked();
    BoxButton->setChecked(all);
    if (!all && BetweenButton->isChecked()) {
        BetweenButton->setChecked(false);
        Changed |= bcBetween;
    }
}

// Copies the side buttons and the line between into Shown, which the preview draws and Apply
// writes. Whoever changes these buttons in code has to call it afterwards.
void TFBorderDlg::ReadButtons()
{
    Shown.Top = TopButton->isChecked();
    Shown.Bottom = BottomButton->isChecked();
    Shown.Left = LeftButton->isChecked();
    Shown.Right = RightButton->isChecked();
    Shown.Between = BetweenButton->isChecked();
    Preview->update();
}

// Keeps four things in step: the state, its change mark, the button's colour and the preview.
void TFBorderDlg::SetShadingColor(uint32_t rgb)
{
    Shown.ShadingRgb = rgb;
    Changed |= bcShadingColor;
    ShowColor(ShadingColorButton, rgb);
    Preview->update();
}

void TFBorderDlg::SetBorderColor(uint32_t rgb)
{
    Shown.BorderRgb = rgb;
    Changed |= bcBorderColor;
    ShowColor(BorderColorButton, rgb);
    Preview->update();
}

// A click on a side in the preview acts like a click on its button; a click elsewhere does
// nothing.
void TFBorderDlg::PreviewClicked(int x, int y)
{
    const uint8_t side = BorderSideAt(x, y);
    QPushButton *button = side == brdTop      ? TopButton
                          : side == brdBottom ? BottomButton
                          : side == brdLeft   ? LeftButton
                          : side == brdRight  ? RightButton
                                              : nullptr;
    if (!button)
        return;
    // setChecked sends no clicked signal, so SideClicked is called by hand.
    button->setChecked(!button->isChecked());
    SideClicked(button);
}

// Shown and the marks go to each touched paragraph, with the marks saying which settings to write.
void TFBorderDlg::Apply()
{
    TWPDocument &doc = FTarget->Text().Doc();
    for (int32_t i : Touched)
        ApplyBorder(doc, *doc.Par(i), Shown, Changed);
    FTarget->RefreshView();
}

bool TQXBorderDlg::Execute()
{
    return ExecuteWindow<TFBorderDlg>(RichText, true);
}

// --- bullets and numbering ----------------------------------------------------------------------

namespace
{

// Button ids in the one group: bullets count from 0, number formats from 10, and the two "none"
// buttons lie above both. More than ten bullets would run into the number formats.
enum : int { kNoBullet = 100, kNoNumber = 101, kFirstNumber = 10 };

// A choice shown as three lines of a list.
QToolButton *ListButton(QWidget *parent, const QString &text, int x, int y)
{
    auto *b = new QToolButton(parent);
    b->setCheckable(true);
    b->setGeometry(x, y, 92, 74);
    QFont f = b->font();
    f.setPointSize(f.pointSize() + 1);
    b->setFont(f);
    b->setText(text);
    return b;
}

// Asks the label function for numbers 1 to 3, so a number format shows how it counts on; for a
// bullet the number is ignored.
QString SampleLines(const std::function<QString(int)> &label)
{
    QStringList lines;
    for (int i = 1; i <= 3; ++i)
        lines << label(i) + QStringLiteral("  ────");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TFBulletDlg::TFBulletDlg(TQXRichText *target, QWidget *parent) : TQXFormatWindow(parent, 430, 330), FTarget(target)
{
    FEdited = target;
    setWindowTitle(QStringLiteral("Odrážky a číslování"));
    TWPDocument &doc = target->Text().Doc();
    int32_t start = 0, length = 0;
    target->GetModelSelection(start, length);
    Touched = TouchedParagraphs(doc, start, length);
    // The first paragraph touched sets what the window shows.
    if (!Touched.empty())
        Shown = ListOf(doc.Par(Touched.front())->Props);

    Pages = new QTabWidget(this);
    Pages->setGeometry(10, 10, 410, 200);
    auto *bullets = new QWidget;
    auto *numbers = new QWidget;
    Pages->addTab(bullets, QStringLiteral("Odrážky"));
    Pages->addTab(numbers, QStringLiteral("Číslování"));
    // One group spans both pages, so choosing a number format releases the chosen bullet and the
    // other way round.
    Choice = new QButtonGroup(this);
    NoBulletButton = ListButton(bullets, QStringLiteral("Žádné"), 10, 10);
    Choice->addButton(NoBulletButton, kNoBullet);
    const std::string &marks = ListBullets();
    for (size_t i = 0; i < marks.size(); ++i) {
        // Each byte of the string is one bullet, turned into the character to display.
        const QString mark = WPLabelText(marks.substr(i, 1));
        const int n = static_cast<int>(i) + 1;
        // Place 0 of the grid belongs to the "none" button, so choice i stands at n = i + 1, four
        // to a row. For i = 3, n is 4, the first place of the second row: x = 10, y = 90.
        QToolButton *b = ListButton(bullets, SampleLines([&](int) { return mark; }), 10 + n % 4 * 97, 10 + n / 4 * 80);
        Choice->addButton(b, static_cast<int>(i));
        BulletButtons.push_back(b);
    }
    NoNumberButton = ListButton(numbers, QStringLiteral("Žádné"), 10, 10);
    Choice->addButton(NoNumberButton, kNoNumber);
    const auto &formats = ListNumberFormats();
    for (size_t i = 0; i < formats.size(); ++i) {
        const TListFormat &f = formats[i];
        const int n = static_cast<int>(i) + 1;
        // Built with the same number formatter the label text goes through, between the format's
        // own leading and trailing text.
        QToolButton *b = ListButton(numbers, SampleLines([&](int nr) {
                                        return WPLabelText(f.Before + WPFormatListNumber(nr, f.Kind) + f.After);
                                    }),
                                    10 + n % 4 * 97, 10 + n / 4 * 80);
        Choice->addButton(b, kFirstNumber + static_cast<int>(i));
        NumberButtons.push_back(b);
    }

    QGroupBox *settings = Group(this, QStringLiteral(" Nastavení "), 10, 218, 410, 70);
    Label(settings, QStringLiteral("Začít od:"), 10, 28, 60);
    StartEdit = new QSpinBox(settings);
    StartEdit->setGeometry(75, 28, 70, 24);
    StartEdit->setRange(0, MaxParTwips);
    Label(settings, QStringLiteral("Odsazení textu:"), 180, 28, 100);
    IndentEdit = CmEdit(settings, 285, 28, 0, TwipsToCm(MaxParTwips));

    // fill, then watch the edits
    StartEdit->setValue(Shown.Start);
    IndentEdit->setValue(Shown.Indent);
    // Presses the button of the present list. Bullet and Format index the button vectors directly,
    // so they must be valid places in them; a numbered list also brings its page to the front.
    switch (Shown.Kind) {
    case TWPListKind::None:
        NoBulletButton->setChecked(true);
        break;
    case TWPListKind::Bullet:
        BulletButtons[static_cast<size_t>(Shown.Bullet)]->setChecked(true);
        break;
    default:
        NumberButtons[static_cast<size_t>(Shown.Format)]->setChecked(true);
        Pages->setCurrentWidget(numbers);
        break;
    }
    Enable();
    // The spin boxes were filled before this point, so opening the window marks no change.
    connect(Choice, &QButtonGroup::idClicked, this, [this](int id) { Chosen(id); });
    connect(StartEdit, &QSpinBox::valueChanged, this, [this](int v) {
        Shown.Start = v;
        Changed |= lcStart;
    });
    connect(IndentEdit, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        Shown.Indent = v;
        Changed |= lcIndent;
    });
}

void TFBulletDlg::Chosen(int id)
{
    // Tested first, because 100 and 101 are also above kFirstNumber and would be taken for number
    // formats.
    if (id == kNoBullet || id == kNoNumber) {
        Shown.Kind = TWPListKind::None;
    } else if (id >= kFirstNumber) {
        // Id 12 is format 2, whose kind comes from the same table the buttons were built from.
        Shown.Format = id - kFirstNumber;
        Shown.Kind = ListNumberFormats()[static_cast<size_t>(Shown.Format)].Kind;
    } else {
        Shown.Bullet = id;
        Shown.Kind = TWPListKind::Bullet;
    }
    Changed |= lcKind;
    Enable();
}

// The start only for numbers, the indent for any list.
void TFBulletDlg::Enable()
{
    // An ordinary number kind is whatever is neither none nor bullet, so further kinds need no
    // change here.
    StartEdit->setEnabled(Shown.Kind != TWPListKind::None && Shown.Kind != TWPListKind::Bullet);
    IndentEdit->setEnabled(Shown.Kind != TWPListKind::None);
}

void TFBulletDlg::Apply()
{
    // Without a mark the paragraphs and the view are left alone, so OK on an untouched window
    // costs no refresh.
    if (!Changed)
        return;
    TWPDocument &doc = FTarget->Text().Doc();
    for (int32_t i : Touched)
        ApplyList(doc.Par(i)->Props, Shown, Changed);
    FTarget->RefreshView();
}

bool TQXBulletDlg::Execute()
{
    return ExecuteWindow<TFBulletDlg>(RichText, true);
}
