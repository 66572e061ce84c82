/*
 * Turns the program's questions into Qt dialogs and their outcomes into plain results. AskYesNo,
 * AskYesNoCancel and ShowMessage pack their choice into message box flags and call whatever object
 * Dialogs() finds in the seam, at first the one static TQtDialogs. Its choosers write to the
 * caller's request, font or colour only after the user accepts. One icon table serves both
 * directions, so flags and Qt icons stay in step.
 */
#include "QXDialogs.h"

#include "QXFileDialogs.h"
#include "QXQtPlatform.h"

#include <QCalendarWidget>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QVBoxLayout>

#include <vector>

namespace {

// The message box icons of the library's flags and of Qt, both ways.
const struct {
    unsigned Flag;
    QMessageBox::Icon Icon;
} kIcons[] = {
    {MB_ICONERROR, QMessageBox::Critical},
    {MB_ICONQUESTION, QMessageBox::Question},
    {MB_ICONWARNING, QMessageBox::Warning},
    {MB_ICONINFORMATION, QMessageBox::Information},
};

QMessageBox::Icon BoxIcon(unsigned flags)
{
    // Only the icon bits are compared, so MB_YESNO | MB_ICONWARNING finds the Warning row; flags
    // without a listed icon give NoIcon.
    for (const auto &i : kIcons)
        if (i.Flag == (flags & MB_ICONMASK))
            return i.Icon;
    return QMessageBox::NoIcon;
}

class TQtDialogs : public IDialogs {
public:
    int Message(QWidget *parent, const QString &caption, const QString &text, unsigned flags) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        box.setText(text);
        box.setIcon(BoxIcon(flags));
        struct TButton {
            QMessageBox::StandardButton Button;
            int Answer;
        };
        const TButton ok{QMessageBox::Ok, IDOK};
        const TButton cancel{QMessageBox::Cancel, IDCANCEL};
        const TButton yes{QMessageBox::Yes, IDYES};
        const TButton no{QMessageBox::No, IDNO};
        std::vector<TButton> buttons;
        // A type other than these three, MB_OK included, gets a lone OK button, so buttons is
        // never empty and can be indexed below.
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
        // MB_YESNO | MB_DEFBUTTON2 gives index 1, the No button; the size check keeps a lone OK at
        // index 0.
        const std::size_t def = (flags & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
        box.setDefaultButton(buttons[def].Button);
        const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const TButton &b : buttons)
            if (b.Button == chosen)
                return b.Answer;
        // Reached when the result is none of the buttons added above; the flags alone then decide
        // the answer.
        return QXDefaultButton(flags);
    }

    bool ChooseFile(QWidget *parent, TFileRequest &request) override
    {
        QFileDialog dialog(parent, request.Title, FileDialogStart(request.Folder));
        const QStringList filters = QtFileFilters(request.Filter);
        dialog.setNameFilters(filters);
        // FilterIndex 2 selects filters[1]; an index of 0 or past the list leaves the dialog's own
        // selection.
        if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.FilterIndex - 1]);
        dialog.setDefaultSuffix(request.DefaultSuffix);
        dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // A save may name a file that does not exist yet, so it takes AnyFile, and Save wins over
        // Multiple.
        dialog.setFileMode(request.Save       ? QFileDialog::AnyFile
                           : request.Multiple ? QFileDialog::ExistingFiles
                                              : QFileDialog::ExistingFile);
        if (!request.FileName.isEmpty())
            dialog.selectFile(request.FileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        request.ChosenFiles = dialog.selectedFiles();
        request.Chosen = request.ChosenFiles.first();
        // indexOf gives -1 for a filter outside the list, so FilterIndex becomes 0, which the
        // range check above skips if the request is used again.
        request.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return true;
    }

    QString ChooseFolder(QWidget *parent, const QString &caption, const QString &folder) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, folder);
    }

    QDate ChooseDate(QWidget *parent, const QString &caption, const QDate &shown) override
    {
        // The dialog lives on the stack and owns its layout, calendar and buttons, so the date is
        // read before it goes out of scope.
        QDialog dialog(parent);
        dialog.setWindowTitle(caption);
        auto *layout = new QVBoxLayout(&dialog);
        auto *calendar = new QCalendarWidget(&dialog);
        if (shown.isValid())
            calendar->setSelectedDate(shown);
        layout->addWidget(calendar);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return calendar->selectedDate();
    }

    bool ChooseFont(QWidget *parent, const QString &caption, QFont &font) override
    {
        bool ok = false;
        // getFont returns the starting font on a cancel, so only ok tells a choice from a cancel.
        const QFont chosen = QFontDialog::getFont(&ok, font, parent, caption);
        if (ok)
            font = chosen;
        return ok;
    }

    bool ChooseColor(QWidget *parent, const QString &caption, QColor &color) override
    {
        const QColor chosen = QColorDialog::getColor(color, parent, caption);
        if (!chosen.isValid())
            return false;
        color = chosen;
        return true;
    }

    int RunModal(QDialog &form) override { return form.exec(); }

    void Show(QWidget &form) override { form.show(); }
};

}  // namespace

IDialogs &QtDialogs()
{
    static TQtDialogs dialogs;
    return dialogs;
}

TQXSeam<IDialogs *> &DialogsSeam()
{
    // The initializer calls QtDialogs() first, so the Qt object is constructed before the seam and
    // destroyed after it.
    static TQXSeam<IDialogs *> seam(&QtDialogs());
    return seam;
}

IDialogs &Dialogs()
{
    // The seam is read again on every call, so a replaced pointer takes effect with the next
    // question; it must not be null.
    return **DialogsSeam();
}

bool AskYesNo(QWidget *parent, const QString &caption, const QString &text, unsigned icon)
{
    return Dialogs().Message(parent, caption, text, MB_YESNO | (icon & MB_ICONMASK)) == IDYES;
}

int AskYesNoCancel(QWidget *parent, const QString &caption, const QString &text)
{
    return Dialogs().Message(parent, caption, text, MB_YESNOCANCEL | MB_ICONQUESTION);
}

void ShowMessage(QWidget *parent, const QString &caption, const QString &text, unsigned icon)
{
    Dialogs().Message(parent, caption, text, MB_OK | (icon & MB_ICONMASK));
}

unsigned MessageIcon(QMessageBox::Icon icon)
{
    for (const auto &i : kIcons)
        if (i.Icon == icon)
            return i.Flag;
    return 0;
}

QStringList QtFileFilters(const QString &filter)
{
    // The empty case is separate because splitting an empty string would give a list with one
    // empty filter.
    if (!filter.contains(QLatin1Char('|')))
        return filter.isEmpty() ? QStringList() : filter.split(QStringLiteral(";;"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Text and pattern come in pairs; a last text without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        // "Texts|*.txt;*.csv" becomes "Texts (*.txt *.csv)"; a text already ending in ")" is kept
        // as it is and its pattern part ignored.
        if (!text.endsWith(QLatin1Char(')')))
            text += QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                    QLatin1Char(')');
        out << text;
    }
    return out;
}
