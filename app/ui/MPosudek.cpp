#include "MPosudek.h"

#include "CommandFailure.h"
#include "Cp1250.h"
#include "DocumentCommands.h"
#include "MMainWindow.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "RPMainFrame.h"
#include "RPFrame.h"
#include "ShellRegistry.h"
#include "Streams.h"
#include "FrameContext.h"
#include "volby.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

TQXReview *gPendingReview = nullptr;

QScrollArea *MakeScrollBox(QWidget *parent)
{
    auto *box = new QScrollArea(parent);
    box->setObjectName(QStringLiteral("QXScrollBox1"));
    box->setWidgetResizable(false);
    box->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(box);
    inner->setObjectName(QStringLiteral("QXScrollBox1Client"));
    box->setWidget(inner);
    return box;
}

// The size a document window returns to from maximised: most of the area, never the few
// pixels of a form that has not been laid out yet.
QSize NormalWindowSize(const QMdiArea &area)
{
    const QSize client = area.viewport()->size();
    return QSize(client.width() * 3 / 4, client.height() * 3 / 4).expandedTo(QSize(640, 480));
}

// A window that goes while maximised hands the area to the window shown next, maximised too,
// as the area does when the user switches between its windows.
void HandOnMaximised(QMdiArea &area, const QMdiSubWindow *going)
{
    QMdiSubWindow *next = nullptr;
    const QList<QMdiSubWindow *> recent = area.subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = recent.rbegin(); it != recent.rend() && !next; ++it)
        if (*it != going && !(*it)->isHidden() && !(*it)->isMinimized())
            next = *it;
    if (next && !next->isMaximized())
        next->showMaximized();
}

// The page caption without its line breaks, as the title label shows it.
QString OneLine(const TQXString &caption)
{
    QString text = ToQString(caption);
    text.replace(QStringLiteral("\n\r"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// A caption broken by LF CR shows one line break in the side bar.
QString TwoLines(const TQXString &caption)
{
    QString text = ToQString(caption);
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return text;
}

// Whether a document window lists the page, its methodology's rules asked first.
bool Listed(TQXReview *review, TQXReviewInterfaceItem &item)
{
    if (void (*update)(TQXReview *, TQXReviewInterfaceItem *) = *ShellRegistry().UpdateInterfaceItem)
        update(review, &item);
    return item.Visible && item.Available;
}

QIcon ItemIcon(const TQXReviewInterfaceItem &item)
{
    QPixmap picture;
    if (item.Icon && item.Icon->Size() > 0)
        picture.loadFromData(reinterpret_cast<const uchar *>(item.Icon->Memory()), static_cast<uint>(item.Icon->Size()));
    return picture.isNull() ? QIcon() : QIcon(picture);
}

// The window a registered child window was opened from; null for others.
QWidget *RegisteredParent(const QWidget *child)
{
    const TQXAppStatus *status = QXCLBasedApplication;
    const auto *window = dynamic_cast<const TQXAppWindow *>(child);
    if (!status || !window)
        return nullptr;
    const auto parentOf = [&](TQXAppWindow *candidate) -> QWidget * {
        for (int i = 0; i < status->GetNumChildWnd4Parent(candidate); ++i)
            if (status->GetChildWindow4Parent(candidate, i) == window)
                return dynamic_cast<QWidget *>(candidate);
        return nullptr;
    };
    for (int i = 0; i < status->GetNumDocWnd(); ++i)
        if (QWidget *parent = parentOf(status->GetDocWindow(i)))
            return parent;
    for (int i = 0; i < status->GetNumChildWnd(); ++i)
        if (QWidget *parent = parentOf(status->GetChildWindow(i)))
            return parent;
    return nullptr;
}

bool IsDocumentWindow(const QWidget *w)
{
    const TQXAppStatus *status = QXCLBasedApplication;
    for (int i = 0; status && i < status->GetNumDocWnd(); ++i)
        if (dynamic_cast<const QWidget *>(status->GetDocWindow(i)) == w)
            return true;
    return false;
}

// A child of the work area hides its frame when it hides (a form closes by hiding, and frees
// itself later), and the window it was opened from becomes the active one: an object window
// returns to its appraisal, a form to the window whose page opened it. The area by itself
// would activate the next window in the order they were made, another document as likely.
class TWorkAreaChildFollower : public QObject {
public:
    TWorkAreaChildFollower(QWidget *child, QWidget *opener) : QObject(child), FOpener(opener) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *child = qobject_cast<QWidget *>(watched);
        if (!child || child->isWindow())
            return false;
        // registered, the window knows its parent; it is registered before it shows. A
        // document's window was opened by no other: the area's order decides after it.
        if (event->type() == QEvent::Show) {
            if (QWidget *parent = RegisteredParent(child))
                FOpener = parent;
            else if (IsDocumentWindow(child))
                FOpener = nullptr;
            return false;
        }
        if (event->type() != QEvent::Hide)
            return false;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget()); sub && !sub->isHidden()) {
            const bool maximised = sub->isMaximized();
            const bool closingDocument = QXCLBasedApplication && QXCLBasedApplication->DeletingDocument();
            QMdiSubWindow *back = closingDocument ? nullptr : OpenerFrame(*sub);
            // the opener is made active first, so that the area does not pick another on the way
            if (back) {
                if (maximised && !back->isMaximized())
                    back->showMaximized();
                sub->mdiArea()->setActiveSubWindow(back);
            }
            sub->hide();
            if (!back && maximised && sub->mdiArea() && !closingDocument)
                HandOnMaximised(*sub->mdiArea(), sub);
        }
        return false;
    }

private:
    QMdiSubWindow *OpenerFrame(const QMdiSubWindow &going) const
    {
        QWidget *opener = FOpener.data();
        auto *frame = opener ? qobject_cast<QMdiSubWindow *>(opener->parentWidget()) : nullptr;
        if (!frame || frame == &going || frame->mdiArea() != going.mdiArea() || frame->isHidden())
            return nullptr;
        return frame;
    }

    QPointer<QWidget> FOpener;
};

QMdiSubWindow *AddToWorkArea(QWidget *child, Qt::WindowFlags flags = {})
{
    QMdiArea *area = FMainWindow->MdiArea();
    // opened from the window the user works in now
    QMdiSubWindow *active = area->activeSubWindow();
    QWidget *opener = active && !active->isHidden() ? active->widget() : nullptr;
    QMdiSubWindow *sub = area->addSubWindow(child, flags);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // the frame goes with the child: a form frees itself when it closes
    QObject::connect(child, &QObject::destroyed, sub, &QObject::deleteLater);
    child->installEventFilter(new TWorkAreaChildFollower(child, opener));
    return sub;
}

}  // namespace

void ShowInWorkArea(QWidget *window)
{
    if (auto *open = qobject_cast<QMdiSubWindow *>(window->parentWidget()); open && FMainWindow) {
        open->show();
        FMainWindow->MdiArea()->setActiveSubWindow(open);
        return;
    }
    if (!FMainWindow) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    const QSize size = window->size();
    // a dialog's own flags would leave its frame without a title bar
    QMdiSubWindow *sub = AddToWorkArea(window, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    sub->show();
    // the frame around the window's own size, within the area
    const QSize area = FMainWindow->MdiArea()->viewport()->size();
    sub->resize((size + sub->size() - window->size()).boundedTo(area));
    // the area placed the frame at the size it had before: it is moved back whole into sight
    sub->move(std::clamp(sub->x(), 0, std::max(0, area.width() - sub->width())),
              std::clamp(sub->y(), 0, std::max(0, area.height() - sub->height())));
    FMainWindow->MdiArea()->setActiveSubWindow(sub);
}

namespace {
bool gArranging = false;
}

void FollowMaximised(QMdiArea &area, QMdiSubWindow &activated)
{
    if (gArranging || activated.isMaximized() || activated.isMinimized() || !dynamic_cast<TFMdiForm *>(activated.widget()))
        return;
    for (QMdiSubWindow *other : area.subWindowList())
        if (other != &activated && other->isVisible() && other->isMaximized() &&
            dynamic_cast<TFMdiForm *>(other->widget())) {
            activated.showMaximized();
            return;
        }
}

void ArrangeWorkArea(QMdiArea &area, bool tile)
{
    // the area restores the maximised windows one by one, and each activation on the way would
    // maximise the next window again
    const QScopedValueRollback arranging(gArranging, true);
    for (QMdiSubWindow *sub : area.subWindowList())
        if (sub->isVisible() && sub->isMaximized())
            sub->showNormal();
    if (tile)
        area.tileSubWindows();
    else
        area.cascadeSubWindows();
}

// ---- TFMdiForm ------------------------------------------------------------------------------

TFMdiForm::TFMdiForm(QWidget *parent) : TQXForm(parent)
{
    // before the area shows it (and may maximise it at once, when its active window is)
    if (FMainWindow)
        AddToWorkArea(this)->resize(NormalWindowSize(*FMainWindow->MdiArea()));
}

TFMdiForm::~TFMdiForm() = default;

void TFMdiForm::ShowWindow()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub || !FMainWindow) {
        TQXForm::ShowWindow();
        return;
    }
    show();
    // document windows open maximised; later they keep what the user made of them
    if (!property("qxShown").toBool()) {
        setProperty("qxShown", true);
        sub->showMaximized();
    } else if (sub->isMinimized() || !sub->isVisible()) {
        sub->showNormal();
    }
    FMainWindow->MdiArea()->setActiveSubWindow(sub);
}

bool TFMdiForm::event(QEvent *event)
{
    // Qt hands the main window's activation to every child; an MDI child is activated by the
    // MDI area instead (TFMainWindow), so it takes no part in the window bookkeeping here.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) && !isWindow())
        return QDialog::event(event);
    return TQXForm::event(event);
}

// ---- TFPosudek -------------------------------------------------------------------------------

void TFPosudek::SetPendingReview(TQXReview *review)
{
    gPendingReview = review;
}

TFPosudek::TFPosudek()
{
    setObjectName(QStringLiteral("FPosudek"));
    setWindowTitle(QStringLiteral("FPosudek"));
    FReview = gPendingReview;
    gPendingReview = nullptr;
    OnCloseQuery = [this](TQXForm *, bool &canClose) { FormCloseQuery(canClose); };
}

void TFPosudek::ShowPage(TQXReviewInterfaceItem *item, QWidget *container, bool user)
{
    TQXDataObject *data = Data;
    CommitActiveEdit(this);
    if (user && FMainWindow)
        FMainWindow->DisableEditTools(FMainWindow->ActiveRichText());
    delete FPage;
    FPage = nullptr;
    FShownKey = item->Key;
    if (!item->DataName.IsEmpty() && data)
        data = data->GetDataObject(item->DataName.ToCharPtr());
    SetNextFrameData(container, data, nullptr);
    if (!item->CreatePage)
        return;
    TQXComponent *created = item->CreatePage(this, this);
    auto *page = dynamic_cast<QWidget *>(created);
    if (!page)
        return;
    if (page->parentWidget() != container)
        page->setParent(container);
    FPage = page;
    page->move(0, 0);
    FPageDesign = page->size();
    page->installEventFilter(this);
    // a scrolling page lies in the scroll box's client; its area is the box's viewport
    auto *box = qobject_cast<QScrollArea *>(container->parentWidget() ? container->parentWidget()->parentWidget()
                                                                      : nullptr);
    QWidget *area = box ? box->viewport() : container;
    if (area != FPageArea) {
        if (FPageArea)
            FPageArea->removeEventFilter(this);
        FPageArea = area;
        FPageArea->installEventFilter(this);
    }
    FitPage();
    // a page opens at its top, not where the page before it was scrolled to
    if (box) {
        box->horizontalScrollBar()->setValue(0);
        box->verticalScrollBar()->setValue(0);
    }
    if (auto *frame = dynamic_cast<TQXMainFrame *>(page))
        frame->UpdateFrame(item->Param1, item->Param2);
    else if (auto *plain = dynamic_cast<TQXFrame *>(page))
        plain->UpdateFrame(item->Param1, item->Param2);
    page->show();
    if (page->focusPolicy() != Qt::NoFocus)
        page->setFocus();
}

namespace {

// The windows registered below window, each before the window it belongs to.
void ChildWindowsBelow(TQXAppWindow *window, std::vector<QPointer<QObject>> &found)
{
    for (int i = 0; QXCLBasedApplication && i < QXCLBasedApplication->GetNumChildWnd4Parent(window); ++i) {
        TQXAppWindow *child = QXCLBasedApplication->GetChildWindow4Parent(window, i);
        ChildWindowsBelow(child, found);
        found.emplace_back(dynamic_cast<QObject *>(child));
    }
}

}  // namespace

void TFPosudek::RestoreDocument(const TQXReviewImage &image)
{
    std::vector<QPointer<QObject>> children;
    ChildWindowsBelow(this, children);
    for (const QPointer<QObject> &child : children)
        delete child.data();
    if (FMainWindow)
        FMainWindow->DisableEditTools(FMainWindow->ActiveRichText());
    // the page goes before its data does: its controls may still write on their way out
    delete FPage;
    FPage = nullptr;
    image.Restore(*FReview);
    RebuildPages(false);
    ShowListedPage(FShownKey);
    // the status bar's figures are those of the document put back
    CallHook(&TQXConfig::DataChangedHook, this);
}

void TFPosudek::FitPage()
{
    if (!FPage || !FPageArea)
        return;
    const QSize size = FPageDesign.expandedTo(FPageArea->size());
    FFitted = size;
    if (QWidget *client = FPage->parentWidget(); client && client != FPageArea)
        client->resize(size);
    FPage->resize(size);
}

bool TFPosudek::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FPageArea && event->type() == QEvent::Resize)
        FitPage();
    // A page that lays itself out anew (parts shown or hidden, a list grown) is as long as it
    // made itself: the scrolled area follows, longer or shorter, once the page is done.
    // (a resize to the fitted size, even one delivered late, is the window's own)
    if (watched == FPage && event->type() == QEvent::Resize && FPage->size() != FFitted &&
        FPage->height() != FPageDesign.height()) {
        FPageDesign.setHeight(FPage->height());
        QMetaObject::invokeMethod(this, [this] { FitPage(); }, Qt::QueuedConnection);
    }
    return TFMdiForm::eventFilter(watched, event);
}

void TFPosudek::FormCloseQuery(bool &canClose)
{
    canClose = true;
    if (!FReview)
        return;
    if (QXCLBasedApplication)
        QXCLBasedApplication->WaitForAutoSave();
    if (FReview->ReadOnly || FReview->Saved)
        return;
    const bool autoSave = GetOptionsGroup(OG_PROGRAM)->GetBool("Auto save");
    const TCloseQuestion question = ReviewCloseQuestion(autoSave, FReview->FileName, GetCaption());
    int answer = IDYES;
    if (question.Ask)
        answer = QXMessageBox(question.Text, question.Caption, question.Flags);
    if (answer == IDYES) {
        // A save that fails says why and keeps the window; its exception must not leave
        // through the window system's close, which lets go of nothing it holds.
        try {
            if (!FMainWindow || !FMainWindow->SaveReview(FReview))
                answer = IDCANCEL;
        } catch (...) {
            ShowCommandFailure(std::current_exception());
            answer = IDCANCEL;
        }
    }
    if (answer == IDCANCEL)
        canClose = false;
}

// ---- TFPosudekBar ----------------------------------------------------------------------------

TFPosudekBar::TFPosudekBar()
    : FSideBar(new QListWidget(this)), FTitle(new QLabel(this)), FScrollBox(MakeScrollBox(this)),
      FPanel(new QWidget(this))
{
    auto *split = new QSplitter(this);
    split->setObjectName(QStringLiteral("Splitter1"));
    FSideBar->setObjectName(QStringLiteral("dxSideBar1"));
    FSideBar->setViewMode(QListView::IconMode);
    FSideBar->setFlow(QListView::TopToBottom);
    FSideBar->setMovement(QListView::Static);
    FSideBar->setWrapping(false);
    FSideBar->setIconSize(QSize(32, 32));
    FSideBar->setGridSize(QSize(130, 64));
    FSideBar->setWordWrap(true);
    FSideBar->setMinimumWidth(140);
    FSideBar->setMaximumWidth(200);
    FSideBar->setStyleSheet(QStringLiteral(
        "QListWidget { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 navy, stop:1 blue); color: white; }"
        "QListWidget::item:selected { background: rgba(255,255,255,60); color: white; }"));
    connect(FSideBar, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { ItemClick(item, true); });

    auto *client = new QWidget(split);
    client->setObjectName(QStringLiteral("QXPanel1"));
    FTitle->setObjectName(QStringLiteral("QXLabel1"));
    QFont big = FTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    FTitle->setFont(big);
    FTitle->setMargin(6);
    FPanel->setObjectName(QStringLiteral("QXPanel3"));
    FPanel->hide();
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(FTitle);
    column->addWidget(FScrollBox, 1);
    column->addWidget(FPanel, 1);
    FTitle->setParent(client);
    FScrollBox->setParent(client);
    FPanel->setParent(client);

    split->addWidget(FSideBar);
    split->addWidget(client);
    split->setStretchFactor(1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
}

void TFPosudekBar::RebuildPages(bool showFirst)
{
    if (!FReview)
        return;
    FSideBar->clear();
    for (TQXReviewInterfaceItem &item : FReview->InterfaceItems) {
        if (!Listed(FReview, item))
            continue;
        auto *entry = new QListWidgetItem(ItemIcon(item), TwoLines(item.Caption), FSideBar);
        entry->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(&item)));
        entry->setTextAlignment(Qt::AlignHCenter);
        if (showFirst) {
            FSideBar->setCurrentItem(entry);
            ItemClick(entry, false);
            showFirst = false;
        }
    }
}

void TFPosudekBar::ShowListedPage(int32_t key)
{
    QListWidgetItem *shown = FSideBar->count() > 0 ? FSideBar->item(0) : nullptr;
    for (int i = 0; i < FSideBar->count(); ++i) {
        auto *item = static_cast<TQXReviewInterfaceItem *>(FSideBar->item(i)->data(Qt::UserRole).value<void *>());
        if (item && item->Key == key)
            shown = FSideBar->item(i);
    }
    if (!shown)
        return;
    FSideBar->setCurrentItem(shown);
    ItemClick(shown, false);
}

void TFPosudekBar::ItemClick(QListWidgetItem *entry, bool user)
{
    auto *item = static_cast<TQXReviewInterfaceItem *>(entry->data(Qt::UserRole).value<void *>());
    if (!item)
        return;
    FTitle->setText(OneLine(item->Caption));
    QWidget *container = nullptr;
    if (item->Scrollable) {
        FPanel->hide();
        FScrollBox->show();
        container = FScrollBox->widget();
    } else {
        FPanel->show();
        FScrollBox->hide();
        container = FPanel;
    }
    ShowPage(item, container, user);
}

// ---- TFPosudekTab ----------------------------------------------------------------------------

TFPosudekTab::TFPosudekTab() : FTabs(new QTabBar(this)), FScrollBox(MakeScrollBox(this))
{
    FTabs->setObjectName(QStringLiteral("TabControl1"));
    FTabs->setExpanding(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FTabs);
    layout->addWidget(FScrollBox, 1);
    connect(FTabs, &QTabBar::currentChanged, this, [this] {
        if (!signalsBlocked())
            TabChange();
    });
}

void TFPosudekTab::RebuildPages(bool showFirst)
{
    if (!FReview)
        return;
    FShown.clear();
    const QSignalBlocker quiet(FTabs);
    while (FTabs->count() > 0)
        FTabs->removeTab(0);
    for (TQXReviewInterfaceItem &item : FReview->InterfaceItems) {
        if (!Listed(FReview, item))
            continue;
        FShown.push_back(&item);
        FTabs->addTab(OneLine(item.Caption));
    }
    if (showFirst && !FShown.empty()) {
        FTabs->setCurrentIndex(0);
        TabChange();
    }
}

void TFPosudekTab::ShowListedPage(int32_t key)
{
    if (FShown.empty())
        return;
    int index = 0;
    for (std::size_t i = 0; i < FShown.size(); ++i)
        if (FShown[i]->Key == key)
            index = static_cast<int>(i);
    {
        const QSignalBlocker quiet(FTabs);
        FTabs->setCurrentIndex(index);
    }
    TabChange();
}

void TFPosudekTab::TabChange()
{
    const int index = FTabs->currentIndex();
    if (index < 0 || index >= static_cast<int>(FShown.size()))
        return;
    ShowPage(FShown[static_cast<std::size_t>(index)], FScrollBox->widget(), true);
}

// ---- window callback ------------------------------------------------------------------------

TQXAppWindow *CreatePosudekWindow(TQXReview *review)
{
    TFPosudek::SetPendingReview(review);
    SetNextFormData(&review->Data, nullptr);
    TFPosudek *window = nullptr;
    if (GetOptionsGroup(OG_PROGRAM)->GetByte("Vzhled") == 0)
        window = CreateForm<TFPosudekBar>();
    else
        window = CreateForm<TFPosudekTab>();
    window->RebuildPages(true);
    return window;
}

void InstallReviewWindows()
{
    for (uint32_t i = 0; i < TQXRegReviewHierarchy::GetMethodologyCount(); ++i)
        if (TQXMReview *m = TQXRegReviewHierarchy::GetMethodology(i); m && !m->CreateWindow)
            m->CreateWindow = &CreatePosudekWindow;
}
