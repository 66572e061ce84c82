// The about window, the calendar, the tool window and the folder dialog.
#include "MSmallDialogs.h"

#include "Cp1250.h"
#include "KatastrData.h"
#include "KnownFolders.h"
#include "Lexikon.h"
#include "MMainWindow.h"
#include "MMessage.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXFormat.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "ShellTools.h"
#include "System.h"
#include "ValmeroVersion.h"
#include "volby.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

void ShowToolMessage(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon)
{
    ShowMessage(parent, caption, text, MessageIcon(icon));
}

// Plain pointers that own nothing. The destructors below reset them, so they do not dangle once
// the main window has destroyed its children.
TFAbout *WAbout = nullptr;
TFKalendar *WKalendar = nullptr;

namespace {

TQXDataObject *Program() { return GetOptionsGroup(OG_PROGRAM); }

const char *const kUnavailable = "Není k dispozici"_cz;

// The converter library of the older product, from the program's own library folder only.
// Its one export fills a text with its version.
QString ConverterVersion(bool &found)
{
    // Stays false on both failing paths, a library that does not load and one without the export;
    // the caller uses it to choose the row's icon, as the returned text alone does not tell.
    found = false;
    os::ISystem &sys = os::System();
    void *library = sys.LoadLibrary(os::ProgramDataDir() + "/lib/libValOldReader.so");
    if (!library)
        return ToQString(kUnavailable);
    QString text = ToQString(kUnavailable);
    using Fn = void (*)(char *text, int size);
    if (auto fn = reinterpret_cast<Fn>(sys.LibrarySymbol(library, "ValOldReaderVersion"))) {
        char buffer[256] = {};
        // The size passed is 255 for a zero-filled buffer of 256, so the last byte stays zero and
        // the text is terminated even when the library fills the whole size it was given.
        fn(buffer, sizeof buffer - 1);
        text = ToQString(buffer);
        found = true;
    }
    // Reached with or without the export, so each successful load is paired with one unload; the
    // returned text was built from the local buffer and needs nothing from the library.
    sys.FreeLibrary(library);
    return text;
}

}  // namespace

// ---- about window ----------------------------------------------------------------------

// The kept window goes with the main window that owns it; a new one is made for the next.
TFAbout::~TFAbout()
{
    // The comparison matters when a second about window exists: destroying that one must not drop
    // the pointer to the kept one.
    if (WAbout == this)
        WAbout = nullptr;
}

// Builds the whole window with the version list hidden and empty. Gathering versions loads a
// library and starts the lexicon, so it waits until ShowVersions is first asked to show them.
TFAbout::TFAbout(QWidget *parent)
    : QDialog(parent), FDetails(new QCheckBox(ToQString("Podrobnosti o verzích"_cz), this)),
      FVersions(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowTitle(QStringLiteral("O aplikaci Valmero"));
    auto *box = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    head->addWidget(picture, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *name = new QLabel(QStringLiteral("Valmero"), this);
    QFont big = name->font();
    // Scales with the font in use: a 10 point label font gives an 18 point program name.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);
    texts->addWidget(name);
    texts->addWidget(new QLabel(ToQString("Program pro oceňování nemovitostí"_cz), this));
    auto *version = new QLabel(QStringLiteral("verze: ") + ToQString(TValmeroVersion::ToString(ProgramVersion())), this);
    version->setObjectName(QStringLiteral("Version"));
    texts->addWidget(version);
    // the expert of the options: name, street, postal code and town
    TQXDataObject *user = GetOptionsGroup(OG_USER);
    TQXDataObject *expert = user ? user->GetDataObject("Znalec") : nullptr;
    const char *const lines[] = {"ExpertName", "ExpertStreet", "ExpertCity"};
    for (int i = 0; i < 3; ++i) {
        // The index ties each text to its object name in the array above, so both must keep the
        // same order. Without an expert all three texts are empty.
        const TQXString text = !expert ? TQXString()
                               : i == 0 ? FormatOwnerName(expert)
                               : i == 1 ? FormatStreetLine(expert)
                                        : FormatPostalCity(expert);
        auto *line = new QLabel(ToQString(text), this);
        line->setObjectName(QString::fromLatin1(lines[i]));
        // An empty line is hidden, not left out: it takes no room in the layout, yet the label can
        // still be found by its object name.
        line->setVisible(!text.IsEmpty());
        texts->addWidget(line);
    }
    head->addLayout(texts, 1);
    box->addLayout(head);
    auto *maker = new QLabel(ToQString("Korvel s.r.o.\nPodpora: podpora@valmero.cz"_cz), this);
    maker->setObjectName(QStringLiteral("Maker"));
    box->addWidget(maker);
    box->addWidget(FDetails);
    FVersions->setObjectName(QStringLiteral("Versions"));
    FVersions->setColumnCount(2);
    FVersions->setHeaderLabels({QStringLiteral("modul:"), QStringLiteral("verze:")});
    FVersions->setRootIsDecorated(false);
    FVersions->hide();
    box->addWidget(FVersions);
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    box->addWidget(ok, 0, Qt::AlignRight);
    connect(FDetails, &QCheckBox::toggled, this, &TFAbout::ShowVersions);
}

void TFAbout::ShowVersions(bool on)
{
    // A call from code may differ from the check box. Setting the box emits toggled, which
    // re-enters with equal values and does the work there; returning here keeps it from being done
    // twice.
    if (FDetails->isChecked() != on) {
        FDetails->setChecked(on);  // comes back here through the signal
        return;
    }
    // Stored before the early return below, so switching the list off is remembered as well as
    // switching it on.
    if (TQXDataObject *program = Program())
        program->SetBool("Show version", on);
    if (!on) {
        FVersions->hide();
        return;
    }
    // Set only after the last row has been added; later calls just show or hide the filled tree,
    // so the rows are not duplicated.
    if (!FGathered) {
        ++FGatheredCount;
        MessageWindow notice("Zjišťují se verze jednotlivých komponent ..."_cz);
        const QIcon missing = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        auto row = [this](const QString &module, const QString &version, const QIcon *icon) {
            // Creating the item with the tree as parent both appends the row and hands it to the
            // tree, which deletes it.
            auto *item = new QTreeWidgetItem(FVersions, {module, version});
            if (icon)
                item->setIcon(0, *icon);
        };
        row(ToQString("Jádro programu:"_cz), ToQString(TValmeroVersion::ToString(ProgramVersion())), nullptr);
        QString com = ToQString(kUnavailable), dataVersion = ToQString(kUnavailable);
        bool lexicon = false;
        try {
            Lexikon server;
            com = ToQString(server.ComVersion());
            dataVersion = ToQString(server.DataVersion());
            lexicon = true;
        } catch (const std::exception &) {
            // The second query may fail after the first has succeeded, so both texts are reset. If
            // ComVersion answers and DataVersion throws, both rows read as unavailable and both
            // carry the warning icon.
            com = dataVersion = ToQString(kUnavailable);
        }
        row(QStringLiteral("COMQXLexikon:"), com, lexicon ? nullptr : &missing);
        row(QStringLiteral("Data lexikonu:"), dataVersion, lexicon ? nullptr : &missing);
        bool converter = false;
        const QString reader = ConverterVersion(converter);
        const QIcon missingReader = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        row(QStringLiteral("ValOldReader:"), reader, converter ? nullptr : &missingReader);
        // Done after the last row, because the width is computed from the contents present at this
        // moment.
        FVersions->resizeColumnToContents(0);
        FGathered = true;
        notice.Hide();
    }
    FVersions->show();
}

// ---- calendar --------------------------------------------------------------------------

TFKalendar::TFKalendar(QWidget *parent) : TToolWindowOf<QDialog>(parent), FCalendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("FKalendar"));
    setWindowTitle(ToQString("Kalendář"_cz));
    auto *menu = new QMenuBar(this);
    QMenu *settings = menu->addMenu(QStringLiteral("&Nastavení"));
    FOnTop = settings->addAction(ToQString("&Vždy na vrchu"_cz));
    FWeeks = settings->addAction(ToQString("Zobrazovat čísla &týdnů"_cz));
    FOnTop->setCheckable(true);
    FWeeks->setCheckable(true);
    FTransfer = menu->addAction(ToQString("Přenést ..."_cz));
    // Disabled until SetTarget supplies a control, as there is nothing to transfer the date into.
    FTransfer->setEnabled(false);
    QAction *end = menu->addAction(QStringLiteral("&Konec ..."));
    auto *box = new QVBoxLayout(this);
    box->setMenuBar(menu);
    box->addWidget(FCalendar);
    FCalendar->setFirstDayOfWeek(Qt::Monday);
    FCalendar->setMinimumDate(QDate(1900, 1, 1));
    FCalendar->setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // Key presses arrive at the inner table and mouse events at its viewport, so the filter has to
    // be installed on both for eventFilter to see Enter and double-clicks.
    if (auto *view = FCalendar->findChild<QTableView *>()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

    // the stored switches are only read here; the menu items write them back
    TQXDataObject *program = Program();
    const bool onTop = program && program->GetBool("Calen always on top");
    const bool weeks = program && program->GetBool("Calen week number");
    // setChecked does not emit triggered, the signal the handlers below use, so restoring a switch
    // does not write it back. For the same reason the effect has to be applied by the explicit
    // calls that follow. Without the options group both switches start off.
    FOnTop->setChecked(onTop);
    FWeeks->setChecked(weeks);
    ApplyOnTop(onTop);
    ApplyWeeks(weeks);
    connect(FOnTop, &QAction::triggered, this, [this](bool on) {
        ApplyOnTop(on);
        if (TQXDataObject *p = Program())
            p->SetBool("Calen always on top", on);
    });
    connect(FWeeks, &QAction::triggered, this, [this](bool on) {
        ApplyWeeks(on);
        if (TQXDataObject *p = Program())
            p->SetBool("Calen week number", on);
    });
    connect(FTransfer, &QAction::triggered, this, [this] { Choose(true); });
    // Leaves with the fixed modal result 2 and bypasses Choose, so no date is written into the
    // target.
    connect(end, &QAction::triggered, this, [this] { done(2); });
}

TFKalendar::~TFKalendar()
{
    if (WKalendar == this)
        WKalendar = nullptr;
}

void TFKalendar::ApplyOnTop(bool on)
{
    // Changing a window flag makes Qt hide the window, so a visible calendar has to be shown
    // again. In the constructor it is not visible yet and must not pop up, hence the test.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        show();
}

void TFKalendar::ApplyWeeks(bool on)
{
    FCalendar->setVerticalHeaderFormat(on ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
}

void TFKalendar::SetDate(int year, int month, int day) { FCalendar->setSelectedDate(QDate(year, month, day)); }

void TFKalendar::SetTarget(QWidget *target)
{
    FTarget = target;
    FTransfer->setEnabled(target != nullptr);
}

void TFKalendar::Choose(bool write)
{
    const QDate d = FCalendar->selectedDate();
    // FTarget is a guarded pointer: if the control was destroyed in the meantime it is null here,
    // and the dialog closes with its result without writing.
    if (write && FTarget) {
        // A target that is not a TQXWinControl fails the cast and is left unchanged.
        if (auto *control = dynamic_cast<TQXWinControl *>(FTarget.data())) {
            const TQXString text = FormatDate(d.day(), d.month(), d.year());
            // The data is set before the reload, so the control reloads the new date and not the
            // previous one.
            control->SetData(&text, sopUser);
            control->ReloadValue();
        }
    }
    // Shared by both ways of choosing: the result depends on the selected date alone, whether or
    // not anything was written.
    done(CalendarDayNumber(d.year(), d.month(), d.day()));
}

bool TFKalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose(false);
            // Reporting the key as handled stops it here; otherwise the table would also process
            // it after the dialog has been closed.
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The position of the click is not examined; Choose reads the date selected in the
        // calendar, which the first click of the pair has already set when it hit a day.
        Choose(true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int ShowCalendar(QWidget *activeEdit)
{
    // The main window owns the calendar. When it is destroyed the destructor clears WKalendar, so
    // the next call creates and registers a new one.
    if (!WKalendar) {
        WKalendar = new TFKalendar(FMainWindow);
        WKalendar->Register();
    }
    const QDate today = QDate::currentDate();
    // Date and target are set anew on each call, because the kept window would otherwise still
    // hold the last selection and a control from the previous call.
    WKalendar->SetDate(today.year(), today.month(), today.day());
    // The cast gives null both for no control and for one of another kind, and SetTarget then
    // disables the transfer item.
    WKalendar->SetTarget(dynamic_cast<TQXStringEdit *>(activeEdit) ? activeEdit : nullptr);
    return Dialogs().RunModal(*WKalendar);
}

// ---- tool window -----------------------------------------------------------------------

namespace {

// A swatch of a colour of the word processor's table; automatic shows as a crossed box.
QIcon ColourIcon(int colour)
{
    // One pixel larger each way than the rectangles drawn below: with a one-pixel pen a 14 by 13
    // rectangle covers 15 by 14 pixels.
    QPixmap pm(15, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::darkGray);
    if (colour == 0) {
        p.setBrush(Qt::white);
        p.drawRect(0, 0, 14, 13);
        p.drawLine(0, 0, 14, 13);
    } else {
        const uint32_t rgb = WPColourRGB(colour);
        // Red is taken from the high byte: 0xFF8000 gives red 255, green 128 and blue 0.
        p.setBrush(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        p.drawRect(0, 0, 14, 13);
    }
    return QIcon(pm);
}

// A small picture of a border kind: the frame lines the button sets.
QIcon BorderIcon(int tag)
{
    QPixmap pm(15, 14);
    pm.fill(Qt::white);
    QPainter p(&pm);
    // The dotted frame is drawn first and the black lines go over it, so tag 46 and unknown tags
    // show the dotted frame alone.
    p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    p.drawRect(1, 1, 12, 11);
    p.setPen(QPen(Qt::black, 2));
    switch (tag) {
    case 45: p.drawRect(1, 1, 12, 11); break;          // all round
    case 46: break;                                    // none
    case 47: p.drawLine(1, 1, 1, 12); break;           // left
    case 48: p.drawLine(1, 1, 13, 1); break;           // top
    case 49: p.drawLine(13, 1, 13, 12); break;         // right
    case 50: p.drawLine(1, 12, 13, 12); break;         // bottom
    default: break;
    }
    return QIcon(pm);
}

}  // namespace

// Fills both panels once; ShowToolWin later decides which is seen. Tags have to differ across the
// two panels, because Button searches the whole window by the name made from the tag.
TToolWin::TToolWin(QWidget *parent)
    : QDialog(parent, Qt::Tool), FColours(new QWidget(this)), FBorders(new QWidget(this))
{
    setObjectName(QStringLiteral("ToolWin"));
    auto fill = [this](QWidget *panel, std::span<const int> tags, int columns, bool colours) {
        auto *grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        for (std::size_t i = 0; i < tags.size(); ++i) {
            const int tag = tags[i];
            auto *b = new QToolButton(panel);
            b->setObjectName(QStringLiteral("Tag%1").arg(tag));
            b->setAutoRaise(true);
            b->setFixedSize(23, 22);
            b->setIcon(colours ? ColourIcon(tag) : BorderIcon(tag));
            // The clicked tag leaves the window as the modal result, converted by ToolWinResult;
            // the tool window itself does not apply a colour or border.
            connect(b, &QToolButton::clicked, this, [this, tag] { done(ToolWinResult(tag)); });
            // Row and column follow from the position in the list: with five columns, index 7
            // lands in row 1, column 2.
            grid->addWidget(b, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        }
        // The row count is rounded up so that a partly filled last row still fits: seven tags in
        // three columns give (7 + 2) / 3 = 3 rows, a panel of 69 by 66 pixels.
        panel->setFixedSize(23 * columns, 22 * static_cast<int>((tags.size() + columns - 1) / columns));
    };
    fill(FColours, ToolWinColourTags(), 5, true);
    fill(FBorders, ToolWinBorderTags(), 3, false);
}

QToolButton *TToolWin::Button(int tag) const { return findChild<QToolButton *>(QStringLiteral("Tag%1").arg(tag)); }

// Only positions and prepares the window; showing or running it is left to the caller. A mode
// without a caption returns early, with the window moved but its title and panels unchanged.
void ShowToolWin(TToolWin &window, int mode, QWidget *button)
{
    if (button) {
        const QPoint p = button->mapToGlobal(QPoint(0, 0));
        window.move(p.x(), p.y() + button->height());
    }
    const char *caption = ToolWinCaption(mode);
    if (!caption)
        return;
    window.setWindowTitle(ToQString(caption));
    QWidget *shown = mode == 3 ? window.BorderPanel() : window.ColourPanel();
    QWidget *hidden = mode == 3 ? window.ColourPanel() : window.BorderPanel();
    hidden->hide();
    shown->show();
    // The two panels are in no layout, so the visible one is placed at the corner by hand and the
    // window is then fixed to its size.
    shown->move(0, 0);
    window.setFixedSize(shown->size());
}

// ---- folder dialog ---------------------------------------------------------------------


TFDirectories::TFDirectories(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), FTree(new QTreeView(this)), FModel(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("FDirectories"));
    setWindowTitle(ToQString("Výběr adresáře"_cz));
    FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    FModel->setRootPath(QStringLiteral("/"));
    FTree->setModel(FModel);
    // Column 0 holds the folder name; the file system model's other columns are of no use for
    // choosing a folder.
    for (int c = 1; c < FModel->columnCount(); ++c)
        FTree->hideColumn(c);
    FTree->header()->hide();
    auto *box = new QVBoxLayout(this);
    box->addWidget(FTree);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *take = new QPushButton(ToQString("Přenes"_cz), this);
    auto *cancel = new QPushButton(ToQString("Zrušit"_cz), this);
    buttons->addWidget(take);
    buttons->addWidget(cancel);
    box->addLayout(buttons);
    connect(take, &QPushButton::clicked, this, &TFDirectories::Accept);
    connect(cancel, &QPushButton::clicked, this, &TFDirectories::Cancel);
    resize(360, 420);
    SetFolder(QDir::currentPath());
}

void TFDirectories::SetFolder(const QString &folder)
{
    // A path the model does not know gives an invalid index, which leaves the tree without a
    // current row; Folder() is then empty.
    const QModelIndex index = FModel->index(folder);
    FTree->setCurrentIndex(index);
    FTree->scrollTo(index);
}

QString TFDirectories::Folder() const { return FModel->filePath(FTree->currentIndex()); }

void TFDirectories::Accept()
{
    const QString folder = Folder();
    // An edit control takes precedence over a plain text when both targets are set. The dialog
    // stores raw pointers, so the target must outlive it.
    if (FEdit) {
        const TQXString text = FromQString(folder);
        FEdit->SetData(&text, sopUser);
        FEdit->ReloadValue();
    } else if (FText) {
        *FText = FromQString(folder);
        // Set only for the plain text target, since PickDirectory is the one that asks for it; the
        // edit control has received its value directly.
        FChosen = true;
    } else {
        // With no target the button does nothing and the dialog stays open.
        return;
    }
    accept();
}

void TFDirectories::Cancel()
{
    // FText needs no reset: it is written in Accept alone, so after cancelling the caller's text
    // is unchanged and Chosen() is still false.
    FEdit = nullptr;
    reject();
}

void ShowDirectoriesDialog(TQXStringEdit *edit)
{
    if (!edit)
        return;
    TFDirectories dialog(FMainWindow);
    dialog.SetTarget(edit);
    Dialogs().RunModal(dialog);
}

bool PickDirectory(TQXString *text)
{
    if (!text)
        return false;
    TFDirectories dialog(FMainWindow);
    dialog.SetTarget(text);
    Dialogs().RunModal(dialog);
    // The modal result is ignored. Chosen() is true only if the folder was written into the text,
    // so closing the dialog in any other way returns false.
    return dialog.Chosen();
}
