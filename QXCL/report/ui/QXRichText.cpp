#include "QXRichText.h"

#include "QXParTagName.h"
#include "QXParStyles.h"
#include "QXParTags.h"
#include "QXRichTextInput.h"
#include "QXRichTextMerge.h"
#include "QXStyleCollection.h"

#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXKeys.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXTextWrap.h"
#include "RPForm.h"
#include "WPQtDocument.h"
#include "WPRtfReader.h"
#include "WPRtfStorage.h"
#include "WPRtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QMimeData>

#include <algorithm>
#include <cmath>
#include <utility>

std::set<TQXRichText *> TQXRichText::ExistingRichTexts;
TQXStyleCollection *TQXRichText::GlobalStyleCollection = nullptr;

namespace
{

// Marks a block the user changed (QTextBlock::userState; -1 when untouched).
constexpr int kChanged = 1;
// Qt never finishes laying out a paragraph whose lines reach 8 388 607 pixels down (the next
// line waits for a page that never comes); the view keeps every paragraph short of this.
constexpr double kTallestParagraph = 8'000'000;
// Shorter paragraphs are that tall only in lines thousands of pixels high.
constexpr int kLongParagraph = 1000;

// The narrowest text width at which no paragraph of the view is taller than the layout
// reaches; 0 when any width does. A line is filled at least half before its next word goes to
// the next line, so a paragraph of total advance S has at most 2 S / width + 1 lines.
double NarrowestSafeTextWidth(const QTextDocument &doc, const QPaintDevice *device, double zoom)
{
    double narrowest = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.length() < kLongParagraph)
            continue;
        double advance = 0;
        double lineHeight = 0;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QFontMetricsF metrics(it.fragment().charFormat().font(), device);
            advance = std::max(advance, metrics.maxWidth());
            lineHeight = std::max(lineHeight, metrics.lineSpacing());
        }
        const QTextBlockFormat format = b.blockFormat();
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            lineHeight *= std::max(100.0, format.lineHeight()) / 100;
            break;
        case QTextBlockFormat::FixedHeight:
        case QTextBlockFormat::MinimumHeight:
            lineHeight = std::max(lineHeight, format.lineHeight());
            break;
        case QTextBlockFormat::LineDistanceHeight:
            lineHeight += std::max(0.0, format.lineHeight());
            break;
        default:
            break;
        }
        const qsizetype length = b.length();
        if (length * lineHeight < kTallestParagraph)
            continue;
        // a tab reaches at most the next stop, the layout scales stops with the device
        double tab = doc.defaultTextOption().tabStopDistance();
        for (const QTextOption::Tab &stop : format.tabPositions())
            tab = std::max(tab, stop.position);
        tab *= zoom / 100;
        const qsizetype tabs = b.text().count(QLatin1Char('\t'));
        const double total = static_cast<double>(length - tabs) * advance + static_cast<double>(tabs) * tab;
        const double room = std::max(lineHeight, kTallestParagraph - lineHeight);
        narrowest = std::max({narrowest, advance, tab, 2 * total * lineHeight / room});
    }
    return narrowest;
}
// Indents go to Qt in twips for the 1440-dpi layout of printing; the screen takes pixels.
constexpr double kTwipsPerPixel = 15.0;

int SourceOf(const QTextBlock &b)
{
    const QVariant v = b.blockFormat().property(WPSourceParProperty);
    return v.isValid() ? v.toInt() : -1;
}

// Document offset of the n-th shown character of a paragraph (its length past the last).
int32_t ModelOffset(const TWPParagraph &p, int shownOffset, TWPHiddenInView hidden)
{
    int seen = 0;
    for (size_t i = 0; i < p.Text.size(); ++i) {
        if (!WPShownChar(p.Attrs[i], hidden))
            continue;
        if (seen == shownOffset)
            return static_cast<int32_t>(i);
        ++seen;
    }
    return p.Length();
}

// The number of shown characters of a paragraph before its document offset.
int ShownOffset(const TWPParagraph &p, int32_t offset, TWPHiddenInView hidden)
{
    int shown = 0;
    for (int32_t i = 0; i < offset && i < p.Length(); ++i)
        if (WPShownChar(p.Attrs[i], hidden))
            ++shown;
    return shown;
}

// Paragraph and offset in after of the first character where two versions of a text part:
// the end of their common beginning.
std::pair<int32_t, int32_t> FirstDifference(const TWPDocument &before, const TWPDocument &after)
{
    const int32_t count = after.CountParagraphs();
    if (count == 0)
        return {-1, 0};
    for (int32_t i = 0; i < count; ++i) {
        const TWPParagraph &a = *after.Par(i);
        if (i >= before.CountParagraphs())
            return {i, 0};
        const TWPParagraph &b = *before.Par(i);
        if (a == b)
            continue;
        const auto common = std::mismatch(a.Text.begin(), a.Text.end(), b.Text.begin(), b.Text.end());
        return {i, static_cast<int32_t>(common.first - a.Text.begin())};
    }
    // the change removed paragraphs at the end: the caret stands at the end of the last one
    return {count - 1, after.Par(count - 1)->Length()};
}

// The text as it was before or after a store by the user.
class TRichTextUndoData : public TQXUndoData
{
  public:
    explicit TRichTextUndoData(TWPDocument doc) : Doc(std::move(doc)) {}
    TWPDocument Doc;
};

const char *RichTextUndoDescription()
{
    return "Změna textového editoru"_cz;
}

bool HasMergeFields(const TWPDocument &doc)
{
    return std::any_of(doc.Fields.begin(), doc.Fields.end(),
                       [](const auto &f) { return f.second.Kind == TWPFieldKind::Merge; });
}

// Rows of a long table the view shows as one Qt table: a part is laid out in milliseconds,
// so opening, resizing and typing in a cell lay out the part, not the table.
constexpr int kTableRowsPerPart = 100;

// Enough steps for a session's work on one text; the oldest go first.
constexpr size_t kUndoDepth = 100;

void PushUndoDoc(std::vector<TWPDocument> &undo, std::vector<TWPDocument> &redo, const TWPDocument &doc)
{
    if (!undo.empty() && undo.back() == doc)
        return;
    if (undo.size() >= kUndoDepth)
        undo.erase(undo.begin());
    undo.push_back(doc);
    redo.clear();
}

} // namespace

TQXRichText::TQXRichText(QWidget *parent, const char *reference) : TQXControl<QTextEdit>(parent)
{
    Tag = QXTAG_RICHTEXT;
    Reference = reference;
    setAcceptRichText(true);
    setCursor(Qt::IBeamCursor);
    resize(121, 161);
    FText.SetDefaultFont(Globals->DefaultFontName, static_cast<int32_t>(Globals->DefaultFontSize), false);
    ExistingRichTexts.insert(this);
    SetUseGlobalStyCol(true);
    // the view swaps texts in and out: it sets the wrap rule each time it takes one back
    setProperty(kOwnsLongWordWrap, true);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) { MarkChanged(position, removed, added); });
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { StepOverProtected(); });
    ShowDocument();
}

TQXRichText::~TQXRichText()
{
    ExistingRichTexts.erase(this);
    // The last rich text to go keeps the tags created in this run.
    if (ExistingRichTexts.empty())
        ParTagPopupItemsDesc().Save();
}

// --- binding -------------------------------------------------------------------------------------

void TQXRichText::Loaded()
{
    if (TQXDataObject *object = DataObject(); object && !Reference.IsEmpty()) {
        uint8_t type = 0;
        const uint8_t *flags = object->GetFlagData(Reference.ToCharPtr(), type);
        if (flags && TestItemFlag(*flags, QX_FLAG_DEFAULT) && OnSetDefaultText)
            OnSetDefaultText(this);
    }
    // a font the owner chose for this text stays
    if (!FText.DefaultFontChosen())
        FText.SetDefaultFont(Globals->DefaultFontName, static_cast<int32_t>(Globals->DefaultFontSize), false);
    if (Globals->ZoomEnabled)
        SetZooming(Globals->ZoomPercent);
    TQXWinControl::Loaded();
}

void TQXRichText::GetData()
{
    ForgetHistory();
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    const TQXRichTextStore *store = object->GetRichText(Reference.ToCharPtr());
    if (!store)
        return;
    if (const auto *wp = dynamic_cast<const TWPRtfStorage *>(store)) {
        FText.Doc() = wp->Document();
    } else {
        TWPRtfStorage parsed;
        parsed.SetRtf(store->GetRtf());
        FText.Doc() = parsed.Document();
    }
    FText.ReapplyDefaultFont();
    FText.SetCPPosition(0);
    if (FFieldViewMode == vmValues)
        MergeFieldValues();
    ShowDocument();
    setTextCursor(QTextCursor(document()));
}

bool TQXRichText::SetData(const void *value, eSetOperation op)
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return false;
    const auto *classObject = dynamic_cast<const TQXDataClassObject *>(object);
    if (!classObject || classObject->IsEmpty())
        return false;
    TQXRichTextStore *store = object->GetRichText(Reference.ToCharPtr());
    if (!store)
        return false;
    auto *wp = dynamic_cast<TWPRtfStorage *>(store);
    if (!value) {
        // The text holds the fields' values, the view may show their names: a store asks the
        // form for the values as a switch to the values would.
        FlushEdits();
        if (FFieldViewMode == vmNames)
            MergeFieldValues();
    }
    // The user's change goes on the undo stack as the text before and after it.
    std::unique_ptr<TQXUndoGroup> undo;
    if (!value && op == sopUser && Globals->UndoStack && ControlFunction == cfNormal) {
        FlushEdits();
        TWPDocument before;
        if (wp) {
            before = wp->Document();
        } else {
            TWPRtfStorage parsed;
            parsed.SetRtf(store->GetRtf());
            before = parsed.Document();
        }
        if (!(before == FText.Doc())) {
            TQXUndoItem begin;
            begin.Window = this;
            begin.Data = std::make_unique<TRichTextUndoData>(std::move(before));
            begin.Form = GetOwnerForm(this);
            begin.Description = RichTextUndoDescription();
            undo = std::make_unique<TQXUndoGroup>(Globals->UndoStack, std::move(begin),
                                                  [this] { return UndoSnapshot(); });
        }
    }
    if (value) {
        store->Assign(*static_cast<const TWPRtfStorage *>(value));
    } else if (wp) {
        wp->Document() = FText.Doc();
    } else {
        store->SetRtf(WriteRtf(FText.Doc()));
    }
    uint8_t type = 0;
    if (uint8_t *flags = object->GetFlagData(Reference.ToCharPtr(), type))
        *flags = SetItemFlag(*flags, QX_FLAG_DEFAULT, false);
    if (OnChangeData)
        OnChangeData(this, wp, false);
    CallHook(&TQXConfig::DataChangedHook, this);
    return true;
}

std::unique_ptr<TQXUndoData> TQXRichText::UndoSnapshot() const
{
    return std::make_unique<TRichTextUndoData>(FText.Doc());
}

void TQXRichText::MakeUndo(TQXUndoItem &item, bool remove)
{
    TQXUndoStack *stack = Globals->UndoStack;
    auto *saved = dynamic_cast<TRichTextUndoData *>(item.Data.get());
    if (!stack || !saved)
        return;
    FlushEdits();
    StoreUndoState(*stack, RichTextUndoDescription());
    FText.Doc() = saved->Doc;
    ForgetHistory();
    ShowDocument();
    SetData(nullptr, sopQuiet);
    setFocus();
    SetActive();
    if (remove)
        stack->RemoveItem(&item);
}

void TQXRichText::ChangeData(bool fromLoad)
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    auto *wp = dynamic_cast<TWPRtfStorage *>(object->GetRichText(Reference.ToCharPtr()));
    if (OnChangeData)
        OnChangeData(this, wp, fromLoad);
    if (!fromLoad)
        CallHook(&TQXConfig::DataChangedHook, this);
}

void TQXRichText::SetEdited()
{
    TQXWinControl::SetEdited();
}

void TQXRichText::InspectSelection()
{
    const int32_t length = GetSelLength();
    if (length == FLastSelLength)
        return;
    if (FLastSelLength == 0 && length > 0) {
        CallHook(&TQXConfig::SelectHook, this);
        if (OnSelect)
            OnSelect(this);
    } else if (FLastSelLength > 0 && length == 0) {
        CallHook(&TQXConfig::UnselectHook, this);
        if (OnUnselect)
            OnUnselect(this);
    }
    FLastSelLength = length;
}

// --- the document and its view ---------------------------------------------------------------------

TQXRichTextDoc &TQXRichText::Text()
{
    FlushEdits();
    return FText;
}

void TQXRichText::ShowDocument()
{
    const QTextCursor old = textCursor();
    const int anchorBlock = document()->findBlock(old.anchor()).blockNumber();
    const int anchorIn = old.anchor() - document()->findBlock(old.anchor()).position();
    const int block = old.block().blockNumber();
    const int in = old.positionInBlock();
    const int scroll = verticalScrollBar()->value();

    FShowing = true;
    ++FViewBuilds;
    QTextDocument building;
    QTextDocument *doc = DetachView(building);
    doc->setUndoRedoEnabled(false);
    doc->clear();
    // Everything that changes the layout happens on the empty document or within one edit
    // block: the view is laid out once, for its own device. Laid out for the 1440-dpi device
    // the bridge builds for, one long paragraph is fifteen times as tall and Qt's layout
    // takes minutes over it.
    ApplyMarks();
    QTextCursor batch(doc);
    batch.beginEditBlock();
    TWPScreenLook look;
    look.ShowHidden = ShowsHiddenText();
    look.HiddenBackground = FHiddenAttr.Background;
    look.HiddenUnderline = FHiddenAttr.UnderlineColor;
    look.GridLines = (FViewOptions & wpShowGridlines) != 0;
    look.TableRowsPerPart = kTableRowsPerPart;
    look.ThinnestBorder = 1; // a pixel at 100 %
    WPToQTextDocument(ShowsFieldNames() ? WithFieldNames(FText.Doc()) : FText.Doc(), *doc, nullptr, {}, 0, look);
    doc->documentLayout()->setPaintDevice(FZoomDevice.get());
    QTextCursor c(doc);
    // the layout scales fonts and spacing by the device; the indents are taken as they are given
    const double twipsPerPixel = kTwipsPerPixel * 100 / FZoom;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (f.leftMargin() == 0 && f.rightMargin() == 0 && f.textIndent() == 0)
            continue;
        f.setLeftMargin(f.leftMargin() / twipsPerPixel);
        f.setRightMargin(f.rightMargin() / twipsPerPixel);
        f.setTextIndent(f.textIndent() / twipsPerPixel);
        c.setPosition(b.position());
        c.setBlockFormat(f);
    }
    doc->setDocumentMargin(4);
    batch.endEditBlock();
    AttachView(doc);
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        b.setUserState(-1);
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);

    auto at = [doc](int blockNumber, int offset) {
        QTextBlock b = doc->findBlockByNumber(blockNumber);
        if (!b.isValid())
            b = doc->lastBlock();
        return b.position() + std::clamp(offset, 0, b.length() - 1);
    };
    QTextCursor restored(doc);
    restored.setPosition(at(anchorBlock, anchorIn));
    restored.setPosition(at(block, in), QTextCursor::KeepAnchor);
    setTextCursor(restored);
    FLastCursor = restored.position();
    verticalScrollBar()->setValue(scroll);
    FShowing = false;
}

// Its cursor would be carried to the end by the insertion, and its next move would have the
// whole text laid out at once. The text stays this control's own.
QTextDocument *TQXRichText::DetachView(QTextDocument &placeholder)
{
    QTextDocument *doc = document();
    doc->setParent(this);
    setDocument(&placeholder);
    FDetached = true;
    // without a page size nothing is laid out; the view gives it one when it takes the text back
    doc->setPageSize(QSizeF(0, 0));
    return doc;
}

void TQXRichText::AttachView(QTextDocument *doc)
{
    // the wrap is set while the placeholder is shown: each setting lays the view's text out
    const double text = NarrowestSafeTextWidth(*doc, FZoomDevice ? static_cast<QPaintDevice *>(FZoomDevice.get()) : this, FZoom);
    FSafeWidth = text > 0 ? static_cast<int>(std::min(std::ceil(text + 2 * doc->documentMargin()), 1e9)) : 0;
    const int wrap = WrapWidth();
    SetWrap(wrap);
    // such a text breaks its lines anywhere, so that its long word is laid out in a line's time
    const QTextOption::WrapMode words = WordWrapFor(*doc);
    if (wordWrapMode() != words)
        setWordWrapMode(words);
    // the text is laid out below before the view gives it the view's option
    QTextOption option = doc->defaultTextOption();
    if (option.wrapMode() != words) {
        option.setWrapMode(words);
        doc->setDefaultTextOption(option);
    }
    // Laid out before the view takes it, so that what answers the view's change signal reads
    // its size; at the width the view wraps at, not the one the text had: laid out at a narrow
    // window's width, one long paragraph never came back.
    doc->setPageSize(QSizeF(wrap ? wrap : viewport()->width(), -1));
    setDocument(doc);
    FDetached = false;
    doc->documentLayout()->setPaintDevice(FZoomDevice.get());
}

// Qt's own history of the typing steps with the text out of the view, so that an undone cut of
// megabytes is laid out once and at a width it takes.
void TQXRichText::StepViewHistory(bool back)
{
    QTextCursor c = textCursor();
    QTextDocument placeholder;
    QTextDocument *doc = DetachView(placeholder);
    if (back)
        doc->undo(&c);
    else
        doc->redo(&c);
    AttachView(doc);
    setTextCursor(c);
    FLastCursor = c.position();
    ensureCursorVisible();
}

void TQXRichText::MarkChanged(int position, int, int added)
{
    if (FShowing)
        return;
    // typing after an undo starts a new branch: what was undone is gone
    if (!FReplaying)
        FRedoDocs.clear();
    QTextBlock b = document()->findBlock(position);
    const QTextBlock last = document()->findBlock(position + added);
    for (; b.isValid(); b = b.next()) {
        b.setUserState(kChanged);
        if (b == last)
            break;
    }
}

void TQXRichText::FlushEdits()
{
    if (ReadEdits())
        ShowDocument();
}

bool TQXRichText::ReadEdits()
{
    TWPDocument &doc = FText.Doc();
    const int32_t count = doc.CountParagraphs();
    std::vector<bool> used(static_cast<size_t>(count), false);
    bool changed = false;
    for (QTextBlock b = document()->begin(); b.isValid() && !changed; b = b.next()) {
        const int src = SourceOf(b);
        if (b.userState() == kChanged || (src >= 0 && (src >= count || used[static_cast<size_t>(src)])))
            changed = true;
        else if (src >= 0)
            used[static_cast<size_t>(src)] = true;
    }
    // Without a change mark the user changed nothing: a paragraph the view does not show
    // (none should be) is never lost by a store.
    if (!changed)
        return false;
    TWPDocument before;
    if (!FReplaying)
        before = doc;

    // An untouched block showing the next paragraphs in order takes its paragraph unchanged.
    // The blocks between two such (typed into, split, joined, pasted) are merged with the
    // paragraphs between theirs.
    // Fields shown by their names are merged as shown and keep their texts.
    const bool names = ShowsFieldNames();
    const std::map<uint32_t, TWPParagraph> fieldTexts = names ? MergeFieldContents(doc) : std::map<uint32_t, TWPParagraph>();
    TWPParagraphs body;
    std::vector<QTextBlock> group;
    int32_t next = 0; // the first paragraph no untouched block has shown yet
    auto mergeGroup = [&](int32_t end) {
        std::vector<const TWPParagraph *> sources;
        std::vector<TWPParagraph> shownSources;
        shownSources.reserve(static_cast<size_t>(std::max(end - next, 0)));
        for (int32_t i = next; i < end; ++i) {
            if (names && !group.empty()) {
                shownSources.push_back(WithFieldNames(*doc.Par(i), doc));
                sources.push_back(&shownSources.back());
            } else {
                sources.push_back(doc.Par(i));
            }
        }
        if (group.empty()) {
            // paragraphs the view lost without a change mark stay as they are
            for (const TWPParagraph *s : sources)
                body.push_back(std::make_unique<TWPParagraph>(*s));
            return;
        }
        std::vector<TWPParagraph> read(group.size());
        std::vector<const TWPParagraph *> views;
        bool sameParagraphs = group.size() == sources.size();
        for (size_t i = 0; i < group.size(); ++i) {
            WPParagraphFromQTextBlock(group[i], doc, read[i]);
            views.push_back(&read[i]);
            sameParagraphs = sameParagraphs && SourceOf(group[i]) == next + static_cast<int32_t>(i);
        }
        std::vector<TWPParagraph> merged;
        if (sameParagraphs) {
            // one block for each paragraph: each is merged on its own (table cells stay apart)
            for (size_t i = 0; i < group.size(); ++i)
                merged.push_back(std::move(MergeShownEdits(doc, {sources[i]}, {views[i]}, HiddenMode()).front()));
        } else {
            merged = MergeShownEdits(doc, sources, views, HiddenMode());
        }
        std::vector<bool> taken(sources.size(), false);
        for (size_t i = 0; i < group.size(); ++i) {
            const int src = SourceOf(group[i]);
            const bool own = src >= next && src < end && !taken[static_cast<size_t>(src - next)];
            const TWPParagraph *source = src >= 0 && src < count ? doc.Par(src) : nullptr;
            auto p = std::make_unique<TWPParagraph>(std::move(merged[i]));
            if (names)
                PutMergeFieldContents(*p, doc, fieldTexts);
            if (own) {
                taken[static_cast<size_t>(src - next)] = true;
                p->Props = source->Props;
                p->HasCell = source->HasCell;
                p->Cell = source->Cell;
                p->DefaultAttr = source->DefaultAttr;
            } else if (source) {
                // split from a paragraph: its formatting, never its tag
                p->Props = source->Props;
                p->Props.ParId = 0;
                p->Props.Flags &= ~paprPageBreakBefore;
                p->HasCell = source->HasCell;
                p->Cell = source->Cell;
                p->DefaultAttr = p->Text.empty() ? source->DefaultAttr : read[i].DefaultAttr;
            } else {
                // pasted or typed after a table: what the view gives
                p->Props = read[i].Props;
                p->HasCell = read[i].HasCell;
                p->Cell = read[i].Cell;
                p->DefaultAttr = read[i].DefaultAttr;
            }
            body.push_back(std::move(p));
        }
        group.clear();
    };
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const int src = SourceOf(b);
        const bool dirty = b.userState() == kChanged;
        if (!dirty && src >= next && src < count) {
            mergeGroup(src);
            body.push_back(std::make_unique<TWPParagraph>(*doc.Par(src)));
            next = src + 1;
        } else if (dirty || src >= 0) {
            group.push_back(b);
        }
        // else a block Qt adds of its own (after a table, empty cells)
    }
    mergeGroup(count);
    if (body.empty())
        body.push_back(std::make_unique<TWPParagraph>());
    doc.Paragraphs() = std::move(body);
    // typed and taken back is no step
    if (!FReplaying && !(before == doc))
        PushUndoDoc(FUndoDocs, FRedoDocs, before);
    return true;
}

void TQXRichText::RefreshView()
{
    ShowDocument();
}

int32_t TQXRichText::ActiveParIndex() const
{
    const int src = SourceOf(textCursor().block());
    return src < FText.CountParagraphs() ? src : -1;
}

TWPParagraph *TQXRichText::GetActivePar()
{
    FlushEdits();
    const int32_t i = ActiveParIndex();
    return i >= 0 ? FText.Doc().Par(i) : nullptr;
}

std::vector<int32_t> TQXRichText::SelectedParIndexes() const
{
    std::vector<int32_t> out;
    const QTextCursor c = textCursor();
    QTextBlock b = document()->findBlock(c.selectionStart());
    QTextBlock last = document()->findBlock(c.selectionEnd());
    // A selection that ends at a paragraph's start selects nothing of that paragraph.
    if (c.hasSelection() && last != b && c.selectionEnd() == last.position())
        last = last.previous();
    for (; b.isValid(); b = b.next()) {
        const int src = SourceOf(b);
        if (src >= 0 && src < FText.CountParagraphs() && std::find(out.begin(), out.end(), src) == out.end())
            out.push_back(src);
        if (b == last)
            break;
    }
    return out;
}

int32_t TQXRichText::ModelPosition(int qtPosition) const
{
    const QTextBlock b = document()->findBlock(qtPosition);
    const int src = SourceOf(b);
    if (src < 0 || src >= FText.CountParagraphs())
        return 0;
    const TWPParagraph *p = FText.Doc().Par(src);
    if (!ShowsFieldNames())
        return FText.GetParStart(p) + ModelOffset(*p, qtPosition - b.position(), HiddenMode());
    const TWPParagraph shown = WithFieldNames(*p, FText.Doc());
    return FText.GetParStart(p) +
           IndexBeyondFieldTexts(shown, *p, FText.Doc(), ModelOffset(shown, qtPosition - b.position(), HiddenMode()));
}

void TQXRichText::GetModelSelection(int32_t &start, int32_t &length) const
{
    const QTextCursor c = textCursor();
    start = ModelPosition(c.selectionStart());
    length = c.hasSelection() ? ModelPosition(c.selectionEnd()) - start : 0;
}

void TQXRichText::SetUseGlobalStyCol(bool use)
{
    FUseGlobalStyCol = use;
    FText.StyleCollection = use ? GlobalStyleCollection : FOwnStyleCollection;
}

void TQXRichText::SetStyleCollection(TQXStyleCollection *collection)
{
    FOwnStyleCollection = collection;
    if (!FUseGlobalStyCol)
        FText.StyleCollection = collection;
}

bool TQXRichText::ResetsFontOnPaste() const
{
    return !(ResetFontInRTFMode == rfNever || (ResetFontInRTFMode == rfAutomatic && !Globals->RichTextResetFont));
}

void TQXRichText::ResetToDefaultFont()
{
    if (!ResetsFontOnPaste())
        return;
    ResetFonts(true);
    setTextCursor(QTextCursor(document()));
}

// The configuration's default font, automatic colour (and justified paragraphs) for the
// whole text.
void TQXRichText::ResetFonts(bool justify)
{
    // the view is built once, after the reset
    ReadEdits();
    TWPDocument &doc = FText.Doc();
    const auto fontNr = static_cast<uint8_t>(doc.FontNr(Globals->DefaultFontName));
    const auto size = static_cast<uint16_t>(Globals->DefaultFontSize * 2);
    auto reset = [&](TWPCharAttr &a) {
        a.FontNr = fontNr;
        a.Size = size;
        a.Color = 0;
    };
    for (auto &p : doc.Paragraphs()) {
        for (TWPCharAttr &a : p->Attrs)
            reset(a);
        reset(p->DefaultAttr);
        if (justify)
            p->Props.Align = TWPAlign::Block;
    }
    ShowDocument();
}

void TQXRichText::SetFieldViewMode(TQXFieldViewMode mode)
{
    if (mode == FFieldViewMode)
        return;
    FFieldViewMode = mode;
    MergeAndScroll();
}

void TQXRichText::MergeAndScroll()
{
    FlushEdits();
    const bool changed = FFieldViewMode == vmValues && MergeFieldValues();
    // ShowDocument keeps the cursor, the selection and the scroll position
    if (changed || HasMergeFields(FText.Doc()))
        ShowDocument();
}

// The names are only shown: the text keeps the values, which only the form's handler changes.
bool TQXRichText::MergeFieldValues()
{
    if (!OnMailMergeGetText)
        return false;
    return MergeFieldTexts(FText.Doc(), [this](const std::string &name, std::string &text) {
        TQXString contents(text.c_str());
        OnMailMergeGetText(this, TQXString(name.c_str()), contents);
        text = contents.ToAnsiString();
        return true;
    });
}

bool TQXRichText::ShowsFieldNames() const
{
    return FFieldViewMode == vmNames && HasMergeFields(FText.Doc());
}

void TQXRichText::SetViewOptions(uint32_t options)
{
    if (options == FViewOptions)
        return;
    // the typing is read back as the view showed it
    FlushEdits();
    FViewOptions = options;
    ShowDocument();
}

void TQXRichText::SetHiddenTextAttr(const TWPHiddenTextAttr &attr)
{
    if (attr == FHiddenAttr)
        return;
    FlushEdits();
    FHiddenAttr = attr;
    ShowDocument();
}

bool TQXRichText::ShowsHiddenText() const
{
    return !FHiddenAttr.Hidden || (FViewOptions & wpShowInvisibleText);
}

TWPHiddenInView TQXRichText::HiddenMode() const
{
    if (!ShowsHiddenText())
        return TWPHiddenInView::LeftOut;
    return FHiddenAttr.Protected ? TWPHiddenInView::Protected : TWPHiddenInView::Shown;
}

bool TQXRichText::ProtectedAt(int position) const
{
    if (HiddenMode() != TWPHiddenInView::Protected || position < 0)
        return false;
    const QTextBlock b = document()->findBlock(position);
    if (!b.isValid() || position >= b.position() + b.length() - 1)
        return false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (position >= f.position() && position < f.position() + f.length())
            return f.charFormat().property(WPHiddenCharProperty).isValid();
    }
    return false;
}

void TQXRichText::StepOverProtected()
{
    QTextCursor c = textCursor();
    const int at = c.position();
    const int from = FLastCursor;
    FLastCursor = at;
    if (FStepping || FShowing || c.hasSelection() || !ProtectedAt(at) || !ProtectedAt(at - 1))
        return;
    int to = at;
    if (at < from) {
        while (ProtectedAt(to - 1))
            --to;
    } else {
        while (ProtectedAt(to))
            ++to;
    }
    FStepping = true;
    c.setPosition(to);
    setTextCursor(c);
    FLastCursor = to;
    FStepping = false;
}

bool TQXRichText::GuardProtected(QKeyEvent *event)
{
    if (HiddenMode() != TWPHiddenInView::Protected || isReadOnly())
        return false;
    const int key = event->key();
    const bool back = key == Qt::Key_Backspace, del = key == Qt::Key_Delete;
    const bool typing = !event->text().isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                        (event->text().at(0).isPrint() || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab);
    if (!back && !del && !typing)
        return false;
    QTextCursor c = textCursor();
    if (c.hasSelection()) {
        if (!RemoveAroundProtected(c.selectionStart(), c.selectionEnd()))
            return false;
        if (!typing)
            return true;
        c = textCursor();
    } else if ((back || del) && (event->modifiers() & Qt::ControlModifier)) {
        // a word deleted whole may reach into a command: only its own characters go
        QTextCursor word = c;
        word.movePosition(back ? QTextCursor::PreviousWord : QTextCursor::NextWord, QTextCursor::KeepAnchor);
        return RemoveAroundProtected(word.selectionStart(), word.selectionEnd());
    } else if (back && ProtectedAt(c.position() - 1)) {
        // Backspace and Delete step over a command, they never take it
        while (ProtectedAt(c.position() - 1))
            c.movePosition(QTextCursor::Left);
        setTextCursor(c);
        return true;
    } else if (del && ProtectedAt(c.position())) {
        while (ProtectedAt(c.position()))
            c.movePosition(QTextCursor::Right);
        setTextCursor(c);
        return true;
    }
    // typed after a command, a character is not part of it
    if (typing && ProtectedAt(c.position() - 1))
        setCurrentCharFormat(WPWithoutHiddenLook(currentCharFormat()));
    return false;
}

bool TQXRichText::ProtectedIn(int start, int end) const
{
    for (int i = start; i < end; ++i)
        if (ProtectedAt(i))
            return true;
    return false;
}

bool TQXRichText::RemoveAroundProtected(int start, int end)
{
    if (!ProtectedIn(start, end))
        return false;
    // only the characters around the protected ones go, from the end so positions hold
    QTextCursor c = textCursor();
    c.beginEditBlock();
    for (int i = end; i > start;) {
        int j = i;
        while (j > start && !ProtectedAt(j - 1))
            --j;
        if (j < i) {
            QTextCursor part(document());
            part.setPosition(j);
            part.setPosition(i, QTextCursor::KeepAnchor);
            part.removeSelectedText();
        }
        while (j > start && ProtectedAt(j - 1))
            --j;
        i = j;
    }
    c.endEditBlock();
    c.setPosition(start);
    FStepping = true;
    setTextCursor(c);
    FStepping = false;
    FLastCursor = start;
    StepOverProtected();
    if (MStatus() != stEdited)
        SetEdited();
    return true;
}

bool TQXRichText::SelectionProtected() const
{
    const QTextCursor c = textCursor();
    return HiddenMode() == TWPHiddenInView::Protected && !isReadOnly() && ProtectedIn(c.selectionStart(), c.selectionEnd());
}

void TQXRichText::Cut()
{
    if (!SelectionProtected()) {
        cut();
        return;
    }
    // the whole selection to the clipboard, the commands in it stay in the text
    copy();
    const QTextCursor c = textCursor();
    RemoveAroundProtected(c.selectionStart(), c.selectionEnd());
}

void TQXRichText::dropEvent(QDropEvent *event)
{
    // moved within the text, a selection with a command would take it along: it is copied
    if ((event->source() == this || event->source() == viewport()) && SelectionProtected())
        event->setDropAction(Qt::CopyAction);
    QTextEdit::dropEvent(event);
}

void TQXRichText::SetFormattingMarks(bool on)
{
    FMarks = on;
    ApplyMarks();
}

void TQXRichText::ApplyMarks()
{
    QTextOption option = document()->defaultTextOption();
    option.setFlags(FMarks ? QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators
                           : QTextOption::Flags());
    document()->setDefaultTextOption(option);
}

void TQXRichText::SetLayoutMode(TWPLayoutMode mode)
{
    if (mode == FLayoutMode)
        return;
    FLayoutMode = mode;
    ApplyLayoutWidth();
    if (OnSetLayoutMode)
        OnSetLayoutMode(this);
}

// The page modes wrap the lines where the page's text area ends; a paragraph too long for the
// window's width is laid out wider and the window scrolls sideways. 0: the window's width.
int TQXRichText::WrapWidth() const
{
    int fixed = 0;
    if (FLayoutMode != wplayNormal) {
        const TWPPageSetup &page = FText.Doc().Page;
        const int32_t width = (page.Landscape ? page.Height : page.Width) - page.MarginLeft - page.MarginRight;
        // the text area within the view's margins, not a pixel less: a right tab stop at the
        // margin keeps its text on the line
        const double pixels = std::ceil(width * FZoom / 100 / kTwipsPerPixel) + 2 * document()->documentMargin();
        fixed = std::max(50, static_cast<int>(pixels));
    }
    if (FSafeWidth > fixed && (fixed || viewport()->width() < FSafeWidth))
        fixed = FSafeWidth;
    return fixed;
}

void TQXRichText::SetWrap(int fixed)
{
    // At the window's width the safe one is kept ready, so that a window made narrow only
    // switches to it: set in the window's width, it would lay the text out there first.
    const int ready = fixed ? fixed : FSafeWidth;
    if (ready && lineWrapColumnOrWidth() != ready)
        setLineWrapColumnOrWidth(ready);
    setLineWrapMode(fixed ? QTextEdit::FixedPixelWidth : QTextEdit::WidgetWidth);
}

void TQXRichText::ApplyLayoutWidth()
{
    const int fixed = WrapWidth();
    const int ready = fixed ? fixed : FSafeWidth;
    const bool sameWidth = !ready || ready == lineWrapColumnOrWidth();
    const QTextEdit::LineWrapMode mode = fixed ? QTextEdit::FixedPixelWidth : QTextEdit::WidgetWidth;
    if (mode == lineWrapMode() && sameWidth)
        return;
    // one setting at a time lays the text out at widths it takes; both would lay it out twice,
    // the first time at the window's width
    if (FDetached || sameWidth || lineWrapMode() == QTextEdit::FixedPixelWidth) {
        SetWrap(fixed);
        return;
    }
    QTextDocument placeholder;
    AttachView(DetachView(placeholder));
}

void TQXRichText::resizeEvent(QResizeEvent *event)
{
    // before Qt lays the text out at the window's new width
    ApplyLayoutWidth();
    QTextEdit::resizeEvent(event);
}

void TQXRichText::RecordUndo()
{
    FlushEdits();
    PushUndoDoc(FUndoDocs, FRedoDocs, FText.Doc());
}

void TQXRichText::ForgetHistory()
{
    FUndoDocs.clear();
    FRedoDocs.clear();
}

bool TQXRichText::Undo()
{
    QTextDocument *view = document();
    if (view->isUndoAvailable()) {
        StepViewHistory(true);
        return true;
    }
    if (FUndoDocs.empty())
        return false;
    FReplaying = true;
    // the view's own undone typing goes with the rebuild: it is redone and kept for the redo
    if (view->isRedoAvailable()) {
        TWPDocument shown = FText.Doc();
        QTextDocument placeholder;
        QTextDocument *doc = DetachView(placeholder);
        while (doc->isRedoAvailable())
            doc->redo();
        AttachView(doc);
        FlushEdits();
        FRedoDocs.push_back(FText.Doc());
        FText.Doc() = std::move(shown);
    }
    StepThroughHistory(FUndoDocs, FRedoDocs);
    return true;
}

bool TQXRichText::Redo()
{
    if (document()->isRedoAvailable()) {
        StepViewHistory(false);
        return true;
    }
    if (FRedoDocs.empty())
        return false;
    FReplaying = true;
    FlushEdits();
    StepThroughHistory(FRedoDocs, FUndoDocs);
    return true;
}

void TQXRichText::PlaceCaret(int32_t par, int32_t offset)
{
    if (par < 0 || par >= FText.CountParagraphs())
        return;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        if (SourceOf(b) == par) {
            QTextCursor c(b);
            c.setPosition(b.position() +
                          std::min(ShownOffset(*FText.Doc().Par(par), offset, HiddenMode()), b.length() - 1));
            setTextCursor(c);
            FLastCursor = c.position();
            return;
        }
}

void TQXRichText::SetModelCaret(int32_t position)
{
    FlushEdits();
    const TLocationInRichText at = FText.Doc().GetLocation(position);
    if (at.IsEmpty())
        return;
    for (int32_t i = 0; i < FText.CountParagraphs(); ++i)
        if (FText.Doc().Par(i) == at.Paragraph)
            PlaceCaret(i, at.Position);
}

// The document goes back (or forward) one step: the shown one is kept on the other side.
void TQXRichText::StepThroughHistory(std::vector<TWPDocument> &from, std::vector<TWPDocument> &to)
{
    to.push_back(FText.Doc());
    FText.Doc() = std::move(from.back());
    from.pop_back();
    ShowDocument();
    // the caret goes where the text changed, so that typing goes on there
    const auto [par, offset] = FirstDifference(to.back(), FText.Doc());
    PlaceCaret(par, offset);
    FReplaying = false;
    if (MStatus() != stEdited)
        SetEdited();
}

void TQXRichText::SetZooming(int percent)
{
    // the zoom box's own limits: below a tenth nothing is readable, above 500 % a line is a word
    percent = std::clamp(percent, 10, 500);
    if (percent == FZoom)
        return;
    // what is typed so far goes into the document before the view is made anew
    FlushEdits();
    FZoom = percent;
    // the layout paints on the former device until the view is made anew
    const std::unique_ptr<QImage> former = std::move(FZoomDevice);
    if (percent != 100) {
        // a paint device's resolution decides how many pixels a point is; the screen's is the base
        const double dotsPerMeter = logicalDpiY() * percent / 100.0 / 0.0254;
        FZoomDevice = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        FZoomDevice->setDotsPerMeterX(static_cast<int>(std::lround(dotsPerMeter)));
        FZoomDevice->setDotsPerMeterY(static_cast<int>(std::lround(dotsPerMeter)));
    }
    ShowDocument();
    ApplyLayoutWidth();
}

void TQXRichText::ApplyConfigurationZoom(int percent)
{
    const int before = Globals->ZoomEnabled ? Globals->ZoomPercent : 100;
    Globals->ZoomPercent = percent;
    if (!Globals->ZoomEnabled)
        return;
    for (TQXRichText *rich : ExistingRichTexts)
        if (rich->FZoom == std::clamp(before, 10, 500))
            rich->SetZooming(percent);
}

TQXPageControl *TQXRichText::GetParentPageControl() const
{
    const QWidget *owner = GetOwnerForm(this);
    for (QWidget *w = parentWidget(); w && w != owner; w = w->parentWidget())
        if (auto *pages = dynamic_cast<TQXPageControl *>(w))
            return pages;
    return nullptr;
}

void TQXRichText::AssignToHeader(const TWPDocument *text)
{
    AssignHeaderFooter(TWPHeaderKind::HeaderAll, text);
}

void TQXRichText::AssignToFooter(const TWPDocument *text)
{
    AssignHeaderFooter(TWPHeaderKind::FooterAll, text);
}

void TQXRichText::AssignHeaderFooter(TWPHeaderKind kind, const TWPDocument *text)
{
    TWPDocument &doc = Text().Doc();
    if (!text) {
        doc.HeaderFooter.erase(kind);
        return;
    }
    // The text goes through this document's own tables: its body is set aside meanwhile.
    TWPParagraphs body = std::move(doc.Paragraphs());
    doc.Paragraphs().clear();
    doc.Paragraphs().push_back(std::make_unique<TWPParagraph>());
    doc.AppendDocument(*text);
    TWPParagraphs block = std::move(doc.Paragraphs());
    doc.Paragraphs() = std::move(body);
    const TWPParagraph &last = *block.back();
    if (block.size() < 2 || last.Length() > 0) {
        auto empty = std::make_unique<TWPParagraph>();
        empty->Props = last.Props;
        empty->Props.ParId = 0;
        empty->Props.Flags &= ~paprPageBreakBefore;
        empty->DefaultAttr = last.Attrs.empty() ? last.DefaultAttr : last.Attrs.back();
        block.push_back(std::move(empty));
    }
    doc.HeaderFooter[kind] = std::move(block);
}

// --- pass-through -----------------------------------------------------------------------------------

void TQXRichText::Clear()
{
    ForgetHistory();
    FText.Clear();
    ShowDocument();
}

TQXString TQXRichText::GetSelAsStr() const
{
    return FromQString(textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")));
}

int32_t TQXRichText::GetSelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

// --- paragraph styles ------------------------------------------------------------------------------

void TQXRichText::ApplyStyleToCurPar(const TQXString &name)
{
    if (TWPParagraph *active = GetActivePar()) {
        RecordUndo();
        ApplyStyleToPar(FText, name, active);
        ShowDocument();
    }
}

void TQXRichText::ApplyCurParStyle2UnstyledPars()
{
    if (TWPParagraph *active = GetActivePar()) {
        RecordUndo();
        ::ApplyCurParStyle2UnstyledPars(FText, active);
        ShowDocument();
    }
}

void TQXRichText::ApplyStyleAttrToCurSel(const TQXString &name)
{
    RecordUndo();
    int32_t start = 0, length = 0;
    GetModelSelection(start, length);
    ApplyStyleAttrToSelection(FText, name, start, length);
    ShowDocument();
}

TQXString TQXRichText::GetStyleDescription(const TWPParStyle *style, bool relative) const
{
    return ::GetStyleDescription(FText.StyleCollection, style, relative);
}

void TQXRichText::StyleFontPreviewToLabel(const TWPParStyle *style, QLabel *label)
{
    label->clear();
    if (!style)
        return;
    const TStyleAttrs a = TranslateStyle(*style);
    QFont font = label->font();
    const QString name = ToQString(TQXString(a.FontName.c_str()));
    font.setFamily(name);
    if (a.CharMask & scmSize)
        font.setPointSize(a.Char.Size / 2);
    font.setBold(a.Char.Style & afsBold);
    font.setItalic(a.Char.Style & afsItalic);
    font.setUnderline(a.Char.Style & afsUnderline);
    font.setStrikeOut(a.Char.Style & afsStrikeOut);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(static_cast<QRgb>(a.Rgb)));
    label->setPalette(palette);
    label->setText(name);
}

// --- paragraph tags ----------------------------------------------------------------------------------

QMenu *TQXRichText::GetParTagPopupItems(QWidget *parent)
{
    TQXParTagList &list = ParTagPopupItemsDesc();
    list.EnsureRead();
    auto *menu = new QMenu(QStringLiteral("Značky"), parent);
    const TWPParagraph *active = GetActivePar();
    const int32_t current = active ? static_cast<int32_t>(active->Props.ParId) : 0;
    bool ticked = false;
    auto add = [&](const QString &caption, int32_t tag, bool check) {
        QAction *a = menu->addAction(caption);
        a->setData(tag);
        a->setCheckable(true);
        a->setChecked(check);
        connect(a, &QAction::triggered, this, [this, tag] { ParTagCommand(tag); });
    };
    for (const TTagDesc &t : list.Items) {
        const bool check = t.TagNumber == current;
        ticked = ticked || check;
        add(ToQString(t.TagName), t.TagNumber, check);
    }
    add(QStringLiteral("<žádná značka>"), 0, !ticked);
    menu->addSeparator();
    QAction *create = menu->addAction(QStringLiteral("Nová značka..."));
    create->setData(ParTagNewCommand);
    connect(create, &QAction::triggered, this, [this] { ParTagCommand(ParTagNewCommand); });
    return menu;
}

void TQXRichText::ParTagCommand(int32_t tag)
{
    TWPParagraph *active = GetActivePar();
    if (!active)
        return;
    if (tag != ParTagNewCommand) {
        active->Props.ParId = static_cast<uint32_t>(tag);
        return;
    }
    TQXString name;
    const bool ok = TFParTagProp::Ask(this, name);
    if (!ok)
        return;
    TQXParTagList &list = ParTagPopupItemsDesc();
    list.EnsureRead();
    const int32_t number = list.GetNewParTag();
    list.Add(number, name);
    active->Props.ParId = static_cast<uint32_t>(number);
}

void TQXRichText::GetTaggedParsFrom(TQXRichText &source)
{
    ::GetTaggedParsFrom(Text().Doc(), source.Text().Doc());
    ShowDocument();
}

bool TQXRichText::OnContextMenu(const QPoint &globalPos)
{
    if (!AllowParTagging)
        return false;
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->addSeparator();
    menu->addMenu(GetParTagPopupItems(menu.get()));
    menu->exec(globalPos);
    return true;
}

// --- input ----------------------------------------------------------------------------------------

bool TQXRichText::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        FKeyMods = static_cast<QKeyEvent *>(event)->modifiers();
    // the text's own history comes before any window's command on these keys
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (IsUndoKey(*key) || IsRedoKey(*key)) {
            event->accept();
            return true;
        }
    }
    return TQXControl<QTextEdit>::event(event);
}

bool TQXRichText::OnEscape()
{
    if (TQXForm *form = GetOwnerForm(this)) {
        form->TryClose();
        return false;
    }
    if (MStatus() == stEdited) {
        // The changes since the last store are dropped.
        ReloadValue();
        return false;
    }
    return true;
}

bool TQXRichText::OnVK_UP()
{
    QTextCursor c = textCursor();
    if (!(FKeyMods & Qt::ShiftModifier) && !c.movePosition(QTextCursor::Up))
        return TQXWinControl::OnVK_UP();
    return true;
}

bool TQXRichText::OnVK_DOWN()
{
    QTextCursor c = textCursor();
    if (!(FKeyMods & Qt::ShiftModifier) && !c.movePosition(QTextCursor::Down))
        return TQXWinControl::OnVK_DOWN();
    return true;
}

void TQXRichText::keyPressEvent(QKeyEvent *event)
{
    if (IsUndoKey(*event)) {
        Undo();
        InspectSelection();
        return;
    }
    if (IsRedoKey(*event)) {
        Redo();
        InspectSelection();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Alt+Left and Alt+Right turn the pages of the page control the text lies on.
    if (mods == Qt::AltModifier && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        if (TQXPageControl *pages = GetParentPageControl()) {
            const int index = pages->currentIndex() + (event->key() == Qt::Key_Left ? -1 : 1);
            if (index >= 0 && index < pages->count()) {
                pages->setCurrentIndex(index);
                pages->setFocus();
            }
            return;
        }
    }
    const bool ctrl = mods & Qt::ControlModifier;
    if (ctrl && !(mods & (Qt::ShiftModifier | Qt::AltModifier)) && event->key() >= Qt::Key_A &&
        event->key() <= Qt::Key_Z) {
        const auto letter = static_cast<char16_t>(u'A' + (event->key() - Qt::Key_A));
        if (CtrlShortcutAction(letter) != TQXCtrlAction::None) {
            CtrlShortcut(letter);
            InspectSelection();
            return;
        }
    }
    if (event->matches(QKeySequence::Cut)) {
        Cut();
        InspectSelection();
        return;
    }
    if (GuardProtected(event)) {
        InspectSelection();
        return;
    }
    const QString text = event->text();
    const char16_t typed = text.size() == 1 ? text.at(0).unicode() : 0;
    bool done = false;
    if (!ctrl && typed) {
        const TQXTypedChar filtered = TQXTypingRules::Filter(typed);
        if (filtered.SuperscriptPrevious) {
            QTextCursor c = textCursor();
            if (!c.hasSelection() && c.positionInBlock() > 0) {
                c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
                QTextCharFormat super;
                super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                c.mergeCharFormat(super);
                // what follows is typed on the line again
                QTextCharFormat normal = currentCharFormat();
                normal.setVerticalAlignment(QTextCharFormat::AlignNormal);
                setCurrentCharFormat(normal);
            }
        }
        if (filtered.Char != typed) {
            QTextCursor c = textCursor();
            c.insertText(QString(QChar(filtered.Char)));
            setTextCursor(c);
            done = true;
        }
    }
    if (!done)
        QTextEdit::keyPressEvent(event);
    InspectSelection();
    if (typed && typed != 9 && typed != 13 && typed != 27 && MStatus() != stEdited)
        SetEdited();
}

void TQXRichText::CtrlShortcut(char16_t letter)
{
    const QTextCharFormat now = currentCharFormat();
    QTextCharFormat f;
    switch (CtrlShortcutAction(letter)) {
    case TQXCtrlAction::SelectAll:
        selectAll();
        return;
    case TQXCtrlAction::Bold:
        f.setFontWeight(now.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
        break;
    case TQXCtrlAction::Italic:
        f.setFontItalic(!now.fontItalic());
        break;
    case TQXCtrlAction::Underline:
        f.setFontUnderline(!now.fontUnderline());
        break;
    case TQXCtrlAction::Subscript:
        f.setVerticalAlignment(now.verticalAlignment() == QTextCharFormat::AlignSubScript
                                   ? QTextCharFormat::AlignNormal
                                   : QTextCharFormat::AlignSubScript);
        break;
    case TQXCtrlAction::Superscript:
        f.setVerticalAlignment(now.verticalAlignment() == QTextCharFormat::AlignSuperScript
                                   ? QTextCharFormat::AlignNormal
                                   : QTextCharFormat::AlignSuperScript);
        break;
    case TQXCtrlAction::Hidden:
        ToggleCharStyle(afsHidden);
        return;
    case TQXCtrlAction::ResetFont:
        RecordUndo();
        ResetFonts(false);
        return;
    case TQXCtrlAction::InsertTab:
        textCursor().insertText(QStringLiteral("\t"));
        return;
    case TQXCtrlAction::FormattingMarks:
        SetFormattingMarks(!FMarks);
        return;
    case TQXCtrlAction::None:
        return;
    }
    mergeCurrentCharFormat(f);
}

// A style bit of the selected characters, toggled by the first of them, in the document.
void TQXRichText::ToggleCharStyle(uint32_t bit)
{
    if (!textCursor().hasSelection())
        return;
    RecordUndo();
    int32_t start = 0, length = 0;
    GetModelSelection(start, length);
    TWPDocument &doc = FText.Doc();
    bool set = true;
    bool first = true;
    for (int32_t pos = start; pos < start + length; ++pos) {
        const TLocationInRichText at = doc.GetLocation(pos);
        if (at.IsEmpty() || at.Position >= at.Paragraph->Length())
            continue;
        TWPCharAttr &a = at.Paragraph->Attrs[static_cast<size_t>(at.Position)];
        if (first)
            set = !(a.Style & bit);
        first = false;
        a.Style = set ? a.Style | bit : a.Style & ~bit;
    }
    ShowDocument();
}

void TQXRichText::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    // also when still edited: a dialog's control took the shell's text commands meanwhile
    SetEdited();
}

void TQXRichText::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    // A menu of the control, or another program taking the focus, is no leaving.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (MStatus() == stEdited)
        SetData(nullptr, sopUser);
    SetInactive();
}

void TQXRichText::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    InspectSelection();
}

void TQXRichText::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    // Qt lays tab stops out but draws no fill before them
    QPainter painter(viewport());
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-scroll);
    WPPaintTabLeaders(painter, *document(), QRectF(event->rect()).translated(scroll));
    // nor paragraph borders
    WPPaintParBorders(painter, *document(), QRectF(event->rect()).translated(scroll));
}

namespace
{

// What Qt's own paste makes of the data, the rich formats first when taken; an empty fragment
// when nothing of it is text.
QTextDocumentFragment PastedFragment(const QMimeData &source, bool rich, const QTextDocument *doc)
{
    const QStringList formats = source.formats();
    if (!formats.isEmpty() && formats.front() == QStringLiteral("text/markdown"))
        return QTextDocumentFragment::fromMarkdown(QString::fromUtf8(source.data(formats.front())));
    if (rich && source.hasFormat(QStringLiteral("application/x-qrichtext")))
        return QTextDocumentFragment::fromHtml(QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />") +
                                                   QString::fromUtf8(source.data(QStringLiteral("application/x-qrichtext"))),
                                               doc);
    if (rich && source.hasHtml())
        return QTextDocumentFragment::fromHtml(source.html(), doc);
    return QTextDocumentFragment::fromPlainText(source.text());
}

} // namespace

void TQXRichText::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    const QTextDocumentFragment fragment = PastedFragment(*source, acceptRichText(), document());
    if (fragment.isEmpty())
        return;
    if (const QTextTable *table = textCursor().currentTable()) {
        const QTextCursor c = textCursor();
        const QTextTableCell cell = table->cellAt(c);
        const qsizetype kept = cell.lastPosition() - cell.firstPosition() - (c.selectionEnd() - c.selectionStart());
        if (kept + fragment.toPlainText().size() > kTableCellTextLimit) {
            QXMessageBox("Do buňky tabulky lze vložit nejvýše 10 000 znaků."_cz, "Upozornění"_cz,
                         MB_OK | MB_ICONWARNING);
            return;
        }
    }
    if (KeepsFileBounds) {
        const QTextCursor c = textCursor();
        const QString pasted = fragment.toPlainText();
        const QString replaced = c.selectedText();
        // every paragraph's end counted as a character of its text
        const qsizetype text = document()->characterCount() - replaced.size() + pasted.size();
        const qsizetype paragraphs = document()->blockCount() - replaced.count(QChar::ParagraphSeparator) +
                                     pasted.count(QLatin1Char('\n'));
        static_assert(WPMaxTextBytes == 8u << 20 && WPMaxParagraphs == 100000, "the message names the bounds");
        if (static_cast<size_t>(text) > WPMaxTextBytes || static_cast<size_t>(paragraphs) > WPMaxParagraphs) {
            QXMessageBox("Text může mít nejvýše 8 MB a 100 000 odstavců; vložený text se do něj nevejde."_cz,
                         "Upozornění"_cz, MB_OK | MB_ICONWARNING);
            return;
        }
    }
    // pasted or dropped over a command, the text replaces only what is around it
    if (SelectionProtected()) {
        const QTextCursor c = textCursor();
        RemoveAroundProtected(c.selectionStart(), c.selectionEnd());
    }
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const QTextBlock first = document()->findBlock(start);
    const QVariant firstSource = first.blockFormat().property(WPSourceParProperty);
    const int firstNumber = first.blockNumber();
    // Laid out in the view, the pasted text was laid out at once and each of its paragraphs
    // again when marked below, the rest of the text moved each time: minutes for 10 MB.
    QTextDocument placeholder;
    QTextDocument *doc = DetachView(placeholder);
    FShowing = true;
    c.beginEditBlock();
    c.insertFragment(fragment);
    // Pasted paragraphs are new paragraphs (no tag, no document paragraph behind them);
    // the paragraph pasted into stays itself.
    const QTextBlock end = c.block();
    QTextCursor marker(doc);
    for (QTextBlock b = doc->findBlockByNumber(firstNumber); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (b.blockNumber() == firstNumber && firstSource.isValid())
            f.setProperty(WPSourceParProperty, firstSource);
        else
            f.clearProperty(WPSourceParProperty);
        marker.setPosition(b.position());
        marker.setBlockFormat(f);
        if (b == end)
            break;
    }
    c.endEditBlock();
    FShowing = false;
    AttachView(doc);
    MarkChanged(start, 0, c.position() - start);
    // The caret at the end of the paste has everything before it laid out at once; the reset
    // takes it to the start anyway.
    if (ResetsFontOnPaste()) {
        ResetToDefaultFont();
        return;
    }
    setTextCursor(c);
    ensureCursorVisible();
}
