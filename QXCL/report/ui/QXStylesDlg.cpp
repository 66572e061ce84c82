/*
 * Shows, edits, adds and deletes paragraph styles in two modal windows. TQXStylesDlg::Execute runs
 * the list window, whose buttons change its working collection; editing or adding opens the
 * properties window on that collection, so a style accepted there still waits for the list
 * window's own OK. In the properties window the font, paragraph, tab and border commands change
 * the preview's example paragraph first, read the matching part back into the edited style and
 * then show that style again. Rows and list entries carry only names, and the style behind one is
 * looked up by name when it is needed.
 */
#include "QXStylesDlg.h"

#include "QXDialogs.h"
#include "QXParStyles.h"
#include "QXRichText.h"

#include "QXComDef.h"
#include "QXFormat.h"
#include "QXQt.h"

#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace
{

// What MakeStyleViews hands back to a window. The widgets are children of the group boxes, so Qt
// deletes them and these pointers own nothing.
struct TStyleViews {
    TQXRichText *Preview;
    QLabel *Font;
    QPlainTextEdit *Memo;
};

// The paragraph preview bound to the window's own collection, the font sample and the
// description, each in its group.
TStyleViews MakeStyleViews(QWidget *window, TQXStyleCollection *collection, const QRect &preview, const QRect &font,
                           const QRect &memo)
{
    TStyleViews v;
    QGroupBox *box = TQXFormatWindow::Group(window, QStringLiteral(" Náhled odstavce "), preview.x(), preview.y(),
                                            preview.width(), preview.height());
    v.Preview = MakeParPreview(box);
    v.Preview->SetStyleCollection(collection);
    v.Preview->SetUseGlobalStyCol(false);
    // Room is left for the group's title above and its frame around: a group of 380 by 170 holds a
    // preview of 364 by 142 at (8, 20).
    v.Preview->setGeometry(8, 20, preview.width() - 16, preview.height() - 28);
    box = TQXFormatWindow::Group(window, QStringLiteral(" Náhled písma "), font.x(), font.y(), font.width(),
                                 font.height());
    v.Font = new QLabel(box);
    v.Font->setAlignment(Qt::AlignCenter);
    v.Font->setGeometry(8, 18, font.width() - 16, font.height() - 24);
    box = TQXFormatWindow::Group(window, QStringLiteral(" Popis "), memo.x(), memo.y(), memo.width(), memo.height());
    v.Memo = new QPlainTextEdit(box);
    v.Memo->setReadOnly(true);
    v.Memo->setGeometry(8, 20, memo.width() - 16, memo.height() - 28);
    return v;
}

// The style on the example paragraph, its font on the label and its description.
void ShowStyleIn(TQXRichText *preview, const TWPParStyle *style, QLabel *font, QPlainTextEdit *memo)
{
    // Cleared before the null check, so that without a style no text of the previous one stays
    // behind; the preview itself is left as it was.
    memo->clear();
    font->clear();
    if (!style)
        return;
    TWPDocument &doc = preview->Text().Doc();
    // The style goes straight into the document's paragraph, so the view has to be refreshed
    // afterwards to show it.
    AssignAttrFromStyle(doc, style, doc.Par(StylePreviewPar));
    preview->RefreshView();
    preview->StyleFontPreviewToLabel(style, font);
    memo->setPlainText(ToQString(preview->GetStyleDescription(style, true)));
}

} // namespace

// --- style properties ---------------------------------------------------------------------------

TFStylePropDlg::TFStylePropDlg(TQXStyleCollection *callerCollection, TWPParStyle *source, bool editSystemStyles,
                               QWidget *parent)
    : TQXFormatWindow(parent, 560, 420), FCaller(callerCollection), FSource(source), FEditSystem(editSystemStyles)
{
    // Editing happens on the copy's style of the same name as the source; the source itself is not
    // touched before Apply.
    Own = *callerCollection;
    // Set after the assignment, which could otherwise replace it with the caller's setting.
    Own.AssignDefaultAttr = true;
    if (source) {
        Edited = Own.Find(source->Name);
    } else {
        // Takes the first free number: with Styl1 and Styl3 present the loop stops at 2 and the
        // new style is Styl2.
        int n = 1;
        while (Own.Find(TQXString("Styl") + FormatInt(n, false)))
            ++n;
        Edited = Own.Add(TQXString("Styl") + FormatInt(n, false));
        // a new style starts with the default font: without one it has no font to show
        if (Own.AssignDefaultAttr) {
            Edited->SetValue("Font", TQXString(Globals->DefaultFontName));
            Edited->SetValue("Size", FormatInt(static_cast<int64_t>(Globals->DefaultFontSize), false));
        }
    }
    if (!Edited) // a source outside the caller's collection: edited as given
        Edited = Own.Add(source->Name);

    auto label = [this](const QString &text, int x, int y) { Label(this, text, x, y, 130); };
    label(QStringLiteral("Název:"), 10, 10);
    NameEdit = new QLineEdit(this);
    NameEdit->setGeometry(140, 10, 250, 24);
    label(QStringLiteral("Založit na stylu:"), 10, 40);
    BaseList = new QComboBox(this);
    BaseList->setGeometry(140, 40, 250, 24);
    label(QStringLiteral("Styl následujícího:"), 10, 70);
    NextList = new QComboBox(this);
    NextList->setGeometry(140, 70, 250, 24);

    const TStyleViews views = MakeStyleViews(this, &Own, {10, 102, 380, 170}, {400, 102, 150, 170}, {10, 278, 540, 92});
    Preview = views.Preview;
    FontLabel = views.Font;
    FontLabel->setWordWrap(true);
    DescriptionMemo = views.Memo;

    FormatButton = new QPushButton(QStringLiteral("Formát..."), this);
    FormatButton->setGeometry(10, 385, 90, 25);
    FormatMenu = new QMenu(this);
    connect(FormatMenu->addAction(QStringLiteral("Písmo")), &QAction::triggered, this, [this] {
        const TWPDocument &doc = Preview->Text().Doc();
        const TWPParagraph &p = *doc.Par(StylePreviewPar);
        // The font dialog starts from the paragraph's first attribute entry, or from its default
        // attributes when it has none.
        const TWPCharAttr &c = p.Attrs.empty() ? p.DefaultAttr : p.Attrs.front();
        QFont initial(ToQString(TQXString(doc.FontName(c.FontNr).c_str())));
        // Size counts half points, so 24 becomes 12 points. The lower bound of 1 is there because
        // QFont accepts only sizes above zero.
        initial.setPointSize(std::max(1, c.Size / 2));
        initial.setBold(c.Style & afsBold);
        initial.setItalic(c.Style & afsItalic);
        initial.setUnderline(c.Style & afsUnderline);
        initial.setStrikeOut(c.Style & afsStrikeOut);
        // The dialog gets only the font, so the colour the paragraph already has is passed on
        // unchanged.
        if (Dialogs().ChooseFont(this, QStringLiteral("Písmo"), initial))
            FontCommand(initial, doc.ColorOf(c.Color));
    });
    connect(FormatMenu->addAction(QStringLiteral("Odstavec")), &QAction::triggered, this,
            [this] { ParagraphCommand(); });
    connect(FormatMenu->addAction(QStringLiteral("Tabulátory")), &QAction::triggered, this, [this] { TabsCommand(); });
    connect(FormatMenu->addAction(QStringLiteral("Ohraničení")), &QAction::triggered, this,
            [this] { BorderCommand(); });
    connect(FormatButton, &QPushButton::clicked, this, [this] {
        // The menu opens 22 pixels below the button's lower edge: with a height of 25 that is 47
        // pixels below its top.
        FormatMenu->popup(FormatButton->mapToGlobal(QPoint(3, FormatButton->height() + 22)));
    });

    // The lists are filled before their handlers are connected. BaseChanged overwrites the edited
    // style with the chosen base, which must happen only on the user's choice.
    Fill();
    // Entry 0 of NextList stands for the edited style itself, so it follows the name while it is
    // typed. Apply reads the entry's text, and a style followed by itself thus keeps pointing to
    // itself after a rename.
    connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        const bool first = NextList->currentIndex() == 0;
        NextList->setItemText(0, text);
        if (first)
            NextList->setCurrentIndex(0);
    });
    connect(BaseList, &QComboBox::currentIndexChanged, this, [this](int index) { BaseChanged(index); });
}

TFStylePropDlg::~TFStylePropDlg() = default;

// Loads the name and both lists from the edited style. Entry 0 is special in each: no base in
// BaseList, the style itself in NextList.
void TFStylePropDlg::Fill()
{
    NameEdit->setText(ToQString(Edited->Name));
    // Clearing and filling a combo box changes its current index, and the blocked signal keeps
    // that from reaching BaseChanged.
    const QSignalBlocker quiet(BaseList);
    BaseList->clear();
    NextList->clear();
    BaseList->addItem(QStringLiteral("(žádný styl)"));
    NextList->addItem(ToQString(Edited->Name));
    for (int32_t i = 0; i < Own.Count(); ++i) {
        const TWPParStyle *s = Own.Items(i);
        // The edited style is left out, so it cannot be chosen as its own base and does not appear
        // twice in NextList.
        if (s == Edited)
            continue;
        BaseList->addItem(ToQString(s->Name));
        NextList->addItem(ToQString(s->Name));
    }
    // findText gives -1 for a name that is not listed, and that falls back to entry 0, no base.
    const int base = BaseList->findText(ToQString(Edited->BaseOn()), Qt::MatchExactly);
    BaseList->setCurrentIndex(base > 0 ? base : 0);
    const int next = NextList->findText(ToQString(Edited->NextName()), Qt::MatchExactly);
    NextList->setCurrentIndex(next > 0 ? next : 0);
    ShowStyle();
}

// Choosing a base replaces all the properties of the edited style with the base's, including
// changes made before in this window; only the name is kept.
void TFStylePropDlg::BaseChanged(int index)
{
    if (index > 0) {
        const TWPParStyle *base = Own.Find(FromQString(BaseList->itemText(index)));
        if (!base)
            return;
        // Both names are taken before the assignment, since it overwrites the name in the edited
        // style.
        const TQXString name = Edited->Name;
        const TQXString baseName = base->Name;
        *Edited = *base;
        Edited->Name = name;
        Edited->SetValue("StyleBaseOn", baseName);
        // The base's own following style is not inherited; Apply fills this value from NextList.
        Edited->SetValue("StyleNextName", TQXString());
    } else {
        // Giving up the base clears only the link, and the properties copied from it stay.
        Edited->SetValue("StyleBaseOn", TQXString());
    }
    ShowStyle();
}

void TFStylePropDlg::ShowStyle()
{
    ShowStyleIn(Preview, Edited, FontLabel, DescriptionMemo);
}

void TFStylePropDlg::FontCommand(const QFont &font, uint32_t rgb)
{
    TWPDocument &doc = Preview->Text().Doc();
    TWPParagraph &p = *doc.Par(StylePreviewPar);
    const auto fontNr = static_cast<uint8_t>(doc.FontNr(FromQString(font.family()).ToAnsiString()));
    const uint8_t color = doc.ColorNr(rgb & 0xFFFFFF);
    // A font sized in pixels reports -1 points and is taken as 10, stored as 20 half points. The
    // upper bound of 1638 gives 3276, which fits the 16-bit field.
    const auto size = static_cast<uint16_t>(std::clamp(font.pointSize() > 0 ? font.pointSize() : 10, 1, 1638) * 2);
    uint32_t bits = 0;
    if (font.bold())
        bits |= afsBold;
    if (font.italic())
        bits |= afsItalic;
    if (font.underline())
        bits |= afsUnderline;
    if (font.strikeOut())
        bits |= afsStrikeOut;
    // Only the four bits the font dialog decides are replaced; other bits of Style keep their
    // values. The default attributes are set as well, so that a paragraph without characters also
    // gets the font.
    auto set = [&](TWPCharAttr &a) {
        a.FontNr = fontNr;
        a.Color = color;
        a.Size = size;
        a.Style = (a.Style & ~(afsBold | afsItalic | afsUnderline | afsStrikeOut)) | bits;
    };
    for (TWPCharAttr &a : p.Attrs)
        set(a);
    set(p.DefaultAttr);
    Preview->RefreshView();
    // Only the font part is read back, so the style's paragraph, tab and border settings are not
    // affected.
    ReadStyleFromPar(*Edited, doc, p, srFont);
    ShowStyle();
}

// The window on the preview's example paragraph; on OK the style reads its part of it.
template <class W> void TFStylePropDlg::RunOnPreview(uint32_t what)
{
    // The cursor is put on the example paragraph so that the opened window finds it as the current
    // one. The same index serves as block number and as document paragraph, so the two must
    // correspond one to one.
    Preview->setTextCursor(QTextCursor(Preview->document()->findBlockByNumber(StylePreviewPar)));
    W window(Preview, this);
    if (Dialogs().RunModal(window) == mrOk) {
        const TWPDocument &doc = Preview->Text().Doc();
        ReadStyleFromPar(*Edited, doc, *doc.Par(StylePreviewPar), what);
    }
    // Runs after a cancelled window too, which puts the edited style back on the example
    // paragraph.
    ShowStyle();
}

void TFStylePropDlg::ParagraphCommand()
{
    // The body of RunOnPreview is defined in this source file, so commands that use it have to
    // stay here.
    RunOnPreview<TFParPropDlg>(srPar);
}

void TFStylePropDlg::TabsCommand()
{
    RunOnPreview<TFTabsDlg>(srTabs);
}

void TFStylePropDlg::BorderCommand()
{
    RunOnPreview<TFBorderDlg>(srBorder);
}

// Writes the edited style to the caller's collection: a new one is added under its final name, an
// existing one is overwritten in place, name included, so FSource stays the same object.
void TFStylePropDlg::Apply()
{
    Edited->Name = FromQString(NameEdit->text().trimmed());
    // The text is read rather than the index, as entry 0 already carries the typed name.
    Edited->SetValue("StyleNextName", FromQString(NextList->currentText().trimmed()));
    if (!FSource) {
        TQXStyleCollection::SetStyleType(*Edited, FEditSystem ? TQXStyleCollection::stSystem
                                                              : TQXStyleCollection::stUser);
        *FCaller->Add(Edited->Name) = *Edited;
        return;
    }
    // Editing system styles always yields a system style. Otherwise a changed system style becomes
    // a modified one, while a style of another type keeps the type of its source.
    if (FEditSystem)
        TQXStyleCollection::SetStyleType(*Edited, TQXStyleCollection::stSystem);
    else if (TQXStyleCollection::GetStyleType(*FSource) == TQXStyleCollection::stSystem)
        TQXStyleCollection::SetStyleType(*Edited, TQXStyleCollection::stModified);
    else
        TQXStyleCollection::SetStyleType(*Edited, TQXStyleCollection::GetStyleType(*FSource));
    *FSource = *Edited;
}

// --- styles ------------------------------------------------------------------------------------

TFStylesDlg::TFStylesDlg(TQXStyleCollection *target, TQXRichText *richText, bool editSystemStyles, QWidget *parent)
    : TQXFormatWindow(parent, 600, 430), FTarget(target), FRichText(richText), FEditSystem(editSystemStyles)
{
    FEdited = richText;
    setWindowTitle(QStringLiteral("Styly"));
    // Changes by the buttons and by the properties window land in this copy; the target is written
    // in Apply.
    Working = *target;
    Working.AssignDefaultAttr = true;

    QGroupBox *list = Group(this, QStringLiteral(" Seznam stylů "), 10, 8, 210, 310);
    StyleList = new QListWidget(list);
    StyleList->setGeometry(8, 20, 194, 282);
    StyleList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Label(this, QStringLiteral("Zobrazit:"), 10, 326, 60);
    ViewList = new QComboBox(this);
    ViewList->setGeometry(70, 326, 150, 24);

    const TStyleViews views = MakeStyleViews(this, &Working, {230, 8, 360, 160}, {230, 174, 360, 60}, {230, 240, 360, 110});
    Preview = views.Preview;
    FontLabel = views.Font;
    DescriptionMemo = views.Memo;
    TypeLabel = new QLabel(this);
    TypeLabel->setGeometry(230, 356, 100, 18);

    EditButton = new QPushButton(QStringLiteral("Upravit"), this);
    EditButton->setGeometry(10, 395, 80, 25);
    NewButton = new QPushButton(QStringLiteral("Nový"), this);
    NewButton->setGeometry(96, 395, 80, 25);
    DeleteButton = new QPushButton(QStringLiteral("Odstranit"), this);
    DeleteButton->setGeometry(182, 395, 80, 25);

    ViewList->addItem(QStringLiteral("Všechny styly"));
    if (richText)
        ViewList->addItem(QStringLiteral("Použité styly"));
    // Without a rich text there are no used styles to ask for, so the list of views has one entry
    // and no choice.
    ViewList->setEnabled(richText != nullptr);
    // Called before the connections below, which works because FillList calls RowSelected itself
    // and does not depend on the signal.
    FillList();

    connect(ViewList, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
    // An emptied list reports row -1, which is ignored here since ListEmptied handles that state.
    connect(StyleList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            RowSelected();
    });
    connect(EditButton, &QPushButton::clicked, this, [this] { OpenProperties(false); });
    connect(NewButton, &QPushButton::clicked, this, [this] { OpenProperties(true); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteSelected(); });

    // the style of the control's active paragraph, when it has one of the list
    if (richText) {
        if (const TWPParagraph *active = richText->GetActivePar()) {
            const QString name = ToQString(richText->GetStyleNameForNr(active->Props.StyleNr));
            const QList<QListWidgetItem *> found = StyleList->findItems(name, Qt::MatchExactly);
            if (!name.isEmpty() && !found.isEmpty()) {
                // This relies on the connection made above: the changed row triggers RowSelected,
                // which shows the style.
                StyleList->setCurrentItem(found.front());
                StyleList->setFocus();
            }
        }
    }
}

TFStylesDlg::~TFStylesDlg() = default;

// Rebuilds the list from the working copy, either with all its styles or with those the rich text
// uses, and selects a row. It has to run after names or the number of styles in Working change.
void TFStylesDlg::FillList()
{
    // The name is read before the list is cleared, because clearing deletes the item that holds
    // it.
    const QString remembered = StyleList->currentItem() ? StyleList->currentItem()->text() : QString();
    {
        // The blocker's scope ends with the clearing, so the selection made further down is
        // signalled normally.
        const QSignalBlocker quiet(StyleList);
        StyleList->clear();
    }
    int select = 0;
    if (ViewList->currentIndex() <= 0) {
        for (int32_t i = 0; i < Working.Count(); ++i) {
            const QString name = ToQString(Working.Items(i)->Name);
            // The count before adding is the row the name is about to get: for the third name it
            // is 2.
            if (name == remembered)
                select = StyleList->count();
            StyleList->addItem(name);
        }
    } else if (FRichText) {
        // compared byte by byte, as the names are stored
        std::set<std::string> used;
        const TQXRichTextDoc &text = FRichText->Text();
        for (const auto &p : text.Doc().Paragraphs()) {
            const TQXString name = FRichText->GetStyleNameForNr(p->Props.StyleNr);
            // A name must still exist in the working copy, so a style deleted or renamed in this
            // window drops out even while paragraphs refer to it.
            if (const TWPParStyle *s = name.IsEmpty() ? nullptr : Working.Find(name))
                used.insert(s->Name.ToAnsiString());
        }
        // The set has removed duplicates and sorted the names by bytes, so this view does not
        // follow the collection's order.
        for (const std::string &name : used)
            StyleList->addItem(ToQString(TQXString(name.c_str())));
    }
    if (StyleList->count() == 0) {
        ListEmptied();
        return;
    }
    EditButton->setEnabled(true);
    DeleteButton->setEnabled(true);
    // Selecting a row that is already current sends no signal, so RowSelected is called directly
    // to refresh the views in either case.
    StyleList->setCurrentRow(select);
    RowSelected();
}

// Clears the texts and disables the buttons that need a selected style; adding a new one stays
// possible.
void TFStylesDlg::ListEmptied()
{
    DescriptionMemo->clear();
    FontLabel->clear();
    TypeLabel->clear();
    EditButton->setEnabled(false);
    DeleteButton->setEnabled(false);
}

void TFStylesDlg::RowSelected()
{
    const QListWidgetItem *row = StyleList->currentItem();
    // Looked up by name on each selection, so no pointer to a style is kept while Working changes.
    const TWPParStyle *style = row ? Working.Find(FromQString(row->text())) : nullptr;
    ShowStyleIn(Preview, style, FontLabel, DescriptionMemo);
    TypeLabel->setText(style ? QString::number(TQXStyleCollection::GetStyleType(*style)) : QString());
}

void TFStylesDlg::DeleteSelected()
{
    const int row = StyleList->currentRow();
    // The style leaves Working first; when that does not succeed the row stays too, so list and
    // collection agree.
    if (row < 0 || !Working.DeleteRebasing(FromQString(StyleList->item(row)->text())))
        return;
    {
        const QSignalBlocker quiet(StyleList);
        // takeItem passes ownership to the caller, so the item has to be deleted here.
        delete StyleList->takeItem(row);
    }
    if (StyleList->count() == 0) {
        ListEmptied();
        return;
    }
    // The row above the deleted one is selected, for example 2 after deleting 3; after deleting
    // row 0 the new row 0 is selected.
    StyleList->setCurrentRow(std::max(0, row - 1));
    RowSelected();
}

// Runs the properties window on the selected style, or on none for a new one. The source points
// into Working, so nothing may change that collection between the lookup and the window's end.
void TFStylesDlg::OpenProperties(bool isNew)
{
    const int row = StyleList->currentRow();
    TWPParStyle *source = nullptr;
    if (!isNew) {
        source = row >= 0 ? Working.Find(FromQString(StyleList->item(row)->text())) : nullptr;
        if (!source)
            return;
    }
    bool ok = false;
    {
        TFStylePropDlg window(&Working, source, FEditSystem, this);
        window.setWindowTitle(isNew ? QStringLiteral("Nový styl") : QStringLiteral("Úprava stylu"));
        ok = Dialogs().RunModal(window) == mrOk;
    }
    if (isNew && !ok)
        return;
    // The name may have changed, so the list is rebuilt rather than the row updated.
    FillList();
    if (StyleList->count() > 0) {
        // An edited style is found by its former row, since its old name may be gone. The minimum
        // covers a list that became shorter: row 4 with 4 entries left becomes 3.
        StyleList->setCurrentRow(isNew ? StyleList->count() - 1 : std::min(row, StyleList->count() - 1));
        RowSelected();
    }
}

// Brings the target in line with the copy by name. A style renamed from A to B therefore leaves
// the target as A and enters it as B.
void TFStylesDlg::Apply()
{
    // Counting down keeps the indexes still to be visited valid when a style is deleted.
    for (int32_t i = FTarget->Count() - 1; i >= 0; --i)
        if (!Working.Find(FTarget->Items(i)->Name))
            FTarget->Delete(FTarget->Items(i)->Name);
    for (int32_t i = 0; i < Working.Count(); ++i)
        *FTarget->Add(Working.Items(i)->Name) = *Working.Items(i);
}

bool TQXStylesDlg::Execute()
{
    // Without a collection no window opens and the caller gets the same answer as after a cancel.
    if (!StyleCollection)
        return false;
    auto window = std::make_unique<TFStylesDlg>(StyleCollection, RichText, EditSystemStyles);
    return Dialogs().RunModal(*window) == mrOk;
}
