// The calculator window.
#include "MCalc.h"

#include "CalcPictures.h"

#include "Cp1250.h"
#include "KnownFolders.h"
#include "MMainWindow.h"
#include "MSmallDialogs.h"
#include "QXDataObject.h"
#include "QXExpEdit.h"
#include "QXExpression.h"
#include "QXQt.h"
#include "QXWinControl.h"
#include "volby.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

// Drives the calculator window: clicks, pad keys and edited text become calls on FCalc, and
// Refresh then redraws the display, indicators, list and sum from it. SelectSolid and PressVariant
// put the function and variant into the CalcShared record, and Add puts the input values there
// before it calls FCalc.AddSolid, so a solid is chosen before it is added. Transfer evaluates the
// display, writes the result through the data object behind the target control and closes the
// window. WCalc points to the open window: ShowCalculator sets it, closing or destroying that
// window clears it.
TFCalc *WCalc = nullptr;

namespace {

// The key pad, row by row: caption shown and the key it presses.
const struct {
    // Read as UTF-8, while Key is read as Latin-1 and handed to FCalc.Key. The two differ in one
    // place: the sign before "%" in the last row presses "v".
    const char *Caption;
    const char *Key;
} kPad[5][5] = {
    {{"MC", "MC"}, {"7", "7"}, {"8", "8"}, {"9", "9"}, {"/", "/"}},
    {{"MR", "MR"}, {"4", "4"}, {"5", "5"}, {"6", "6"}, {"*", "*"}},
    {{"MS", "MS"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"-", "-"}},
    {{"M+", "M+"}, {"0", "0"}, {",", ","}, {"=", "="}, {"+", "+"}},
    {{"(", "("}, {")", ")"}, {"^", "^"}, {"\xe2\x88\x9a", "v"}, {"%", "%"}},
};

// Without the program options group the answer is false, so the window opens in the standard view.
bool Special()
{
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    return program && program->GetBool("Calc special");
}

}  // namespace

// Builds the child widgets first and sets the state last: SetSpecialView needs the two menu
// actions and the solids panel, and Refresh writes into the display, the indicators, the list and
// the sum.
TFCalc::TFCalc(QWidget *parent)
    : TToolWindowOf<QWidget>(parent, Qt::Window | Qt::Tool),
      FDisplay(new QLineEdit(this)),
      FError(new QLabel(this)),
      FMemory(new QLabel(this)),
      FKeyPad(new QWidget(this)),
      FSolidsPanel(new QWidget(this)),
      FPicture(new QLabel(this)),
      FAdd(new QPushButton(ToQString("Přidat"_cz), this)),
      FList(new QListWidget(this)),
      FSum(new QLabel(this))
{
    setObjectName(QStringLiteral("FCalc"));
    // Closing schedules deletion for a later turn of the event loop, so code that calls close() on
    // this window can still finish its own method.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ToQString("Kalkulačka"_cz));

    auto *menu = new QMenuBar(this);
    QMenu *view = menu->addMenu(QStringLiteral("&Zobrazit"));
    FStandard = view->addAction(ToQString("Standardní"_cz));
    FStavarska = view->addAction(ToQString("Stavařská"_cz));
    FStandard->setCheckable(true);
    FStavarska->setCheckable(true);
    // Bound to triggered, not toggled: SetSpecialView calls setChecked on both actions, which
    // emits toggled and would otherwise call it again.
    connect(FStandard, &QAction::triggered, this, [this] { SetSpecialView(false); });
    connect(FStavarska, &QAction::triggered, this, [this] { SetSpecialView(true); });
    QAction *transfer = menu->addAction(ToQString("&Přenést výsledek"_cz));
    connect(transfer, &QAction::triggered, this, [this] { Transfer(); });
    QAction *end = menu->addAction(QStringLiteral("&Konec"));
    connect(end, &QAction::triggered, this, &QWidget::close);

    // key pad with the display and the two indicators above it
    FDisplay->setObjectName(QStringLiteral("Display"));
    FDisplay->setAlignment(Qt::AlignRight);
    FDisplay->setText(QStringLiteral("0"));
    // The filter sees the focus changes of the display: leaving it hands typed text to FCalc,
    // entering it selects the text.
    FDisplay->installEventFilter(this);
    FError->setObjectName(QStringLiteral("ErrorIndicator"));
    FMemory->setObjectName(QStringLiteral("MemoryIndicator"));
    FError->setMinimumWidth(40);
    FMemory->setMinimumWidth(20);
    FKeyPad->setObjectName(QStringLiteral("KeyPad"));
    // A plain QWidget takes no focus by default; without this policy the pad would never receive
    // the key presses that eventFilter translates.
    FKeyPad->setFocusPolicy(Qt::StrongFocus);
    FKeyPad->installEventFilter(this);
    // the window opens with the keys going to the pad, which starts a new number over the "0"
    setFocusProxy(FKeyPad);
    auto *pad = new QGridLayout(FKeyPad);
    pad->setSpacing(3);
    auto *indicators = new QHBoxLayout;
    indicators->addWidget(FMemory);
    indicators->addWidget(FError);
    indicators->addStretch();
    // Adds one pad button. The click handler keeps its own copy of the key, since it runs long
    // after this lambda's arguments are gone, and the object name is built from the key: "7" gives
    // "Key_7".
    auto addKey = [this, pad](const QString &caption, const QString &key, int row, int col, int span) {
        auto *b = new QPushButton(caption, FKeyPad);
        b->setObjectName(QStringLiteral("Key_") + key);
        // A click on a button must not take the focus, so the keyboard keeps working on the pad
        // between clicks.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(36, 28);
        connect(b, &QPushButton::clicked, this, [this, key] { PressKey(key); });
        pad->addWidget(b, row, col, 1, span);
    };
    // Row 0 of the grid holds these three keys over the same five columns, 2 + 2 + 1; the table's
    // rows therefore start at grid row 1.
    addKey(ToQString("Zpět"_cz), QStringLiteral("Zpet"), 0, 0, 2);
    addKey(ToQString("Smaž"_cz), QStringLiteral("Smaz"), 0, 2, 2);
    addKey(QString::fromUtf8("\xcf\x80"), QStringLiteral("PI"), 0, 4, 1);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            addKey(QString::fromUtf8(kPad[r][c].Caption), QString::fromLatin1(kPad[r][c].Key), r + 1, c, 1);
    auto *padBox = new QVBoxLayout;
    padBox->addWidget(FDisplay);
    padBox->addLayout(indicators);
    padBox->addWidget(FKeyPad);
    auto *transferButton = new QPushButton(ToQString("Přenes"_cz), this);
    transferButton->setObjectName(QStringLiteral("Prenes"));
    connect(transferButton, &QPushButton::clicked, this, [this] { Transfer(); });

    BuildSolidsPanel();

    auto *main = new QHBoxLayout;
    main->addWidget(FSolidsPanel, 1);
    auto *right = new QVBoxLayout;
    right->addLayout(padBox);
    right->addWidget(transferButton);
    right->addStretch();
    main->addLayout(right);
    auto *outer = new QVBoxLayout(this);
    outer->setMenuBar(menu);
    outer->addLayout(main);

    // No solid is chosen yet, so the inputs and variant buttons stay hidden until SelectSolid
    // shows what the solid needs.
    HideInputs();
    SetSpecialView(Special());
    Refresh();
}

// The solids: the buttons, the inputs with the picture, the expression list.
void TFCalc::BuildSolidsPanel()
{
    auto *solidsScroll = new QScrollArea(FSolidsPanel);
    auto *buttons = new QWidget;
    auto *buttonsBox = new QVBoxLayout(buttons);
    buttonsBox->setSpacing(2);
    const auto table = SolidTable();
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        // An entry without a function is a heading of the table: it becomes a label and gets no
        // button.
        if (!table[i].Function) {
            auto *heading = new QLabel(ToQString(table[i].Name), buttons);
            QFont f = heading->font();
            f.setBold(true);
            f.setUnderline(true);
            heading->setFont(f);
            buttonsBox->addWidget(heading);
            continue;
        }
        auto *b = new QPushButton(ToQString(table[i].Name), buttons);
        // The number is the table row, headings included, so the numbers skip the heading rows.
        // The click passes the same row to SelectSolid.
        b->setObjectName(QStringLiteral("Solid%1").arg(i));
        b->setFixedWidth(140);
        connect(b, &QPushButton::clicked, this, [this, i] { SelectSolid(i); });
        buttonsBox->addWidget(b);
    }
    buttonsBox->addStretch();
    solidsScroll->setWidget(buttons);
    solidsScroll->setWidgetResizable(true);
    solidsScroll->setMinimumWidth(180);

    auto *inputs = new QWidget(FSolidsPanel);
    auto *inputsGrid = new QGridLayout(inputs);
    for (int i = 0; i < 6; ++i) {
        FVariants[i] = new QPushButton(inputs);
        FVariants[i]->setObjectName(QStringLiteral("Variant%1").arg(i + 1));
        connect(FVariants[i], &QPushButton::clicked, this, [this, i] { PressVariant(i + 1); });
        // Six buttons in two rows of three: i = 4 lands in row 1, column 1. The ten input rows
        // follow from grid row 2 to row 11, the picture takes row 12 and the add button row 13.
        inputsGrid->addWidget(FVariants[i], i / 3, i % 3);
    }
    for (int i = 0; i < 10; ++i) {
        FLabels[i] = new QLabel(inputs);
        FInputs[i] = new QLineEdit(inputs);
        FInputs[i]->setObjectName(QStringLiteral("Input%1").arg(i + 1));
        inputsGrid->addWidget(FLabels[i], 2 + i, 0);
        inputsGrid->addWidget(FInputs[i], 2 + i, 1, 1, 2);
    }
    FPicture->setMinimumSize(160, 120);
    FPicture->setAlignment(Qt::AlignCenter);
    inputsGrid->addWidget(FPicture, 12, 0, 1, 3);
    FAdd->setObjectName(QStringLiteral("Pridat"));
    connect(FAdd, &QPushButton::clicked, this, [this] { Add(); });
    inputsGrid->addWidget(FAdd, 13, 0, 1, 3);
    inputsGrid->setRowStretch(14, 1);

    auto *listBox = new QVBoxLayout;
    listBox->addWidget(new QLabel(ToQString("Výrazy"_cz), FSolidsPanel));
    FList->setObjectName(QStringLiteral("Vyrazy"));
    FList->setMinimumWidth(260);
    // Needed for deleting a line from the keyboard, see eventFilter.
    FList->installEventFilter(this);
    listBox->addWidget(FList);
    auto *sumRow = new QHBoxLayout;
    sumRow->addWidget(new QLabel(ToQString("Součet ="_cz), FSolidsPanel));
    FSum->setObjectName(QStringLiteral("Soucet"));
    sumRow->addWidget(FSum, 1);
    listBox->addLayout(sumRow);

    auto *solidsBox = new QHBoxLayout(FSolidsPanel);
    solidsBox->setContentsMargins(0, 0, 0, 0);
    solidsBox->addWidget(solidsScroll);
    solidsBox->addWidget(inputs);
    solidsBox->addLayout(listBox, 1);
}

TFCalc::~TFCalc()
{
    // The comparison matters: after a close, ShowCalculator may already have made a new window
    // before this one is destroyed, and the pointer to the new one must stay.
    if (WCalc == this)
        WCalc = nullptr;
}

void TFCalc::closeEvent(QCloseEvent *event)
{
    // Cleared here and not just in the destructor, because deletion comes later; until then
    // ShowCalculator would bring back a window that is about to go.
    if (WCalc == this)
        WCalc = nullptr;
    QWidget::closeEvent(event);
}

void TFCalc::Refresh()
{
    // setText also resets the field's modified flag, so text written here is not taken for a
    // user's edit when the display loses the focus.
    FDisplay->setText(ToQString(FCalc.Display().c_str()));
    FError->setText(FCalc.ErrorShown() ? QStringLiteral("Error") : QString());
    FMemory->setText(FCalc.MemoryShown() ? QStringLiteral("M") : QString());
    FSum->setText(ToQString(FCalc.SumText().c_str()));
    // The list is rebuilt in the order of FCalc.Lines(), so a list row is also the index of its
    // line, which DeleteLine relies on. The selection is lost with each rebuild.
    FList->clear();
    for (const TCalcLine &line : FCalc.Lines())
        FList->addItem(ToQString(line.Formula.c_str()) + QStringLiteral(" = ") + ToQString(CalcFixed(line.Volume).c_str()));
}

// The common path for pad buttons and translated keyboard input. The focus ends on the pad, so
// typing can go on after a click.
void TFCalc::PressKey(const QString &key)
{
    FCalc.Key(FromQString(key).ToCharPtr());
    Refresh();
    FKeyPad->setFocus();
}

void TFCalc::HideInputs()
{
    for (int i = 0; i < 10; ++i) {
        FLabels[i]->hide();
        FInputs[i]->hide();
    }
    for (QPushButton *b : FVariants)
        b->hide();
}

// Shows one labelled field for each name split from the variant text and hides the rest. With
// three names, fields 0 to 2 are shown, 3 to 9 hidden, and Tab goes 0, 1, 2, add button. There
// must be no more than ten names, since the tab order indexes FInputs by their count.
void TFCalc::SetupInputs(const char *variantText)
{
    const std::vector<std::string> names = SplitSolidInputs(variantText);
    for (int i = 0; i < 10; ++i) {
        const bool shown = i < static_cast<int>(names.size());
        FLabels[i]->setVisible(shown);
        FInputs[i]->setVisible(shown);
        if (shown)
            FLabels[i]->setText(ToQString(names[static_cast<std::size_t>(i)].c_str()));
    }
    // Tab and the arrows go down the shown fields to "Přidat"
    for (int i = 0; i + 1 < static_cast<int>(names.size()); ++i)
        setTabOrder(FInputs[i], FInputs[i + 1]);
    // With no names there is no last field, and size() - 1 would wrap around.
    if (!names.empty())
        setTabOrder(FInputs[names.size() - 1], FAdd);
}

// Ignores a row outside the table and a heading row. A solid with one variant gets its inputs at
// once; one with more shows its variant buttons, and the inputs stay hidden until PressVariant.
void TFCalc::SelectSolid(int row)
{
    const auto table = SolidTable();
    if (row < 0 || row >= static_cast<int>(table.size()) || !table[row].Function)
        return;
    FSolid = &table[row];
    // Clears the fields and variant buttons of the solid chosen before, which may have had more of
    // them.
    HideInputs();
    const QString picture = QString::fromStdString(os::ProgramDataDir()) + QStringLiteral("/GRAPHICS/CALCULATOR/") +
                            QString::fromLatin1(FSolid->Picture);
    // a picture shipped in the folder, else the drawn one
    const QPixmap shipped(picture);
    // A drawn picture uses the label's minimum size, 160 by 120, which does not depend on the
    // layout having run.
    FPicture->setPixmap(shipped.isNull() ? SolidPicture(FSolid->Picture, FPicture->minimumSize()) : shipped);
    TCalcShared &shared = CalcShared();
    shared.Function = FSolid->Function;
    const int n = SolidVariantCount(*FSolid);
    if (n == 1) {
        // a solid of one variant computes that one, whatever was chosen for another solid
        shared.Variant = 1;
        SetupInputs(FSolid->Variants[0]);
        return;
    }
    // Gives the button number, counted from 1, for each variant, so that buttons can be placed by
    // how many there are. As a button's number may differ from its variant's, the variant is
    // stored on the button as a property.
    const std::vector<int> buttons = VariantButtons(n);
    for (int v = 0; v < n; ++v) {
        QPushButton *b = FVariants[static_cast<std::size_t>(buttons[static_cast<std::size_t>(v)] - 1)];
        b->setText(ToQString(FSolid->Variants[v]));
        b->setProperty("variant", v + 1);
        b->show();
    }
}

// The button number must be 1 to 6, as VariantButton indexes the array with it. A hidden button
// does nothing, which also covers the standard view, where the whole panel is hidden.
void TFCalc::PressVariant(int button)
{
    QPushButton *b = VariantButton(button);
    if (!FSolid || !b->isVisible())
        return;
    // Counted from 1, as in the shared record; the Variants array counts from 0, hence the minus
    // one.
    const int variant = b->property("variant").toInt();
    SetupInputs(FSolid->Variants[variant - 1]);
    CalcShared().Variant = variant;
}

// Evaluates each shown input as an expression into its slot of the shared record, then lets FCalc
// add the solid from there. Slots of hidden fields keep their earlier values.
void TFCalc::Add()
{
    TCalcShared &shared = CalcShared();
    for (int i = 0; i < 10; ++i) {
        // isVisibleTo asks whether the field would show if this window did, so the result does not
        // depend on the window being on screen.
        if (!FInputs[i]->isVisibleTo(this))
            continue;
        double v = 0;
        const std::string text = FromQString(FInputs[i]->text()).ToCharPtr();
        // A field that fails to evaluate is reported and gets the focus, but the loop goes on: its
        // value counts as 0 and the solid is still added.
        if (!CalcEvaluate(text, v)) {
            ShowToolMessage(this, ToQString("Chyba"), ToQString("Chybně zadaný výraz"_cz), QMessageBox::Warning);
            FInputs[i]->setFocus();
            v = 0;
        }
        shared.Inputs[static_cast<std::size_t>(i)] = v;
    }
    FCalc.AddSolid();
    Refresh();
}

// Switches the view and stores the choice; the constructor also comes through here with the value
// it has just read.
void TFCalc::SetSpecialView(bool special)
{
    FSpecial = special;
    // Both marks are set each time: choosing the entry that is already checked makes Qt uncheck
    // it, and this puts the mark back.
    FStandard->setChecked(!special);
    FStavarska->setChecked(special);
    FSolidsPanel->setVisible(special);
    if (TQXDataObject *program = GetOptionsGroup(OG_PROGRAM))
        program->SetBool("Calc special", special);
    // Fits the window to its contents again after the wide solids panel appears or goes.
    adjustSize();
}

// Each false return leaves the window open. The sum may have been taken by then, as that step
// comes before the target is checked.
bool TFCalc::Transfer()
{
    // In the solids view a list with lines takes precedence: TakeSum has to run before the display
    // is evaluated below.
    if (FSpecial && !FCalc.Lines().empty()) {
        FCalc.TakeSum();
        Refresh();
    }
    double value = 0;
    // FTarget is a QPointer, so it is null when the control was destroyed while the calculator
    // stayed open.
    if (!CalcEvaluate(FCalc.Display(), value) || !FTarget)
        return false;
    auto *control = dynamic_cast<TQXWinControl *>(FTarget.data());
    if (!control)
        return false;
    // the inner field of an expression edit: the whole expression with the solids' records
    if (auto *expEdit = dynamic_cast<TQXExpEdit *>(FTarget->parentWidget())) {
        // The expression belongs to the data object and reference of the surrounding edit, not to
        // those of the inner field that had the focus.
        TQXDataObject *object = expEdit->DataObject();
        if (!object || expEdit->Reference.IsEmpty())
            return false;
        const TCalcTransfer t = BuildCalcTransfer(FCalc);
        TQXExpression &item = object->GetExpression(expEdit->Reference.ToCharPtr());
        item = TQXExpression(t.Expression.c_str());
        if (!t.Records.empty()) {
            void *block = TQXExpression::NewExtraData(static_cast<uint32_t>(t.Records.size()));
            // The records start four bytes into the block; the bytes before them stay as
            // NewExtraData left them.
            std::memcpy(static_cast<unsigned char *>(block) + 4, t.Records.data(), t.Records.size());
            item.GetExtraData() = block;
        }
        // The control shows the new value after it re-reads the data object, so this follows the
        // write.
        expEdit->ReloadValue();
        close();
        return true;
    }
    TQXDataObject *object = control->DataObject();
    if (!object || control->Reference.IsEmpty())
        return false;
    const char *ref = control->Reference.ToCharPtr();
    // The type stored under the reference decides the conversion. Whole-number types drop the
    // fraction, so 12.9 is stored as 12; a double keeps the value; a string takes the display text
    // as it stands. Another type changes nothing and returns false.
    switch (object->TestData(ref)) {
    case QX_BYTE: object->GetByte(ref) = static_cast<uint8_t>(std::trunc(value)); break;
    case QX_WORD: object->GetWord(ref) = static_cast<uint16_t>(std::trunc(value)); break;
    case QX_DWORD: object->GetDword(ref) = static_cast<uint32_t>(std::trunc(value)); break;
    case QX_DOUBLE: object->GetDouble(ref) = value; break;
    case QX_STRING: object->GetString(ref) = TQXString(FCalc.Display().c_str()); break;
    default: return false;
    }
    control->ReloadValue();
    close();
    return true;
}

// Watches the display, the key pad and the list. Focus events are acted on and still passed along;
// a key press that was used returns true, so the widget does not handle it again.
bool TFCalc::eventFilter(QObject *watched, QEvent *event)
{
    // The modified flag is set by the user's typing, not by setText, so merely passing through the
    // display changes nothing in FCalc.
    if (watched == FDisplay && event->type() == QEvent::FocusOut && FDisplay->isModified()) {
        FDisplay->setModified(false);
        FCalc.DisplayEdited(FromQString(FDisplay->text()).ToCharPtr());
        Refresh();
    }
    // a click into the display shows the whole text chosen: typing starts anew, not after "0"
    if (watched == FDisplay && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, FDisplay, [this] {
            // Runs after the pending events, because the mouse press that brought the focus would
            // otherwise clear the selection. The focus may have moved on by then, so it is checked
            // again.
            if (FDisplay->hasFocus() && (FCalc.ResultShown() || FDisplay->text() == QStringLiteral("0")))
                FDisplay->selectAll();
        });
    if (watched == FDisplay || watched == FKeyPad) {
        // the display shows the window colour while the key pad has the focus
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            FDisplay->setBackgroundRole(FKeyPad->hasFocus() ? QPalette::Base : QPalette::Button);
    }
    if (watched == FList && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The period deletes the current line; with no current line the row is -1 and the key goes
        // to the list as usual.
        if (key->text() == QStringLiteral(".") && FList->currentRow() >= 0) {
            FCalc.DeleteLine(static_cast<std::size_t>(FList->currentRow()));
            Refresh();
            return true;
        }
    }
    if (watched == FKeyPad && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The length test below matters: a key such as Shift has an empty text, and contains() is
        // true for an empty string. A period is passed on as the comma, the pad's decimal key.
        const QString text = key->text();
        if (key->key() == Qt::Key_Backspace)
            PressKey(QStringLiteral("Zpet"));
        else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            PressKey(QStringLiteral("="));
        else if (text.size() == 1 && QStringLiteral("0123456789()+-*/^,").contains(text))
            PressKey(text);
        else if (text == QStringLiteral("."))
            PressKey(QStringLiteral(","));
        else
            return QWidget::eventFilter(watched, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// from the work area's corner, clear of its frame
constexpr int kCalcMargin = 20;

// Reuses the open window or makes one, and in both cases points it at the given control, so a
// second call from another field redirects the result.
TFCalc *ShowCalculator(QWidget *target)
{
    if (!WCalc) {
        WCalc = new TFCalc(FMainWindow);
        WCalc->Register();
        // inside the work area: a window over the main menu bar hides the menu it came from
        if (FMainWindow && FMainWindow->MdiArea()) {
            const QWidget *area = FMainWindow->MdiArea();
            // The calculator is a top-level window, so move() takes screen coordinates and the
            // area's corner has to be mapped to them first.
            WCalc->move(area->mapToGlobal(QPoint(kCalcMargin, kCalcMargin)));
        }
    }
    WCalc->SetTarget(target);
    WCalc->ShowWindow();
    // The window's focus proxy passes this on to the key pad.
    WCalc->setFocus();
    return WCalc;
}
