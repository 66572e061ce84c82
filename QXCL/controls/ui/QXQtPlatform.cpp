/*
 * Fills the control library's hooks with Qt versions: the message sink, the system colour
 * provider, the busy notice and the query whether the program is active. The hooks take plain
 * functions or lambdas without captures, so they depend on no object here. Czech buttons work
 * another way: an event filter on the application relabels a message box at its Show event. That
 * filter and the translator belong to the application object and live as long as it does.
 */
#include "QXQtPlatform.h"

#include "Cp1250.h"
#include "MMessage.h"
#include "QXAppStatus.h"
#include "QXComDef.h"
#include "QXDialogs.h"
#include "QXMessageSink.h"
#include "QXQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QTranslator>

namespace
{

// Gives every message box its Czech buttons as it is shown, whoever made it.
class TCzechButtonsFilter : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                CzechButtons(*box);
        // False lets the event travel on, so the box still shows in the usual way, only with its
        // new texts.
        return false;
    }
};

// The window is a member, so the notice lasts exactly as long as the pointer ShowBusyNotice hands
// out: freeing it takes the window down.
class TMessageWindowNotice : public TQXBusyNotice
{
  public:
    explicit TMessageWindowNotice(const TQXString &text) : FWindow(text) {}

  private:
    MessageWindow FWindow;
};

std::unique_ptr<TQXBusyNotice> ShowBusyNotice(const TQXString &text)
{
    return std::make_unique<TMessageWindowNotice>(text);
}

TColor FromQColor(const QColor &c)
{
    // Red sits in the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412. Alpha is
    // dropped.
    return TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
}

TColor PaletteColor(eSysColor which)
{
    const QPalette palette = QApplication::palette();
    switch (which) {
    case eSysColor::Highlight:
        return FromQColor(palette.color(QPalette::Highlight));
    case eSysColor::HighlightText:
        return FromQColor(palette.color(QPalette::HighlightedText));
    // Window here is the ground of entry fields, hence Base and Text; QPalette::Window would be
    // the colour of the dialog surface.
    case eSysColor::Window:
        return FromQColor(palette.color(QPalette::Base));
    case eSysColor::WindowText:
        return FromQColor(palette.color(QPalette::Text));
    case eSysColor::ButtonFace:
        return FromQColor(palette.color(QPalette::Button));
    case eSysColor::ButtonShadow:
        return FromQColor(palette.color(QPalette::Dark));
    }
    return 0;
}

} // namespace

void InstallQtMessageSink()
{
    SetQXMessageSink([](const TQXString &text, const TQXString &caption, unsigned flags) {
        // The active window is looked up for each message, so the box belongs to the window in
        // front at that moment, or to none.
        return Dialogs().Message(QApplication::activeWindow(), ToQString(caption), ToQString(text), flags);
    });
}

void InstallQtSystemColors()
{
    SetSysColorProvider(PaletteColor);
}

void InstallQtDocumentServices(TQXAppStatus &status)
{
    TQXDocument::BusyNotice = ShowBusyNotice;
    status.ActiveQuery = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
}

void CzechButtons(QMessageBox &box)
{
    static const struct {
        QMessageBox::StandardButton Button;
        const char *Text;
    } texts[] = {
        {QMessageBox::Yes, "Ano"},
        {QMessageBox::No, "Ne"},
        {QMessageBox::Cancel, "Storno"},
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Close, "Zavřít"_cz},
        {QMessageBox::Abort, "Přerušit"_cz},
        {QMessageBox::Retry, "Opakovat"},
        {QMessageBox::Ignore, "Ignorovat"},
        {QMessageBox::YesToAll, "Ano všem"_cz},
        {QMessageBox::NoToAll, "Ne všem"_cz},
        {QMessageBox::Save, "Uložit"_cz},
        {QMessageBox::Discard, "Zahodit"},
    };
    // button() gives null for a standard button the box does not have, so only those present are
    // relabelled.
    for (const auto &t : texts)
        if (QAbstractButton *button = box.button(t.Button))
            button->setText(ToQString(t.Text));
}

bool InstallCzechDialogs(QApplication &app)
{
    app.installEventFilter(new TCzechButtonsFilter(&app));
    auto *translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    // Qt keeps just the pointer, so the translator has to stay alive after this call; its parent,
    // the application, sees to that.
    QApplication::installTranslator(translator);
    return true;
}
