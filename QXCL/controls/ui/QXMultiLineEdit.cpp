/*
 * Implements a wrapping text edit bound to a string or an expression of a data object, with two
 * ways of holding the text. In plain mode the document itself is the text; in divided mode
 * FDivided holds it and the document is a rendering, with FRendered as the copy last rendered. A
 * user's change reaches the document first, then TakeEdit compares it with FRendered, passes the
 * difference to FDivided and renders the new layout back. Positions are therefore of two kinds,
 * and DocToWindow and WindowToDoc convert between them. GetData and SetData move the value, while
 * FCycle runs the editing states and calls back for snapshots and clearing.
 */
#include "QXMultiLineEdit.h"

#include "QXEditValues.h"

#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXExpression.h"
#include "QXQt.h"
#include "QXTextWrap.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace
{

QString FromU16(std::u16string_view text)
{
    // char16_t and QChar are both one UTF-16 unit, so the units are copied as they are; the view
    // needs no terminating zero because its length is passed.
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

// A formula has no line breaks: a pasted break is dropped.
QString WithoutBreaks(QString text)
{
    text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).remove(QChar::ParagraphSeparator);
    return text.remove(QChar::LineSeparator);
}

// A stored text as the document shows it: line breaks as LF.
QString ShownText(const TQXString &text)
{
    return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A null string counts as empty here, so an item without text and an empty edit compare equal and
// SetData writes nothing.
bool SameLines(const TQXString &a, const TQXString &b)
{
    return std::strcmp(a.ToCharPtr() ? a.ToCharPtr() : "", b.ToCharPtr() ? b.ToCharPtr() : "") == 0;
}

} // namespace

// FCycle gets a callback that reads the text through Snapshot. It is the last member declared, so
// it is built after FDivided and destroyed before it; keep that order.
TQXMultiLineEdit::TQXMultiLineEdit(QWidget *parent, const char *reference)
    : TQXControl<QPlainTextEdit>(parent), FCycle(*this, [this] { return Snapshot(); })
{
    Tag = QXTAG_MULTILINEEDIT;
    Reference = reference;
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    resize(120, 20);
    // The lines sit where the height rule counts them: one pixel of margin inside the frame.
    document()->setDocumentMargin(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // watched before it is first polished: a note gets its text and height before it is shown
    KeepLongWordsLinear(document());
    // Changes made by Render or while a value is loading are not the user's: they must neither
    // fire OnChange nor reach the editing cycle.
    QObject::connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (FRendering || LoadingValue())
            return;
        if (OnChange)
            OnChange(this);
        FCycle.TextChanged();
        // Rendering may replace the whole document, so it waits until the current change is
        // finished. For a typed key keyPressEvent has already called TakeEdit by then, and the
        // delayed call finds nothing new. With this as context the call is dropped if the edit is
        // destroyed first.
        if (FAutoDivide)
            QTimer::singleShot(0, this, [this] { TakeEdit(); }); // a change that came with no key
        else
            FitHeight();
    });
}

TQXMultiLineEdit::~TQXMultiLineEdit() = default;

// ---- content and lines ----------------------------------------------------------------------

TQXMultiLineEdit::TMemoContentType TQXMultiLineEdit::DetermineContentType() const
{
    // An explicit type wins. Auto asks the data object for the type of the referenced item, and
    // without an object or reference falls back to a string.
    if (FContentType != mctAuto)
        return FContentType;
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return mctString;
    return object->TestData(Reference.ToCharPtr()) == QX_EXPRESSION ? mctExpression : mctString;
}

std::u16string TQXMultiLineEdit::WindowText() const
{
    if (FAutoDivide)
        return FDivided.Text();
    return toPlainText().toStdU16String();
}

TQXString TQXMultiLineEdit::GetContent() const
{
    if (FAutoDivide)
        return FromQString(FromU16(FDivided.Content()));
    QString text = toPlainText();
    // The document separates lines by LF, the stored text by CR LF; ShownText is the way back.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQString(text);
}

// Divided mode returns the lines already laid out. Plain mode repeats the wrapping of each
// paragraph in a layout of its own, so the count does not depend on the widget having been shown.
// An empty text has no lines, while "a\n\nb" has three when nothing wraps.
std::vector<std::u16string> TQXMultiLineEdit::Lines() const
{
    if (FAutoDivide)
        return FDivided.Lines();
    std::vector<std::u16string> lines;
    const QString text = toPlainText();
    if (text.isEmpty())
        return lines;
    QTextOption option;
    option.setWrapMode(document()->defaultTextOption().wrapMode()); // the lines the control shows
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines.emplace_back(); // an empty line between paragraphs is a line too
            continue;
        }
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before textStart and textLength are read, since it decides
            // where the line ends.
            line.setLineWidth(WrapWidth());
            lines.push_back(paragraph.mid(line.textStart(), line.textLength()).toStdU16String());
        }
        layout.endLayout();
    }
    return lines;
}

// The lines are joined with nothing between them, as lines cut by wrapping are; a break wanted in
// a note must be part of the line passed in.
void TQXMultiLineEdit::SetLines(const std::vector<std::u16string> &lines)
{
    std::u16string joined;
    for (const std::u16string &line : lines)
        joined += line;
    ShowText(FromU16(joined));
}

bool TQXMultiLineEdit::PosToIndexes(int32_t pos, int32_t &line, int32_t &column) const
{
    return ::PosToIndexes(Lines(), pos, line, column);
}

int32_t TQXMultiLineEdit::IndexesToPos(int32_t line, int32_t column) const
{
    return ::IndexesToPos(Lines(), line, column);
}

void TQXMultiLineEdit::Clear()
{
    ShowText(QString());
}

int32_t TQXMultiLineEdit::WrapWidth() const
{
    // one pixel on each side is margin, one more the caret's
    const int available = isVisible() ? viewport()->width() : contentsRect().width();
    return std::max(1, available - 3);
}

// Window positions do not count the breaks of the wrapping. With "12+\n+3" rendered, document
// positions 3 and 4, on either side of the break, both become 3.
int32_t TQXMultiLineEdit::DocToWindow(int32_t pos) const
{
    if (!FAutoDivide)
        return pos;
    // Until TakeEdit has run, the document may be longer than FRendered, so a position is limited
    // to the rendered text.
    pos = std::clamp(pos, 0, static_cast<int32_t>(FRendered.size()));
    return pos - static_cast<int32_t>(FRendered.left(pos).count(QLatin1Char('\n')));
}

// The reverse of DocToWindow, adding one for each line passed. A position on a line boundary goes
// to the start of the following line: with the lines "12+" and "+3", 3 becomes 4. A position at or
// past the end becomes the document's end, here 5 becomes 6.
int32_t TQXMultiLineEdit::WindowToDoc(int32_t pos) const
{
    if (!FAutoDivide)
        return pos;
    const std::vector<std::u16string> &lines = FDivided.Lines();
    int32_t passed = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int32_t length = static_cast<int32_t>(lines[i].size());
        if (pos < passed + length)
            return pos + static_cast<int32_t>(i);
        passed += length;
    }
    return std::min(pos, passed) + (lines.empty() ? 0 : static_cast<int32_t>(lines.size()) - 1);
}

int32_t TQXMultiLineEdit::SelStart() const
{
    return DocToWindow(textCursor().selectionStart());
}

void TQXMultiLineEdit::SetSelStart(int32_t start)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(WindowToDoc(start));
    setTextCursor(cursor);
}

int32_t TQXMultiLineEdit::SelLength() const
{
    return DocToWindow(textCursor().selectionEnd()) - SelStart();
}

// The anchor goes to the start and the caret to the end. Both ends are converted separately,
// because the breaks between them make the document range longer than the window range; a negative
// length selects nothing.
void TQXMultiLineEdit::SetSelLength(int32_t length)
{
    const int32_t start = SelStart();
    QTextCursor cursor = textCursor();
    cursor.setPosition(WindowToDoc(start));
    cursor.setPosition(WindowToDoc(start + std::max(0, length)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString TQXMultiLineEdit::SelText() const
{
    // Qt returns paragraph breaks in selectedText as U+2029, not as LF. In divided mode they are
    // only wrapping and are dropped.
    QString text = textCursor().selectedText();
    if (FAutoDivide)
        return WithoutBreaks(text);
    return text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// ---- showing and laying out -----------------------------------------------------------------

void TQXMultiLineEdit::ShowText(const QString &text)
{
    if (!FAutoDivide) {
        ::ShowPlainText(this, text);
        FitHeight();
        return;
    }
    // Breaks are removed before the text enters FDivided, which sets its own; start and end are
    // zero, so the layout begins with the caret at the front.
    FDivided.SetText(WithoutBreaks(text).toStdU16String());
    int32_t start = 0, end = 0;
    FDivided.Layout(WrapWidth(), [this](std::u16string_view piece) { return fontMetrics().horizontalAdvance(FromU16(piece)); },
                    start, end);
    Render(start, end);
    WriteResult();
    FitHeight();
}

void TQXMultiLineEdit::Render(int32_t selStart, int32_t selEnd)
{
    QStringList lines;
    for (const std::u16string &line : FDivided.Lines())
        lines << FromU16(line);
    // FRendered and FDivided must agree before the cursor is set, because WindowToDoc counts with
    // the lines of FDivided.
    FRendered = lines.join(QLatin1Char('\n'));
    // setPlainText emits contentsChanged before it returns; the flag keeps that signal from being
    // taken for typing.
    FRendering = true;
    if (toPlainText() != FRendered)
        setPlainText(FRendered);
    QTextCursor cursor = textCursor();
    cursor.setPosition(WindowToDoc(selStart));
    cursor.setPosition(WindowToDoc(selEnd), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    FRendering = false;
}

// Finds the one range in which the document differs from FRendered and replaces the same range in
// FDivided. It returns early when nothing differs, so calling it more than once for a change does
// no harm.
void TQXMultiLineEdit::TakeEdit()
{
    if (!FAutoDivide)
        return;
    const QString now = toPlainText();
    if (now == FRendered)
        return;
    // The changed range: the common start and end of the old and new document, the start
    // no further than the caret allows, so a key typed beside an equal character lands
    // where it was typed.
    const int32_t oldLength = static_cast<int32_t>(FRendered.size());
    const int32_t newLength = static_cast<int32_t>(now.size());
    const int32_t caret = textCursor().position();
    // Example: "1" typed in front of "11" gives lengths 2 and 3 and caret 1, so the limit is 1 - 1
    // = 0 and the insertion is at 0. Without the caret the common start would run to 2 and the
    // digit would land at the end.
    const int32_t maxPrefix = std::max(0, std::min({oldLength, newLength, caret - std::max(0, newLength - oldLength)}));
    int32_t prefix = 0;
    while (prefix < maxPrefix && FRendered[prefix] == now[prefix])
        ++prefix;
    int32_t suffix = 0;
    // The suffix may not overlap the prefix in either text, otherwise repeated characters would be
    // counted twice and the range would get a negative length.
    while (suffix < oldLength - prefix && suffix < newLength - prefix &&
           FRendered[oldLength - 1 - suffix] == now[newLength - 1 - suffix])
        ++suffix;
    const QString inserted = WithoutBreaks(now.mid(prefix, newLength - suffix - prefix));
    // In window positions a deleted wrapping break is an empty range. Joining "12+\n+3" to "12++3"
    // gives 3 for both ends, so no character is removed and the layout sets the break again.
    const int32_t from = DocToWindow(prefix);
    const int32_t to = DocToWindow(oldLength - suffix);
    int32_t start = FDivided.Replace(from, to - from, inserted.toStdU16String());
    int32_t end = start;
    FDivided.Layout(WrapWidth(), [this](std::u16string_view piece) { return fontMetrics().horizontalAdvance(FromU16(piece)); },
                    start, end);
    Render(start, end);
    WriteResult();
    FitHeight();
}

// Lays out the present text for a new width. The selection is taken in window positions, which
// stay valid when the breaks move.
void TQXMultiLineEdit::TextChanged()
{
    if (!FAutoDivide) {
        FitHeight();
        return;
    }
    int32_t start = SelStart();
    int32_t end = start + SelLength();
    FDivided.Layout(WrapWidth(), [this](std::u16string_view piece) { return fontMetrics().horizontalAdvance(FromU16(piece)); },
                    start, end);
    Render(start, end);
    WriteResult();
    FitHeight();
}

// Runs after each divided layout and when the label or its decimal places are set. ResultText is a
// plain field, so assigning it does not refresh the label by itself.
void TQXMultiLineEdit::WriteResult()
{
    if (!FResultLabel || !std::strchr(ResultText.ToCharPtr() ? ResultText.ToCharPtr() : "", '%'))
        return; // a template without a number leaves the label as it was
    const TQXString result = FormatExpressionResult(GetContent().ToCharPtr(), ResultText.ToCharPtr(), FResultDecPlaces);
    FResultLabel->setText(ToQString(result));
}

void TQXMultiLineEdit::FitHeight()
{
    if (!FAutoHeight)
        return;
    // The height follows the visual lines, not the paragraphs, so a long paragraph that wraps
    // counts once for each line.
    const int32_t wanted = MultiLineHeight(static_cast<int32_t>(Lines().size()), fontMetrics().height(), 20);
    if (wanted != height()) {
        // Only the height changes here; resizeEvent lays the text out again for a changed width
        // alone, which keeps the two from calling each other endlessly.
        resize(width(), wanted);
        if (HostSheet && isVisible())
            HostSheet->update();
    }
    // With the height fitted to the lines, any scroll offset left from before would hide the first
    // ones.
    verticalScrollBar()->setValue(0);
}

// ---- settings -------------------------------------------------------------------------------

void TQXMultiLineEdit::SetExprAutoDivide(bool on)
{
    if (on == FAutoDivide)
        return;
    // The content has to be read before the flag changes, because GetContent chooses its source by
    // that flag.
    const QString content = ShownText(GetContent());
    FAutoDivide = on;
    // The divided text lays out its own lines; Qt's undo would replay the layout's steps.
    setLineWrapMode(on ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    setUndoRedoEnabled(!on);
    FRendered.clear();
    ShowText(on ? WithoutBreaks(content) : content);
}

void TQXMultiLineEdit::SetAutoHeight(bool on)
{
    // Switching it off restores no earlier height: FitHeight then returns at once and the edit
    // stays as high as it is.
    FAutoHeight = on;
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    FitHeight();
}

void TQXMultiLineEdit::SetContentType(TMemoContentType type)
{
    if (type == FContentType)
        return;
    FContentType = type;
    Clear();
}

void TQXMultiLineEdit::SetResultLabel(QLabel *label)
{
    FResultLabel = label;
    WriteResult();
}

void TQXMultiLineEdit::SetResultDecPlaces(int32_t places)
{
    FResultDecPlaces = places;
    WriteResult();
}

// ---- binding --------------------------------------------------------------------------------

void TQXMultiLineEdit::GetData()
{
    // Without a data object or a reference the shown text is left alone.
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    const char *path = Reference.ToCharPtr();
    ShowText(ShownText(DetermineContentType() == mctExpression ? TQXString(object->GetExpression(path))
                                                               : object->GetString(path)));
}

// Commits the text and returns false when there is nothing to bind to or the expression is
// refused. An expression is parsed before anything is written, so a refusal leaves the stored one
// unchanged and puts the caret at the error.
bool TQXMultiLineEdit::SetData(const void *value, eSetOperation)
{
    const TQXString text = value ? *static_cast<const TQXString *>(value) : GetContent();
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return false;
    const char *path = Reference.ToCharPtr();
    if (DetermineContentType() == mctExpression) {
        const TQXParsedNumber parsed = ParseEditNumber(text, 0);
        if (!parsed.Ok) {
            Refuse(parsed.Message, parsed.ErrorPos);
            return false;
        }
        object->SetExpression(path, TQXExpression(text));
        if (OnChangeData)
            OnChangeData(this, parsed.Value, false);
        CallHook(&TQXConfig::DataChangedHook, this);
    } else {
        // The text is written and the hook called only for a real difference, so leaving an
        // unchanged note does not mark the document changed.
        if (!SameLines(object->GetString(path), text)) {
            object->SetString(path, text);
            // A changed note marks the document changed like any other edit.
            if (ControlFunction == cfNormal)
                CallHook(&TQXConfig::DataChangedHook, this);
        }
        ReloadValue();
    }
    if (TQXSheetHost *sheet = SheetHost())
        sheet->EditorDataChanged(this);
    return true;
}

void TQXMultiLineEdit::CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText)
{
    TQXWinControl::CopyFromPattern(pattern, param, clearText);
    if (auto *edit = dynamic_cast<TQXMultiLineEdit *>(pattern)) {
        // The template, decimals and type are copied before the switches below, because
        // SetExprAutoDivide may show the text and write the result with them. The result label
        // itself is not copied.
        ResultText = edit->ResultText;
        FResultDecPlaces = edit->FResultDecPlaces;
        FContentType = edit->FContentType;
        OnChangeData = edit->OnChangeData;
        SetAutoHeight(edit->FAutoHeight);
        SetExprAutoDivide(edit->FAutoDivide);
    }
    ShowText(clearText ? QString() : objectName());
}

void TQXMultiLineEdit::Refuse(const TQXString &message, int32_t position)
{
    TQXEditCycle::Refuse(message);
    if (position < 0)
        return;
    // The position counts the content's characters; the repeated operators are skipped.
    int32_t window = 0;
    if (FAutoDivide) {
        const std::vector<uint8_t> &flags = FDivided.Flags();
        // Example: content "12+3" is shown as "12++3" with one operator flagged. Content position
        // 3, the digit 3, is reached at window position 4. A position past the content leaves the
        // caret at the end.
        for (int32_t seen = 0; window < static_cast<int32_t>(flags.size()); ++window) {
            if (flags[window])
                continue;
            if (seen++ == position)
                break;
        }
    } else {
        window = position;
    }
    SetSelStart(window);
}

// ---- the editing cycle ----------------------------------------------------------------------

std::unique_ptr<TQXEditUndoData> TQXMultiLineEdit::Snapshot() const
{
    // The caret is recorded as a window position, the kind SetSelStart expects when MakeUndo puts
    // it back.
    return std::make_unique<TQXEditUndoData>(GetContent(), SelStart());
}

std::unique_ptr<TQXUndoData> TQXMultiLineEdit::UndoSnapshot() const
{
    return Snapshot();
}

void TQXMultiLineEdit::SetActive()
{
    FCycle.SetActive();
}

void TQXMultiLineEdit::SetEdited()
{
    FCycle.SetEdited();
}

void TQXMultiLineEdit::SetInactive()
{
    FCycle.SetInactive();
}

void TQXMultiLineEdit::MakeUndo(TQXUndoItem &item, bool remove)
{
    FCycle.MakeUndo(item, remove, [this](const TQXEditUndoData &recorded) {
        // The text goes in first, since the recorded caret is a position in that text.
        ShowText(ShownText(recorded.Text));
        SetSelStart(recorded.Caret);
    });
}

bool TQXMultiLineEdit::OnVK_LEFT()
{
    // Inside an edited text the arrow belongs to the caret; at the very start, or when not edited,
    // it goes to the base class. The right arrow mirrors this at the end.
    if (MStatus() == stEdited && textCursor().position() != 0)
        return true;
    TQXWinControl::OnVK_LEFT();
    return false;
}

bool TQXMultiLineEdit::OnVK_RIGHT()
{
    if (MStatus() == stEdited && !textCursor().atEnd())
        return true;
    TQXWinControl::OnVK_RIGHT();
    return false;
}

bool TQXMultiLineEdit::OnVK_UP()
{
    // The probe is a copy, so trying the move leaves the visible caret in place. The move fails on
    // the first visual line, and the key then goes to the base class.
    QTextCursor probe = textCursor();
    if (MStatus() == stEdited && probe.movePosition(QTextCursor::Up))
        return true;
    TQXWinControl::OnVK_UP();
    return false;
}

bool TQXMultiLineEdit::OnVK_DOWN()
{
    QTextCursor probe = textCursor();
    if (MStatus() == stEdited && probe.movePosition(QTextCursor::Down))
        return true;
    TQXWinControl::OnVK_DOWN();
    return false;
}

bool TQXMultiLineEdit::OnEscape()
{
    return FCycle.OnEscape();
}

bool TQXMultiLineEdit::OnHome()
{
    return FCycle.OnHomeEnd(true, textCursor().selectionEnd() == 0, !document()->isEmpty());
}

bool TQXMultiLineEdit::OnEnd()
{
    // characterCount includes the final paragraph separator, so the last caret position is one
    // less; an empty document counts 1 and ends at 0.
    return FCycle.OnHomeEnd(false, textCursor().selectionStart() == document()->characterCount() - 1,
                            !document()->isEmpty());
}

bool TQXMultiLineEdit::OnVK_INSERT()
{
    return FCycle.OnVK_INSERT();
}

bool TQXMultiLineEdit::OnVK_DELETE()
{
    return FCycle.OnVK_DELETE([this] { Clear(); });
}

bool TQXMultiLineEdit::OnCtrlDelete()
{
    return FCycle.OnCtrlDelete([this] { Clear(); });
}

bool TQXMultiLineEdit::OnTextKey(char16_t ch)
{
    // A read-only edit answers true for every character, before the editing cycle can see it.
    if (ReadOnly)
        return true;
    // Control characters other than Enter and Backspace are the widget's shortcuts.
    if (ch == 0x7F || (ch < 0x20 && ch != u'\r' && ch != 8))
        return false;
    if (MStatus() == stEdited) {
        // Enter breaks a note's line; a formula that divides itself takes no breaks.
        if (ch == u'\r')
            return FAutoDivide;
        // Overwriting selects the character after the caret, and the widget then replaces the
        // selection with the typed one. At the end of a note's line nothing is selected, so the
        // character is inserted and the break is kept.
        if (Globals->OverwriteMode && ch >= 0x20) {
            QTextCursor cursor = textCursor();
            if (!cursor.hasSelection() && cursor.atBlockEnd() && FAutoDivide && !cursor.atEnd())
                cursor.movePosition(QTextCursor::NextCharacter); // over the break of the wrapping
            if (!cursor.atBlockEnd())
                cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            setTextCursor(cursor);
        }
        return false;
    }
    // The first key of an edit: the cycle is handed both ways to begin, clearing the text or going
    // to its end.
    return FCycle.FirstKey(ch, [this] { Clear(); }, [this] { moveCursor(QTextCursor::End); });
}

bool TQXMultiLineEdit::OnPaste(bool)
{
    return FCycle.OnPaste([this] { Clear(); });
}

bool TQXMultiLineEdit::event(QEvent *event)
{
    // The whole content is offered for cut and copy without the repeated operators and with LF
    // breaks.
    if (event->type() == QEvent::KeyPress &&
        CutCopyWholeEdit(*this, *static_cast<QKeyEvent *>(event), ShownText(GetContent()), [this] { Clear(); }))
        return true;
    const bool done = TQXControl<QPlainTextEdit>::event(event);
    // after every key, as the one-line edits do
    if (event->type() == QEvent::KeyPress)
        InspectSelection();
    return done;
}

bool TQXMultiLineEdit::InspectSelection()
{
    return ReportSelection(SelStart(), SelStart() + SelLength());
}

void TQXMultiLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    InspectSelection();
}

void TQXMultiLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (FAutoDivide && !isReadOnly()) {
        // The breaks between the lines of a divided formula are no characters: Backspace
        // and Delete go over them to the character beyond.
        QTextCursor cursor = textCursor();
        // Example: in "12+\n+3" Backspace at the start of the second line first moves the caret
        // before the break, so the key removes the "+" ahead of it and not the break, which the
        // next layout would restore. With a selection the key removes the selection and needs no
        // step.
        if (!cursor.hasSelection()) {
            if (event->key() == Qt::Key_Backspace && cursor.positionInBlock() == 0 && cursor.blockNumber() > 0)
                cursor.movePosition(QTextCursor::PreviousCharacter);
            else if (event->key() == Qt::Key_Delete && cursor.atBlockEnd() && !cursor.atEnd())
                cursor.movePosition(QTextCursor::NextCharacter);
            setTextCursor(cursor);
        }
    }
    QPlainTextEdit::keyPressEvent(event);
    // The widget has changed the document by now, so the difference is taken at once, while the
    // caret still shows where the key was typed.
    TakeEdit();
}

void TQXMultiLineEdit::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    // An edit already active or edited keeps its state when the focus returns.
    if (MStatus() == stInactive)
        SetActive();
}

void TQXMultiLineEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    FCycle.FocusLeft();
}

void TQXMultiLineEdit::mousePressEvent(QMouseEvent *event)
{
    QPlainTextEdit::mousePressEvent(event);
    FCycle.MousePressed();
}

void TQXMultiLineEdit::resizeEvent(QResizeEvent *event)
{
    // A change of height alone does not move the line ends, so no new layout is needed.
    const bool widthChanged = event->oldSize().width() != event->size().width();
    QPlainTextEdit::resizeEvent(event);
    if (widthChanged)
        TextChanged();
}

void TQXMultiLineEdit::wheelEvent(QWheelEvent *event)
{
    // An ignored wheel event is passed on by Qt to the parent widget.
    event->ignore(); // the wheel scrolls the form around the edit
}
