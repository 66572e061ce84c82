#include "QXQtPlatform.h"

#include "Cp1250.h"
#include "MMessage.h"
#include "QXAppStatus.h"
#include "QXComDef.h"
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

int ShowBox(const TQXString &text, const TQXString &caption, unsigned flags)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct TButton {
        QMessageBox::StandardButton Button;
        int Answer;
    };
    std::vector<TButton> buttons;
    const TButton ok{QMessageBox::Ok, IDOK};
    const TButton cancel{QMessageBox::Cancel, IDCANCEL};
    const TButton yes{QMessageBox::Yes, IDYES};
    const TButton no{QMessageBox::No, IDNO};
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = {ok, cancel};
        break;
    case MB_YESNOCANCEL:
        buttons = {yes, no, cancel};
        break;
    case MB_YESNO:
        buttons = {yes, no};
        break;
    default:
        buttons = {ok};
        break;
    }
    for (const TButton &b : buttons)
        box.addButton(b.Button);
    CzechButtons(box);
    const std::size_t def = (flags & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[def].Button);
    const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const TButton &b : buttons)
        if (b.Button == chosen)
            return b.Answer;
    return QXDefaultButton(flags);
}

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
        return false;
    }
};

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
    SetQXMessageSink(ShowBox);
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
    QApplication::installTranslator(translator);
    return true;
}
