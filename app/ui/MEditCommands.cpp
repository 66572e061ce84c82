// The commands on the active rich text.
#include "MEditCommands.h"

#include "Cp1250.h"
#include "KnownFolders.h"
#include "QXDialogs.h"
#include "QXFileDialogs.h"
#include "MMainWindow.h"
#include "MSmallDialogs.h"
#include "ShellRegistry.h"
#include "QXFormat.h"
#include "QXFormatDlg.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXStyleCollection.h"
#include "QXStylesDlg.h"
#include "System.h"
#include "TextEditing.h"
#include "WPPicture.h"
#include "WPQtDocument.h"
#include "volby.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>

// The one find window of the program. It deletes itself when closed, and the QPointer then turns
// null, which tells OpenFind to make a new one.
QPointer<TFFindDlg> WFind;

namespace {

// Null when no text is active or the active one is of another class, so the commands below test
// the result before using it.
TQXRichText *ActiveRich(TFMainWindow &w) { return dynamic_cast<TQXRichText *>(w.ActiveRichText()); }

QTextDocument::FindFlags FlagsOf(const TSearchText &s)
{
    QTextDocument::FindFlags flags;
    if (s.MatchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (s.WholeWords)
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

// The whole selection must equal the searched text, under the same case rule as the search: with
// "abc" searched, a selected "ABC" counts unless MatchCase is set, and a selected "abcd" does not.
bool SelectionIsSearched(const QTextCursor &c, const TSearchText &s)
{
    if (!c.hasSelection())
        return false;
    return c.selectedText().compare(s.Text, s.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// A rich text takes a replacement into its document before the next one in the same
// paragraph: it merges one changed stretch per paragraph, and hidden text between two
// replacements would be lost.
void Settle(QTextEdit *edit)
{
    // Other editors have no FlushEdits and are left as they are.
    if (auto *rich = dynamic_cast<TQXRichText *>(edit))
        rich->FlushEdits();
}

void NotFound(QTextEdit *edit)
{
    ShowToolMessage(edit, ToQString("Upozornění"_cz), ToQString("Hledaný text nebyl nalezen."_cz),
                    QMessageBox::Information);
}

// The cursor to the first shown block of a paragraph of the document.
void CursorToParagraph(TQXRichText &rich, int32_t par)
{
    // Goes by the paragraph number stored in each block, not by the block's position, since shown
    // blocks and document paragraphs need not match one to one. If no block carries the number,
    // the cursor stays where it is.
    for (QTextBlock b = rich.document()->begin(); b.isValid(); b = b.next()) {
        const QVariant src = b.blockFormat().property(WPSourceParProperty);
        if (src.isValid() && src.toInt() == par) {
            QTextCursor c(b);
            rich.setTextCursor(c);
            return;
        }
    }
}

// A table operation on the paragraph at the cursor.
void TableCommand(TFMainWindow &w, const std::function<int32_t(TWPDocument &, int32_t)> &op)
{
    TQXRichText *rich = ActiveRich(w);
    if (!rich)
        return;
    // The operation works on the stored document, not on the shown text. It gets the number of the
    // paragraph at the cursor and returns the paragraph where the cursor should go, or a negative
    // number, after which neither view nor edited state is touched.
    TWPDocument &doc = rich->Text().Doc();
    // a selected row or column counts from its first cell
    const QTextBlock block = rich->document()->findBlock(rich->textCursor().selectionStart());
    const QVariant par = block.blockFormat().property(WPSourceParProperty);
    if (!par.isValid())
        return;
    const int32_t at = op(doc, par.toInt());
    if (at < 0)
        return;
    // The view is refreshed first, because CursorToParagraph looks for the target among the shown
    // blocks.
    rich->RefreshView();
    CursorToParagraph(*rich, at);
    rich->SetEdited();
}

// Selects from the start of the first cell to the end of the last one in the cursor's row or
// column. In a table of 3 rows and 4 columns with the cursor in row 1, column 2, a row runs from
// cell (1,0) to (1,3) and a column from (0,2) to (2,2).
void SelectTablePart(TFMainWindow &w, bool row)
{
    TQXRichText *rich = ActiveRich(w);
    if (!rich)
        return;
    QTextCursor c = rich->textCursor();
    QTextTable *table = c.currentTable();
    if (!table)
        return;
    const QTextTableCell cell = table->cellAt(c);
    const QTextTableCell from = row ? table->cellAt(cell.row(), 0) : table->cellAt(0, cell.column());
    const QTextTableCell to =
        row ? table->cellAt(cell.row(), table->columns() - 1) : table->cellAt(table->rows() - 1, cell.column());
    // The first call sets the anchor too, and the second moves only the position, which makes the
    // selection.
    c.setPosition(from.firstCursorPosition().position());
    c.setPosition(to.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    rich->setTextCursor(c);
}

void CombineCells(TFMainWindow &w)
{
    TQXRichText *rich = ActiveRich(w);
    if (!rich)
        return;
    const QTextCursor c = rich->textCursor();
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
    c.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    // Qt reports -1 when no table cells are selected. At least two columns are needed, so cells
    // selected only below one another are not joined.
    if (firstRow < 0 || columns < 2)
        return;
    // The lambda may hold the four numbers by reference because TableCommand calls it before
    // returning.
    TableCommand(w, [&](TWPDocument &doc, int32_t par) {
        return TableCombineCells(doc, par, firstRow, rows, firstColumn, columns);
    });
}

void SelectFont(TFMainWindow &w)
{
    TQXRichText *rich = ActiveRich(w);
    if (!rich)
        return;
    // The dialog starts from the font at the cursor and changes this local copy, so a cancel
    // leaves the text untouched.
    QFont font = rich->textCursor().charFormat().font();
    if (!Dialogs().ChooseFont(&w, ToQString("Písmo"_cz), font))
        return;
    QTextCharFormat f;
    f.setFontFamilies({font.family()});
    f.setFontPointSize(font.pointSizeF());
    // Only two weights are written: a semi-bold font counts as bold in Qt and is stored as
    // QFont::Bold.
    f.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font.italic());
    f.setFontUnderline(font.underline());
    f.setFontStrikeOut(font.strikeOut());
    // Merging changes only the properties set above, so others such as the text colour stay as
    // they were.
    rich->mergeCurrentCharFormat(f);
}

// D can be any dialog class with a RichText member and an Execute method. The dialog lives only
// for this call and does its work on the text itself, so the result of Execute is not needed here.
template <class D> void RunFormat(TFMainWindow &w)
{
    if (TQXRichText *rich = ActiveRich(w)) {
        D dialog;
        dialog.RichText = rich;
        dialog.Execute();
    }
}

void InsertPicture(TFMainWindow &w)
{
    TQXRichText *rich = ActiveRich(w);
    if (!rich)
        return;
    TFileRequest request;
    request.Title = ToQString("Vložit obrázek"_cz);
    request.Folder = ToQString(GetDefaultDocumentsDir());
    request.Filter = ToQString("Obrázky (*.bmp *.wmf *.jpg *.jpeg *.gif);;Všechny soubory (*)"_cz);
    request.DefaultSuffix = QStringLiteral("bmp");
    if (!Dialogs().ChooseFile(&w, request))
        return;
    const QString path = request.Chosen;
    QString error;
    // A cancelled dialog has already returned. A file of no known picture kind fails with an empty
    // error and so brings no message, while an unreadable one is reported.
    if (!InsertPictureFile(*rich, path, &error) && !error.isEmpty())
        ShowToolMessage(&w, ToQString("Chyba"), error, QMessageBox::Critical);
}

// Found by object name on each call. A window without the box gives null, which the callers check.
QComboBox *StyleBox(TFMainWindow &w) { return w.findChild<QComboBox *>(QStringLiteral("QXSimpleComboBox1")); }

void StyleBoxChange(TFMainWindow &w)
{
    QComboBox *box = StyleBox(w);
    TQXRichText *rich = ActiveRich(w);
    if (!box || !rich || !rich->GetStyleCollection())
        return;
    // a paragraph with a line that is not empty
    if (rich->ActiveParIndex() < 0 || rich->textCursor().block().text().isEmpty())
        return;
    const TQXString name = FromQString(box->currentText());
    // Without a selection the style goes to the current paragraph, with one it is applied to the
    // selected text.
    if (rich->GetSelLength() <= 0)
        rich->ApplyStyleToCurPar(name);
    else
        rich->ApplyStyleAttrToCurSel(name);
    rich->SetEdited();
    if (QWidget *parent = rich->parentWidget())
        parent->setFocus();
    // Focused last, so the keyboard ends up in the text and typing can go on after a style is
    // picked.
    rich->setFocus();
}

// Rich texts that take the focus report their cursor's moves to the style box.
class TStyleBoxWatcher : public QObject {
public:
    TStyleBoxWatcher(TFMainWindow &w) : QObject(&w), FWindow(w) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the events of the whole application, so the cheap test of the event type
        // stands before the cast. The property marks a text already connected; without it, each
        // return of the focus would add another connection.
        if (event->type() == QEvent::FocusIn)
            if (auto *rich = dynamic_cast<TQXRichText *>(watched); rich && !rich->property("StyleBoxHooked").toBool()) {
                rich->setProperty("StyleBoxHooked", true);
                TFMainWindow *w = &FWindow;
                // The window is the context object, so the connection ends with either the window
                // or the text. Moves in a text that is not the active one are ignored, as the box
                // shows the active text's style.
                QObject::connect(rich, &QTextEdit::cursorPositionChanged, w, [w, rich] {
                    if (w->ActiveRichText() == rich)
                        ShowParagraphStyle(*w);
                });
            }
        // The event is only watched: the base class returns false, so it goes on to its receiver.
        return QObject::eventFilter(watched, event);
    }

private:
    TFMainWindow &FWindow;
};

// The characters a Windows-1250 text can hold, from the blank on.
QString SymbolOf(int code)
{
    // The code is converted as a text of one byte. 0x41 gives "A", while 0x7F is a control
    // character, is not printable and gives an empty string.
    const char bytes[2] = {static_cast<char>(code), 0};
    const QString s = ToQString(bytes);
    return s.size() == 1 && s[0] != QChar::ReplacementCharacter && s[0].isPrint() ? s : QString();
}

}  // namespace

// ---- find and replace

TSearchText &LastSearch()
{
    // One set of search values for the whole program run, returned by reference: what
    // TFFindDlg::Take writes is what FindNext, ReplaceNext and ReplaceAll read, even after the
    // window is closed.
    static TSearchText search;
    return search;
}

bool FindNext(QTextEdit *edit)
{
    const TSearchText &s = LastSearch();
    if (!edit || s.Text.isEmpty())
        return false;
    // Searches from the cursor to the end without starting again at the top. A hit becomes the
    // selection, which ReplaceNext relies on.
    if (edit->find(s.Text, FlagsOf(s)))
        return true;
    NotFound(edit);
    return false;
}

bool ReplaceNext(QTextEdit *edit)
{
    const TSearchText &s = LastSearch();
    if (!edit || s.Text.isEmpty())
        return false;
    QTextCursor c = edit->textCursor();
    // Replaces only a hit that is already selected, then goes to the next. In "a b a" with "a"
    // searched and the cursor at the start, the first call only selects the first "a"; the second
    // replaces it and selects the last.
    if (SelectionIsSearched(c, s)) {
        c.insertText(s.Replacement);
        // The cursor now stands behind the replacement, so the following search does not find the
        // searched text inside it.
        edit->setTextCursor(c);
        Settle(edit);
    }
    return FindNext(edit);
}

int ReplaceAll(QTextEdit *edit)
{
    const TSearchText &s = LastSearch();
    if (!edit || s.Text.isEmpty())
        return 0;
    QTextDocument *doc = edit->document();
    // No block has the number -1, so the first hit is replaced without settling anything before
    // it.
    int count = 0, changedBlock = -1;
    // Starts at position 0, so the whole document is covered wherever the cursor or selection is.
    QTextCursor found = doc->find(s.Text, 0, FlagsOf(s));
    while (!found.isNull()) {
        // a second replacement in a paragraph first takes the one before into the document
        if (found.blockNumber() == changedBlock) {
            // Settling can rework the shown text, so the start of the hit is kept as a number and
            // the hit is looked up again from there.
            const int at = found.selectionStart();
            Settle(edit);
            found = doc->find(s.Text, at, FlagsOf(s));
        }
        changedBlock = found.blockNumber();
        found.insertText(s.Replacement);
        ++count;
        // Goes on behind the inserted text, or a replacement containing the searched text would
        // never end. Replacing "a" by "aa" in "aba" finds hits at 0 and 3, and the count is 2.
        found = doc->find(s.Text, found.position(), FlagsOf(s));
    }
    return count;
}

TFFindDlg::TFFindDlg(QTextEdit *target, bool replace, QWidget *parent) : QDialog(parent)
{
    // Closing deletes the dialog, which is what clears WFind.
    setAttribute(Qt::WA_DeleteOnClose);
    // The widgets are made without a parent; the dialog takes them over when this layout is added
    // to its top layout.
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(ToQString("Najít:"_cz)), 0, 0);
    FindEdit = new QLineEdit;
    grid->addWidget(FindEdit, 0, 1);
    ReplaceLabel = new QLabel(ToQString("Nahradit čím:"_cz));
    grid->addWidget(ReplaceLabel, 1, 0);
    ReplaceEdit = new QLineEdit;
    grid->addWidget(ReplaceEdit, 1, 1);
    MatchCase = new QCheckBox(ToQString("Rozlišovat malá a velká písmena"_cz));
    WholeWords = new QCheckBox(ToQString("Jen celá slova"_cz));
    grid->addWidget(MatchCase, 2, 1);
    grid->addWidget(WholeWords, 3, 1);
    auto *buttons = new QVBoxLayout;
    FindButton = new QPushButton(ToQString("Najít další"_cz));
    ReplaceButton = new QPushButton(ToQString("Nahradit"));
    ReplaceAllButton = new QPushButton(ToQString("Nahradit vše"_cz));
    CloseButton = new QPushButton(ToQString("Zavřít"_cz));
    FindButton->setDefault(true);
    for (QPushButton *b : {FindButton, ReplaceButton, ReplaceAllButton, CloseButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    const TSearchText &s = LastSearch();
    FindEdit->setText(s.Text);
    ReplaceEdit->setText(s.Replacement);
    MatchCase->setChecked(s.MatchCase);
    WholeWords->setChecked(s.WholeWords);
    FindEdit->selectAll();
    connect(FindButton, &QPushButton::clicked, this, [this] {
        // Take comes first in each of these handlers, because the search functions read LastSearch
        // and not the fields.
        Take();
        FindNext(FTarget);
    });
    connect(ReplaceButton, &QPushButton::clicked, this, [this] {
        Take();
        ReplaceNext(FTarget);
    });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [this] {
        Take();
        // FindNext and ReplaceNext accept a null target themselves. Here a null target would make
        // ReplaceAll return 0 and lead to the message for it, so the handler leaves earlier.
        if (!FTarget)
            return;
        const int n = ReplaceAll(FTarget);
        if (n == 0)
            NotFound(FTarget);
        else
            ShowToolMessage(this, ToQString("Upozornění"_cz),
                            ToQString("Počet nahrazených výskytů: "_cz) + ToQString(FormatInt(n)),
                            QMessageBox::Information);
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    // Stands last because it shows or hides widgets created above.
    SetTarget(target, replace);
}

// Also turns an open window from finding to replacing or back, and points it at another text. The
// fields keep what was typed; only the replace row and its buttons come and go, and the size is
// fitted to what is left.
void TFFindDlg::SetTarget(QTextEdit *target, bool replace)
{
    FTarget = target;
    setWindowTitle(replace ? ToQString("Nahradit") : ToQString("Najít"_cz));
    for (QWidget *wdg : {static_cast<QWidget *>(ReplaceLabel), static_cast<QWidget *>(ReplaceEdit),
                         static_cast<QWidget *>(ReplaceButton), static_cast<QWidget *>(ReplaceAllButton)})
        wdg->setVisible(replace);
    adjustSize();
}

void TFFindDlg::Take()
{
    TSearchText &s = LastSearch();
    s.Text = FindEdit->text();
    s.Replacement = ReplaceEdit->text();
    s.MatchCase = MatchCase->isChecked();
    s.WholeWords = WholeWords->isChecked();
}

namespace {
// An open window is reused with the new target, so the parent matters only when one is created. It
// is shown without blocking, and the user can edit the text beside it.
void OpenFind(QTextEdit *edit, QWidget *parent, bool replace)
{
    if (!edit)
        return;
    if (!WFind)
        WFind = new TFFindDlg(edit, replace, parent);
    else
        WFind->SetTarget(edit, replace);
    WFind->show();
    WFind->raise();
    WFind->activateWindow();
}
}  // namespace

void FindDialog(QTextEdit *edit, QWidget *parent) { OpenFind(edit, parent, false); }
void ReplaceDialog(QTextEdit *edit, QWidget *parent) { OpenFind(edit, parent, true); }

// ---- pictures and symbols

bool InsertPictureFile(TQXRichText &rich, const QString &path, QString *error)
{
    // A file of no known picture kind returns false with the error untouched. The later failures
    // return false and set the error if the caller passed one. The document is changed only after
    // all the checks have passed.
    const TPictureKind kind = PictureKindForFile(path.toStdString());
    if (kind == TPictureKind::None)
        return false;
    const QString unreadable = ToQString("Obrázek ze souboru "_cz) + path + ToQString(" nelze načíst."_cz);
    std::string bytes;
    if (!os::ReadWholeFile(path.toStdString(), bytes)) {
        if (error)
            *error = unreadable;
        return false;
    }
    TWPObject object;
    if (kind == TPictureKind::Jpeg) {
        // JPEG data is taken over byte for byte, so it loses no quality through a second
        // compression.
        object.Type = "JPEG";
        object.Data = std::move(bytes);
    } else {
        // the layer embeds PNG and JPEG: other pictures are taken over as PNG
        QImage image;
        if (!image.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), static_cast<int>(bytes.size()))) {
            if (error)
                *error = unreadable;
            return false;
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        object.Type = "PNG";
        object.Data = png.toStdString();
    }
    // Fills in the contents size and also serves as the check for JPEG data, which was not decoded
    // above.
    if (!WPPictureSize(object.Type, object.Data, object.ContentsWidth, object.ContentsHeight)) {
        if (error)
            *error = unreadable;
        return false;
    }
    // The picture starts at its natural size, with shown and contents size equal.
    object.Width = object.ContentsWidth;
    object.Height = object.ContentsHeight;
    object.Name = QFileInfo(path).fileName().toStdString();
    TQXRichTextDoc &text = rich.Text();
    int32_t start = 0, length = 0;
    // The position is asked for in the stored document, where hidden text counts too. Only the
    // start is used, so selected text is not replaced.
    rich.GetModelSelection(start, length);
    text.SetCPPosition(start);
    TWPCharAttr attr = text.CPAttr();
    // The picture takes the formatting of its place, but not the marks for a footnote, a field
    // edge or hidden text, which would give its character another meaning.
    attr.Style = (attr.Style & ~(afsIsFootnote | afsFieldStart | afsFieldEnd | afsHidden)) | afsIsObject;
    // AddObject comes before InsertText because Ref ties the placeholder character to the stored
    // object. The local object has been moved from and must not be used afterwards.
    attr.Ref = text.Doc().AddObject(std::move(object));
    text.Doc().InsertText(start, std::string(1, WPObjectChar), attr);
    // The insertion went into the stored document, so the view has to be brought up to date.
    rich.RefreshView();
    rich.SetEdited();
    return true;
}

TFSymbolDlg::TFSymbolDlg(QTextEdit *target, QWidget *parent) : QDialog(parent), FTarget(target)
{
    setWindowTitle(QStringLiteral("Symbol"));
    // 14 rows of 16 cells hold exactly the 224 codes from 0x20 to 0xFF.
    Grid = new QTableWidget(14, 16);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont big = Grid->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Grid->setFont(big);
    for (int code = 0x20; code <= 0xFF; ++code) {
        auto *item = new QTableWidgetItem(SymbolOf(code));
        item->setTextAlignment(Qt::AlignCenter);
        // A code without a printable character keeps its place, so the rows stay aligned, but its
        // cell cannot be selected.
        if (item->text().isEmpty())
            item->setFlags(Qt::NoItemFlags);
        // Code 0x41 is 33 places after 0x20 and lands in row 2, column 1; 0xFF lands in the last
        // cell, row 13, column 15.
        Grid->setItem((code - 0x20) / 16, (code - 0x20) % 16, item);
    }
    for (int i = 0; i < 16; ++i)
        Grid->setColumnWidth(i, 28);
    for (int i = 0; i < 14; ++i)
        Grid->setRowHeight(i, 26);
    Grid->setFixedSize(16 * 28 + 4, 14 * 26 + 4);
    Preview = new QLabel;
    QFont huge = font();
    huge.setPointSize(36);
    Preview->setFont(huge);
    Preview->setFixedSize(80, 80);
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setFrameShape(QFrame::Box);
    OkButton = new QPushButton(QStringLiteral("OK"));
    CloseButton = new QPushButton(ToQString("Zavřít"_cz));
    auto *side = new QVBoxLayout;
    side->addWidget(Preview);
    side->addStretch();
    side->addWidget(OkButton);
    side->addWidget(CloseButton);
    auto *top = new QHBoxLayout(this);
    top->addWidget(Grid);
    top->addLayout(side);
    // Qt passes null when there is no current cell, and the preview is then emptied.
    connect(Grid, &QTableWidget::currentItemChanged, this,
            [this](QTableWidgetItem *item) { Preview->setText(item ? item->text() : QString()); });
    // A double click inserts and leaves the dialog open for more symbols, while OK inserts and
    // closes.
    connect(Grid, &QTableWidget::itemDoubleClicked, this, [this] { Insert(); });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        Insert();
        accept();
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFSymbolDlg::Chosen() const
{
    const QTableWidgetItem *item = Grid->currentItem();
    return item ? item->text() : QString();
}

void TFSymbolDlg::Insert()
{
    // Does nothing when the target is null or no symbol is chosen. The insertion goes through a
    // copy of the cursor, but Qt moves the editor's own cursor along, so repeated symbols follow
    // one another.
    if (FTarget && !Chosen().isEmpty())
        FTarget->textCursor().insertText(Chosen());
}

// ---- style box

void FillStyleBox(TFMainWindow &w)
{
    QComboBox *box = StyleBox(w);
    if (!box)
        return;
    // Keeps the emptying and refilling from being signalled as changes of the box.
    const QSignalBlocker quiet(box);
    box->clear();
    if (const TQXStyleCollection *styles = TQXRichText::GlobalStyleCollection)
        for (int32_t i = 0; i < styles->Count(); ++i)
            box->addItem(ToQString(styles->Items(i)->Name));
    // Leaves no style chosen; ShowParagraphStyle sets the entry at the next move of the cursor.
    box->setCurrentIndex(-1);
}

void ShowParagraphStyle(TFMainWindow &w)
{
    QComboBox *box = StyleBox(w);
    TQXRichText *rich = ActiveRich(w);
    if (!box || !rich)
        return;
    const int32_t par = rich->ActiveParIndex();
    if (par < 0)
        return;
    const QSignalBlocker quiet(box);
    // Cleared before the lookup, so a paragraph whose style is unnamed or not in the collection
    // leaves the box empty and not on the previous paragraph's style.
    box->setCurrentIndex(-1);
    const TQXString name = rich->GetStyleNameForNr(rich->StoredText().Doc().Par(par)->Props.StyleNr);
    if (name.IsEmpty() || !TQXRichText::GlobalStyleCollection)
        return;
    if (const TWPParStyle *style = TQXRichText::GlobalStyleCollection->Find(name))
        box->setCurrentIndex(box->findText(ToQString(style->Name)));
}

// Ties the command names to the functions above. The handlers hold the window by reference and
// look up the active text at each call, so they follow the user from one document to another.
void InstallEditCommands(TFMainWindow &w)
{
    w.SetHandler(QStringLiteral("MFindClick"), [&w] { FindDialog(ActiveRich(w), &w); });
    w.SetHandler(QStringLiteral("MReplaceClick"), [&w] { ReplaceDialog(ActiveRich(w), &w); });
    w.SetHandler(QStringLiteral("MFindNextClick"), [&w] {
        TQXRichText *rich = ActiveRich(w);
        // With nothing searched yet there is nothing to repeat, so the find window opens. Without
        // an active text FindNext gets null and simply returns false.
        if (rich && LastSearch().Text.isEmpty())
            FindDialog(rich, &w);
        else
            FindNext(rich);
    });
    w.SetHandler(QStringLiteral("InsertPicClick"), [&w] { InsertPicture(w); });
    w.SetHandler(QStringLiteral("Symbol1Click"), [&w] {
        if (TQXRichText *rich = ActiveRich(w)) {
            TFSymbolDlg dialog(rich, &w);
            Dialogs().RunModal(dialog);
        }
    });
    w.SetHandler(QStringLiteral("FontClick"), [&w] { SelectFont(w); });
    w.SetHandler(QStringLiteral("ParagraphClick"), [&w] { RunFormat<TQXParDlg>(w); });
    w.SetHandler(QStringLiteral("PageClick"), [&w] { RunFormat<TQXPageDlg>(w); });
    w.SetHandler(QStringLiteral("BordersClick"), [&w] { RunFormat<TQXBorderDlg>(w); });
    w.SetHandler(QStringLiteral("NumberingClick"), [&w] { RunFormat<TQXBulletDlg>(w); });
    w.SetHandler(QStringLiteral("TabelatorsClick"), [&w] { RunFormat<TQXTabsDlg>(w); });
    w.SetHandler(QStringLiteral("CreateTableClick"), [&w] { RunFormat<TQXTableDlg>(w); });
    w.SetHandler(QStringLiteral("SplitCellsClick"), [&w] { TableCommand(w, TableSplitCell); });
    w.SetHandler(QStringLiteral("CombineCellsClick"), [&w] { CombineCells(w); });
    w.SetHandler(QStringLiteral("InsertRowClick"), [&w] { TableCommand(w, TableInsertRow); });
    w.SetHandler(QStringLiteral("DeleteRowClick"), [&w] { TableCommand(w, TableDeleteRow); });
    w.SetHandler(QStringLiteral("InsertColumnClick"), [&w] { TableCommand(w, TableInsertColumn); });
    w.SetHandler(QStringLiteral("DeleteColumnClick"), [&w] { TableCommand(w, TableDeleteColumn); });
    w.SetHandler(QStringLiteral("SelectRowClick"), [&w] { SelectTablePart(w, true); });
    w.SetHandler(QStringLiteral("SelectColumnClick"), [&w] { SelectTablePart(w, false); });
    w.SetHandler(QStringLiteral("EditStyleClick"), [&w] {
        TQXStylesDlg dialog;
        dialog.StyleCollection = TQXRichText::GlobalStyleCollection;
        dialog.RichText = ActiveRich(w);
        // The box is refilled only after an accepted dialog, since styles may have been added or
        // renamed. The active text may be null here.
        if (dialog.Execute())
            FillStyleBox(w);
    });
    // the styles every rich text offers: the system styles shipped with the program
    if (!TQXRichText::GlobalStyleCollection) {
        // Static because the global pointer keeps its address for the rest of the run. It is
        // loaded once, before the pointer is set, and a later window finds the pointer set and
        // shares the same styles.
        static TQXStyleCollection global;
        global.LoadSystemStyles(os::ProgramDataDir() + "/qxstyles.ini");
        TQXRichText::GlobalStyleCollection = &global;
    }
    if (QComboBox *box = StyleBox(w)) {
        // Qt sends activated only for a choice by the user, so ShowParagraphStyle can move the
        // entry without applying a style to the text.
        QObject::connect(box, QOverload<int>::of(&QComboBox::activated), &w, [&w] { StyleBoxChange(w); });
        FillStyleBox(w);
    }
    // the features' own commands (the text store, the price catalogues, …)
    for (void (*install)(TFMainWindow &) : *ShellRegistry().MainWindowCommands)
        install(w);
    // Installed on the application because rich texts created later must be noticed too. The
    // watcher is a child of the window and goes with it, and Qt then drops the filter.
    qApp->installEventFilter(new TStyleBoxWatcher(w));
}
