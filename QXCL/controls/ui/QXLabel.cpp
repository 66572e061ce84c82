/*
 * Implements a label, a slider and a link, the first two bound to an item of a data object. The
 * label only reads its item and may then adjust its width. The slider writes on each move of its
 * position, except while a value is being loaded, and SetData offers the same write to code. The
 * link keeps a normalised URL and builds the address to open at the moment of the press.
 */
#include "QXLabel.h"

#include "QXDataObject.h"
#include "QXQt.h"

#include <QDesktopServices>
#include <QEvent>
#include <QMouseEvent>
#include <QUrl>

TQXLabel::TQXLabel(QWidget *parent, const char *reference) : TQXControl<QLabel>(parent)
{
    Tag = QXTAG_LABEL;
    Reference = reference;
    setFocusPolicy(Qt::NoFocus);
    resize(120, 20);
    setContentsMargins(3, 3, 0, 0);
    // The initial alignment has to be passed on to Qt here; inside the constructor the call
    // reaches this class's own version.
    AlignmentChanged();
}

void TQXLabel::AlignmentChanged()
{
    switch (Alignment()) {
    case almCenter:
        setAlignment(Qt::AlignCenter);
        break;
    case almRight:
        setAlignment(Qt::AlignRight | Qt::AlignTop);
        break;
    case almTop:
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        break;
    case almBottom:
        setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        break;
    case almLeft:
    case almNone:
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    }
}

void TQXLabel::GetData()
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    TQXString shown;
    // If no text can be made for the item, the old caption stays, and the width is still checked
    // against it.
    if (LabelItemText(*object, Reference.ToCharPtr(), RefDoubleDecPlaces, shown, ThousandSeparators))
        setText(ToQString(shown));
    FitWidth();
}

void TQXLabel::FitWidth()
{
    if (!AutoWidth)
        return;
    // A text 50 pixels wide gives 56, which covers the left margin of 3 set in the constructor.
    const int fitted = fontMetrics().horizontalAdvance(text()) + 6;
    // An unchanged width ends here, so OnAutoWidth reports real changes only.
    if (fitted == width())
        return;
    resize(fitted, height());
    if (OnAutoWidth)
        OnAutoWidth(this, static_cast<uint32_t>(fitted));
}

void TQXLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // The colour is set both on disabling and on enabling, taken from the application's
        // palette, since the label's own one already holds the previous choice. Setting the
        // palette sends a different event type, so this branch doesn't call itself.
        QPalette p = palette();
        p.setColor(QPalette::WindowText, isEnabled() ? QPalette().color(QPalette::WindowText)
                                                     : QPalette().color(QPalette::Disabled, QPalette::WindowText));
        setPalette(p);
    }
}

void TQXLabel::CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText)
{
    TQXWinControl::CopyFromPattern(pattern, param, clearText);
    if (auto *label = dynamic_cast<TQXLabel *>(pattern)) {
        setText(label->text());
        SetTransparent(label->Transparent());
        setEnabled(label->isEnabled());
    }
}

// ---- track bar -----------------------------------------------------------------------------

TQXTrackBar::TQXTrackBar(QWidget *parent, const char *reference) : TQXControl<QSlider>(parent)
{
    Tag = QXTAG_TRACKBAR;
    Reference = reference;
    setOrientation(Qt::Horizontal);
    setRange(0, 100);
    setTickPosition(QSlider::TicksBothSides);
    setTickInterval(10);
    setSingleStep(1);
    setPageStep(2);
    resize(100, 20);
    // A move by the user stores the position and reports it once, bound or not.
    QObject::connect(this, &QSlider::valueChanged, [this](int position) {
        // While a value is being loaded, the new position came from the item and must be neither
        // written back nor reported.
        if (LoadingValue())
            return;
        TQXDataObject *object = DataObject();
        if (object && !Reference.IsEmpty())
            WriteTrackItem(*object, Reference.ToCharPtr(), position);
        if (OnChangeData)
            OnChangeData(this, position, false);
        CallHook(&TQXConfig::DataChangedHook, this);
    });
}

void TQXTrackBar::GetData()
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    setValue(static_cast<int>(ReadTrackItem(*object, Reference.ToCharPtr())));
}

bool TQXTrackBar::SetData(const void *value, eSetOperation op)
{
    int32_t position = value ? *static_cast<const int32_t *>(value) : this->value();
    if (value) {
        ShowValue([this, position] { setValue(position); });
        // Read back because the slider clamps to its range: with 0 to 100, a passed 150 is stored
        // and reported as 100.
        position = this->value();
    }
    TQXDataObject *object = DataObject();
    // Without a binding the result is false, though a passed value has already moved the slider.
    if (!object || Reference.IsEmpty())
        return false;
    WriteTrackItem(*object, Reference.ToCharPtr(), position);
    // A quiet operation stores the position but raises neither the event nor the hook.
    if (op == sopQuiet)
        return true;
    if (OnChangeData)
        OnChangeData(this, position, false);
    CallHook(&TQXConfig::DataChangedHook, this);
    return true;
}

void TQXTrackBar::ChangeData(bool fromLoad)
{
    TQXDataObject *object = DataObject();
    // The value comes from the item, not from the slider, so an unbound slider reports nothing
    // here.
    if (OnChangeData && object && !Reference.IsEmpty())
        OnChangeData(this, static_cast<int32_t>(ReadTrackItem(*object, Reference.ToCharPtr())), fromLoad);
}

// The orientation decides: an arrow along the slider is answered with true at once, one across it
// is left to the base. The other three arrows follow the same rule.
bool TQXTrackBar::OnVK_LEFT()
{
    return orientation() == Qt::Horizontal || TQXWinControl::OnVK_LEFT();
}

bool TQXTrackBar::OnVK_RIGHT()
{
    return orientation() == Qt::Horizontal || TQXWinControl::OnVK_RIGHT();
}

bool TQXTrackBar::OnVK_UP()
{
    return orientation() == Qt::Vertical || TQXWinControl::OnVK_UP();
}

bool TQXTrackBar::OnVK_DOWN()
{
    return orientation() == Qt::Vertical || TQXWinControl::OnVK_DOWN();
}

void TQXTrackBar::focusInEvent(QFocusEvent *event)
{
    QSlider::focusInEvent(event);
    SetActive();
}

void TQXTrackBar::focusOutEvent(QFocusEvent *event)
{
    QSlider::focusOutEvent(event);
    SetInactive();
}

// ---- hyperlink -----------------------------------------------------------------------------

TQXHyperLink::TQXHyperLink(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TQXHyperLink::SetUrl(const std::string &url)
{
    FUrl = NormalizeHyperLinkUrl(url);
}

void TQXHyperLink::OpenAddress(const std::string &address)
{
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

void TQXHyperLink::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !FUrl.empty()) {
        if (OnBeforeLink)
            OnBeforeLink(this);
        // Built after OnBeforeLink, so that the handler can still change the URL or the protocol.
        // An empty address means there is nothing to open.
        const std::string address = HyperLinkAddress(FUrl, Protocol);
        if (!address.empty())
            OpenAddress(address);
    }
    // OnClick comes for every left press, also when no URL is set.
    if (event->button() == Qt::LeftButton && OnClick)
        OnClick(this);
    QLabel::mousePressEvent(event);
}
