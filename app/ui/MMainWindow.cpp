// The main window built from the menu and tool-bar tables.
#include "MMainWindow.h"

#include "CommandFailure.h"
#include "Cp1250.h"
#include "KnownFolders.h"
#include "MainMenu.h"
#include "QXAppStatus.h"
#include "QXComDef.h"
#include "QXDocument.h"
#include "QXException.h"
#include "QXKeys.h"
#include "QXQt.h"
#include "QXReporter.h"
#include "QXUndoStack.h"
#include "ReportCommands.h"
#include "MToolCommands.h"
#include "MPosudek.h"
#include "MShellCommands.h"
#include "ShellTools.h"
#include "QuickValuesBar.h"
#include "volby.h"
#include "QXDataObject.h"
#include "QXRichText.h"
#include "QuickValues.h"
#include "StatusPanels.h"
#include "ValmeroVersion.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

TFMainWindow *FMainWindow = nullptr;

namespace {

QString Text(const char *cp1250)
{
    return cp1250 ? ToQString(cp1250) : QString();
}

const char *const kFormatBars[] = {"WPToolBar1", "WPToolBar2", "WPToolBar3", "WPToolBar4", "WPToolBar5"};


// The picture of a tool button: the desktop's icon theme where it has one, else one drawn here
// (a coloured tile with a short mark), so that every button is a picture of the same size.
struct TButtonPicture {
    const char *Name;
    const char *Theme;  // freedesktop icon name; null: always the drawn one
    const char *Mark;   // what the drawn tile shows (UTF-8)
    QRgb Colour;
};
constexpr TButtonPicture kPictures[] = {
    {"ToolButton14", "document-new", "+", 0x2e7d32},     {"TOpen", "document-open", "\u25b2", 0xf9a825},
    {"TSave", "document-save", "\u25bc", 0x1565c0},       {"BPrint", "document-print", "P", 0x455a64},
    {"BPreview", "document-print-preview", "\u25ce", 0x00838f}, {"BEdit", "document-edit", "\u270e", 0x6a1b9a},
    {"BObject", "accessories-calculator", "K\u010d", 0xc62828}, {"BWord", "document-send", "\u2197", 0x283593},
    {"BCut", "edit-cut", "\u2702", 0x5d4037},              {"BCopy", "edit-copy", "C", 0x5d4037},
    {"BPaste", "edit-paste", "V", 0x5d4037},          {"BCutz", nullptr, "Z\u2702", 0x8d6e63},
    {"BCopyz", nullptr, "ZC", 0x8d6e63},              {"BPastez", nullptr, "ZV", 0x8d6e63},
    {"BUndo", "edit-undo", "\u21b6", 0x37474f},            {"BRedo", "edit-redo", "\u21b7", 0x37474f},
    {"ToolButton31", "mail-send", "@", 0x0277bd},          {"BHelp", "help-contents", "?", 0x1565c0},
    {"ToolButton39", nullptr, "\u00b1", 0x2e7d32},          {"ToolButton40", "x-office-calendar", "31", 0xd84315},
    {"ToolButton41", "accessories-dictionary", "L", 0x00695c}, {"ToolButton42", nullptr, "V", 0x6d4c41},
    {"ToolButton43", "x-office-address-book", "D", 0x4527a0}, {"ToolButton1", nullptr, "T", 0x8d6e63},
    {"ToolButton3", "document-properties", "Pr", 0x546e7a},
    // the object window's side bar: close with OK beside the object command's picture
    {"ObjectClose", "dialog-ok", "OK", 0x2e7d32},
};

// The tiles' rounded square at one size, in white, drawn once: each tile of that size is a
// copy in its own colour (filling the rounded outline for every tile cost as much as its mark).
const QImage &TileShape(int size)
{
    static std::map<int, QImage> shapes;
    auto shape = shapes.find(size);
    if (shape == shapes.end()) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter paint(&image);
        paint.setRenderHint(QPainter::Antialiasing);
        paint.setPen(Qt::NoPen);
        paint.setBrush(Qt::white);
        paint.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
        paint.end();
        shape = shapes.emplace(size, std::move(image)).first;
    }
    return shape->second;
}

QPixmap DrawnPicture(const TButtonPicture &p, int size)
{
    QImage tile = TileShape(size);
    QPainter paint(&tile);
    // the colour where the shape is, as far as it covers each pixel
    paint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    paint.fillRect(tile.rect(), QColor::fromRgb(p.Colour));
    paint.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paint.setRenderHint(QPainter::Antialiasing);
    // The mark in the application's own font, scaled to the tile and drawn twice a little apart
    // to stand out: a bold font, or one for each tile's size, would be one more font to find and
    // load while the window first shows.
    const QString text = QString::fromUtf8(p.Mark);
    const QFont font = QApplication::font();
    const QRectF box = QFontMetricsF(font).tightBoundingRect(text);
    if (box.width() > 0 && box.height() > 0) {
        const bool pair = text.size() > 1;
        const qreal scale = size * std::min((pair ? 0.62 : 0.58) / box.width(), (pair ? 0.34 : 0.46) / box.height());
        const qreal heavy = size / 28.0 / scale;
        paint.translate(size / 2.0, size / 2.0);
        paint.scale(scale, scale);
        paint.translate(-box.center() - QPointF(heavy / 2, 0));
        paint.setFont(font);
        paint.setPen(Qt::white);
        paint.drawText(QPointF(0, 0), text);
        paint.drawText(QPointF(heavy, 0), text);
    }
    paint.end();
    return QPixmap::fromImage(std::move(tile));
}

// A button's picture made when the button is first painted: the theme's icon where the theme
// has one, else the tile drawn at the size asked for. Start-up draws none of them.
class TButtonPictureEngine final : public QIconEngine {
public:
    explicit TButtonPictureEngine(const TButtonPicture &picture) : FPicture(picture) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (const QIcon *theme = Theme())
            return theme->pixmap(size, mode, state);
        const int side = std::max(1, std::min(size.width(), size.height()));
        const auto key = std::make_pair(side, mode);
        auto drawn = FDrawn.find(key);
        if (drawn == FDrawn.end()) {
            QPixmap pm = DrawnPicture(FPicture, side);
            if (mode != QIcon::Normal) {
                QStyleOption option;
                option.palette = QGuiApplication::palette();
                pm = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            }
            drawn = FDrawn.emplace(key, pm).first;
        }
        return drawn->second;
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (const QIcon *theme = Theme())
            return theme->actualSize(size, mode, state);
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QIconEngine *clone() const override { return new TButtonPictureEngine(*this); }

private:
    const QIcon *Theme()
    {
        if (!FThemeAsked) {
            FThemeAsked = true;
            if (FPicture.Theme && QIcon::hasThemeIcon(QString::fromLatin1(FPicture.Theme)))
                FTheme = QIcon::fromTheme(QString::fromLatin1(FPicture.Theme));
        }
        return FTheme.isNull() ? nullptr : &FTheme;
    }

    const TButtonPicture &FPicture;
    bool FThemeAsked = false;
    QIcon FTheme;
    std::map<std::pair<int, QIcon::Mode>, QPixmap> FDrawn;
};

}  // namespace

QIcon ToolButtonPicture(const char *name)
{
    for (const TButtonPicture &p : kPictures)
        if (qstrcmp(p.Name, name) == 0)
            return QIcon(new TButtonPictureEngine(p));
    return {};
}

namespace {

// The windows "&Okno" lists, in its order: documents, the windows opened from them, tools.
std::vector<TQXAppWindow *> ListedWindows(const TQXAppStatus &status)
{
    std::vector<TQXAppWindow *> windows;
    for (int i = 0; i < status.GetNumDocWnd(); ++i)
        windows.push_back(status.GetDocWindow(i));
    for (int i = 0; i < status.GetNumChildWnd(); ++i)
        windows.push_back(status.GetChildWindow(i));
    for (int i = 0; i < status.GetNumPopupWnd(); ++i)
        windows.push_back(status.GetPopupWindow(i));
    return windows;
}

// Shows the window after (back: before) the active one in that order, round.
void ShowNextWindow(TQXAppStatus &status, bool back)
{
    const std::vector<TQXAppWindow *> windows = ListedWindows(status);
    if (windows.empty())
        return;
    const auto n = static_cast<ptrdiff_t>(windows.size());
    const auto at = std::find(windows.begin(), windows.end(), status.ActiveWindow()) - windows.begin();
    // from none active, forwards starts at the first window and backwards at the last
    const ptrdiff_t next = at == n ? (back ? n - 1 : 0) : (at + (back ? n - 1 : 1)) % n;
    windows[static_cast<size_t>(next)]->ShowWindow();
}

// Ctrl+F6 and Ctrl+Tab, with Shift backwards: the next window of the program's list.
bool IsNextWindowKey(const QKeyEvent &event, bool &back)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    back = (mods & Qt::ShiftModifier) || key == Qt::Key_Backtab;
    return key == Qt::Key_F6 || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// Ctrl+F4 and Ctrl+W close the work area's window that holds the focus, whatever keys the
// platform gives the window's own close command (X11 binds Ctrl+W alone). Ctrl+F6 and Ctrl+Tab
// go through every window the program lists, not only between the area's last two.
class TCloseKeysWatcher : public QObject {
public:
    TCloseKeysWatcher(QMdiArea &area, TFMainWindow &main) : QObject(&main), FArea(area), FMain(main) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        bool back = false;
        if (IsNextWindowKey(*static_cast<QKeyEvent *>(event), back)) {
            auto *widget = qobject_cast<QWidget *>(watched);
            // a modal dialog keeps its keys; so does a window of another program's part
            if (!widget || QApplication::activeModalWidget() || !OfProgramWindow(widget))
                return false;
            event->accept();
            if (type == QEvent::KeyPress)
                ShowNextWindow(FMain.ValApplication(), back);
            return true;
        }
        if (!IsCloseWindowKey(*static_cast<QKeyEvent *>(event)))
            return false;
        QMdiSubWindow *sub = WindowOf(qobject_cast<QWidget *>(watched));
        if (!sub)
            return false;
        // taken from any shortcut of the same key, so it is never ambiguous
        event->accept();
        if (type == QEvent::KeyPress)
            sub->close();
        return true;
    }

private:
    // a dialog over the window is a window of its own: its keys are its own
    QMdiSubWindow *WindowOf(QWidget *w) const
    {
        for (; w; w = w->parentWidget()) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w); sub && sub->mdiArea() == &FArea)
                return sub;
            if (w->isWindow())
                return nullptr;
        }
        return nullptr;
    }
    // in the main window, or in one of the windows it lists
    bool OfProgramWindow(QWidget *w) const
    {
        QWidget *top = w->window();
        if (top == &FMain)
            return true;
        for (TQXAppWindow *listed : ListedWindows(FMain.ValApplication()))
            if (dynamic_cast<QWidget *>(listed) == top)
                return true;
        return false;
    }
    QMdiArea &FArea;
    TFMainWindow &FMain;
};

}  // namespace

TFMainWindow::TFMainWindow(QWidget *parent)
    : QMainWindow(parent),
      FMdi(new QMdiArea(this)),
      FTimer(new QTimer(this)),
      FStatusText(new QLabel(this)),
      FQuickValues(new TQuickValuesBar(this)),
      FValApplication(std::make_unique<TQXAppStatus>()),
      FReporter(std::make_unique<TQXReporter>()),
      FUndoStack(std::make_unique<TQXUndoStack>())
{
    setObjectName(QStringLiteral("FMainWindow"));
    setWindowTitle(QStringLiteral("Valmero BQ"));
    resize(1175, 736);
    FMdi->setObjectName(QStringLiteral("MdiArea"));
    FMdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // the area's own rule would restore a maximised document whenever a dialog of its pages is
    // activated beside it; which windows follow a maximised one is decided on activation instead
    FMdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(FMdi);

    BuildMenus();
    BuildToolBars();
    statusBar()->setObjectName(QStringLiteral("QXStatusBar1"));
    statusBar()->addWidget(FQuickValues, 1);
    statusBar()->addWidget(FStatusText);
    FQuickValues->OnClick = [this](int x) { StatusBarClick(x); };
    // a text window's own panels stay its own
    FQuickValues->OnResized = [this] {
        const auto &panels = FQuickValues->Panels();
        if (panels.empty() || panels.front().Kind != TStatusPanelKind::OwnerDrawn)
            UpdateStatusBar();
    };

    // autosave every minute until start-up sets the interval from the options
    FTimer->setObjectName(QStringLiteral("Timer"));
    FTimer->setInterval(60000);

    Globals->UndoStack = FUndoStack.get();
    qApp->installEventFilter(new TCloseKeysWatcher(*FMdi, *this));

    // The report profiles of the user live in the user-data folder: there is no folder shared
    // by all users that they could write to.
    const std::string profileDir = os::UserDataDir();
    FReporter->UserProfileFileName = profileDir + "/userprof.dat";
    FReporter->UserVariantFileName = profileDir + "/uservar.rtf";
    // A long report repaints the windows at every include; timers and input wait, since an
    // autosave or a recalculation would change the document the report is reading.
    FReporter->ProcessMessages = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); };

    setWindowTitle(Text("Valmero BQ, verze ") + ToQString(TValmeroVersion::ToString(ProgramVersion())));

    SetHandler(QStringLiteral("EndClick"), [this] { close(); });
    SetHandler(QStringLiteral("Kaskada"), [this] { ArrangeWorkArea(*FMdi, false); });
    SetHandler(QStringLiteral("Dlazdice"), [this] { ArrangeWorkArea(*FMdi, true); });
    SetHandler(QStringLiteral("Usporadat"), [this] {
        // minimised windows line up along the bottom, as arranged icons do
        for (QMdiSubWindow *w : FMdi->subWindowList())
            if (w->isMinimized())
                w->showMinimized();
    });
    InstallDocumentCommands();
#ifndef NDEBUG
    // the test exception exists in debug builds only
    SetHandler(QStringLiteral("Error1Click"),
               [] { throw EQXException("Testovací vyjímka pro testování funkce knihovny EurekaLog!"_cz); });
#endif
    InstallReportCommands(*this);
    InstallToolCommands(*this);
    InstallShellToolCommands(*this);
    FMainWindow = this;
}

TFMainWindow::~TFMainWindow()
{
    // As its windows go, the work area hands the focus from one to the next: no tool, panel or
    // status bar of a main window on its way out answers that.
    if (FMainWindow == this)
        FMainWindow = nullptr;
    FValApplication->ActiveWindowGone = nullptr;
    FValApplication->MRUChanged = nullptr;
    // The windows go while the undo stack is still there: an edit left open in one of them
    // records its last step when its control is destroyed. The area activates the next window
    // as each goes; none of them is a window to work in any more (some have lost their document).
    QObject::disconnect(FMdi, nullptr, this, nullptr);
    for (QMdiSubWindow *w : FMdi->subWindowList())
        delete w;
    // so do the windows of its own (the options, the tools)
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            delete w;
    if (Globals->UndoStack == FUndoStack.get())
        Globals->UndoStack = nullptr;
}

void TFMainWindow::BuildMenus()
{
    QMenu *top = nullptr;
    QMenu *sub = nullptr;
    QAction *last = nullptr;
    QHash<QString, QAction *> commands;  // by handler and key
    for (const TMenuItemDef &m : MainMenuTable()) {
#ifdef NDEBUG
        if (m.Handler && std::string(m.Handler) == "Error1Click")
            continue;
#endif
        if (m.Level == 0) {
            top = menuBar()->addMenu(Text(m.Caption));
            top->setObjectName(Text(m.Name));
            FMenus[Text(m.Name)] = top;
            FActions[Text(m.Name)] = top->menuAction();
            sub = nullptr;
            continue;
        }
        QMenu *into = m.Level == 2 ? sub : top;
        if (m.Level == 2 && sub == nullptr && last != nullptr) {
            sub = new QMenu(last->text(), this);
            sub->setObjectName(last->objectName());
            last->setMenu(sub);
            FMenus[last->objectName()] = sub;
            into = sub;
        }
        if (m.Level == 1)
            sub = nullptr;
        // A command offered in two menus under one key is one action shown twice: two
        // actions with one key would make Qt fire neither.
        if (QAction *same = m.Shortcut && m.Handler ? commands.value(Text(m.Handler) + QLatin1Char('\n') + Text(m.Shortcut))
                                                    : nullptr) {
            into->addAction(same);
            if (m.Name)
                FActions[Text(m.Name)] = same;
            if (m.Level == 1)
                last = same;
            continue;
        }
        QAction *action = m.Caption == nullptr ? into->addSeparator() : into->addAction(Text(m.Caption));
        if (m.Name) {
            action->setObjectName(Text(m.Name));
            FActions[Text(m.Name)] = action;
        }
        if (m.Shortcut)
            action->setShortcut(QKeySequence(Text(m.Shortcut)));
        action->setEnabled(!(m.Flags & MI_DISABLED));
        if (m.Flags & MI_HIDDEN) {
            // hidden items keep their shortcut working through the window
            action->setVisible(false);
            // (Qt disables a hidden action, so the window carries the shortcut)
            if (m.Shortcut && m.Handler) {
                auto *shortcut = new QAction(this);
                shortcut->setShortcut(action->shortcut());
                shortcut->setObjectName(action->objectName() + QStringLiteral("Shortcut"));
                const QString handler = Text(m.Handler);
                connect(shortcut, &QAction::triggered, this, [this, handler, action] { Run(handler, action); });
                addAction(shortcut);
            }
        }
        if (m.Handler) {
            const QString handler = Text(m.Handler);
            connect(action, &QAction::triggered, this, [this, handler, action] { Run(handler, action); });
            if (m.Shortcut && !(m.Flags & MI_HIDDEN))
                commands[handler + QLatin1Char('\n') + Text(m.Shortcut)] = action;
        }
        if (m.Level == 1)
            last = action;
    }
    connect(Menu(QStringLiteral("Okno1")), &QMenu::aboutToShow, this, &TFMainWindow::RebuildWindowMenu);
    connect(Menu(QStringLiteral("BSoubor")), &QMenu::aboutToShow, this, &TFMainWindow::RebuildMRUItems);
}

void TFMainWindow::BuildToolBars()
{
    const struct {
        QToolBar **Bar;
        const char *Name;
        const char *Caption;
        std::span<const TToolButtonDef> Buttons;
    } bars[] = {
        {&FToolBar1, "QXToolBar1", "Panel nástrojů 1"_cz, ToolBar1Table()},
        {&FToolBar2, "QXToolBar2", "Panel nástrojů 2"_cz, ToolBar2Table()},
    };
    for (const auto &b : bars) {
        QToolBar *bar = addToolBar(Text(b.Caption));
        bar->setObjectName(Text(b.Name));
        *b.Bar = bar;
        for (const TToolButtonDef &t : b.Buttons) {
            if (t.Name == nullptr) {
                bar->addSeparator();
                continue;
            }
            QAction *action = nullptr;
            if (t.Kind == 1 || t.Kind == 2) {
                auto *box = new QComboBox(bar);
                box->setObjectName(Text(t.Name));
                box->setToolTip(Text(t.Hint));
                if (t.Kind == 1) {
                    box->setEditable(true);
                    box->setMaxVisibleItems(11);
                    for (int zoom : ZoomSteps())
                        box->addItem(QString::number(zoom) + QLatin1Char('%'));
                    box->setCurrentIndex(5);  // 100 %
                } else {
                    box->setMinimumWidth(160);
                }
                action = bar->addWidget(box);
            } else if (t.Kind == 3) {
                // the word processor's format bars belong to the rich-text control, which
                // fills them when it takes the focus; until then they take no room
                action = new QAction(bar);
                action->setVisible(false);
            } else {
                // every button a picture, its caption the tool tip: the bars fit a narrow screen
                const QString hint = Text(t.Hint).trimmed();
                action = new QAction(hint.isEmpty() ? Text("Nový odhad"_cz) : hint, this);
                action->setToolTip(action->text());
                auto *button = new QToolButton(bar);
                button->setDefaultAction(action);
                button->setAutoRaise(true);
                action->setIcon(ToolButtonPicture(t.Name));
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
                QAction *slot = bar->addWidget(button);
                slot->setObjectName(Text(t.Name) + QStringLiteral("Widget"));
                slot->setVisible(!(t.Flags & MI_HIDDEN));
            }
            action->setObjectName(Text(t.Name));
            action->setEnabled(!(t.Flags & MI_DISABLED));
            action->setVisible(!(t.Flags & MI_HIDDEN));
            FActions[Text(t.Name)] = action;
            if (t.Handler && t.Kind == 0) {
                const QString handler = Text(t.Handler);
                connect(action, &QAction::triggered, this, [this, handler, action] { Run(handler, action); });
            }
        }
    }
    insertToolBarBreak(FToolBar2);
}

QAction *TFMainWindow::Action(const QString &name) const
{
    const auto it = FActions.find(name);
    return it == FActions.end() ? nullptr : it->second;
}

QMenu *TFMainWindow::Menu(const QString &name) const
{
    const auto it = FMenus.find(name);
    return it == FMenus.end() ? nullptr : it->second;
}

void TFMainWindow::SetHandler(const QString &handler, std::function<void()> run)
{
    FHandlers[handler] = std::move(run);
}

bool TFMainWindow::HasHandler(const QString &handler) const
{
    return FHandlers.count(handler) != 0;
}

namespace {

// Commands that leave the open appraisal as it is: it need not be kept aside for them (a
// large one takes a moment to copy).
bool LeavesAppraisal(const QString &handler)
{
    static const QSet<QString> leaving = {
        QStringLiteral("NewBQ"),           QStringLiteral("BNewDocClick"),     QStringLiteral("Open"),
        QStringLiteral("MRUItemClick"),    QStringLiteral("Save"),             QStringLiteral("SaveAs"),
        QStringLiteral("EndClick"),        QStringLiteral("BCopyClick"),       QStringLiteral("BCopyzClick"),
        QStringLiteral("Kaskada"),         QStringLiteral("Dlazdice"),         QStringLiteral("Usporadat"),
        QStringLiteral("MHelpClick"),      QStringLiteral("MetodikaBQ1Click"), QStringLiteral("MetodikaBQ2Click"),
        QStringLiteral("Puda1Click"),      QStringLiteral("OprogramuClick"),   QStringLiteral("Kalkulaka1Click"),
        QStringLiteral("Kalend1Click"),    QStringLiteral("LexikonClick"),     QStringLiteral("Znaleckdenk1Click"),
        QStringLiteral("FotoEditor1Click")};
    return leaving.contains(handler);
}

}  // namespace

void TFMainWindow::Run(const QString &handler, QAction *sender)
{
    const auto it = FHandlers.find(handler);
    if (it == FHandlers.end())
        return;
    FSender = sender;
    std::optional<TCommandScope> scope;
    try {
        if (!LeavesAppraisal(handler))
            scope.emplace(AppraisalWindowOf(dynamic_cast<QObject *>(FValApplication->ActiveWindow())));
        it->second();
    } catch (...) {
        CommandFailed(std::current_exception());
    }
    FSender = nullptr;
}

void TFMainWindow::RebuildMRUItems()
{
    const TQXAppStatus &status = *FValApplication;
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        QAction *item = Action(QStringLiteral("MRUItem%1").arg(i + 1));
        const TQXString path = i < status.MaxMRUItems ? status.GetMRUItem(static_cast<uint32_t>(i)) : TQXString();
        const bool used = !path.IsEmpty();
        item->setVisible(used);
        item->setEnabled(used);
        item->setText(used ? ToQString(MRUCaption(i, path)) : QString());
        item->setStatusTip(used ? ToQString(path) : QString());
        item->setData(used ? ToQString(path) : QString());
        any = any || used;
    }
    Action(QStringLiteral("MRUStarter"))->setVisible(any);
}

template <class Names> void TFMainWindow::SetGroupEnabled(const Names &names, bool on)
{
    for (const char *name : names)
        if (QAction *a = Action(Text(name)))
            a->setEnabled(on);
}

void TFMainWindow::EnableEditTools(QWidget *richText)
{
    SetGroupEnabled(EditToolNames(), true);
    SetGroupEnabled(kFormatBars, true);
    FActiveRichText = richText;
    QuickValues.Requested |= QV_TOOL_PANELS;
    UpdateStatusBar();
}

void TFMainWindow::DisableEditTools(QWidget *)
{
    FActiveRichText = nullptr;
    SetGroupEnabled(EditToolNames(), false);
    SetGroupEnabled(kFormatBars, false);
    QuickValues.Requested &= ~static_cast<uint64_t>(QV_TOOL_PANELS);
    UpdateStatusBar();
}

void TFMainWindow::StatusBarClick(int x)
{
    if (!FActiveRichText)
        return;
    const TStatusClick click = ClickStatusPanel(FQuickValues->Panels(), x);
    if (click == TStatusClick::None)
        return;
    if (auto *rich = dynamic_cast<TQXRichText *>(FActiveRichText.data())) {
        TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
        const auto layout = [&](TWPLayoutMode mode, uint8_t option) {
            rich->SetLayoutMode(mode);
            if (program)
                program->SetByte("Format stranky", option);
        };
        switch (click) {
        case TStatusClick::LayoutNormal: layout(wplayNormal, 0); break;
        case TStatusClick::LayoutPageGap: layout(wplayPageGap, 1); break;
        case TStatusClick::LayoutFull: layout(wplayFullLayout, 2); break;
        case TStatusClick::ToggleFields:
            rich->SetFieldViewMode(rich->GetFieldViewMode() == vmNames ? vmValues : vmNames);
            break;
        default: break;
        }
    }
    UpdateStatusBar();
}

void TFMainWindow::DisableClipboardTools()
{
    EnableClipboardTools(false);
    EnablePasteTools(false);
    EnableTextStoreTools(false);
    EnableTextStorePaste(false);
}

void TFMainWindow::EnableClipboardTools(bool on) { SetGroupEnabled(ClipboardToolNames(), on); }
void TFMainWindow::EnablePasteTools(bool on) { SetGroupEnabled(PasteToolNames(), on); }
void TFMainWindow::EnableTextStoreTools(bool on) { SetGroupEnabled(TextStoreToolNames(), on); }
void TFMainWindow::EnableTextStorePaste(bool on) { SetGroupEnabled(TextStorePasteNames(), on); }
void TFMainWindow::EnableDocumentTools(bool on) { SetGroupEnabled(DocumentToolNames(), on); }

void TFMainWindow::RebuildWindowMenu()
{
    QMenu *menu = Menu(QStringLiteral("Okno1"));
    // the three arrange commands and their separator stay
    const QList<QAction *> actions = menu->actions();
    for (int i = 4; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    TQXAppStatus &status = *FValApplication;
    auto collect = [&status](int count, TQXAppWindow *(TQXAppStatus::*get)(int) const) {
        std::vector<TWindowEntry> list;
        for (int i = 0; i < count; ++i) {
            TQXAppWindow *w = (status.*get)(i);
            list.push_back({w->GetCaption(), w == status.ActiveWindow()});
        }
        return list;
    };
    const auto docs = collect(status.GetNumDocWnd(), &TQXAppStatus::GetDocWindow);
    const auto children = collect(status.GetNumChildWnd(), &TQXAppStatus::GetChildWindow);
    const auto popups = collect(status.GetNumPopupWnd(), &TQXAppStatus::GetPopupWindow);
    for (const TWindowMenuLine &line : BuildWindowMenu(docs, children, popups)) {
        if (line.Separator) {
            menu->addSeparator();
            continue;
        }
        QAction *a = menu->addAction(ToQString(line.Caption));
        a->setCheckable(true);
        a->setChecked(line.Checked);
        const int group = line.Group, index = line.Index;
        connect(a, &QAction::triggered, this, [this, group, index] {
            TQXAppStatus &s = *FValApplication;
            TQXAppWindow *w = group == 0   ? (index < s.GetNumDocWnd() ? s.GetDocWindow(index) : nullptr)
                              : group == 1 ? (index < s.GetNumChildWnd() ? s.GetChildWindow(index) : nullptr)
                                           : (index < s.GetNumPopupWnd() ? s.GetPopupWindow(index) : nullptr);
            if (w)
                w->ShowWindow();
        });
    }
}

void TFMainWindow::ShowStatusText(const QString &text)
{
    FStatusText->setText(text);
}
