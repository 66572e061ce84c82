/*
 * Drives a verification run through one window that is kept and reused. StartValidation shows it
 * under a wait cursor and ShowPosition moves the counter; a choice or the problem list swaps the
 * visible panel, drops the cursor and blocks in Wait until a button or closing calls Answer. The
 * result travels through FAnswer, and FLoop is set just while a nested loop runs. EndValidation
 * hides the window and gives the cursor back. The functions at the end hand the window to the
 * validators and tie its creation to the program's start-up.
 */
#include "KatastrEvalWindow.h"

#include "Cp1250.h"
#include "Katastr.h"
#include "KatastrChoice.h"
#include "QXQt.h"
#include "SecretStore.h"
#include "ShellRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TFKatastrEval::TFKatastrEval(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FKatastrEval"));
    setWindowTitle(ToQString("Ověřování údajů v katastru nemovitostí"_cz));
    // while it asks, nothing else of the program may change what is being verified
    setWindowModality(Qt::ApplicationModal);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("QXPanel1"));
    auto *running = new QLabel(ToQString("Probíhá ověřování údajů v katastru nemovitostí ..."_cz), top);
    running->setObjectName(QStringLiteral("QXLabel1"));
    QFont bold = running->font();
    bold.setBold(true);
    running->setFont(bold);
    FPosition = new QLabel(ToQString("Položka 1/1"_cz), top);
    FPosition->setObjectName(QStringLiteral("QXLabel2"));
    FHeading = new QLabel(top);
    FHeading->setObjectName(QStringLiteral("QXLabel3"));
    FHeading->setWordWrap(true);
    FInstruction = new QLabel(top);
    FInstruction->setObjectName(QStringLiteral("QXLabel4"));
    FInstruction->setWordWrap(true);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->addWidget(running);
    topLayout->addWidget(FPosition);
    topLayout->addWidget(FHeading);
    topLayout->addWidget(FInstruction);

    FChoicePanel = new QWidget(this);
    FChoicePanel->setObjectName(QStringLiteral("QXPanel2"));
    FList = new QTreeWidget(FChoicePanel);
    FList->setObjectName(QStringLiteral("QXListView1"));
    FList->setRootIsDecorated(false);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setMinimumWidth(640);
    FOk = new QPushButton(QStringLiteral("OK"), FChoicePanel);
    FOk->setObjectName(QStringLiteral("BitBtn1"));
    FNext = new QPushButton(ToQString("Další"_cz), FChoicePanel);
    FNext->setObjectName(QStringLiteral("BitBtn2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOk);
    buttons->addWidget(FNext);
    auto *choiceLayout = new QVBoxLayout(FChoicePanel);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    choiceLayout->addWidget(FList);
    choiceLayout->addLayout(buttons);

    FProblemsPanel = new QWidget(this);
    FProblemsPanel->setObjectName(QStringLiteral("QXPanel4"));
    FMemo = new QPlainTextEdit(FProblemsPanel);
    FMemo->setObjectName(QStringLiteral("Memo1"));
    FMemo->setReadOnly(true);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemo->setMinimumSize(560, 180);
    FProblemsOk = new QPushButton(QStringLiteral("OK"), FProblemsPanel);
    FProblemsOk->setObjectName(QStringLiteral("BitBtn3"));
    auto *problemsLayout = new QVBoxLayout(FProblemsPanel);
    problemsLayout->setContentsMargins(0, 0, 0, 0);
    problemsLayout->addWidget(FMemo);
    problemsLayout->addWidget(FProblemsOk, 0, Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    // The window takes the size hint of whatever is visible and cannot be resized by hand, so
    // swapping the panels is enough to change its size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(top);
    layout->addWidget(FChoicePanel);
    layout->addWidget(FProblemsPanel);

    // Both OK buttons answer 1 and the second button answers 2; Choose and FCloseAnswer rely on
    // these values.
    connect(FOk, &QPushButton::clicked, this, [this] { Answer(1); });
    connect(FProblemsOk, &QPushButton::clicked, this, [this] { Answer(1); });
    connect(FNext, &QPushButton::clicked, this, [this] { Answer(2); });
    connect(FList, &QTreeWidget::itemSelectionChanged, this,
            [this] { FOk->setEnabled(!FList->selectedItems().isEmpty()); });

    FHeading->hide();
    FInstruction->hide();
    FChoicePanel->hide();
    FProblemsPanel->hide();
}

TFKatastrEval::~TFKatastrEval()
{
    // Gives the wait cursor back if the window is destroyed in the middle of a run.
    Busy(false);
}

void TFKatastrEval::Busy(bool busy)
{
    // Qt keeps override cursors on a stack, so each one set needs one restore. Skipping repeated
    // calls keeps the balance: Busy(true) twice and Busy(false) once still brings the normal
    // cursor back.
    if (busy == FBusy)
        return;
    FBusy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFKatastrEval::Place()
{
    // centred on the program's main window (the one that was active before this)
    QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    // Without a usable parent the active window serves, unless that is this one; failing both, the
    // free area of the screen is taken.
    if (over == nullptr || over == this)
        over = QApplication::activeWindow() != this ? QApplication::activeWindow() : nullptr;
    const QRect area = over ? over->frameGeometry()
                            : (screen() ? screen()->availableGeometry() : QRect(0, 0, width(), height()));
    // For an area centred at (960, 540) and a window of 640 x 300 the corner goes to (640, 390).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TFKatastrEval::StartValidation(int total)
{
    FTotal = total;
    // A run of five items starts at 1/5, an empty run reads 0/0.
    FPosition->setText(ToQString("Položka "_cz) + QString::number(total > 0 ? 1 : 0) + QLatin1Char('/') +
                       QString::number(total));
    FChoicePanel->hide();
    FProblemsPanel->hide();
    FHeading->hide();
    FInstruction->hide();
    // With a single item there is no next one, so the second button offers cancelling; its answer
    // is 2 either way.
    FNext->setText(ToQString(total == 1 ? "Zrušit"_cz : "Další"_cz));
    adjustSize();
    // Centred only when it comes up from hidden, so a window already on the screen stays where it
    // is.
    if (!isVisible()) {
        Place();
        show();
    }
    Busy(true);
    // The caller works on without returning to the event loop, so the pending paints are done here
    // while user input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFKatastrEval::ShowPosition(int position)
{
    FPosition->setText(ToQString("Položka "_cz) + QString::number(position) + QLatin1Char('/') + QString::number(FTotal));
    // repaint draws at once, whereas the update asked for by setText would wait for the event
    // loop.
    FPosition->repaint();
}

int TFKatastrEval::Choose(const TKatastrChoice &choice)
{
    // The user has to act now, so the wait cursor goes for the length of the question and comes
    // back after Wait.
    Busy(false);
    FHeading->setText(ToQString(choice.Heading));
    FInstruction->setText(ToQString(choice.Instruction));
    FHeading->show();
    FInstruction->show();
    FProblemsPanel->hide();
    FList->clear();
    QStringList columns;
    for (const TQXString &c : choice.Columns)
        columns << ToQString(c);
    FList->setColumnCount(columns.size());
    FList->setHeaderLabels(columns);
    for (const TKatastrChoice::TRow &row : choice.Rows) {
        QStringList texts;
        for (const TQXString &t : row.Texts)
            texts << ToQString(t);
        auto *item = new QTreeWidgetItem(FList, texts);
        // The record number travels with the item, so the answer does not depend on the row's
        // place in the list.
        item->setData(0, Qt::UserRole, row.Record);
    }
    // wide enough for every column (up to most of a screen) rather than scrolled sideways
    int width = 2 * FList->frameWidth() + 4;
    for (int c = 0; c < FList->columnCount(); ++c) {
        FList->resizeColumnToContents(c);
        width += FList->columnWidth(c);
    }
    // Columns of 200 and 150 with a frame of 1 give 2 + 4 + 350 = 356, which is raised to 640; a
    // sum of 1500 is cut to 1100.
    FList->setMinimumWidth(std::clamp(width, 640, 1100));
    // Nothing is selected in the new list; the selection handler turns OK on once a row is picked.
    FOk->setEnabled(false);
    FChoicePanel->show();
    adjustSize();
    if (!isVisible())
        show();
    FCloseAnswer = 2;
    Wait();
    Busy(true);
    const QList<QTreeWidgetItem *> selected = FList->selectedItems();
    // Only OK with a selected row gives a record; the second button, closing and a loop ended from
    // elsewhere all fall through to -1.
    if (FAnswer == 1 && !selected.isEmpty())
        return selected.front()->data(0, Qt::UserRole).toInt();
    return -1;
}

int TFKatastrEval::ChoosePerson(const std::vector<ISKNSubjektDef> &records, const TQXString &firstColumn, int kind)
{
    return Choose(MakePersonChoice(records, firstColumn, kind));
}

int TFKatastrEval::ChooseParcel(const std::vector<ISKNParcelaDef> &records)
{
    return Choose(MakeParcelChoice(records));
}

void TFKatastrEval::ShowProblems(const std::vector<TQXString> &problems)
{
    Busy(false);
    FMemo->clear();
    FHeading->hide();
    FInstruction->setText(
        ToQString("Při validaci nemovitostí v katastru nemovitostí došlo k následujícím potížím:"_cz));
    FInstruction->show();
    FChoicePanel->hide();
    QStringList lines;
    for (const TQXString &p : problems)
        lines << ToQString(p);
    FMemo->setPlainText(lines.join(QLatin1Char('\n')));
    FProblemsPanel->show();
    adjustSize();
    if (!isVisible())
        show();
    // The problem list has one button, so closing means the same as pressing it.
    FCloseAnswer = 1;
    Wait();
    Busy(true);
}

void TFKatastrEval::EndValidation()
{
    hide();
    Busy(false);
}

void TFKatastrEval::Wait()
{
    // Reset so that a loop ended without a button, as when the application quits, leaves 0 and not
    // the answer of the previous wait.
    FAnswer = 0;
    raise();
    activateWindow();
    QEventLoop loop;
    FLoop = &loop;
    // Queued, so it runs inside loop.exec() below. Called directly, it could answer before the
    // loop had started, and a quit at that point has no effect on a later exec.
    if (OnWaiting)
        QMetaObject::invokeMethod(this, [this] { OnWaiting(this); }, Qt::QueuedConnection);
    loop.exec();
    // The loop lives on this stack frame; a pointer left behind would let Answer or closeEvent
    // reach a dead object.
    FLoop = nullptr;
}

void TFKatastrEval::Answer(int answer)
{
    FAnswer = answer;
    if (FLoop)
        FLoop->quit();
}

void TFKatastrEval::closeEvent(QCloseEvent *event)
{
    // the window stays for the run; closing it only answers what it waits for
    event->ignore();
    if (FLoop)
        Answer(FCloseAnswer);
}

// QDialog's own reject would hide the window. It is not called, so the window stays up until
// EndValidation.
void TFKatastrEval::reject()
{
    if (FLoop)
        Answer(FCloseAnswer);
}

namespace {

QPointer<TFKatastrEval> &ProgramWindow()
{
    // The QPointer turns null when the window is deleted, so the clean-up and later callers never
    // see a dangling pointer.
    static QPointer<TFKatastrEval> window;
    return window;
}

TFKatastrEval &ProgramEvalWindow()
{
    QPointer<TFKatastrEval> &window = ProgramWindow();
    if (window.isNull()) {
        // It has no parent to own it, so the post routine deletes it. That routine must be a plain
        // function, which is why it captures nothing and finds the window through ProgramWindow.
        window = new TFKatastrEval;
        // gone with the application, before the statics
        qAddPostRoutine([] { delete ProgramWindow().data(); });
    }
    return *window;
}

// The window, then the client, as the program starts; both are kept for the whole run.
void CreateKatastrModules()
{
    ProgramEvalWindow();
    CreateProgramKatastr();
}

}  // namespace

void RegisterKatastrEvalWindow()
{
    // A function is handed over, not the window, so this line builds no widget itself;
    // ProgramEvalWindow makes the window when first called.
    KatastrEvalWindow.Set([]() -> IKatastrEval * { return &ProgramEvalWindow(); });
    AddOnce<void (*)()>(ShellRegistry().AtStartup, &CreateKatastrModules);
    AddOnce<void (*)()>(ShellRegistry().AtExit, &FreeProgramKatastr);
    KatastrSearchWait.Set([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    KatastrSecrets.Set(&DesktopSecretStore);
    AddOnce<TServiceAddress>(ShellRegistry().ServiceAddresses,
                             TServiceAddress{"Adresa služby katastru:"_cz, &KatastrAddress, &KatastrAddressFault,
                                             &KeepKatastrAddress});
}
