/*
 * Shows a small notice while the comparables database is busy, in one of two ways. Around blocking
 * work the caller uses FormStaticShow, then Repaint from time to time, then FormStaticHide;
 * alternatively ShowModalFor runs its own event loop until Timer1 closes the window. SetStop adds
 * a button for breaking off the work. The stored callback FStop then decides which events Repaint
 * lets through, while the window's modality and height change with the offer.
 */
#include "WaitWindow.h"

#include "Cp1250.h"
#include "QXQt.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// The picture of a running progress bar under the percentage.
QPixmap ProgressPicture(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(QColor(212, 208, 200));
    QPainter painter(&picture);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, width - 1, height - 1);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, QColor(120, 170, 240));
    fill.setColorAt(1, QColor(20, 80, 180));
    // Blocks 8 wide with gaps of 2, stopping short of the right frame. For a width of 277 they
    // start at 3, 13 and so on to 263, which makes 27 blocks.
    for (int x = 3; x + 8 < width - 2; x += 10)
        painter.fillRect(x, 3, 8, height - 6, fill);
    return picture;
}

}  // namespace

// With these hints the title bar has no close button.
TFDBPorovTrhMsg::TFDBPorovTrhMsg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FDBPorovTrhMsg"));
    setWindowTitle(ToQString(DpnWaitCaption()));
    // The stop button lies at 70 to 95, below this height; SetStop enlarges the window to 104 when
    // it is needed.
    setFixedSize(316, 82);
    QFont base = font();
    base.setFamily(QStringLiteral("MS Sans Serif"));
    base.setPixelSize(11);
    setFont(base);

    StaticText1 = new QLabel(ToQString("Probíhá hledání vyhovujících nemovitostí ..."_cz), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(24, 12, 256, 17);
    QFont bold = base;
    bold.setBold(true);
    StaticText1->setFont(bold);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(12, 40, 277, 21);
    Image1->setScaledContents(true);
    Image1->setPixmap(ProgressPicture(277, 21));

    // Created after Image1 so that it lies above it; the transparent background lets the bar show
    // through around the digits.
    Label1 = new QLabel(QStringLiteral("100 %"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(136, 40, 52, 20);
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = bold;
    big.setPixelSize(16);
    Label1->setFont(big);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Label1->hide();

    StopButton = new QPushButton(ToQString("Přerušit"_cz), this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    StopButton->setGeometry(120, 70, 75, 25);
    StopButton->hide();
    connect(StopButton, &QPushButton::clicked, this, [this] {
        // Disabled first, so a second click cannot call the callback again. It is enabled again
        // when SetStop next changes whether a stop is offered.
        StopButton->setEnabled(false);
        if (FStop)
            FStop();
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // The timer fires once and is not started here; the interval of 1000 is replaced by
    // ShowModalFor.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFDBPorovTrhMsg::Timer1Timer);
}

TFDBPorovTrhMsg::~TFDBPorovTrhMsg() = default;

void TFDBPorovTrhMsg::SetTexts(const TQXString &message, const TQXString &caption)
{
    StaticText1->setText(ToQString(message));
    setWindowTitle(ToQString(caption));
}

void TFDBPorovTrhMsg::SetMessage(const TQXString &message) { StaticText1->setText(ToQString(message)); }

void TFDBPorovTrhMsg::SetPercentVisible(bool visible) { Label1->setVisible(visible); }

void TFDBPorovTrhMsg::SetPercent(const TQXString &text) { Label1->setText(ToQString(text)); }

void TFDBPorovTrhMsg::FormStaticShow()
{
    // A timer left over from a modal run that ended early would otherwise close the window during
    // the caller's work.
    Timer1->stop();
    show();
    raise();
    // painted now: the caller's work blocks the thread next
    repaint();
    // Lets the window system's events through so that the window really appears, while clicks and
    // keys wait and cannot start anything in the middle of the caller's operation.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFDBPorovTrhMsg::FormStaticHide()
{
    // Drops the callback, which may refer to the caller's finished work, and returns the window to
    // its small, non-modal form for the next use.
    SetStop({});
    close();
}

// The caller has to call this repeatedly while it works: its thread is blocked in between, so a
// click on the stop button is handled, and FStop runs, inside this call.
void TFDBPorovTrhMsg::Repaint()
{
    repaint();
    // with "Přerušit" the window is modal: the user's input reaches it alone
    QApplication::processEvents(FStop ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void TFDBPorovTrhMsg::SetStop(std::function<void()> stop)
{
    const bool offered = static_cast<bool>(stop);
    FStop = std::move(stop);
    // If the button is already in the right state only the callback is exchanged. isHidden is used
    // because the button of a window not yet shown does not count as visible.
    if (offered == !StopButton->isHidden())
        return;
    const bool shown = isVisible();
    // a shown window takes its new modality when shown again
    if (shown)
        hide();
    setWindowModality(offered ? Qt::ApplicationModal : Qt::NonModal);
    setFixedSize(316, offered ? 104 : 82);
    StopButton->setEnabled(true);
    StopButton->setVisible(offered);
    if (shown) {
        show();
        raise();
        repaint();
    }
}

// Blocks until the window closes. The timer must be started before exec, which does not return
// until then and whose event loop delivers the timeout.
void TFDBPorovTrhMsg::ShowModalFor(uint32_t interval)
{
    Timer1->setInterval(static_cast<int>(interval));
    Timer1->start();
    exec();
}

void TFDBPorovTrhMsg::ShowModalTimed(uint32_t shortest, uint32_t longest) { ShowDpnWaitModalTimed(*this, shortest, longest); }

void TFDBPorovTrhMsg::Timer1Timer() { close(); }

void TFDBPorovTrhMsg::showEvent(QShowEvent *event)
{
    // centred on the main window (the active one), or on the screen without one
    const QWidget *main = QApplication::activeWindow();
    const QRect area = main && main != this ? main->frameGeometry()
                                            : (screen() ? screen()->availableGeometry() : QRect());
    // For a window of 316 x 82 the own centre is (157, 40), so an area centred on (960, 540) puts
    // the corner at (803, 500). Without a valid area the position is left alone.
    if (area.isValid())
        move(area.center() - rect().center());
    QDialog::showEvent(event);
}

std::unique_ptr<IDpnWaitWindow> NewQtDpnWaitWindow() { return std::make_unique<TFDBPorovTrhMsg>(); }
