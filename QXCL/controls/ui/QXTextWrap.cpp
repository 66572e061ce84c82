#include "QXTextWrap.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

bool HasRunawayWord(QStringView text)
{
    if (text.size() <= kRunawayWord)
        return false;
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kRunawayWord)
            return true;
    }
    return false;
}

namespace
{

bool AnyRunawayWord(QTextBlock from, const QTextBlock &last)
{
    for (; from.isValid(); from = from.next()) {
        if (from.length() > kRunawayWord && HasRunawayWord(from.text()))
            return true;
        if (from == last)
            break;
    }
    return false;
}

void SetWordWrap(QTextDocument &doc, QTextOption::WrapMode mode)
{
    QTextOption option = doc.defaultTextOption();
    if (option.wrapMode() == mode)
        return;
    option.setWrapMode(mode);
    doc.setDefaultTextOption(option);
}

constexpr char kWatched[] = "valmeroLongWordsWatched";
// set while the document breaks anywhere because of a runaway word, not by its control's choice
constexpr char kSwitched[] = "valmeroLongWordsSwitched";

void Switch(QTextDocument &doc, bool anywhere)
{
    doc.setProperty(kSwitched, anywhere);
    SetWordWrap(doc, anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

} // namespace

bool HasRunawayWord(const QTextDocument &doc)
{
    return AnyRunawayWord(doc.begin(), QTextBlock());
}

QTextOption::WrapMode WordWrapFor(const QTextDocument &doc)
{
    return HasRunawayWord(doc) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void KeepLongWordsLinear(QTextDocument *doc)
{
    if (!doc || doc->property(kWatched).toBool())
        return;
    doc->setProperty(kWatched, true);
    // a control made to break otherwise keeps its own rule
    if (doc->defaultTextOption().wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere && HasRunawayWord(*doc))
        Switch(*doc, true);
    // Qt tells of a change before it lays the changed blocks out
    QObject::connect(doc, &QTextDocument::contentsChange, doc, [doc](int from, int removed, int added) {
        const QTextOption::WrapMode mode = doc->defaultTextOption().wrapMode();
        if (mode == QTextOption::WrapAtWordBoundaryOrAnywhere) {
            // a new runaway word lies in the blocks the change touched
            if (AnyRunawayWord(doc->findBlock(from), doc->findBlock(from + added)))
                Switch(*doc, true);
        } else if (removed > 0 && doc->property(kSwitched).toBool()) {
            // Looked at once the command is done: a text being replaced is first removed whole,
            // and its successor would be laid out between words.
            QMetaObject::invokeMethod(
                doc,
                [doc] {
                    if (doc->property(kSwitched).toBool() && !HasRunawayWord(*doc))
                        Switch(*doc, false);
                },
                Qt::QueuedConnection);
        }
    });
}

void PrepareWordWrap(QTextDocument *doc, QStringView text)
{
    if (doc->defaultTextOption().wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere && HasRunawayWord(text))
        Switch(*doc, true);
}

namespace
{

class TLongWordGuard : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && !watched->property(kOwnsLongWordWrap).toBool()) {
            if (auto *plain = qobject_cast<QPlainTextEdit *>(watched))
                KeepLongWordsLinear(plain->document());
            else if (auto *rich = qobject_cast<QTextEdit *>(watched))
                KeepLongWordsLinear(rich->document());
        }
        return QObject::eventFilter(watched, event);
    }
};

void InstallLongWordGuard()
{
    QCoreApplication::instance()->installEventFilter(new TLongWordGuard(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallLongWordGuard)
