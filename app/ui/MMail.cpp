// The internal mail window and its sending thread.
#include "MMail.h"

#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXFileDialogs.h"
#include "QXQt.h"
#include "QXTextWrap.h"
#include "SmtpMailer.h"
#include "volby.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

// Runs a mail composing window and sends its message on a worker thread. ShowMailWindow creates or
// reuses the single window held in WMail and fills it; Send copies the fields and attachment paths
// into a message and starts the thread. The worker never touches widgets: progress and outcome
// travel as calls queued to the application's thread, where Finished moves FState on. Closing goes
// through closeEvent, which decides by FState, and the destructor stops the thread and clears
// WMail. The cancel flag is the one object both threads share.
TFMail *WMail = nullptr;

namespace {

TQXString FromQ(const QString &s)
{
    return FromQString(s);
}

}  // namespace

TFMail::TFMail(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QString::fromUtf8("Elektronická pošta"));
    // An accepted close deletes the window, which runs the destructor and resets WMail, so a
    // pointer to the window must not be kept past its close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *form = new QFormLayout;
    QXStringEdit1 = new QLineEdit(this);
    // The sender is shown but can't be edited here: it comes from the communication options
    // further down, and SetFields leaves it alone.
    QXStringEdit1->setEnabled(false);
    QXStringEdit2 = new QLineEdit(this);
    QXStringEdit3 = new QLineEdit(this);
    QXStringEdit4 = new QLineEdit(this);
    form->addRow(QString::fromUtf8("Od:"), QXStringEdit1);
    form->addRow(QString::fromUtf8("Komu:"), QXStringEdit2);
    form->addRow(QString::fromUtf8("Kopie:"), QXStringEdit3);
    form->addRow(QString::fromUtf8("Předmět:"), QXStringEdit4);

    QXListView1 = new QTreeWidget(this);
    QXListView1->setColumnCount(2);
    QXListView1->setHeaderHidden(true);
    QXListView1->setRootIsDecorated(false);
    QXListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    QXListView1->setColumnWidth(0, 316);
    QXListView1->setColumnWidth(1, 100);
    QXListView1->setMaximumHeight(90);
    QXButton3 = new QPushButton(QString::fromUtf8("Přidat"), this);
    QXButton4 = new QPushButton(QString::fromUtf8("Odebrat"), this);
    auto *attachButtons = new QVBoxLayout;
    attachButtons->addWidget(QXButton3);
    attachButtons->addWidget(QXButton4);
    attachButtons->addStretch();
    auto *attachRow = new QHBoxLayout;
    attachRow->addWidget(QXListView1, 1);
    attachRow->addLayout(attachButtons);

    QXRichText1 = new QTextEdit(this);
    // Send takes the body with toPlainText, so pasted formatting would be lost anyway.
    QXRichText1->setAcceptRichText(false);

    QXPanel4 = new QWidget(this);
    auto *p4 = new QHBoxLayout(QXPanel4);
    QXButton1 = new QPushButton(QString::fromUtf8("Odeslat"), QXPanel4);
    QXButton2 = new QPushButton(QString::fromUtf8("Zrušit"), QXPanel4);
    p4->addStretch();
    p4->addWidget(QXButton1);
    p4->addWidget(QXButton2);
    QXPanel5 = new QWidget(this);
    auto *p5 = new QHBoxLayout(QXPanel5);
    QXLabel6 = new QLabel(QXPanel5);
    QXLabel6->setWordWrap(true);
    QXButton5 = new QPushButton(QString::fromUtf8("Zrušit"), QXPanel5);
    p5->addWidget(QXLabel6, 1);
    p5->addWidget(QXButton5);
    // QXPanel4 (compose) and QXPanel5 (progress) take turns at the bottom of the window; composing
    // comes first.
    QXPanel5->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QString::fromUtf8("Přílohy:"), this));
    layout->addLayout(attachRow);
    layout->addWidget(QXRichText1, 1);
    layout->addWidget(QXPanel4);
    layout->addWidget(QXPanel5);
    resize(560, 480);

    QXStringEdit1->setText(ToQString(MailSenderLine(GetOptionsGroup(OG_KOMUNIKACE))));
    connect(QXButton1, &QPushButton::clicked, this, [this] { Send(); });
    connect(QXButton2, &QPushButton::clicked, this, [this] { close(); });
    // The progress panel's button only requests a close; closeEvent turns that into a cancel
    // question while sending and into a plain close once the message is sent.
    connect(QXButton5, &QPushButton::clicked, this, [this] { close(); });
    connect(QXButton3, &QPushButton::clicked, this, [this] {
        TQXDataObject *adresar = GetOptionsGroup(OG_ADRESAR);
        const QString folder = adresar ? ToQString(adresar->GetString("Adresar open")) : QString();
        TFileRequest request;
        request.Multiple = true;
        request.Title = QString::fromUtf8("Otevřít soubor");
        request.Folder = folder;
        request.Filter = QStringLiteral("*.*");
        if (Dialogs().ChooseFile(this, request))
            for (const QString &f : request.ChosenFiles)
                AddAttachment(FromQ(f));
    });
    connect(QXButton4, &QPushButton::clicked, this, [this] {
        // With no current item the index is -1 and nothing is removed. Otherwise the row equals
        // the attachment's index, because RefreshList adds rows in the order of Lines().
        const int row = QXListView1->indexOfTopLevelItem(QXListView1->currentItem());
        if (row >= 0)
            RemoveAttachment(row);
    });
}

TFMail::~TFMail()
{
    // Must come before the members are destroyed: destroying a std::thread that is still joinable
    // terminates the program.
    StopThread();
    // Only the window that WMail points to may clear it; another instance leaves the pointer as it
    // is.
    if (WMail == this)
        WMail = nullptr;
}

// Raises the cancel flag, then blocks the calling thread until the worker returns. It does nothing
// before the first Send, when there is neither a flag nor a joinable thread.
void TFMail::StopThread()
{
    if (FCancel)
        FCancel->store(true);
    if (FThread.joinable())
        FThread.join();
}

// Rebuilds all rows from FAttachments, which is the real list; the tree is only its picture. Every
// method here that changes the attachments has to call this, or row numbers and attachment indexes
// drift apart.
void TFMail::RefreshList()
{
    QXListView1->clear();
    for (const TMailAttachments::TLine &l : FAttachments.Lines()) {
        auto *item = new QTreeWidgetItem(QXListView1, {ToQString(l.Name), ToQString(l.Size)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(0, ToQString(l.Path));
    }
}

int TFMail::AddAttachment(const TQXString &path)
{
    const int r = FAttachments.AddAttachment(path);
    RefreshList();
    return r;
}

int TFMail::AddAttachments(const std::vector<TQXString> &paths)
{
    const int r = FAttachments.AddAttachments(paths);
    RefreshList();
    return r;
}

int TFMail::RemoveAttachment(int index)
{
    const int r = FAttachments.RemoveAttachment(index);
    RefreshList();
    return r;
}

void TFMail::SetFields(const TQXString &to, const TQXString &cc, const TQXString &subject, const TQXString &body)
{
    QXStringEdit2->setText(ToQString(to));
    QXStringEdit3->setText(ToQString(cc));
    QXStringEdit4->setText(ToQString(subject));
    ShowPlainText(QXRichText1, ToQString(body));
}

void TFMail::Send()
{
    // State 1 lasts until Finished has run, even after the user confirmed a cancel, so a second
    // send can't overlap the first.
    if (FState == 1)
        return;
    // A worker that has finished is still joinable until joined, and assigning a new thread over a
    // joinable one would terminate the program.
    StopThread();
    std::vector<TQXString> paths;
    for (const auto &l : FAttachments.Lines())
        paths.push_back(l.Path);
    // Everything is read from the widgets here, on the window's own thread; the options group is
    // fetched anew for each send.
    mail::TSmtpMessage message =
        MakeSmtpMessage(GetOptionsGroup(OG_KOMUNIKACE), FromQ(QXStringEdit1->text()), FromQ(QXStringEdit2->text()),
                        FromQ(QXStringEdit3->text()), FromQ(QXStringEdit4->text()),
                        FromQ(QXRichText1->toPlainText()), paths);
    QXPanel4->hide();
    QXPanel5->show();
    QXLabel6->clear();
    QXButton5->setText(QString::fromUtf8("Zrušit"));
    FState = 1;
    // Each send gets a fresh flag, so a cancel of an earlier attempt can't stop this one. The
    // worker holds its own shared reference, which keeps the flag alive for it.
    FCancel = std::make_shared<std::atomic<bool>>(false);
    QPointer<TFMail> self(this);
    auto cancel = FCancel;
    // The thread owns its copy of the message; every change of the window goes through the
    // window's event queue.
    FThread = std::thread([self, cancel, message = std::move(message)] {
        auto post = [self](std::function<void(TFMail &)> f) {
            // The call is queued to qApp rather than to the window, so it can be posted without
            // touching a window that may be gone. The QPointer is tested when the call runs: after
            // the window's deletion it is null and the update is dropped.
            QMetaObject::invokeMethod(
                qApp, [self, f] {
                    if (self)
                        f(*self);
                },
                Qt::QueuedConnection);
        };
        // Blocks the worker for the whole transfer. The progress callback posts a copy of each
        // text, since the string reference need not outlive the callback.
        const mail::TSmtpResult r = mail::SendSmtp(
            message,
            [&](const std::string &s) {
                const QString text = QString::fromStdString(s);
                post([text](TFMail &w) { w.QXLabel6->setText(text); });
            },
            cancel.get());
        const TMailOutcome o = MailOutcome(r);
        const QString status = ToQString(o.Status);
        const int32_t state = o.State;
        // Posted to the same queue after the progress texts, so the final status is shown last.
        post([state, status](TFMail &w) { w.Finished(state, status); });
    });
}

void TFMail::Finished(int32_t state, const QString &status)
{
    // An outcome counts only while a send is running, except an abort (2), which is always taken.
    // With FState at 2, for example, a late 3 is dropped and Sent isn't emitted.
    if (FState != 1 && state != 2)
        return;
    FState = state;
    QXLabel6->setText(status);
    // The progress panel stays, its button now reading as a close; closeEvent accepts state 3
    // without asking.
    if (state == 3) {
        QXButton5->setText(QString::fromUtf8("Zavřít"));
        Q_EMIT Sent();
    }
    // After an abort the compose panel returns with the fields untouched, and as FState is now 2,
    // Send works again.
    if (state == 2) {
        QXPanel5->hide();
        QXPanel4->show();
    }
}

void TFMail::closeEvent(QCloseEvent *event)
{
    if (FState == 3) {
        event->accept();
        return;
    }
    // While sending, the close is refused whatever the answer; a yes only asks the worker to stop.
    if (FState == 1) {
        event->ignore();
        // FState is tested again after the question because queued calls may run while it is open:
        // if Finished has set 3 meanwhile, there is nothing left to cancel.
        if (AskYesNo(this, QString::fromUtf8("Dotaz"), QString::fromUtf8("Zrušit odesílání e-mailu?")) && FState == 1) {
            if (FCancel)
                FCancel->store(true);
            // Only the panels change here. FState stays 1 until the worker's outcome arrives, and
            // Send returns at once until then.
            QXPanel5->hide();
            QXPanel4->show();
        }
        return;
    }
    // Reached in state 0, after an abort and after a failure, when an unsent message would be
    // lost.
    if (AskYesNo(this, QString::fromUtf8("Dotaz"), QString::fromUtf8("Zrušit psaní e-mailové zprávy?")))
        event->accept();
    else
        event->ignore();
}

int ShowMailWindow(const TQXString &to, const TQXString &cc, const TQXString &subject,
                   const std::vector<TQXString> &attachments, const TQXString &body)
{
    // The window has no parent and owns itself through WA_DeleteOnClose.
    if (WMail == nullptr)
        WMail = new TFMail();
    // A reused window has its recipients, subject and body overwritten, even if the user was
    // editing them.
    WMail->SetFields(to, cc, subject, body);
    // Stays 0 when no attachments are passed; otherwise the result of AddAttachments is returned,
    // and the window is shown whatever that result is.
    int result = 0;
    if (!attachments.empty())
        result = WMail->AddAttachments(attachments);
    WMail->show();
    WMail->raise();
    return result;
}
