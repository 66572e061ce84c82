/*
 * Passes files to the desktop through replaceable functions, and asks for a file after turning a
 * "text|pattern" filter into Qt's form. Each seam is a static inside its function, made at the
 * first call and returned by reference, so a replacement put in stays for later calls.
 */
#include "BankDesktop.h"

#include "QXDialogs.h"
#include "QXFileDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>
#include <QUrl>

TQXSeam<std::function<bool(const std::string &path)>> &BankOpenFile()
{
    static TQXSeam<std::function<bool(const std::string &)>> seam = [](const std::string &path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    };
    return seam;
}

TQXSeam<std::function<bool(const std::string &path)>> &BankPrintPdf()
{
    static TQXSeam<std::function<bool(const std::string &)>> seam = [](const std::string &path) {
        // no shell: the name is one argument after the end of the options
        return QProcess::startDetached(QStringLiteral("lp"), {QStringLiteral("--"), QString::fromStdString(path)});
    };
    return seam;
}

QString BankAskFile(QWidget *parent, const QString &caption, const QString &filter)
{
    TFileRequest request;
    request.Title = caption;
    request.Filter = BankQtFilter(filter);
    return Dialogs().ChooseFile(parent, request) ? request.Chosen : QString();
}

QString BankQtFilter(const QString &filter)
{
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return filter;
    const QString text = filter.left(bar);
    const QString pattern = filter.mid(bar + 1);
    // "PDF|*.pdf" gives "PDF (*.pdf *.PDF)"; a pattern without letters, such as "*.*", is the same
    // in both cases and is written once.
    QString patterns = pattern.toLower();
    if (pattern.toUpper() != patterns)
        patterns += QLatin1Char(' ') + pattern.toUpper();
    // a text that already names its pattern keeps it once
    const QString shown = text.contains(QLatin1Char('(')) ? text.left(text.indexOf(QLatin1Char('('))).trimmed() : text;
    return shown + QStringLiteral(" (") + patterns + QLatin1Char(')');
}
