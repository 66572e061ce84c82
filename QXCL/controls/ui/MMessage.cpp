#include "MMessage.h"

#include "Cp1250.h"
#include "QXHeldInput.h"
#include "QXQt.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TFMessage::TFMessage(QWidget *parent) : TQXForm(parent)
{
    // A notice: it must not take the focus or the active window from what the user works in.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(ToQString("Zpráva programu Valmero"_cz));
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Zprava1 = new QLabel(this);
    QFont messageFont = font;
    messageFont.setPixelSize(13);
    Zprava1->setFont(messageFont);
    Zprava1->setFixedSize(400, 20);
    layout->addWidget(Zprava1);

    Zprava2 = new QLabel(this);
    Zprava2->setFixedHeight(0);
    layout->addWidget(Zprava2);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setFixedHeight(16);
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.width() / 2 - 60, area.height() / 2 - 20);
    }
}

// A notice is no window the user works in: where the window system still activates it, the
// registry keeps its active window and document, and the data-changed hook (which marks
// the active document changed) is not called.
bool TFMessage::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        return QDialog::event(event);
    return TQXForm::event(event);
}

// The detail line takes the message's height while it has text and none without.
void TFMessage::SetDetail(const TQXString &text)
{
    Zprava2->setText(ToQString(text));
    Zprava2->setFixedWidth(Zprava2->sizeHint().width());
    Zprava2->setFixedHeight(text.IsEmpty() ? 0 : Zprava1->height());
}

MessageWindow::MessageWindow(const TQXString &text) : FForm(new TFMessage)
{
    FForm->Zprava1->setText(ToQString(text));
    FForm->show();
    // the work behind the notice holds the event loop: painted now, or black until it ends
    PaintWithoutInput(FForm);
}

MessageWindow::MessageWindow(const TQXString &text, Qt::CursorShape cursor) : MessageWindow(text)
{
    QApplication::setOverrideCursor(QCursor(cursor));
    FCursorSet = true;
}

MessageWindow::MessageWindow(const TQXString &text, const TQXString &detail) : MessageWindow(text)
{
    FForm->SetDetail(detail);
}

MessageWindow::~MessageWindow()
{
    Hide();
}

void MessageWindow::Hide()
{
    if (!FForm)
        return;
    if (FCursorSet) {
        QApplication::restoreOverrideCursor();
        FCursorSet = false;
    }
    FForm->CloseWindow();
    FForm = nullptr;
}

void MessageWindow::ExtendedMessage(const TQXString &text)
{
    if (FForm) {
        FForm->SetDetail(text);
        PaintWithoutInput(FForm);
    }
}

void MessageWindow::ProgressBarShow()
{
    if (FForm) {
        FForm->ProgressBar1->setValue(0);
        FForm->ProgressBar1->show();
        PaintWithoutInput(FForm);
    }
}

void MessageWindow::ProgressBarHide()
{
    if (FForm) {
        FForm->ProgressBar1->hide();
        PaintWithoutInput(FForm);
    }
}

void MessageWindow::ProgressBarPosition(int32_t position)
{
    if (FForm && FForm->ProgressBar1->value() != position) {
        FForm->ProgressBar1->setValue(position);
        FForm->ProgressBar1->repaint();
    }
}
