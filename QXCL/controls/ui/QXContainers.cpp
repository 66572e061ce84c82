/*
 * Provides the widgets that hold or frame other controls: tabbed pages, panel, scroll box, memo,
 * tool bar, popup menu and status bar. The page control carries most of the logic: a change of
 * page puts the page it left on the undo stack, and MakeUndo switches back while a flag keeps that
 * switch from being recorded again. It also sends typed characters to the rich text on the current
 * page and wheel turns to a page's scroll box. The panel, memo and status bar paint themselves
 * from their own fields, so their setters end in update().
 */
#include "QXContainers.h"

#include "QXBarsModel.h"
#include "QXQt.h"
#include "RPCustomFrame.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QWheelEvent>
#include <qdrawutil.h>

#include <algorithm>
#include <vector>

namespace
{

const char *TabUndoDescription()
{
    return "Změna aktivní záložky"_cz;
}

// Stored as DataKind in each tab record; MakeUndo itself goes by the type of the record's data.
constexpr uint8_t kTabUndoKind = 10;

// Draws one ring of lines per pixel of width and shrinks r with each, so the caller gets back the
// area inside the bevel: 185 x 41 with width 2 leaves 181 x 37. Lowered swaps the light and the
// dark edges.
void DrawBevel(QPainter &p, QRect &r, eBevel bevel, int32_t width, const QPalette &palette)
{
    if (bevel == bvNone)
        return;
    const bool lowered = bevel == bvLowered;
    for (int32_t i = 0; i < width; ++i) {
        p.setPen(lowered ? palette.color(QPalette::Dark) : palette.color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(lowered ? palette.color(QPalette::Light) : palette.color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

// The tabs of a page control drawn in the library's colours: the shape is the style's, the
// face and caption ours.
class TQXTabBar : public QTabBar
{
  public:
    explicit TQXTabBar(QWidget *parent) : QTabBar(parent) {}

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        const bool focused = hasFocus();
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            QStyleOptionTab option;
            initStyleOption(&option, i);
            p.drawControl(QStyle::CE_TabBarTabShape, option);
            const bool active = i == currentIndex();
            const TQXTabLook look = TabLook(Globals, active, focused);
            // The face covers the inside of the style's shape, and the active tab reaches one row
            // lower than the others: a tab of 80 x 24 gets a face of 76 x 22 when active and 76 x
            // 21 otherwise.
            const QRect face = tabRect(i).adjusted(2, 2, -2, active ? 0 : -1);
            p.fillRect(face, ToQColor(look.Background));
            QRect text = face;
            if (const QIcon icon = tabIcon(i); !icon.isNull()) {
                const QSize size = iconSize();
                const int x = face.left() + (active ? 4 : 2);
                // An icon higher than the face starts at its top edge instead of above it.
                icon.paint(&p, QRect(x, face.top() + std::max(0, (face.height() - size.height()) / 2), size.width(),
                                     size.height()));
                // The caption is centred in what the icon leaves: with a 16 pixel icon on the
                // active tab it starts 4 + 16 + 2 = 22 pixels into the face.
                text.setLeft(x + size.width() + 2);
            }
            // Without a font colour in the look, the palette decides; the page control's
            // constructor puts TabFontColor there.
            p.setPen(look.FontColor ? ToQColor(look.Text) : palette().color(QPalette::WindowText));
            p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, tabText(i));
        }
    }
    // the active tab's colour follows the focus
    void focusInEvent(QFocusEvent *event) override
    {
        QTabBar::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QTabBar::focusOutEvent(event);
        update();
    }
};

} // namespace

// ---- page control ---------------------------------------------------------------------------

TQXPageControl::TQXPageControl(QWidget *parent) : TQXControl<QTabWidget>(parent)
{
    Tag = QXTAG_PAGECONTROL;
    NavFlags = QXNAV_CONTROL;
    // QTabWidget takes a new tab bar only before its first page is added, and the palette below
    // has to be set on the new bar.
    setTabBar(new TQXTabBar(this));
    QPalette p = tabBar()->palette();
    p.setColor(QPalette::Window, ToQColor(Globals->TabColor));
    p.setColor(QPalette::Button, ToQColor(Globals->TabColor));
    p.setColor(QPalette::WindowText, ToQColor(Globals->TabFontColor));
    tabBar()->setPalette(p);
    // The signal also comes for setCurrentIndex calls by the program, and those are recorded too;
    // only MakeUndo is exempt, through FApplying. With a negative FLastIndex there is no page to
    // go back to, so nothing is recorded.
    QObject::connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // A change by the user is recorded with the page it left.
        if (!FApplying && FLastIndex >= 0 && FLastIndex != index)
            RecordPage(uikStore, FLastIndex);
        FLastIndex = index;
    });
}

void TQXPageControl::CreateUndo(eUndoItemKind kind)
{
    RecordPage(kind, currentIndex());
}

// The index is passed in because the two callers need different pages: CreateUndo the current one,
// the currentChanged handler the one just left. An OnCreateUndo handler replaces the whole record
// and is not given the index.
void TQXPageControl::RecordPage(eUndoItemKind kind, int index)
{
    TQXUndoStack *stack = Globals->UndoStack;
    if (!stack)
        return;
    if (OnCreateUndo) {
        OnCreateUndo(this, *stack);
        return;
    }
    TQXUndoItem item;
    item.Window = this;
    item.DataKind = kTabUndoKind;
    item.Kind = kind;
    item.Data = std::make_unique<TQXValueUndoData>(index);
    item.Form = GetOwnerForm(this);
    item.Description = TabUndoDescription();
    stack->AddItem(std::move(item));
}

// After a change from page 0 to page 2 the record holds 0. Undoing it first records 2, then shows
// page 0, so running that new record leads back to page 2. An item with other data, or a program
// without an undo stack, changes nothing.
void TQXPageControl::MakeUndo(TQXUndoItem &item, bool remove)
{
    TQXUndoStack *stack = Globals->UndoStack;
    auto *saved = dynamic_cast<TQXValueUndoData *>(item.Data.get());
    if (!stack || !saved)
        return;
    // The page is copied out of the record before CreateUndo and RemoveItem change the stack.
    const int index = static_cast<int>(saved->Value);
    CreateUndo(uikStore); // so the step can be redone
    // The flag must be up before the switch: setCurrentIndex sends currentChanged at once, and its
    // handler would record a second step.
    FApplying = true;
    setCurrentIndex(index);
    FLastIndex = index;
    FApplying = false;
    if (remove)
        stack->RemoveItem(&item);
}

bool TQXPageControl::OnVK_LEFT()
{
    // The focus leaves only from the first page and only when a left neighbour is set; the result
    // is then false because the key has been used up.
    if (currentIndex() == 0 && aaLeft) {
        aaLeft->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool TQXPageControl::OnVK_RIGHT()
{
    // With three pages this holds on page 2. With no pages both sides are -1, so Right still moves
    // on to the neighbour, while Left stays.
    if (currentIndex() == count() - 1 && aaRight) {
        aaRight->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Finds the first rich text among the page's direct children, looking one level deeper inside
// frames. Null when there is no page or no such field, and OnTextKey then leaves the character to
// the base class.
QWidget *TQXPageControl::PageRichText() const
{
    QWidget *page = currentWidget();
    if (!page)
        return nullptr;
    auto isRichText = [](QObject *object) {
        // The cast gives null for children that are not library components, and the isWidgetType
        // test is what permits the static_cast to QWidget below.
        auto *component = dynamic_cast<TQXComponent *>(object);
        return component && component->Tag == QXTAG_RICHTEXT && object->isWidgetType();
    };
    for (QObject *child : page->children()) {
        // A frame's own children come before the frame.
        if (dynamic_cast<TQXCustomFrame *>(child))
            for (QObject *inner : child->children())
                if (isRichText(inner))
                    return static_cast<QWidget *>(inner);
        if (isRichText(child))
            return static_cast<QWidget *>(child);
    }
    return nullptr;
}

namespace {

// The page controls whose character is on its way to their page's text (a page control
// inside another's page passes one while the outer one passes its own).
std::vector<const TQXPageControl *> &PassingText()
{
    static std::vector<const TQXPageControl *> passing;
    return passing;
}

}  // namespace

bool TQXPageControl::OnTextKey(char16_t ch)
{
    // A character the field does not take climbs back to us through its parents: it goes on
    // upwards, never to the field again (that would repeat until the stack runs out).
    std::vector<const TQXPageControl *> &passing = PassingText();
    if (std::find(passing.begin(), passing.end(), this) != passing.end())
        return false;
    QWidget *field = PageRichText();
    if (!field)
        return TQXWinControl::OnTextKey(ch);
    // The field gets the focus first, so the characters that follow are typed straight into it.
    field->setFocus(Qt::OtherFocusReason);
    // The key code is 0 and the character travels as the event's text alone.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(ch)));
    passing.push_back(this);
    // The entry has to go however the call ends, or this control would refuse every later
    // character. Nested controls finish in reverse order, so the last entry is this control's own.
    const auto done = qScopeGuard([&passing] { passing.pop_back(); });
    QCoreApplication::sendEvent(field, &typed);
    return true;
}

// Keys and wheel turns are caught here, before QTabWidget handles them; whatever is not taken goes
// to the base class at the end.
bool TQXPageControl::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Ctrl+Enter is left to the base class. Shift+Enter counts as Enter, and since the posted
        // Tab has no modifiers it moves forward too.
        if (enter && !(key->modifiers() & Qt::ControlModifier)) {
            // Enter moves on like Tab.
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            return true;
        }
        // Alt with an arrow steps one page and stops at the ends. The key counts as handled even
        // there, so it does not climb to an outer page control.
        if (key->modifiers() & Qt::AltModifier) {
            if (key->key() == Qt::Key_Left) {
                if (currentIndex() > 0)
                    setCurrentIndex(currentIndex() - 1);
                return true;
            }
            if (key->key() == Qt::Key_Right) {
                if (currentIndex() < count() - 1)
                    setCurrentIndex(currentIndex() + 1);
                return true;
            }
        }
    }
    if (event->type() == QEvent::Wheel) {
        // Only a page that is one scroll box scrolls; the tabs never switch by the wheel.
        if (QWidget *page = currentWidget()) {
            const auto children = page->findChildren<TQXScrollBox *>(Qt::FindDirectChildrenOnly);
            // Both counts are needed: a page with a scroll box and a button has one scroll box but
            // two child widgets, and does not scroll.
            if (children.size() == 1 && page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size() == 1)
                QCoreApplication::sendEvent(children.front(), event);
        }
        return true;
    }
    return TQXControl<QTabWidget>::event(event);
}

// ---- panel ----------------------------------------------------------------------------------

TQXPanel::TQXPanel(QWidget *parent) : TQXControl<QWidget>(parent)
{
    Tag = QXTAG_PANEL;
    NavFlags = QXNAV_NAVIGABLE;
    resize(185, 41);
}

// The area inside border and bevels, with the same insets as paintEvent: BorderWidth 3 and two
// bevels of width 1 give 5 on each side, so 185 x 41 leaves 175 x 31.
QRect TQXPanel::ClientRect() const
{
    int32_t inset = BorderWidth;
    if (BevelOuter != bvNone)
        inset += BevelWidth;
    if (BevelInner != bvNone)
        inset += BevelWidth;
    return rect().adjusted(inset, inset, -inset, -inset);
}

void TQXPanel::paintEvent(QPaintEvent *)
{
    // A transparent panel paints nothing at all, its caption included.
    if (Transparent())
        return;
    QPainter p(this);
    QRect r = rect();
    const QColor face = ToQColor(GetSysColor(eSysColor::ButtonFace));
    // Works from the outside in, with r shrinking at each step: outer bevel, border in the face
    // colour, inner bevel, then the face and caption in what is left.
    DrawBevel(p, r, BevelOuter, BevelWidth, palette());
    p.fillRect(r, face);
    r.adjust(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    DrawBevel(p, r, BevelInner, BevelWidth, palette());
    p.fillRect(r, face);
    if (!Caption.isEmpty()) {
        Qt::Alignment align = Qt::AlignHCenter;
        if (CaptionAlignment == almLeft)
            align = Qt::AlignLeft;
        else if (CaptionAlignment == almRight)
            align = Qt::AlignRight;
        p.setPen(ToQColor(GetSysColor(eSysColor::WindowText)));
        p.drawText(r, align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs, Caption);
    }
}

// ---- scroll box -----------------------------------------------------------------------------

TQXScrollBox::TQXScrollBox(QWidget *parent) : TQXControl<QScrollArea>(parent)
{
    Tag = QXTAG_SCROLLBOX;
    NavFlags = QXNAV_NAVIGABLE;
}

void TQXScrollBox::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    if (bar->isVisible())
        bar->setValue(ScrollBoxWheelPosition(bar->value(), event->angleDelta().y(), bar->singleStep()));
    // Accepted even when no bar is shown, so the wheel does not go on to scroll a parent.
    event->accept();
}

// ---- memo -----------------------------------------------------------------------------------

TQXMemo::TQXMemo(QWidget *parent) : TQXControl<QWidget>(parent)
{
    Tag = QXTAG_MEMO;
    // One line high, scaled with the screen: 20 pixels at 96 dpi, 30 at 144. The multiplication
    // comes first because 20 / 96 in integers would be 0.
    resize(120, logicalDpiY() * 20 / 96);
}

void TQXMemo::SetLines(const std::vector<TQXString> &lines)
{
    FLines = lines;
    update();
}

void TQXMemo::SetText(const TQXString &text)
{
    // The text stays one line even if it contains line breaks; without AutoWrap,
    // Qt::TextSingleLine draws those as spaces.
    FLines = {text};
    update();
}

void TQXMemo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    const QRect r(0, 0, width() - 1, height() - 1);
    // With AutoWrap the lines become one text that Qt breaks at the memo's width. Otherwise each
    // line gets a row of its own, is cut at the right edge, and rows below the bottom are not
    // seen.
    if (AutoWrap) {
        p.drawText(r, Qt::TextWordWrap, ToQString(MemoWrappedText(FLines)));
        return;
    }
    int top = 0;
    const int line = fontMetrics().lineSpacing();
    for (const TQXString &text : FLines) {
        p.drawText(QRect(0, top, r.width(), line), Qt::TextSingleLine, ToQString(text));
        top += line;
    }
}

// ---- bars -----------------------------------------------------------------------------------

TQXToolBar::TQXToolBar(QWidget *parent) : QToolBar(parent)
{
    Tag = QXTAG_TOOLBAR;
}

TQXPopupMenu::TQXPopupMenu(QWidget *parent) : QMenu(parent)
{
    Tag = QXTAG_POPUPMENU;
}

int32_t TQXPopupMenu::ComputeWidth() const
{
    int32_t widest = 0;
    for (const QAction *action : actions())
        widest = std::max(widest, static_cast<int32_t>(fontMetrics().horizontalAdvance(action->text())));
    // The longest caption decides: widths of 40 and 95 give 95 + 17 = 112, an empty menu gives 17.
    return widest + 17;
}

int32_t TQXPopupMenu::ComputeHeight() const
{
    // Separators are actions too and are included in the count.
    return PopupMenuHeight(static_cast<int32_t>(actions().size()));
}

TQXStatusBar::TQXStatusBar(QWidget *parent) : QWidget(parent)
{
    Tag = QXTAG_STATUSBAR;
}

void TQXStatusBar::SetPanels(const std::vector<int32_t> &widths)
{
    FWidths = widths;
    // The texts must stay as many as the widths, since paintEvent uses one index for both. Panels
    // that remain keep their text; added ones start empty.
    FTexts.resize(widths.size());
    update();
}

void TQXStatusBar::SetPanelText(int32_t panel, const QString &text)
{
    // A panel number out of range is ignored here and gives an empty text in PanelText, so callers
    // need not check it.
    if (panel >= 0 && panel < static_cast<int32_t>(FTexts.size())) {
        FTexts[static_cast<std::size_t>(panel)] = text;
        update();
    }
}

QString TQXStatusBar::PanelText(int32_t panel) const
{
    return panel >= 0 && panel < static_cast<int32_t>(FTexts.size()) ? FTexts[static_cast<std::size_t>(panel)] : QString();
}

int32_t TQXStatusBar::GetPanelAtPos(int32_t x, int32_t) const
{
    return StatusPanelAtPos(FWidths, x);
}

void TQXStatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(GetSysColor(eSysColor::ButtonFace)));
    int x = 0;
    for (std::size_t i = 0; i < FWidths.size(); ++i) {
        // Each panel is drawn 2 pixels narrower than its width, which leaves a gap: widths 100 and
        // 50 give panels of 98 pixels at 0 and 48 pixels at 100.
        const QRect r(x, 0, FWidths[i] - 2, height());
        qDrawShadePanel(&p, r, palette(), true, 1);
        p.setPen(ToQColor(GetSysColor(eSysColor::WindowText)));
        p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FTexts[i]);
        x += FWidths[i];
    }
}
