// The rich-text editing frame and the one spell check.
#include "MTextEditorFrame.h"

#include "Cp1250.h"
#include "KatastrData.h"
#include "MMainWindow.h"
#include "MToolCommands.h"
#include "MZasobnik.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXFormat.h"
#include "QXFormatUnits.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "ReportCompose.h"
#include "ReportFunctions.h"
#include "SpellChecker.h"
#include "Streams.h"
#include "TextStore.h"
#include "WPRuler.h"
#include "FrameContext.h"
#include "Vyhlaska.h"
#include "volby.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>

#include <algorithm>
#include <memory>

namespace {

// A string item of the object, empty when the object or the item is missing.
TQXString FieldString(TQXDataObject *data, const char *name)
{
    // The type is tested before the read, so a null object, a missing item and an item of another
    // type all give an empty text and callers need no checks of their own.
    return data && data->TestData(name) == QX_STRING ? data->GetString(name) : TQXString();
}

// Accepts null like FieldString, so lookups can be chained from an options group that may be
// absent; the null result then goes on to the caller.
TQXDataObject *FieldObject(TQXDataObject *data, const char *name)
{
    return data && data->TestData(name) == QX_DATAOBJECT ? data->GetDataObject(name) : nullptr;
}

// The value keeps its own type up to the is_NaN test, since "no value" is judged for that type;
// only a real number is widened to 64 bits for formatting.
template <class T>
TQXString FieldNumber(T value)
{
    return is_NaN(value) ? TQXString() : FormatInt(static_cast<int64_t>(value), false);
}

// An item of the frame's data by its type: whole numbers in decimal (no value: empty), texts
// as they are, anything else the field's name.
TQXString FieldItemText(TQXDataObject &data, const TQXString &name)
{
    const char *path = name.ToCharPtr();
    // Each getter must match the type TestData reported. A type without a case here, a missing
    // item included, ends in default and shows the field's name in the text.
    switch (data.TestData(path)) {
    case QX_BYTE: return FieldNumber(data.GetByte(path));
    case QX_WORD: return FieldNumber(data.GetWord(path));
    case QX_DWORD: return FieldNumber(data.GetDword(path));
    case QX_INT8: return FieldNumber(data.GetInt8(path));
    case QX_INT16: return FieldNumber(data.GetInt16(path));
    case QX_INT32: return FieldNumber(data.GetInt32(path));
    case QX_STRING: return data.GetString(path);
    default: return name;
    }
}

TQXString ComposedText(const TWPDocument &doc)
{
    // Only line ends at the very end are dropped, so "a\r\nb\r\n" becomes "a\r\nb" and the
    // composed text can stand inside a sentence of the surrounding paragraph.
    std::string text = doc.GetText(0, doc.GetCharCount(true));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return TQXString(text.c_str());
}

}  // namespace

TFTextEditorFrame::TFTextEditorFrame(QWidget *owner, QWidget *parent)
    : TQXFrame(owner, parent), QXRichText1(new TQXRichText(this))
{
    setObjectName(QStringLiteral("FTextEditorFrame1"));
    QXRichText1->setObjectName(QStringLiteral("QXRichText1"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    QXRichText1->setFont(font);
    // Both rulers are given the editor, so it has to exist before them.
    WPRuler1 = new TWPRuler(QXRichText1, Qt::Horizontal, this);
    WPRuler1->setObjectName(QStringLiteral("WPRuler1"));
    WPVertRuler1 = new TWPRuler(QXRichText1, Qt::Vertical, this);
    WPVertRuler1->setObjectName(QStringLiteral("WPVertRuler1"));
    WPVertRuler1->setVisible(false);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The cell at row 0, column 0 stays empty: the horizontal ruler shares column 1 with the text
    // and starts at its left edge even while the vertical ruler is shown.
    layout->addWidget(WPRuler1, 0, 1);
    layout->addWidget(WPVertRuler1, 1, 0);
    layout->addWidget(QXRichText1, 1, 1);
    QXRichText1->OnSetLayoutMode = [this](TQXRichText *) { LayoutModeChanged(); };
    setFocusProxy(QXRichText1);
    // Two filters are needed because a scroll area's keys and focus changes arrive at the editor
    // itself, while its mouse-driven context menu event arrives at the viewport.
    QXRichText1->installEventFilter(this);
    QXRichText1->viewport()->installEventFilter(this);
    QXRichText1->OnMailMergeGetText = [this](TQXRichText *, const TQXString &name, TQXString &contents) {
        MailMergeGetText(name, contents);
    };
    // the template commands shown on yellow, out of the user's reach
    TWPHiddenTextAttr hidden = QXRichText1->GetHiddenTextAttr();
    // Attributes are read, changed and written back whole, so settings made elsewhere survive.
    // TFTextEditor does the same later with Hidden and UnderlineColor and thereby keeps this
    // background and protection.
    hidden.Background = kHiddenTextBackground;
    hidden.Protected = true;
    QXRichText1->SetHiddenTextAttr(hidden);
    QXRichText1->SetViewOptions(wpShowGridlines | wpShowInvisibleText);
}

TFTextEditorFrame::~TFTextEditorFrame()
{
    // The editor is a child widget and still exists here, as Qt deletes children only in the base
    // destructor. The main window must let go of it now, or it would keep a pointer to a deleted
    // editor.
    if (FMainWindow && FMainWindow->ActiveRichText() == QXRichText1)
        FMainWindow->DisableEditTools(QXRichText1);
}

void TFTextEditorFrame::ApplyPageSettings()
{
    // Starts from the document's present page, so only the four margins can change; paper size and
    // the rest stay, and without the options group the margins stay too.
    TWPPageSetup setup = QXRichText1->StoredText().Doc().Page;
    if (TQXDataObject *page = GetOptionsGroup(OG_PAGE)) {
        setup.MarginLeft = CmToTwips(page->GetDouble("Stranka LO"));
        setup.MarginRight = CmToTwips(page->GetDouble("Stranka PO"));
        setup.MarginTop = CmToTwips(page->GetDouble("Stranka HO"));
        setup.MarginBottom = CmToTwips(page->GetDouble("Stranka DO"));
    }
    TWPLayoutMode mode = wplayPageGap;
    if (TQXDataObject *program = GetOptionsGroup(OG_PROGRAM)) {
        const uint8_t format = program->GetByte("Format stranky");
        // 0 gives the normal layout, 2 the full layout, and any other value, or no options group,
        // the page gap layout.
        mode = format == 0 ? wplayNormal : format == 2 ? wplayFullLayout : wplayPageGap;
    }
    // activating the window again changes nothing when the options did not change
    if (setup == QXRichText1->StoredText().Doc().Page && mode == QXRichText1->GetLayoutMode())
        return;
    QXRichText1->Text().Doc().Page = setup;
    QXRichText1->SetLayoutMode(mode);
    QXRichText1->RefreshView();
}

uint32_t TFTextEditorFrame::ViewOptions() const
{
    return QXRichText1->GetViewOptions();
}

void TFTextEditorFrame::SetViewOptions(uint32_t options)
{
    QXRichText1->SetViewOptions(options);
}

void TFTextEditorFrame::LayoutModeChanged()
{
    // The vertical ruler belongs to the full layout alone; in the other modes its column collapses
    // and the text takes the width.
    WPVertRuler1->setVisible(QXRichText1->GetLayoutMode() == wplayFullLayout);
    WPRuler1->update();
}

void TFTextEditorFrame::SetReadOnly(bool readOnly)
{
    QXRichText1->setReadOnly(readOnly);
    // protected commands must stand out from the text the user may change
    TWPHiddenTextAttr hidden = QXRichText1->GetHiddenTextAttr();
    hidden.Background = readOnly ? -1 : kHiddenTextBackground;
    QXRichText1->SetHiddenTextAttr(hidden);
    // Only the bits of kEditingViewOptions are switched; other view options chosen meanwhile are
    // kept in both directions.
    const uint32_t options = readOnly ? ViewOptions() & ~kEditingViewOptions : ViewOptions() | kEditingViewOptions;
    QXRichText1->SetViewOptions(options);
    // The marks are one switch for the editor, turned on as soon as at least one of the four
    // options is set.
    QXRichText1->SetFormattingMarks((options & (wpShowCR | wpShowNL | wpShowSPC | wpShowTAB)) != 0);
    QXRichText1->RefreshView();
    if (!readOnly) {
        TellSpellingProblem();
        AttachSpelling(QXRichText1);
    }
}

// The result tells eventFilter whether the "+" was used up: true swallows the key, false lets it
// be typed. Nothing in the text changes before a stored body has been found.
bool TFTextEditorFrame::ExpandShortcut()
{
    QTextCursor cursor = QXRichText1->textCursor();
    if (cursor.hasSelection() || QXRichText1->isReadOnly())
        return false;
    const QString block = cursor.block().text();
    const int end = cursor.positionInBlock();
    int start = end;
    // Walks back from the cursor over letters and digits. With "viz dp" and the cursor at the end,
    // end is 6 and start stops at 4, giving "dp"; text after the cursor plays no part.
    while (start > 0 && block[start - 1].isLetterOrNumber())
        --start;
    if (start == end)
        return false;
    const std::string word = FromQString(block.mid(start, end - start)).ToAnsiString();
    const std::string *body = LoadedTextStore(this).FindByShortcut(RichTextContext(QXRichText1), word);
    if (!body)
        return false;
    const std::string rtf = *body;  // the store may read other bodies while the text changes
    // The cursor is a copy, so the shortened text's position has to be handed back to the editor
    // before GetModelSelection reads the place of insertion from it.
    cursor.setPosition(cursor.position() - (end - start), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QXRichText1->setTextCursor(cursor);
    // Counted after the shortcut is removed, so the later difference is the length of the inserted
    // text alone.
    const int before = QXRichText1->document()->characterCount();
    const int at = cursor.position();
    TQXRichTextDoc &text = QXRichText1->Text();
    int32_t cp = 0, length = 0;
    // The model's position is asked for separately, because the position in Qt's document need not
    // be the same number.
    QXRichText1->GetModelSelection(cp, length);
    TMemoryStream stream;
    stream.Write(rtf.data(), static_cast<int64_t>(rtf.size()));
    // Writing left the stream at its end; reading has to begin at the start.
    stream.Seek(0, TSeekOrigin::soBeginning);
    text.SetCPPosition(cp);
    text.LoadFromStream(stream);
    QXRichText1->RefreshView();
    QXRichText1->SetEdited();
    // the cursor after the stored text, as if it had been typed
    QTextCursor after = QXRichText1->textCursor();
    // With before 101, at 40 and 121 characters afterwards, the cursor lands on 60. The limit is
    // the count less one, because Qt counts the final paragraph mark, behind which no cursor
    // position exists.
    after.setPosition(std::min(at + QXRichText1->document()->characterCount() - before,
                               QXRichText1->document()->characterCount() - 1));
    QXRichText1->setTextCursor(after);
    return true;
}

// The caller owns the returned menu; eventFilter deletes it once it has closed.
QMenu *TFTextEditorFrame::CreatePopupMenu()
{
    TellSpellingProblem();
    QMenu *menu = CreateRTFEditMenu(QXRichText1);
    menu->setObjectName(QStringLiteral("QXPopupMenu1"));
    return menu;
}

bool TFTextEditorFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QXRichText1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A "+" with Ctrl or Alt is a key command, not typing, and goes on to the base class.
        if (key->text() == QStringLiteral("+") && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return ExpandShortcut();
    } else if (watched == QXRichText1 && event->type() == QEvent::FocusIn) {
        // The event is not consumed here, so the editor still receives its focus afterwards.
        if (!QXRichText1->isReadOnly()) {
            TellSpellingProblem();
            AttachSpelling(QXRichText1);
        }
    } else if (watched == QXRichText1->viewport() && event->type() == QEvent::ContextMenu &&
               !QXRichText1->isReadOnly()) {
        auto *e = static_cast<QContextMenuEvent *>(event);
        // The cursor moves to the clicked spot before the menu is created, so the menu is made for
        // the text under the mouse.
        QXRichText1->setTextCursor(QXRichText1->cursorForPosition(e->pos()));
        std::unique_ptr<QMenu> menu(CreatePopupMenu());
        menu->exec(e->globalPos());
        return true;
    }
    return TQXFrame::eventFilter(watched, event);
}

// Fixed names are tried first and hide items of the same name in the data; other names are read
// from the frame's data. Without data, contents is left as the caller passed it.
void TFTextEditorFrame::MailMergeGetText(const TQXString &name, TQXString &contents)
{
    const std::string field = name.ToCharPtr();
    TQXDataObject *data = GetData();
    TQXDataObject *user = GetOptionsGroup(OG_USER);
    TQXReview *review = FrameOwnerReview(this);
    if (field == "kraj" || field == "obec") {
        // outside an appraisal window there is no region or municipality to name
        contents = review && review->Lexicon ? (field == "kraj" ? review->Lexicon->NazevKraje() : review->Lexicon->NazevObce())
                                             : TQXString();
    } else if (field == "Město a Datum"_cz) {
        contents = PlaceAndDateText(FieldString(user, "Město v 6 pádě"_cz), FieldString(data, "Datum vyhotovení"_cz));
    } else if (field == "Zákon"_cz) {
        // Emptied first, so that a frame outside an appraisal window yields no statement.
        contents = TQXString();
        if (review)
            contents = ExpertStatementText(GetVyhlaskaOfReview(review), FieldString(data, "Datum započtení"_cz),
                                           user && user->TestData("Pohlaví"_cz) == QX_BYTE &&
                                               IsFemaleExpert(user->GetByte("Pohlaví"_cz)));
    } else if (field == "Informace o nemovitosti" || field == "Obsah") {
        // Composed from the program's active document, not from this frame's data; no main window
        // or a failed composition gives an empty text.
        TWPDocument out;
        contents = FMainWindow && ComposeTemplate(FMainWindow->QXReporter1(), FMainWindow->ValApplication().ActiveDocument(),
                                                  field.c_str(), out)
                       ? ComposedText(out)
                       : TQXString();
    } else if (field == "Vlastník"_cz) {
        TQXDataObject *owner = FieldObject(data, "Vlastník"_cz);
        contents = FormatOwnerName(owner);
        const TQXString address = FormatAddress(owner);
        // Each separator is added only with its part, so an owner without an address reads "name,
        // IČ/RČ: number" with no doubled comma.
        if (!address.IsEmpty())
            contents += TQXString(", ") + address;
        const TQXString id = owner ? FieldString(owner, "IČ"_cz) : TQXString();
        if (!id.IsEmpty())
            contents += TQXString(", IČ/RČ: "_cz) + id;
    } else if (field == "Objednatel.Jméno"_cz || field == "Objednatel.Adresa") {
        TQXDataObject *client = FieldObject(data, "Objednatel");
        contents = field == "Objednatel.Adresa" ? FormatAddress(client) : FormatOwnerName(client);
    } else if (field == "Znalec.Jméno"_cz || field == "Znalec.Adresa") {
        // The expert is an object inside the user's options, whereas the personal number below is
        // an item of the options group itself.
        TQXDataObject *expert = FieldObject(user, "Znalec");
        contents = field == "Znalec.Adresa" ? FormatAddress(expert) : FormatOwnerName(expert);
    } else if (field == "osobní číslo znalce"_cz) {
        contents = FieldString(user, "Osobní číslo"_cz);
    } else if (data) {
        contents = FieldItemText(*data, name);
    }
}

// A pending problem of the checker is shown before the word is judged, so the user learns why the
// answers may be of no use.
bool CheckSpelling(const std::string &word)
{
    TellSpellingProblem();
    return CzechSpellChecker().Check(word);
}

void TellSpellingProblem()
{
    // An empty string means there is nothing to tell, which lets focus changes, menus and checks
    // call this freely.
    const std::string problem = CzechSpellChecker().TakeProblem();
    if (!problem.empty())
        QXMessageBox(Utf8ToQX(problem), TQXString("Chyba"), MB_OK | MB_ICONERROR);
}

